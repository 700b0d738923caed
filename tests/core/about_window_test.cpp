// The About window (Form6): its texts, status panel 6, and the update check against a loopback
// HTTPS server. The server's certificate (tests/fixtures/tls, a self-signed certificate for
// 127.0.0.1 valid 2000 to 2100) is trusted only where a test says so.

#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>

#include "core/about_info.h"
#include "core/app_state.h"
#include "core/ui/about_window.h"
#include "core/utils_os.h"
#include "core/waits.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "qstring_printer.h"

namespace quorvel {
namespace {

// Reads a fixture from tests/fixtures/tls under the source folder. A missing or unreadable file
// gives an empty array rather than an error, so a lost fixture only shows up later, as a server or
// check that fails.
QByteArray Fixture(const char* name) {
    QFile f(QStringLiteral(QV_SOURCE_DIR "/tests/fixtures/tls/") + QString::fromLatin1(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The same certificate serves as the server's own certificate and as the one extra CA in
// TrustingLoopback, so a test that trusts it trusts exactly this self-signed server and nothing
// more.
QSslCertificate LoopbackCertificate() {
    return QSslCertificate(Fixture("loopback_cert.pem"), QSsl::Pem);
}

// Answers every request on 127.0.0.1 with one page over TLS and counts the requests.
class LoopbackPageServer : public QObject {
  public:
    // The server asks no certificate of the client (VerifyNone). Port 0 lets the system choose a
    // free port, which Host reads back. When listen fails, Listening stays false, and every test
    // asserts on it first.
    explicit LoopbackPageServer(QByteArray page) : page_(std::move(page)) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setLocalCertificate(LoopbackCertificate());
        tls.setPrivateKey(QSslKey(Fixture("loopback_key.pem"), QSsl::Ec));
        tls.setPeerVerifyMode(QSslSocket::VerifyNone);
        server_.setSslConfiguration(tls);
        // QSslServer offers a connection as pending only once its TLS handshake has finished. A
        // client that rejects the certificate therefore never reaches Accept, which is why the
        // untrusted test expects zero requests.
        QObject::connect(&server_, &QTcpServer::pendingConnectionAvailable, this, [this] { Accept(); });
        listening_ = server_.listen(QHostAddress::LocalHost, 0);
    }
    bool Listening() const { return listening_; }
    QString Host() const { return QStringLiteral("127.0.0.1:%1").arg(server_.serverPort()); }
    // Counts requests whose headers were complete; lastRequest keeps the raw bytes of the latest
    // one, so a test can check its request line.
    int requests = 0;
    QByteArray lastRequest;

  private:
    // Drains every pending connection. Reads pile up in buffer_ until the blank line that ends the
    // headers; any body is ignored. Each request gets the page with its exact Content-Length and
    // Connection: close. disconnectFromHost waits for the reply to be written before closing, and
    // deleteLater on disconnect frees the socket.
    void Accept() {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
                buffer_ += socket->readAll();
                if (!buffer_.contains("\r\n\r\n")) return;
                ++requests;
                lastRequest = buffer_;
                buffer_.clear();
                socket->write(
                    "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
                    QByteArray::number(page_.size()) + "\r\nConnection: close\r\n\r\n" + page_);
                socket->disconnectFromHost();
            });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }
    QSslServer server_;
    QByteArray page_;
    QByteArray buffer_;
    bool listening_ = false;
};

class AboutWindowTest : public ::testing::Test {
  protected:
    // Every window shares state_ and panel6_, and each UpdateCheckFinished adds one to finished_.
    // An empty host means no update check is offered.
    std::unique_ptr<AboutWindow> Make(const QString& host) {
        auto w = std::make_unique<AboutWindow>(state_, panel6_, host);
        QObject::connect(w.get(), &AboutWindow::UpdateCheckFinished, [this] { ++finished_; });
        return w;
    }
    // The system's default trust plus the loopback certificate. Tests that do not pass this to
    // SetUpdateSslConfiguration rely on system trust alone, which rejects the server.
    QSslConfiguration TrustingLoopback() const {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.addCaCertificate(LoopbackCertificate());
        return tls;
    }
    // The fetch runs on real sockets: pump events until it has finished (or give up).
    void WaitForFetches(int count) {
        // At most 2000 passes of 5 ms, about ten seconds, stopping as soon as finished_ reaches
        // count. The count runs across a whole test, so the second check waits for 2, not 1.
        for (int pass = 0; pass < 2000 && finished_ < count; ++pass) AppWaits().DelayMs(5, true);
    }
    void ClickUpdate(AboutWindow& w) { w.findChild<QPushButton*>("Button3")->click(); }

