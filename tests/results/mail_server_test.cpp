// SendMail against a real SMTP server on 127.0.0.1 (aiosmtpd, tests/results/smtp_test_server.py):
// plain, STARTTLS with log-in, TLS from the start, the refusals, certificates that do not fit, and
// a listener that never answers. The certificates are made with openssl at the start.

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>

#include <gtest/gtest.h>

#include "mail_test_support.h"
#include "qstring_printer.h"
#include "results/mail_alerts.h"

namespace quorvel {
namespace {

using mail_test::DataRootFixture;
using mail_test::PanelTexts;
using mail_test::Texts;

// Twenty seconds is the shared limit for every wait in this file: an openssl run to finish, the
// test server to start and print its ready line, and the server to stop after SIGTERM.
constexpr int kStartMs = 20000;

// Runs the program in the folder and reports success only when it finished within kStartMs with
// exit code 0. Any other outcome adds a non-fatal failure that carries the command line and the
// program's stderr, so the caller can chain the result and stop its later steps.
bool Run(const QString& program, const QStringList& arguments, const QString& folder) {
    QProcess p;
    p.setWorkingDirectory(folder);
    p.start(program, arguments);
    if (!p.waitForFinished(kStartMs) || p.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " " << arguments.join(' ').toStdString() << ": "
                      << p.readAllStandardError().toStdString();
        return false;
    }
    return true;
}

// A certificate authority and two server certificates it signed: one for 127.0.0.1, one for
// another name.
class TlsMaterial {
  public:
    // Builds a self-signed authority first, then a key, a request and a signed certificate for
    // each of the two names. Each step is joined to ok_ with &&, so after the first failure no
    // further openssl run is made and Ok() stays false.
    TlsMaterial() {
        const QString openssl = QStringLiteral("openssl");
        const QString d = dir_.path();
        // A P-256 key written unencrypted (-nodes), so the Python server can load it without a
        // passphrase.
        const QStringList key{"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};
        ok_ = Run(openssl,
                  QStringList{"req", "-x509"} + key +
                      QStringList{"-keyout", "ca.key", "-out", "ca.crt", "-days", "2", "-subj",
                                  "/CN=Quorvel Test CA"},
                  d);
        for (const auto& [name, san] : {std::pair{"good", "IP:127.0.0.1"}, {"wrong", "DNS:other.example"}}) {
            const QString n = QString::fromLatin1(name);
            QFile ext(d + "/" + n + ".ext");
            ok_ = ok_ && ext.open(QIODevice::WriteOnly) &&
                  ext.write(QByteArray("subjectAltName=") + san + "\n") > 0;
            ext.close();
            ok_ = ok_ && Run(openssl,
                             QStringList{"req", "-new"} + key +
                                 QStringList{"-keyout", n + ".key", "-out", n + ".csr", "-subj", "/CN=" + n},
                             d);
            // -CAcreateserial makes the serial file at the first signing, so the second signing
            // reuses it.
            ok_ = ok_ && Run(openssl,
                             {"x509", "-req", "-in", n + ".csr", "-CA", "ca.crt", "-CAkey", "ca.key",
                              "-CAcreateserial", "-days", "2", "-extfile", n + ".ext", "-out", n + ".crt"},
                             d);
        }
    }
    bool Ok() const { return ok_; }
    QString File(const char* name) const { return dir_.path() + "/" + QLatin1String(name); }

  private:
    // Declared before ok_ and made before the constructor body runs, so its path exists for every
    // openssl run; the folder and all the material go when TlsMaterial is destroyed.
    QTemporaryDir dir_;
    bool ok_ = false;
};

// The test server, started on a free port; stopped with SIGTERM.
class SmtpServer {
  public:
    // Starts the server with a JSON-lines output file in its own temporary folder and waits for
    // its first stdout line. From "ready port=2525" the 11-character prefix is cut, which leaves
    // 2525. If the process does not start or the line is different, port_ stays 0, and Use then
    // fails the test.
    explicit SmtpServer(const QStringList& arguments) {
        out_ = dir_.path() + "/received.jsonl";
        process_.start(
            QStringLiteral("/usr/bin/python3"),
            QStringList{QStringLiteral(QV_SOURCE_DIR "/tests/results/smtp_test_server.py"), "--out", out_} +
                arguments);
        if (!process_.waitForStarted(kStartMs)) return;
        // Blocks until a whole line is buffered or a read wait times out; an empty body is enough
        // because canReadLine is checked again after each read.
        while (!process_.canReadLine() && process_.waitForReadyRead(kStartMs)) {
        }
        const QString line = QString::fromLatin1(process_.readLine()).trimmed();
        if (line.startsWith("ready port=")) port_ = line.mid(11).toInt();
    }
    // terminate sends SIGTERM; kill is only the fallback when the server is still running after
    // kStartMs.
    ~SmtpServer() {
        process_.terminate();
        if (!process_.waitForFinished(kStartMs)) process_.kill();
    }
    int Port() const { return port_; }
    // Reads what the server wrote to stderr, so the text is taken once and shows up in the first
    // failure message that asks for it.
    QString Errors() { return QString::fromUtf8(process_.readAllStandardError()); }
    // The mails received, as the server parsed them.
    QList<QJsonObject> Received() const {
        // One JSON object per non-blank line, so the trailing newline adds nothing. A file that
        // was never written gives an empty list, which is what the refusal tests expect.
        QList<QJsonObject> mails;
        QFile f(out_);
        if (!f.open(QIODevice::ReadOnly)) return mails;
        for (const QByteArray& line : f.readAll().split('\n'))
            if (!line.trimmed().isEmpty()) mails << QJsonDocument::fromJson(line).object();
        return mails;
    }

