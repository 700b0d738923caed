// SendMail through the run's mail interface, with a transport that records what it is asked to
// send: the message built, the session set up, the panel lines in order, one mail at a time, and
// the process's exit waiting for a mail under way.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <thread>

#include <gtest/gtest.h>

#include "core/virtual_clock.h"
#include "mail_test_support.h"
#include "qstring_printer.h"
#include "results/mail_alerts.h"

namespace quorvel {
namespace {

using mail_test::DataRootFixture;
using mail_test::PanelTexts;
using mail_test::RecordingTransport;
using mail_test::Texts;

class MailAlertsTest : public DataRootFixture {
  protected:
    MailAlertsTest() {
        MailServerSettings& s = setup_.server;
        s.mailTo = "to@example.org";
        s.mailFrom = "from@example.org";
        s.server = "mail.example.org";
        s.user = "tester";
        s.password = "secret";
        s.port = " 587 ";
        s.security = kMailSecurityAuto;
    }

    QString WriteChartImage() {
        QDir(Root()).mkpath("out");
        QFile f(ChartImagePath(core_.paths));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("\xFF\xD8\xFF\xE0 picture");
        return f.fileName();
    }

    VirtualWaits waits_;  // the wait for the transfer dispatches in virtual time
    MailSetup setup_;
    RecordingTransport transport_;
    MailAlerts alerts_{core_.paths, setup_, transport_};
    RunMail& runMail_ = alerts_;
};

TEST_F(MailAlertsTest, MailWithBodyAndTheWindowsSettings) {
    ASSERT_TRUE(runMail_.SendMail("QUORVEL segment 2 of 5 done", "QUORVEL segment 2 of 5 done", "", ""));
    EXPECT_EQ(PanelTexts(), Texts({194, 195, 196}));
    ASSERT_EQ(transport_.calls.size(), 1u);
    const RecordingTransport::Call& call = transport_.calls[0];
    EXPECT_EQ(call.smtp.UserName, "tester");
    EXPECT_EQ(call.smtp.Password, "secret");
    EXPECT_EQ(call.smtp.TargetHost, "mail.example.org");
    EXPECT_EQ(call.smtp.TargetPort, " 587 ");
    EXPECT_TRUE(call.smtp.AutoTLS);  // "auto" on 587
    EXPECT_FALSE(call.smtp.FullSSL);
    EXPECT_EQ(call.mailFrom, "from@example.org");
    EXPECT_EQ(call.mailTo, "to@example.org");

    const MimeMessage& m = call.message;
    EXPECT_EQ(m.Subtype(), "mixed");
    EXPECT_EQ(m.from, "from@example.org");
    EXPECT_EQ(m.toList, QStringList{"to@example.org"});
    EXPECT_TRUE(m.ccList.isEmpty());
    ASSERT_EQ(m.Headers().size(), 5);
    EXPECT_TRUE(m.Headers()[0].startsWith("Date: "));
    EXPECT_EQ(m.Headers()[3], "Subject: QUORVEL segment 2 of 5 done");
    EXPECT_EQ(m.Headers()[4], "X-Mailer: quorvel");
    ASSERT_EQ(m.Parts().size(), 1);
    EXPECT_EQ(m.Parts()[0].text, "QUORVEL segment 2 of 5 done\r\n");
    EXPECT_FALSE(alerts_.Busy());
}

TEST_F(MailAlertsTest, PanelFlagSendsThePanelLinesEvenNone) {
    AddMessage(kMessageRed, "Error: one");
    AddMessage(kMessageBlack, QString::fromUtf8("信息: two"));
    ASSERT_TRUE(runMail_.SendMail("subject", "body", "", "memo"));
    EXPECT_EQ(transport_.calls[0].message.Parts()[0].text,
              QByteArray("Error: one\r\n") + QString::fromUtf8("信息: two").toUtf8() + "\r\n");

    MainMessagePanel().ClearMessages();
    ASSERT_TRUE(runMail_.SendMail("subject", "body", "", "memo"));
    EXPECT_TRUE(transport_.calls[1].message.Parts()[0].text.isEmpty());
}

TEST_F(MailAlertsTest, AttachmentOnlyWhenTheFileIsThere) {
    ASSERT_TRUE(runMail_.SendMail("s", "b", ChartImagePath(core_.paths), ""));
    EXPECT_EQ(transport_.calls[0].message.Parts().size(), 1);

    const QString picture = WriteChartImage();
    EXPECT_EQ(picture, Root() + "out/ChartImage.jpg");
    ASSERT_TRUE(runMail_.SendMail("s", "b", picture, ""));
    const MimeMessage& m = transport_.calls[1].message;
    ASSERT_EQ(m.Parts().size(), 2);
    EXPECT_EQ(m.Parts()[1].path, picture);
    EXPECT_EQ(m.Parts()[1].fileName, "ChartImage.jpg");
    EXPECT_EQ(m.Parts()[1].contentType, "image/jpeg");

    ASSERT_TRUE(runMail_.SendMail("s", "b", Root() + "out", ""));  // a folder is no file
    EXPECT_EQ(transport_.calls[2].message.Parts().size(), 1);
}

// The chart picture is the program's own file: a picture path that is a link out of the data root
// (to a file of someone else's) is not attached, nor is one behind an "out" linked out.
TEST_F(MailAlertsTest, NoAttachmentThroughALinkOutOfTheDataRoot) {
    QTemporaryDir outside;
    QFile foreign(outside.filePath("secret.jpg"));
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    foreign.write("\xFF\xD8\xFF\xE0 not ours");
    foreign.close();
    ASSERT_TRUE(QDir(Root()).mkpath("out"));
    const QString picture = ChartImagePath(core_.paths);
    ASSERT_TRUE(QFile::link(foreign.fileName(), picture));
    ASSERT_TRUE(alerts_.SendTestMail());
    EXPECT_EQ(transport_.calls[0].message.Parts().size(), 1);

    ASSERT_TRUE(QFile::remove(picture));
    ASSERT_TRUE(QDir(Root() + "out").removeRecursively());
    ASSERT_TRUE(QFile::copy(foreign.fileName(), outside.filePath("ChartImage.jpg")));
    ASSERT_TRUE(QFile::link(outside.path(), Root() + "out"));
    ASSERT_TRUE(runMail_.SendMail("s", "b", picture, ""));
    EXPECT_EQ(transport_.calls[1].message.Parts().size(), 1);
}

// A data root copied from Windows with "Out": the picture is written and attached there, not in a
// second "out".
TEST_F(MailAlertsTest, ChartPictureLiesInTheOutputFolderInItsOwnLetters) {
    ASSERT_TRUE(QDir(Root()).mkpath("Out"));
    core_.paths = BuildDataPaths(Root(), Root());
    EXPECT_EQ(ChartImagePath(core_.paths), Root() + "Out/ChartImage.jpg");
}

TEST_F(MailAlertsTest, TestMailTakesThePanelAndTheChartPicture) {
    AddMessage(kMessageBlack, "line");
    const QString picture = WriteChartImage();
    ASSERT_TRUE(alerts_.SendTestMail());
    const MimeMessage& m = transport_.calls[0].message;
    EXPECT_EQ(m.subject, "quorvel testmail");
    EXPECT_EQ(m.Parts()[0].text, "line\r\n");
    ASSERT_EQ(m.Parts().size(), 2);
    EXPECT_EQ(m.Parts()[1].path, picture);
}

struct OutcomeCase {
    const char* name;
    MailTransferResult result;
    bool sent;
    std::initializer_list<int> messages;
};

const OutcomeCase kOutcomes[] = {
    {"Sent", {true, true}, true, {194, 195, 196}},
    {"LoginRefused", {false, false}, false, {194, 198}},
    {"RefusedAfterLogin", {true, false}, false, {194, 195, 197}},
};

class MailOutcomeTest : public MailAlertsTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(MailOutcomeTest, ResultAndMessagesInOrder) {
    transport_.result = GetParam().result;
    std::vector<bool> busy;
    QObject::connect(&alerts_, &MailAlerts::BusyChanged, [&busy](bool on) { busy.push_back(on); });
    EXPECT_EQ(runMail_.SendMail("s", "b", "", ""), GetParam().sent);
    EXPECT_EQ(PanelTexts(), Texts(GetParam().messages));
    for (const MessageLine& line : MainMessagePanel().Lines()) EXPECT_EQ(line.colour, kMessageBlack);
    EXPECT_EQ(busy, (std::vector<bool>{true, false}));
}

INSTANTIATE_TEST_SUITE_P(MailAlerts, MailOutcomeTest, ::testing::ValuesIn(kOutcomes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MailAlertsTest, SecretsStayOutOfThePanel) {
    transport_.result = {false, false};
    runMail_.SendMail("s", "b", "", "memo");
    for (const QString& line : PanelTexts()) EXPECT_FALSE(line.contains("secret"));
}

TEST_F(MailAlertsTest, AlertBoxesAreTheWindowsBoxes) {
    EXPECT_FALSE(runMail_.AlertBoxes().mailOn);
    setup_.alerts.mailOn = true;
    setup_.alerts.segmentInfo = true;
    setup_.alerts.endChart = true;
    const MailAlertBoxes boxes = runMail_.AlertBoxes();
    EXPECT_TRUE(boxes.mailOn);
    EXPECT_TRUE(boxes.segmentInfo);
    EXPECT_FALSE(boxes.segmentChart);
    EXPECT_FALSE(boxes.segmentMessages);
    EXPECT_FALSE(boxes.endInfo);
    EXPECT_TRUE(boxes.endChart);
    EXPECT_FALSE(boxes.endMessages);
}

// A mail asked for while one is under way (from an event dispatched during the wait) is refused at
// once; the first goes on.
TEST_F(MailAlertsTest, OneMailAtATime) {
    std::promise<void> release;
    std::promise<void> entered;
    transport_.gate = release.get_future().share();
    transport_.entered = &entered;
    bool second = true;
    bool busyDuringTransfer = false;
    // Once the transfer has logged in (the next look at it notes 195), a second mail is asked for.
    waits_.pump.At(100, [&] { entered.get_future().wait(); });
    waits_.pump.At(200, [&] {
        busyDuringTransfer = alerts_.Busy();
        second = runMail_.SendMail("second", "second", "", "");
        release.set_value();
    });
    EXPECT_TRUE(runMail_.SendMail("first", "first", "", ""));
    EXPECT_TRUE(busyDuringTransfer);
    EXPECT_FALSE(second);
    EXPECT_EQ(transport_.calls.size(), 1u);
    EXPECT_EQ(transport_.calls[0].message.subject, "first");
    EXPECT_EQ(PanelTexts(), (QStringList{MessageText(194), MessageText(195),
                                         MessageText(mail_text::kMailBusy), MessageText(196)}));
    // The wait went through the Waits service, dispatching events.
    ASSERT_FALSE(waits_.pump.Log().empty());
    EXPECT_TRUE(waits_.pump.Log()[0].pump);
    EXPECT_FALSE(alerts_.Busy());
}

class RecordedExit : public ProcessExit {
  public:
    explicit RecordedExit(const RecordingTransport& transport) : transport_(transport) {}
    void ExitNow(int code) override {
        codes.push_back(code);
        transferEndedFirst = transport_.finished;
    }
    std::vector<int> codes;
    bool transferEndedFirst = false;

  private:
    const RecordingTransport& transport_;
};

// The program closing while a mail is being sent ends only after the transfer.
TEST_F(MailAlertsTest, ExitWaitsForTheTransfer) {
    std::promise<void> release;
    transport_.gate = release.get_future().share();
    RecordedExit next(transport_);
    MailTransferExit exit(alerts_, next);
    waits_.pump.At(100, [&] {
        std::thread releaser([&release] { release.set_value(); });
        exit.ExitNow(0);
        releaser.join();
    });
    EXPECT_TRUE(runMail_.SendMail("s", "b", "", ""));
    EXPECT_EQ(next.codes, std::vector<int>{0});
    EXPECT_TRUE(next.transferEndedFirst);
}

TEST_F(MailAlertsTest, ExitWithoutMailGoesStraightOn) {
    RecordedExit next(transport_);
    MailTransferExit exit(alerts_, next);
    exit.ExitNow(3);
    EXPECT_EQ(next.codes, std::vector<int>{3});
}

}  // namespace
}  // namespace quorvel
