#pragma once

// The program's mail: SendMail with the settings of the mail set-up window, the window's test mail
// and the run's alert boxes. Implements the measurement engine's RunMail.
//
// A transfer runs on a thread of its own while the GUI thread waits through the Waits service
// (events dispatched, as the run's waits do), so the windows stay alive and Stop and Pause are
// noted meanwhile. One mail at a time: a SendMail while one is under way returns false at once.

#include <QObject>
#include <QString>

#include <memory>
#include <thread>

#include "core/shutdown.h"
#include "measurement/run_mail.h"
#include "results/mail_setup.h"
#include "results/smtp_send.h"

namespace quorvel {

struct DataPaths;

namespace mail_text {
inline constexpr int kTryLogin = 194;      // "Info: Mail try to login"
inline constexpr int kLoginOk = 195;       // "Info: Mail login ok"
inline constexpr int kSendingOk = 196;     // "Info: Mail sending ok"
inline constexpr int kSendingError = 197;  // "Info: Mail sending error"
inline constexpr int kLoginError = 198;    // "Info: Mail login error"
inline constexpr int kMailBusy = 380;      // a mail asked for while another is being sent
}  // namespace mail_text


class MailAlerts : public QObject, public RunMail {
    Q_OBJECT
  public:
    // setup: the window's settings and boxes; transport: the SMTP transfer. Both must outlive
    // this object.
    MailAlerts(const DataPaths& paths, const MailSetup& setup, MailTransport& transport);
    // Waits for a transfer still running.
    ~MailAlerts() override;
    MailAlerts(const MailAlerts&) = delete;
    MailAlerts& operator=(const MailAlerts&) = delete;

    MailAlertBoxes AlertBoxes() override { return setup_.alerts; }
    // One mail: the message panel's lines as text when panelFlag is not empty, else body; the
    // attachment when a file is there. Messages 194, then 198 (log-in failed: false) or 195 and
    // 196 or 197. True when sender, recipient and data were accepted.
    bool SendMail(const QString& subject, const QString& body, const QString& attachmentPath,
                  const QString& panelFlag) override;
    // "Send test mail": the panel's lines, the chart picture when there is one.
    bool SendTestMail();

    bool Busy() const { return busy_; }
    // Blocks, dispatching nothing, until a transfer still running has ended (bounded by its
    // time-outs). For the process's end.
    void WaitForTransferEnd();

    // Tests keep these short, and trust their own certificate authority.
    void SetTimeouts(int connectMs, int totalMs);
    void SetCaFile(const QString& path) { caFile_ = path; }

  signals:
    // A transfer began (true) or ended (false); the window disables its buttons meanwhile.
    void BusyChanged(bool busy);

  private:
    struct Transfer;

    const DataPaths& paths_;
    const MailSetup& setup_;
    MailTransport& transport_;
    int connectTimeoutMs_ = kMailConnectTimeoutMs;
    int totalTimeoutMs_ = kMailTotalTimeoutMs;
    QString caFile_;
    bool busy_ = false;
    std::thread worker_;
};

// The process's exit, made to wait for a mail still being sent (at most its time-outs): a closing
// program does not cut a notice off half-way.
class MailTransferExit : public ProcessExit {
  public:
    MailTransferExit(MailAlerts& mail, ProcessExit& next) : mail_(mail), next_(next) {}
    void ExitNow(int code) override;
    ProcessExit& Next() const { return next_; }

  private:
    MailAlerts& mail_;
    ProcessExit& next_;
};

}  // namespace quorvel
