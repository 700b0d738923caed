#include "results/smtp_send.h"

#include <QRegularExpression>
#include <QSysInfo>
#include <QUrl>

#include <curl/curl.h>

#include <cstring>
#include <memory>

#include "core/run_time_library.h"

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

}  // namespace

// libcurl's entry points, bound by name when the first mail goes out. Linked, libcurl and the
// libraries it needs (TLS, Kerberos, LDAP, IDN, ...) would be loaded and set up at every start of
// the program, about 10 ms of processor time, for a mail that most runs never send.
struct CurlApi {
    CURLcode (*global_init)(long flags);
    CURL* (*easy_init)();
    void (*easy_cleanup)(CURL* curl);
    CURLcode (*easy_setopt)(CURL* curl, CURLoption option, ...);
    CURLcode (*easy_perform)(CURL* curl);
    curl_slist* (*slist_append)(curl_slist* list, const char* text);
    void (*slist_free_all)(curl_slist* list);
    curl_mime* (*mime_init)(CURL* easy);
    void (*mime_free)(curl_mime* mime);
    curl_mimepart* (*mime_addpart)(curl_mime* mime);
    CURLcode (*mime_data)(curl_mimepart* part, const char* data, size_t size);
    CURLcode (*mime_type)(curl_mimepart* part, const char* type);
    CURLcode (*mime_encoder)(curl_mimepart* part, const char* encoding);
    CURLcode (*mime_filedata)(curl_mimepart* part, const char* path);
    CURLcode (*mime_filename)(curl_mimepart* part, const char* name);

    // Loads `library` (kept loaded) and runs libcurl's global set-up; nullptr when either fails.
    static std::unique_ptr<CurlApi> Load(const char* library) {
        void* handle = OpenRunTimeLibrary(library);
        if (handle == nullptr) return nullptr;
        auto a = std::make_unique<CurlApi>();
        const auto bind = [handle](const char* name, auto& entry) {
            return BindEntryPoint(handle, name, entry);
        };
        const bool bound =
            bind("curl_global_init", a->global_init) && bind("curl_easy_init", a->easy_init) &&
            bind("curl_easy_cleanup", a->easy_cleanup) && bind("curl_easy_setopt", a->easy_setopt) &&
            bind("curl_easy_perform", a->easy_perform) && bind("curl_slist_append", a->slist_append) &&
            bind("curl_slist_free_all", a->slist_free_all) && bind("curl_mime_init", a->mime_init) &&
            bind("curl_mime_free", a->mime_free) && bind("curl_mime_addpart", a->mime_addpart) &&
            bind("curl_mime_data", a->mime_data) && bind("curl_mime_type", a->mime_type) &&
            bind("curl_mime_encoder", a->mime_encoder) && bind("curl_mime_filedata", a->mime_filedata) &&
            bind("curl_mime_filename", a->mime_filename);
        if (!bound) {
            CloseRunTimeLibrary(handle);  // not a libcurl this code can use
            return nullptr;
        }
        if (a->global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return nullptr;
        return a;
    }
};

namespace {

struct CurlDeleter {
    const CurlApi* api;
    void operator()(CURL* c) const { api->easy_cleanup(c); }
    void operator()(curl_mime* m) const { api->mime_free(m); }
    void operator()(curl_slist* l) const { api->slist_free_all(l); }
};
template <class T>
using CurlPtr = std::unique_ptr<T, CurlDeleter>;

curl_slist* Append(const CurlApi& api, curl_slist* list, const QByteArray& line) {
    curl_slist* grown = api.slist_append(list, line.constData());
    if (grown == nullptr) api.slist_free_all(list);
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

CurlMailTransport::CurlMailTransport(const char* library) : library_(library) {}

CurlMailTransport::~CurlMailTransport() = default;

const CurlApi* CurlMailTransport::Api() {
    std::call_once(once_, [this] { api_ = CurlApi::Load(library_); });
    return api_.get();
}

void CurlMailTransport::Prepare() {
    (void)Api();
}

MailTransferResult CurlMailTransport::Transfer(const SmtpSend& smtp, const QString& mailFrom,
                                               const QString& mailTo, const MimeMessage& message,
                                               MailTransferProgress& progress) {
    MailTransferResult result;
    const SmtpConnection connection = ConnectionFor(smtp, LocalName());
    if (connection.url.isEmpty()) return result;  // nowhere to connect: a failed log-in
    const CurlApi* const api = Api();
    if (api == nullptr) return result;  // no libcurl: nothing was sent
    const CurlDeleter release{api};
    CurlPtr<CURL> curl(api->easy_init(), release);
    if (!curl) return result;
    CURL* c = curl.get();

    const QByteArray url = connection.url.toUtf8();
    const QByteArray user = smtp.UserName.toUtf8();
    QByteArray password = smtp.Password.toUtf8();
    const QByteArray from = mailFrom.toUtf8();
    const QByteArray caFile = smtp.caFile.toUtf8();
    api->easy_setopt(c, CURLOPT_URL, url.constData());
    api->easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    api->easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(smtp.connectTimeoutMs));
    api->easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(smtp.totalTimeoutMs));
    api->easy_setopt(c, CURLOPT_USE_SSL,
                     static_cast<long>(connection.requireStartTls ? CURLUSESSL_ALL : CURLUSESSL_NONE));
    // Certificates are checked (chain and host name, libcurl's defaults); only the trust store
    // may be another.
    if (!caFile.isEmpty()) api->easy_setopt(c, CURLOPT_CAINFO, caFile.constData());
    if (!user.isEmpty()) {
        api->easy_setopt(c, CURLOPT_USERNAME, user.constData());
        api->easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    }
    api->easy_setopt(c, CURLOPT_MAIL_FROM, from.constData());
    CurlPtr<curl_slist> recipients(Append(*api, nullptr, mailTo.toUtf8()), release);
    api->easy_setopt(c, CURLOPT_MAIL_RCPT, recipients.get());

    curl_slist* headerList = nullptr;
    for (const QByteArray& line : message.Headers()) headerList = Append(*api, headerList, line);
    CurlPtr<curl_slist> headers(headerList, release);
    api->easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());

    CurlPtr<curl_mime> mime(api->mime_init(c), release);
    for (const MimeMessage::Part& part : message.Parts()) {
        curl_mimepart* p = api->mime_addpart(mime.get());
        if (part.kind == MimeMessage::Part::Kind::Text) {
            api->mime_data(p, part.text.constData(), static_cast<size_t>(part.text.size()));
            api->mime_type(p, part.contentType.constData());
            // Base64 keeps the size known before sending (quoted-printable would not), so MAIL FROM
            // can carry SIZE; it also carries any line length and every character.
            api->mime_encoder(p, "base64");
        } else {
            api->mime_filedata(p, part.path.toLocal8Bit().constData());
            api->mime_filename(p, part.fileName.toUtf8().constData());
            api->mime_type(p, part.contentType.constData());
            api->mime_encoder(p, "base64");
        }
    }
    api->easy_setopt(c, CURLOPT_MIMEPOST, mime.get());

    api->easy_setopt(c, CURLOPT_DEBUGFUNCTION, NoteMailFrom);
    api->easy_setopt(c, CURLOPT_DEBUGDATA, &progress);
    api->easy_setopt(c, CURLOPT_VERBOSE, 1L);

    const CURLcode code = api->easy_perform(c);
    curl.reset();  // QUIT and close before the result counts as final
    std::memset(password.data(), 0, static_cast<size_t>(password.size()));
    result.loggedIn = progress.mailFromSent;
    result.sent = code == CURLE_OK && result.loggedIn;
    return result;
}

}  // namespace quorvel