  private:
    QTemporaryDir dir_;
    QString out_;
    QProcess process_;
    int port_ = 0;
};

// A listener on 127.0.0.1 that takes connections and never says a word.
class SilentListener {
  public:
    // The address is zeroed, so the port is 0 and the kernel picks a free one, which getsockname
    // then reads back. listen lets clients connect, but nothing ever accepts or writes, so no SMTP
    // greeting arrives. Port() stays 0 if any of the calls fails.
    SilentListener() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof a;
        if (bind(fd_, reinterpret_cast<sockaddr*>(&a), size) == 0 && listen(fd_, 4) == 0 &&
            getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &size) == 0)
            port_ = ntohs(a.sin_port);
    }
    // Closing the socket frees the port; NobodyListening relies on this to get a port where
    // connections are refused.
    ~SilentListener() { close(fd_); }
    int Port() const { return port_; }

  private:
    int fd_ = -1;
    int port_ = 0;
};

class MailServerTest : public DataRootFixture {
  protected:
    // The certificates are made once per suite and shared by every test, then released in
    // TearDownTestSuite.
    static void SetUpTestSuite() { tls_ = std::make_unique<TlsMaterial>(); }
    static void TearDownTestSuite() { tls_.reset(); }

    // Each test starts with the test authority as the trusted CA, so the "good" certificate
    // verifies, and with no transport security; the TLS tests switch security themselves.
    void SetUp() override {
        ASSERT_TRUE(tls_->Ok());
        alerts_.SetTimeouts(10000, 30000);
        alerts_.SetCaFile(tls_->File("ca.crt"));
        MailServerSettings& s = setup_.server;
        s.mailTo = "to@example.org";
        s.mailFrom = "from@example.org";
        s.server = "127.0.0.1";
        s.security = kMailSecurityNone;
    }

    // Gives the server's --cert and --key arguments for the pair named "good" or "wrong".
    QStringList Tls(const char* certificate) const {
        const QString name = QString::fromLatin1(certificate);
        return {"--cert", tls_->File((name + ".crt").toLatin1().constData()), "--key",
                tls_->File((name + ".key").toLatin1().constData())};
    }
    // The port goes into the settings as text, the same form the settings box holds.
    void Use(const SmtpServer& server) {
        ASSERT_NE(server.Port(), 0) << "the test server did not start";
        setup_.server.port = QString::number(server.Port());
    }