    AppState state_;
    QLabel panel6_;
    int finished_ = 0;
};

// The suffix after the system text is 6 for 64 bits and 3 for 32 bits. An empty system text still
// keeps the leading dash, for example "" with 64 bits gives "-6 V09.19 #43550".
TEST(AboutTexts, StatusPanel6) {
    const struct {
        QString system;
        bool is64;
        QString text;
    } cases[] = {
        {"10-0", true, "10-0-6 V09.19 #43550"},
        {"6-1", true, "6-1-6 V09.19 #43550"},
        {"6-1", false, "6-1-3 V09.19 #43550"},
        {"", true, "-6 V09.19 #43550"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StatusPanel6Text(c.system, c.is64), c.text) << c.system.toStdString();
}

// BuildBitsText follows this test binary's own pointer size, while AboutVersionText only inserts
// whatever word-size text it is given.
TEST(AboutTexts, VersionRowCarriesThisBuildsWordSize) {
    EXPECT_EQ(BuildBitsText(), sizeof(void*) == 8 ? "64b" : "32b");
    EXPECT_EQ(AboutVersionText("64b"), "V09.19 NSIS 64b");
}

// A URL comes only from a bare host with an optional numeric port, after blanks are trimmed. A
// path, user info, a query or a non-numeric port gives an empty URL, and so does a blank host.
TEST(AboutTexts, UpdatePageIsHttpsOnAPlainHost) {
    const struct {
        const char* host;
        const char* url;  // empty: no update check
    } cases[] = {
        {"", ""},
        {"   ", ""},
        {"updates.example.com", "https://updates.example.com/product/Quorvel_update_check.html"},
        {" updates.example.com ", "https://updates.example.com/product/Quorvel_update_check.html"},
        {"127.0.0.1:8443", "https://127.0.0.1:8443/product/Quorvel_update_check.html"},
        {"example.com/other", ""},
        {"user@example.com", ""},
        {"example.com?x=1", ""},
        {"example.com:port", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UpdatePageUrl(QString::fromLatin1(c.host)).toString(), QString::fromLatin1(c.url))
            << c.host;
}

TEST_F(AboutWindowTest, ShowsVersionCompanyAndBuildAndWritesPanel6Once) {
    // Set before the window is made, because panel 6 is written at creation with the 64-bit
    // suffix.
    state_.Windows64 = true;
    auto w = Make(QString());
    EXPECT_EQ(w->objectName(), "Form6");
    EXPECT_EQ(w->windowTitle(), "About");
    EXPECT_EQ(w->findChild<QLabel*>("Panel1")->text(), "Quorvel");
    EXPECT_EQ(w->findChild<QLabel*>("Panel1")->font().pixelSize(), 20);
    const std::pair<const char*, const char*> rows[] = {
        {"Label1", "Version:"}, {"Label3", "Company:"}, {"Label6", "Build date:"},
        {"Label8", "Build #:"}, {"Label4", "HALVEK"},   {"Label7", "16.02.2024 01:20:01"},
        {"Label9", "43550"}};
    for (const auto& [name, text] : rows) EXPECT_EQ(w->findChild<QLabel*>(name)->text(), text) << name;
    EXPECT_EQ(w->findChild<QLabel*>("Label2")->text(), AboutVersionText(BuildBitsText()));
    EXPECT_EQ(w->findChild<QPushButton*>("Button1")->text(), "ok");
    EXPECT_EQ(panel6_.text(), StatusPanel6Text(WindowsVersionText(), true));

    // Written at creation only: showing and closing the window leaves it alone.
    panel6_.setText("kept");
    w->show();
    w->findChild<QPushButton*>("Button1")->click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(panel6_.text(), "kept");
}

// With a host the window is 254 by 410. Without one it loses exactly the heights of Panel2 and
// Button3, both of which are hidden.
TEST_F(AboutWindowTest, WithoutAnUpdateHostTheCheckIsHiddenAndTheWindowShorter) {
    auto without = Make(QString());
    auto with = Make("updates.example.com");
    EXPECT_TRUE(without->findChild<QPushButton*>("Button3")->isHidden());
    EXPECT_TRUE(without->findChild<QWidget*>("Panel2")->isHidden());
    EXPECT_FALSE(with->findChild<QPushButton*>("Button3")->isHidden());
    EXPECT_EQ(with->findChild<QPushButton*>("Button3")->text(), "What is the latest version");
    EXPECT_EQ(with->size(), QSize(254, 410));
    const int removed =
        with->findChild<QWidget*>("Panel2")->height() + with->findChild<QWidget*>("Button3")->height();
    EXPECT_EQ(without->height(), 410 - removed);
    // Without the browser layer the check is not offered either.
    state_.WebView2LoaderPresent = false;
    EXPECT_TRUE(Make("updates.example.com")->UpdatePage().isEmpty());
}

// The browser is made only at the first check, inside Panel2. A second check fetches again into
// that same browser. Closing the window destroys it, and the next check after showing the window
// makes a new one.
TEST_F(AboutWindowTest, TwoChecksReuseOneBrowserAndClosingDestroysIt) {
    LoopbackPageServer server("<html><body><p>Quorvel V09.20 is out</p></body></html>");
    ASSERT_TRUE(server.Listening());
    auto w = Make(server.Host());
    w->SetUpdateSslConfiguration(TrustingLoopback());
    w->show();
    EXPECT_EQ(w->UpdateCheckBrowser(), nullptr);

    ClickUpdate(*w);
    WaitForFetches(1);
    QTextBrowser* browser = w->findChild<QTextBrowser*>("UpdateCheckBrowser");
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->parentWidget()->objectName(), "Panel2");
    EXPECT_TRUE(browser->toPlainText().contains("Quorvel V09.20 is out"));
    EXPECT_TRUE(server.lastRequest.startsWith("GET /product/Quorvel_update_check.html HTTP/1.1\r\n"));

    ClickUpdate(*w);
    WaitForFetches(2);
    EXPECT_EQ(server.requests, 2);
    EXPECT_EQ(w->findChildren<QTextBrowser*>().size(), 1);
    EXPECT_EQ(w->UpdateCheckBrowser(), browser);

    w->close();
    EXPECT_EQ(w->UpdateCheckBrowser(), nullptr);
    EXPECT_TRUE(w->findChildren<QTextBrowser*>().isEmpty());

    w->show();
    ClickUpdate(*w);
    WaitForFetches(3);
    ASSERT_NE(w->UpdateCheckBrowser(), nullptr);
    EXPECT_TRUE(w->UpdateCheckBrowser()->toPlainText().contains("Quorvel V09.20 is out"));
}

TEST_F(AboutWindowTest, AnUntrustedCertificateShowsNothingAndSaysNothing) {
    // Records every dialog the window might raise, so the test can prove that a failed handshake
    // stays silent.
    ScriptedDialogs dialogs;
    ScopedAppDialogs scoped(dialogs);
    LoopbackPageServer server("<p>not to be shown</p>");
    ASSERT_TRUE(server.Listening());
    auto w = Make(server.Host());  // the system's trust only
    w->show();
    ClickUpdate(*w);
    WaitForFetches(1);
    // Even a failed handshake finishes the check once, and it still makes a browser, which stays
    // empty.
    ASSERT_EQ(finished_, 1);
    ASSERT_NE(w->UpdateCheckBrowser(), nullptr);
    EXPECT_TRUE(w->UpdateCheckBrowser()->toPlainText().isEmpty());
    EXPECT_EQ(server.requests, 0);
    EXPECT_TRUE(dialogs.Records().isEmpty());
}

TEST_F(AboutWindowTest, APageAboveTheSizeLimitIsNotShown) {
    // The page body is kMaxPageBytes of 'x' plus seven tag bytes, so it is just over the limit.
    // The check still finishes, but nothing is shown.
    LoopbackPageServer server("<p>" + QByteArray(AboutWindow::kMaxPageBytes, 'x') + "</p>");
    ASSERT_TRUE(server.Listening());
    auto w = Make(server.Host());
    w->SetUpdateSslConfiguration(TrustingLoopback());
    w->show();
    ClickUpdate(*w);
    WaitForFetches(1);
    ASSERT_EQ(finished_, 1);
    EXPECT_TRUE(w->UpdateCheckBrowser()->toPlainText().isEmpty());
}

}  // namespace
}  // namespace quorvel
