#include "results/smtp_send.h"

#include <QRegularExpression>
#include <QSysInfo>
#include <QUrl>

#include <curl/curl.h>

#include <cstring>
#include <memory>
#include <mutex>

namespace quorvel {

namespace {

// The name the session greets the server with: this machine's, when it is a plain host name.
QString LocalName() {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?$"));
    const QString name = QSysInfo::machineHostName();
    return plain.match(name).hasMatch() ? name : QStringLiteral("localhost");
}

// Notes only that MAIL FROM went out; nothing of the session (log-in lines included) is kept.
int NoteMailFrom(CURL*, curl_infotype type, char* data, size_t size, void* user) {
    static constexpr char kMailFrom[] = "MAIL FROM:";
    constexpr size_t kLength = sizeof kMailFrom - 1;
    if (type == CURLINFO_HEADER_OUT && size >= kLength && strncasecmp(data, kMailFrom, kLength) == 0)
        static_cast<MailTransferProgress*>(user)->mailFromSent = true;
    return 0;
}

struct CurlDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
    void operator()(curl_mime* m) const { curl_mime_free(m); }
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
template <class T>
using CurlPtr = std::unique_ptr<T, CurlDeleter>;

curl_slist* Append(curl_slist* list, const QByteArray& line) {
    curl_slist* grown = curl_slist_append(list, line.constData());
    if (grown == nullptr) curl_slist_free_all(list);
    return grown;
}

}  // namespace

SmtpSecurity SecurityFor(int choice, const QString& portText) {
    const QString port = portText.trimmed();
    switch (choice) {
        case 0:  // auto
            if (port == QLatin1String("587")) return {true, false};
            if (port == QLatin1String("465")) return {false, true};
            return {};
        case 2:  // SSL/TLS
            return {false, true};
        case 3:  // STARTTLS
            return {true, false};
        default:  // none
            return {};
    }
}

SmtpConnection ConnectionFor(const SmtpSend& smtp, const QString& localName) {
    SmtpConnection connection;
    connection.requireStartTls = smtp.AutoTLS && !smtp.FullSSL;
    QUrl url;
    url.setScheme(smtp.FullSSL ? QStringLiteral("smtps") : QStringLiteral("smtp"));
    const QString host = smtp.TargetHost.trimmed();
    if (host.isEmpty()) return connection;
    url.setHost(host, QUrl::StrictMode);
    const QString portText = smtp.TargetPort.trimmed();
    if (!portText.isEmpty()) {
        bool ok = false;
        const int port = portText.toInt(&ok);
        if (!ok || port < 1 || port > 65535) return connection;
        url.setPort(port);
    }
    url.setPath(QLatin1Char('/') + localName);
    if (!url.isValid() || url.host().isEmpty()) return connection;
    connection.url = url.toString(QUrl::FullyEncoded);
    return connection;
}

CurlMailTransport::CurlMailTransport() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

MailTransferResult CurlMailTransport::Transfer(const SmtpSend& smtp, const QString& mailFrom,
                                               const QString& mailTo, const MimeMessage& message,
                                               MailTransferProgress& progress) {
    MailTransferResult result;
    const SmtpConnection connection = ConnectionFor(smtp, LocalName());
    if (connection.url.isEmpty()) return result;  // nowhere to connect: a failed log-in
    CurlPtr<CURL> curl(curl_easy_init());
    if (!curl) return result;
    CURL* c = curl.get();

    const QByteArray url = connection.url.toUtf8();
    const QByteArray user = smtp.UserName.toUtf8();
    QByteArray password = smtp.Password.toUtf8();
    const QByteArray from = mailFrom.toUtf8();
    const QByteArray caFile = smtp.caFile.toUtf8();
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(smtp.connectTimeoutMs));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(smtp.totalTimeoutMs));
    curl_easy_setopt(c, CURLOPT_USE_SSL,
                     static_cast<long>(connection.requireStartTls ? CURLUSESSL_ALL : CURLUSESSL_NONE));
    // Certificates are checked (chain and host name, libcurl's defaults); only the trust store
    // may be another.
    if (!caFile.isEmpty()) curl_easy_setopt(c, CURLOPT_CAINFO, caFile.constData());
    if (!user.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    }
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.constData());
    CurlPtr<curl_slist> recipients(Append(nullptr, mailTo.toUtf8()));
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients.get());

    curl_slist* headerList = nullptr;
    for (const QByteArray& line : message.Headers()) headerList = Append(headerList, line);
    CurlPtr<curl_slist> headers(headerList);
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());

    CurlPtr<curl_mime> mime(curl_mime_init(c));
    for (const MimeMessage::Part& part : message.Parts()) {
        curl_mimepart* p = curl_mime_addpart(mime.get());
        if (part.kind == MimeMessage::Part::Kind::Text) {
            curl_mime_data(p, part.text.constData(), static_cast<size_t>(part.text.size()));
            curl_mime_type(p, part.contentType.constData());
            // Base64 keeps the size known before sending (quoted-printable would not), so MAIL FROM
            // can carry SIZE; it also carries any line length and every character.
            curl_mime_encoder(p, "base64");
        } else {
            curl_mime_filedata(p, part.path.toLocal8Bit().constData());
            curl_mime_filename(p, part.fileName.toUtf8().constData());
            curl_mime_type(p, part.contentType.constData());
            curl_mime_encoder(p, "base64");
        }
    }
    curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());

    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, NoteMailFrom);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &progress);
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);

    const CURLcode code = curl_easy_perform(c);
    curl.reset();  // QUIT and close before the result counts as final
    std::memset(password.data(), 0, static_cast<size_t>(password.size()));
    result.loggedIn = progress.mailFromSent;
    result.sent = code == CURLE_OK && result.loggedIn;
    return result;
}

}  // namespace quorvel
