// The SMTP session's set-up: the security choice and port to TLS use and address, and the message
// headers. Nothing goes on the network here.

#include <QLocale>
#include <QTimeZone>

#include <gtest/gtest.h>

#include "qstring_printer.h"
#include "results/mail_setup.h"
#include "results/mime_message.h"
#include "results/smtp_send.h"

namespace quorvel {
namespace {

// Checks how the mail settings become an SMTP session without any network traffic. SecurityFor
// maps the security choice and port text to the StartTLS and implicit-TLS flags. ConnectionFor
// builds the URL from the host, port and those flags, and MimeMessage builds the headers and
// parts. The security cases run as a parameterized suite with one named test per table row, and
// the header tests fix the date format regardless of the default locale.
struct SecurityCase {
    const char* name;
    int choice;
    QString port;
    bool autoTls;
    bool fullSsl;
    QString url;  // for host mail.example.org
};

// In Auto mode the port decides: 587 (surrounding spaces trimmed) means StartTLS, 465 means smtps,
// and any other port or none means plain. None never uses TLS, the explicit choices apply on any
// port, and an empty port is left out of the URL.
const SecurityCase kSecurityCases[] = {
    {"Auto25Plain", kMailSecurityAuto, "25", false, false, "smtp://mail.example.org:25/helo"},
    {"Auto587StartTls", kMailSecurityAuto, " 587 ", true, false, "smtp://mail.example.org:587/helo"},
    {"Auto465Tls", kMailSecurityAuto, "465", false, true, "smtps://mail.example.org:465/helo"},
    {"Auto2525Plain", kMailSecurityAuto, "2525", false, false, "smtp://mail.example.org:2525/helo"},
    {"AutoNoPortPlainDefaultPort", kMailSecurityAuto, "", false, false, "smtp://mail.example.org/helo"},
    {"NoneOn587Plain", kMailSecurityNone, "587", false, false, "smtp://mail.example.org:587/helo"},
    {"NoneOn465Plain", kMailSecurityNone, "465", false, false, "smtp://mail.example.org:465/helo"},
    {"SslTlsAnyPort", kMailSecuritySslTls, "25", false, true, "smtps://mail.example.org:25/helo"},
    {"StartTlsAnyPort", kMailSecurityStartTls, "2525", true, false, "smtp://mail.example.org:2525/helo"},
};

class SecurityTest : public ::testing::TestWithParam<SecurityCase> {};

TEST_P(SecurityTest, TlsUseAndAddress) {
    const SecurityCase& c = GetParam();
    const SmtpSecurity security = SecurityFor(c.choice, c.port);
    // The expected pair is AutoTLS first, then FullSSL.
    EXPECT_EQ(security, (SmtpSecurity{c.autoTls, c.fullSsl}));
    SmtpSend smtp;
    smtp.TargetHost = "mail.example.org";
    smtp.TargetPort = c.port;
    smtp.AutoTLS = security.AutoTLS;
    smtp.FullSSL = security.FullSSL;
    const SmtpConnection connection = ConnectionFor(smtp, "helo");
    EXPECT_EQ(connection.url, c.url);
    // StartTLS is required exactly when the AutoTLS flag is set.
    EXPECT_EQ(connection.requireStartTls, c.autoTls);
}

INSTANTIATE_TEST_SUITE_P(Smtp, SecurityTest, ::testing::ValuesIn(kSecurityCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Smtp, AddressesOfOtherHostsAndUnusableOnes) {
    const auto url = [](const QString& host, const QString& port) {
        SmtpSend smtp;
        smtp.TargetHost = host;
        smtp.TargetPort = port;
        return ConnectionFor(smtp, "helo").url;
    };
    EXPECT_EQ(url("127.0.0.1", "8025"), "smtp://127.0.0.1:8025/helo");
    // The host text is trimmed, and an IPv6 literal is put in brackets.
    EXPECT_EQ(url(" ::1 ", "25"), "smtp://[::1]:25/helo");
    // Nothing to connect to: the transfer is not even tried.
    EXPECT_EQ(url("", "25"), "");
    // A non-numeric port, port 0 or one above 65535, and a host containing a slash or '@' all give
    // an empty URL.
    EXPECT_EQ(url("mail.example.org", "smtp"), "");
    EXPECT_EQ(url("mail.example.org", "70000"), "");
    EXPECT_EQ(url("mail.example.org", "0"), "");
    EXPECT_EQ(url("bad host/path@x", "25"), "");
}

TEST(MimeMessageHeaders, FixedFormWhateverTheLocale) {
    // Saves the current default locale so it can be put back at the end.
    const QLocale before;
    // A German default locale would produce German day and month names if the date header used
    // locale formatting.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    MimeMessage m;
    m.date = QDateTime(QDate(2026, 12, 14), QTime(10, 2, 47), QTimeZone(3600));
    m.from = "from@example.org";
    m.toList = {"to@example.org"};
    m.subject = "QUORVEL segment 1 of 3 done";
    m.xMailer = "quorvel";
    m.EncodeMessage();
    EXPECT_EQ(m.Headers(), (QList<QByteArray>{"Date: Mon, 14 Dec 2026 10:02:47 +0100",
                                              "From: from@example.org", "To: to@example.org",
                                              "Subject: QUORVEL segment 1 of 3 done", "X-Mailer: quorvel"}));
    // A negative offset prints its sign followed by hours and minutes, so minus three and a half
    // hours becomes -0330.
    EXPECT_EQ(MailDateText(QDateTime(QDate(2024, 2, 29), QTime(23, 5, 0), QTimeZone(-(3 * 3600 + 30 * 60)))),
              "Thu, 29 Feb 2024 23:05:00 -0330");
    QLocale::setDefault(before);
}

TEST(MimeMessageHeaders, LineBreaksCannotAddHeaders) {
    MimeMessage m;
    m.date = QDateTime(QDate(2026, 1, 1), QTime(0, 0), QTimeZone(0));
    // The line breaks inside From and Subject must not turn into extra header lines.
    m.from = "a@example.org\r\nBcc: someone@example.org";
    m.toList = {"to@example.org"};
    m.subject = "s\nX-Other: 1";
    m.EncodeMessage();
    for (const QByteArray& header : m.Headers()) {
        EXPECT_FALSE(header.contains('\r'));
        EXPECT_FALSE(header.contains('\n'));
    }
    // There are still only five header lines, so the injected text stayed inside the existing
    // headers.
    EXPECT_EQ(m.Headers().size(), 5);
}

TEST(MimeMessageParts, TextLinesAndAttachmentName) {
    MimeMessage m;
    m.AddPartMultipart("mixed");
    // Each text line ends in CRLF and is encoded as UTF-8.
    m.AddPartText({"line 1", QString::fromUtf8("信息: 邮件")});
    m.AddPartText({});
    // The multipart call sets only the subtype and adds no part. The file part keeps just the base
    // name and takes its content type from the .jpg extension.
    m.AddPartBinaryFromFile("/data/root/out/ChartImage.jpg");
    EXPECT_EQ(m.Subtype(), "mixed");
    ASSERT_EQ(m.Parts().size(), 3);
    EXPECT_EQ(m.Parts()[0].text,
              QByteArray("line 1\r\n") + QString::fromUtf8("信息: 邮件").toUtf8() + "\r\n");
    EXPECT_EQ(m.Parts()[0].contentType, "text/plain; charset=UTF-8");
    EXPECT_TRUE(m.Parts()[1].text.isEmpty());
    EXPECT_EQ(m.Parts()[2].kind, MimeMessage::Part::Kind::File);
    EXPECT_EQ(m.Parts()[2].fileName, "ChartImage.jpg");
    EXPECT_EQ(m.Parts()[2].contentType, "image/jpeg");
}

}  // namespace
}  // namespace quorvel
