#pragma once

// What the mail set-up window ("Setup mail", Form17) holds: the SMTP settings and the alert boxes.
// Nothing of it is stored by itself: it lives in memory from the start (empty, security "auto",
// every box unticked) until the end of the program; only a settings file the user saves and loads
// again brings the SMTP settings back. The window shows and edits this object; the mail code reads
// it.

#include <QString>

#include "measurement/run_mail.h"

namespace quorvel {

// The connection security choices, in the order of the window's list; the settings file stores
// the index.
enum MailSecurityChoice : int {
    kMailSecurityAuto = 0,
    kMailSecurityNone = 1,
    kMailSecuritySslTls = 2,
    kMailSecurityStartTls = 3,
};
inline constexpr int kMailSecurityChoices = 4;

struct MailServerSettings {
    QString mailTo;                    // LabeledEdit1 "mail to"
    QString mailFrom;                  // LabeledEdit2 "mail from"
    QString server;                    // LabeledEdit5 "SMTP Server"
    QString user;                      // LabeledEdit3 "SMTP User"
    QString port;                      // LabeledEdit6 "SMTP Port", as typed
    QString password;                  // LabeledEdit4 "SMTP PWD"
    int security = kMailSecurityAuto;  // ComboBox1 "connection security"

    bool operator==(const MailServerSettings&) const = default;
};

struct MailSetup {
    MailServerSettings server;
    MailAlertBoxes alerts;
};

}  // namespace quorvel
