/*
 * Sends one mail at a time over SMTP. SendMail builds the MIME message from the server settings,
 * then hands the transfer to a worker thread. The GUI thread then polls every 20 ms, noting login
 * and the result in the message panel. busy_ refuses a second SendMail while one runs. The
 * Transfer is held by both the caller and the worker. The destructor and MailTransferExit join the
 * worker before going on.
 */
#include "results/mail_alerts.h"

#include <QFileInfo>

#include "core/data_file_listing.h"
#include "core/data_paths.h"
#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "core/utils_waits.h"
#include "results/mime_message.h"

namespace quorvel {

namespace {

// How often the waiting GUI thread looks at the transfer between dispatches.
constexpr quint32 kMailPollMs = 20;

// Adds the numbered catalogue text as a black line in the message panel.
void Note(int number) {
    AddMessage(kMessageBlack, MessageText(number));
}

}  // namespace

// Everything the worker needs, shared with the GUI thread; done is set last by the worker, and the
// polling loop waits on it.
struct MailAlerts::Transfer {
    SmtpSend smtp;
    QString mailFrom;
    QString mailTo;
    MimeMessage message;
    MailTransferProgress progress;
    MailTransferResult result;
    std::atomic<bool> done{false};
};

MailAlerts::MailAlerts(const DataPaths& paths, const MailSetup& setup, MailTransport& transport)
    : paths_(paths), setup_(setup), transport_(transport) {}

MailAlerts::~MailAlerts() {
    WaitForTransferEnd();
}

// Taken into each later SendMail's SMTP settings, not into a transfer already running.
void MailAlerts::SetTimeouts(int connectMs, int totalMs) {
    connectTimeoutMs_ = connectMs;
    totalTimeoutMs_ = totalMs;
}

void MailAlerts::WaitForTransferEnd() {
    // Once joined the thread is no longer joinable, so later calls return at once.
    if (worker_.joinable()) worker_.join();
}

bool MailAlerts::SendTestMail() {
    return SendMail(QStringLiteral("quorvel testmail"), QStringLiteral("quorvel testmail"),
                    ChartImagePath(paths_), QStringLiteral("memo"));
}

bool MailAlerts::SendMail(const QString& subject, const QString& body, const QString& attachmentPath,
                          const QString& panelFlag) {
    // Refuses a second send while busy_ is set, with a panel note and no new transfer.
    if (busy_) {
        Note(mail_text::kMailBusy);
        return false;
    }
    const MailServerSettings& s = setup_.server;
    auto transfer = std::make_shared<Transfer>();
    transfer->mailFrom = s.mailFrom;
    transfer->mailTo = s.mailTo;

    MimeMessage& m = transfer->message;
    m.date = QDateTime::currentDateTime();
    m.from = s.mailFrom;
    m.toList = QStringList{s.mailTo};
    m.ccList.clear();
    m.subject = subject;
    m.xMailer = QStringLiteral("quorvel");
    m.AddPartMultipart(QStringLiteral("mixed"));
    QStringList lines;
    // A non-empty panelFlag replaces the body with the message panel's lines; body is then
    // ignored.
    if (!panelFlag.isEmpty()) {
        for (const MessageLine& line : MainMessagePanel().Lines()) lines << line.text;
    } else {
        lines << body;
    }
    m.AddPartText(lines);
    // The chart picture is the program's own file: read through a link out of the data root, a
    // mail would carry someone else's file. Its writer named a refused one already.
    if (!attachmentPath.isEmpty() && QFileInfo(attachmentPath).isFile() &&
        OwnFileRefusal(attachmentPath, paths_.DataRoot).isEmpty())
        m.AddPartBinaryFromFile(attachmentPath);
    m.EncodeMessage();

    SmtpSend& smtp = transfer->smtp;
    smtp.UserName = s.user;
    smtp.Password = s.password;
    smtp.TargetHost = s.server;
    smtp.TargetPort = s.port;
    const SmtpSecurity security = SecurityFor(s.security, s.port);
    smtp.AutoTLS = security.AutoTLS;
    smtp.FullSSL = security.FullSSL;
    smtp.connectTimeoutMs = connectTimeoutMs_;
    smtp.totalTimeoutMs = totalTimeoutMs_;
    smtp.caFile = caFile_;

    Note(mail_text::kTryLogin);
    // busy_ is set and announced before the worker starts, so it covers the whole polling loop.
    busy_ = true;
    emit BusyChanged(true);
    transport_.Prepare();
    // The lambda holds its own copy of the shared pointer, so the Transfer lives as long as the
    // worker uses it.
    worker_ = std::thread([transfer, &transport = transport_] {
        transfer->result = transport.Transfer(transfer->smtp, transfer->mailFrom, transfer->mailTo,
                                              transfer->message, transfer->progress);
        transfer->done = true;
    });

    bool loginNoted = false;
    while (!transfer->done) {
        // The login note appears as soon as the worker reports the MAIL FROM step, while the
        // transfer still runs.
        if (!loginNoted && transfer->progress.mailFromSent) {
            Note(mail_text::kLoginOk);
            loginNoted = true;
        }
        DelayMs(kMailPollMs, true);
    }
    WaitForTransferEnd();

    const MailTransferResult result = transfer->result;
    bool sent = false;
    if (!result.loggedIn) {
        Note(mail_text::kLoginError);
    } else {
        // A transfer that ended before the loop saw mailFromSent still gets its login note once.
        if (!loginNoted) Note(mail_text::kLoginOk);
        sent = result.sent;
        Note(sent ? mail_text::kSendingOk : mail_text::kSendingError);
    }
    busy_ = false;
    emit BusyChanged(false);
    return sent;
}

void MailTransferExit::ExitNow(int code) {
    // Waits for a running transfer to end before the exit goes on.
    mail_.WaitForTransferEnd();
    next_.ExitNow(code);
}

}  // namespace quorvel