    static std::unique_ptr<TlsMaterial> tls_;
    MailSetup setup_;
    CurlMailTransport transport_;
    // Declared after setup_ and transport_ because it is built from references to them, and
    // members are initialised in declaration order.
    MailAlerts alerts_{core_.paths, setup_, transport_};
};

// Definition of the static pointer that the suite setup fills in.
std::unique_ptr<TlsMaterial> MailServerTest::tls_;

TEST_F(MailServerTest, PlainMailArrivesWhole) {
    SmtpServer server({"--mode", "plain"});
    Use(server);
    QDir(Root()).mkpath("out");
    // The explicit size of 40 keeps the embedded zero bytes, which would otherwise end the string.
    // The bytes also hold a CRLF, dot, CRLF run that would end SMTP data if it were sent
    // unencoded.
    const QByteArray picture("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00 not really a picture \r\n.\r\n end", 40);
    QFile f(ChartImagePath(core_.paths));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(picture);
    f.close();
    AddMessage(kMessageBlack, "Info: first line");
    AddMessage(kMessageRed, QString::fromUtf8("错误: second line"));
    AddMessage(kMessageBlack, ".");  // a lone dot must not end the data

    // The test mail takes the panel lines and the chart picture. The three lines added above come
    // first in the panel, which is why the check below skips three before the mail's own messages.
    ASSERT_TRUE(alerts_.SendTestMail()) << server.Errors().toStdString();
    EXPECT_EQ(PanelTexts().mid(3), Texts({194, 195, 196}));

    const QList<QJsonObject> mails = server.Received();
    ASSERT_EQ(mails.size(), 1);
    const QJsonObject m = mails[0];
    // Plain mode: the session never switched to TLS.
    EXPECT_FALSE(m["tls"].toBool());
    EXPECT_EQ(m["mail_from"].toString(), "from@example.org");
    EXPECT_EQ(m["rcpt_tos"].toArray().toVariantList(), QVariantList{"to@example.org"});
    // MAIL FROM carried the message's size, as the server offers SIZE.
    EXPECT_EQ(m["mail_options"].toArray().toVariantList(),
              QVariantList{QStringLiteral("SIZE=%1").arg(m["size"].toInt())});
    // The text part and the picture are sent as one multipart/mixed message.
    EXPECT_EQ(m["content_type"].toString(), "multipart/mixed");
    const QJsonObject h = m["headers"].toObject();
    EXPECT_EQ(h["X-Mailer"].toString(), "quorvel");
    EXPECT_EQ(h["Subject"].toString(), "quorvel testmail");
    EXPECT_EQ(h["From"].toString(), "from@example.org");
    EXPECT_EQ(h["To"].toString(), "to@example.org");
    EXPECT_FALSE(h["Date"].toString().isEmpty());

    const QJsonArray parts = m["parts"].toArray();
    ASSERT_EQ(parts.size(), 2);
    const QJsonObject text = parts[0].toObject();
    EXPECT_EQ(text["content_type"].toString(), "text/plain");
    EXPECT_EQ(text["charset"].toString(), "utf-8");
    // The panel lines are joined by CRLF, and the lone dot arrives as a line of its own rather
    // than ending the data.
    EXPECT_EQ(text["text"].toString(), QString::fromUtf8("Info: first line\r\n错误: second line\r\n.\r\n"));
    const QJsonObject attachment = parts[1].toObject();
    EXPECT_EQ(attachment["filename"].toString(), "ChartImage.jpg");
    EXPECT_EQ(attachment["content_type"].toString(), "image/jpeg");
    EXPECT_EQ(attachment["transfer_encoding"].toString(), "base64");
    // Compared as hex against the 40 bytes written, so zero bytes and the CRLF-dot run must
    // survive the base64 transfer.
    EXPECT_EQ(attachment["data_hex"].toString(), QString::fromLatin1(picture.toHex()));
}

// A password with '/' and '|' shows that those characters reach the log-in unchanged.
TEST_F(MailServerTest, LogInOverStartTls) {
    SmtpServer server(QStringList{"--mode", "starttls", "--user", "tester", "--password", "pa/ss|wrd"} +
                      Tls("good"));
    Use(server);
    setup_.server.security = kMailSecurityStartTls;
    setup_.server.user = "tester";
    setup_.server.password = "pa/ss|wrd";
    ASSERT_TRUE(alerts_.SendMail("QUORVEL all segments done", "QUORVEL all segments done", "", ""))
        << server.Errors().toStdString();
    EXPECT_EQ(PanelTexts(), Texts({194, 195, 196}));
    const QList<QJsonObject> mails = server.Received();
    ASSERT_EQ(mails.size(), 1);
    // The server saw both STARTTLS and a successful log-in.
    EXPECT_TRUE(mails[0]["tls"].toBool());
    EXPECT_TRUE(mails[0]["authenticated"].toBool());
    EXPECT_EQ(mails[0]["parts"].toArray()[0].toObject()["text"].toString(),
              QString("QUORVEL all segments done\r\n"));
}

TEST_F(MailServerTest, TlsFromTheStart) {
    SmtpServer server(QStringList{"--mode", "tls"} + Tls("good"));
    Use(server);
    setup_.server.security = kMailSecuritySslTls;
    ASSERT_TRUE(alerts_.SendMail("s", "b", "", "")) << server.Errors().toStdString();
    EXPECT_EQ(PanelTexts(), Texts({194, 195, 196}));
    ASSERT_EQ(server.Received().size(), 1);
    EXPECT_TRUE(server.Received()[0]["tls"].toBool());
}

// The server wants "right"; the wrong password ends the session before any mail data, so nothing
// is received.
TEST_F(MailServerTest, LogInRefused) {
    SmtpServer server(QStringList{"--mode", "starttls", "--user", "tester", "--password", "right"} +
                      Tls("good"));
    Use(server);
    setup_.server.security = kMailSecurityStartTls;
    setup_.server.user = "tester";
    setup_.server.password = "wrong";
    EXPECT_FALSE(alerts_.SendMail("s", "b", "", ""));
    EXPECT_EQ(PanelTexts(), Texts({194, 198}));
    EXPECT_TRUE(server.Received().isEmpty());
}

// The log-in succeeds and only the recipient is refused, so 195 still appears before 197. The
// refusals at log-in go from 194 straight to 198.
TEST_F(MailServerTest, RecipientRefused) {
    SmtpServer server({"--mode", "plain", "--refuse-rcpt"});
    Use(server);
    EXPECT_FALSE(alerts_.SendMail("s", "b", "", ""));
    EXPECT_EQ(PanelTexts(), Texts({194, 195, 197}));
    EXPECT_TRUE(server.Received().isEmpty());
}

// Signed by the trusted authority but for another name, so the name check alone refuses it.
TEST_F(MailServerTest, CertificateForAnotherNameIsRefused) {
    SmtpServer server(QStringList{"--mode", "starttls"} + Tls("wrong"));
    Use(server);
    setup_.server.security = kMailSecurityStartTls;
    EXPECT_FALSE(alerts_.SendMail("s", "b", "", ""));
    EXPECT_EQ(PanelTexts(), Texts({194, 198}));
    EXPECT_TRUE(server.Received().isEmpty());
}

// A correct name, but only the system's store is consulted, so the chain to the test authority
// cannot be built.
TEST_F(MailServerTest, CertificateOfAnUnknownAuthorityIsRefused) {
    SmtpServer server(QStringList{"--mode", "tls"} + Tls("good"));
    Use(server);
    setup_.server.security = kMailSecuritySslTls;
    alerts_.SetCaFile("");  // the system's store, which does not know the test's authority
    EXPECT_FALSE(alerts_.SendMail("s", "b", "", ""));
    EXPECT_EQ(PanelTexts(), Texts({194, 198}));
}

// STARTTLS chosen and the server does not offer it: no plain session instead.
TEST_F(MailServerTest, StartTlsIsNeverDroppedForPlain) {
    // The server offers no STARTTLS, and the mail fails rather than going out unencrypted with the
    // password.
    SmtpServer server({"--mode", "plain"});
    Use(server);
    setup_.server.security = kMailSecurityStartTls;
    setup_.server.user = "tester";
    setup_.server.password = "secret";
    EXPECT_FALSE(alerts_.SendMail("s", "b", "", ""));
    EXPECT_EQ(PanelTexts(), Texts({194, 198}));
    EXPECT_TRUE(server.Received().isEmpty());
}

// Short timeouts keep the test fast: the TCP connect succeeds but no greeting comes, so only a
// timeout ends the attempt.
TEST_F(MailServerTest, SilentListenerEndsInTheTimeOut) {
    SilentListener listener;
    ASSERT_NE(listener.Port(), 0);
    setup_.server.port = QString::number(listener.Port());
    alerts_.SetTimeouts(1000, 1000);
    EXPECT_FALSE(alerts_.SendMail("s", "b", "", ""));
    EXPECT_EQ(PanelTexts(), Texts({194, 198}));
}

// The listener is closed before the mail, so the connect is refused at once.
TEST_F(MailServerTest, NobodyListening) {
    int port = 0;
    {
        SilentListener closed;  // a free port, closed again
        port = closed.Port();
    }
    setup_.server.port = QString::number(port);
    EXPECT_FALSE(alerts_.SendMail("s", "b", "", ""));
    EXPECT_EQ(PanelTexts(), Texts({194, 198}));
}

// libcurl is loaded at the first mail; where it cannot be (missing, or a library without its
// entry points), nothing goes out and the log-in counts as failed.
class MailWithoutCurlTest : public MailServerTest, public ::testing::WithParamInterface<const char*> {};

// A local transport and alerts are built around the library name under test, because the fixture's
// alerts_ are tied to the fixture's transport. The first value names no file, and libz.so.1 loads
// but lacks curl's functions.
TEST_P(MailWithoutCurlTest, NothingIsSentAndTheLogInFails) {
    SmtpServer server({"--mode", "plain"});
    Use(server);
    CurlMailTransport transport(GetParam());
    MailAlerts alerts{core_.paths, setup_, transport};
    EXPECT_FALSE(alerts.SendMail("s", "b", "", ""));
    EXPECT_EQ(PanelTexts(), Texts({194, 198}));
    EXPECT_TRUE(server.Received().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Libraries, MailWithoutCurlTest,
                         ::testing::Values("libquorvel-no-such-curl.so.4", "libz.so.1"));

}  // namespace
}  // namespace quorvel
