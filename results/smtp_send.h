#pragma once

// One SMTP session as the mail code sets it up, and the transfer that carries it out. The
// production transfer is libcurl's (CurlMailTransport): log-in, MAIL FROM (with SIZE when the
// server offers it), RCPT TO, DATA and QUIT happen in one transfer; what the steps came to is read
// back from it. Tests put a recording transport in its place.

#include <QString>

#include <atomic>
#include <memory>
#include <mutex>

#include "results/mime_message.h"

namespace quorvel {

// Longest waits of a transfer; an unreachable or silent server must not hold a run for long.
inline constexpr int kMailConnectTimeoutMs = 10000;
inline constexpr int kMailTotalTimeoutMs = 60000;

struct SmtpSend {
    QString UserName;  // empty: no log-in
    QString Password;
    QString TargetHost;
    QString TargetPort;    // as typed; blanks ignored; empty: the default port of the protocol
    bool AutoTLS = false;  // STARTTLS, required: never falls back to a plain session
    bool FullSSL = false;  // TLS from the first byte
    int connectTimeoutMs = kMailConnectTimeoutMs;
    int totalTimeoutMs = kMailTotalTimeoutMs;
    QString caFile;  // certificates to trust; empty: the system's store
};

struct SmtpSecurity {
    bool AutoTLS = false;
    bool FullSSL = false;
    bool operator==(const SmtpSecurity&) const = default;
};

// The connection security choice (MailSecurityChoice) and the port text give the TLS use:
// "auto" takes STARTTLS on 587 and TLS on 465 and nothing on any other port; "none" nothing;
// "SSL/TLS" TLS from the start; "STARTTLS" STARTTLS.
SmtpSecurity SecurityFor(int choice, const QString& portText);

// Where the transfer goes: "smtp://host:port/helo" or "smtps://..." with FullSSL; empty when the
// host or the port cannot be used. requireStartTls follows AutoTLS.
struct SmtpConnection {
    QString url;
    bool requireStartTls = false;
};
SmtpConnection ConnectionFor(const SmtpSend& smtp, const QString& localName);

// Set by the transfer from its own thread.
struct MailTransferProgress {
    std::atomic<bool> mailFromSent{false};  // the log-in is over and the sender went out
};

struct MailTransferResult {
    bool loggedIn = false;  // the session got as far as MAIL FROM
    bool sent = false;      // sender, recipient and data accepted
};

class MailTransport {
  public:
    virtual ~MailTransport() = default;
    // On the GUI thread before a transfer's thread starts: what the transport sets up once.
    virtual void Prepare() {}
    // Runs on a thread of its own: no event loop, no Qt objects of the GUI thread.
    virtual MailTransferResult Transfer(const SmtpSend& smtp, const QString& mailFrom, const QString& mailTo,
                                        const MimeMessage& message, MailTransferProgress& progress) = 0;
};

struct CurlApi;  // libcurl's entry points, bound by name when loaded

// libcurl is loaded (dlopen of a fixed library name, never a name or path from settings or files)
// and its global set-up run at the first Prepare or Transfer, not at start-up. Where it cannot be
// loaded, a transfer sends nothing and the log-in counts as failed.
class CurlMailTransport : public MailTransport {
  public:
    static constexpr const char* kLibrary = "libcurl.so.4";
    // `library`: the soname to load; the program uses kLibrary (tests name one that is missing).
    explicit CurlMailTransport(const char* library = kLibrary);
    ~CurlMailTransport() override;
    void Prepare() override;  // loads libcurl and runs its global set-up, once per transport
    MailTransferResult Transfer(const SmtpSend& smtp, const QString& mailFrom, const QString& mailTo,
                                const MimeMessage& message, MailTransferProgress& progress) override;

  private:
    const CurlApi* Api();  // nullptr when libcurl cannot be loaded

    const char* library_;
    std::once_flag once_;
    std::unique_ptr<CurlApi> api_;
};

}  // namespace quorvel
