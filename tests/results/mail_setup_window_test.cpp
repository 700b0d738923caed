// The mail set-up window (Form17) offscreen: its controls, the boxes it keeps in the mail settings,
// Clear, Load, Save, and the test mail with the buttons and the close held while it is sent.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include "core/virtual_clock.h"
#include "mail_test_support.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "platform/widgets/ui/labeled_edit.h"
#include "qstring_printer.h"
#include "results/mail_alerts.h"
#include "results/mail_settings_file.h"
#include "results/ui/mail_setup_window.h"

namespace quorvel {
namespace {

using mail_test::DataRootFixture;
using mail_test::PanelTexts;
using mail_test::RecordingTransport;
using mail_test::Texts;

// Drives the mail set-up window offscreen through its child controls, found by object name. It
// checks their captions, that edits and boxes write straight into the shared MailSetup, and how
// Clear, Load, Save and the test mail behave. The fixture builds its members in declaration order:
// virtual waits, scripted dialogs installed app-wide for the fixture's lifetime, the settings, a
// recording transport, the alerts over paths, settings and transport, and last the window. Because
// the window comes last, every object it is given exists before it and outlives it. File dialogs
// are answered from names queued on dialogs_ before the click, and the test-mail wait is driven by
// the virtual pump.
class MailSetupWindowTest : public DataRootFixture {
  protected:
    // Searches the whole child tree of the window by object name. A missing control is reported
    // with its name as a non-fatal failure, and null comes back.
    template <class T>
    T* Find(const char* name) {
        T* control = window_.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    // The object names belong to LabeledEdit wrappers; the text and echo mode live in the line
    // edit inside.
    QLineEdit* Edit(const char* name) { return Find<LabeledEdit>(name)->Edit(); }
    QPushButton* Button(const char* name) { return Find<QPushButton>(name); }
    QCheckBox* Box(const char* name) { return Find<QCheckBox>(name); }

    // Gives the edit focus first, as typing would, then sets the whole text in one step.
    void Type(const char* edit, const QString& text) {
        Edit(edit)->setFocus();
        Edit(edit)->setText(text);
    }

    // Its pump runs callbacks at virtual times, which lets the test-mail test act while the send
    // is held.
    VirtualWaits waits_;
    // Answers the window's file dialogs from names queued beforehand; the scope makes these the
    // app's dialogs until the fixture is destroyed.
    ScriptedDialogs dialogs_;
    ScopedAppDialogs dialogsScope_{dialogs_};
    MailSetup setup_;
    RecordingTransport transport_;
    // The window and alerts_ share setup_, so a box clicked in the window is seen through alerts_.
    MailAlerts alerts_{core_.paths, setup_, transport_};
    MailSetupWindow window_{core_, setup_, alerts_};
};

TEST_F(MailSetupWindowTest, ControlsAsANewUserFindsThem) {
    EXPECT_EQ(window_.objectName(), "Form17");
    EXPECT_EQ(window_.windowTitle(), "Setup mail");
    const std::pair<const char*, const char*> edits[] = {
        {"LabeledEdit1", "mail to"},  {"LabeledEdit2", "mail from"},   {"LabeledEdit3", "SMTP User"},
        {"LabeledEdit4", "SMTP PWD"}, {"LabeledEdit5", "SMTP Server"}, {"LabeledEdit6", "SMTP Port"},
    };
    for (const auto& [name, caption] : edits) {
        EXPECT_EQ(Find<LabeledEdit>(name)->Caption(), caption);
        EXPECT_TRUE(Edit(name)->text().isEmpty());
    }
    QComboBox* security = Find<QComboBox>("ComboBox1");
    ASSERT_EQ(security->count(), 4);
    EXPECT_EQ((QStringList{security->itemText(0), security->itemText(1), security->itemText(2),
                           security->itemText(3)}),
              (QStringList{"auto", "none", "SSL/TLS", "STARTTLS"}));
    EXPECT_EQ(security->currentIndex(), 0);
    EXPECT_EQ(Find<QLabel>("Label1")->text(), "connection security");
    // Captions repeat (two "add Chart", two "add messages"), so only the object names tell the
    // segment boxes from the end boxes.
    const std::pair<const char*, const char*> boxes[] = {
        {"CheckBox1", "add Chart"},          {"CheckBox2", "Info at end of measurement"},
        {"CheckBox3", "add messages"},       {"CheckBox4", "show"},
        {"CheckBox5", "Info every segment"}, {"CheckBox6", "add Chart"},
        {"CheckBox7", "Mail on/off"},        {"CheckBox8", "add messages"},
    };
    for (const auto& [name, caption] : boxes) {
        EXPECT_EQ(Box(name)->text(), caption);
        EXPECT_FALSE(Box(name)->isChecked());
    }
    const std::pair<const char*, const char*> buttons[] = {
        {"Button1", "Send test mail"}, {"Button2", "Save"}, {"Button3", "Load"}, {"Button4", "Clear"}};
    for (const auto& [name, caption] : buttons) EXPECT_EQ(Button(name)->text(), caption);
}

// CheckBox4 switches the password edit between masked and normal echo on each click, starting
// masked.
TEST_F(MailSetupWindowTest, PasswordShownOnlyWithShow) {
    EXPECT_EQ(Edit("LabeledEdit4")->echoMode(), QLineEdit::Password);
    Box("CheckBox4")->click();
    EXPECT_EQ(Edit("LabeledEdit4")->echoMode(), QLineEdit::Normal);
    Box("CheckBox4")->click();
    EXPECT_EQ(Edit("LabeledEdit4")->echoMode(), QLineEdit::Password);
}

TEST_F(MailSetupWindowTest, BoxesAreWhatTheMailAndTheRunRead) {
    Type("LabeledEdit1", "to@example.org");
    Type("LabeledEdit2", "from@example.org");
    Type("LabeledEdit5", "mail.example.org");
    Type("LabeledEdit6", "465");
    Type("LabeledEdit3", "tester");
    Type("LabeledEdit4", "secret");
    // The combo index and the security constant share values, so setting the index to
    // kMailSecurityStartTls stores that constant.
    Find<QComboBox>("ComboBox1")->setCurrentIndex(kMailSecurityStartTls);
    // No Save is done: the typed values are already in setup_.server, because the edits write
    // through as they change.
    const MailServerSettings& s = setup_.server;
    EXPECT_EQ(
        (QStringList{s.mailTo, s.mailFrom, s.server, s.port, s.user, s.password}),
        (QStringList{"to@example.org", "from@example.org", "mail.example.org", "465", "tester", "secret"}));
    EXPECT_EQ(s.security, kMailSecurityStartTls);

    // These clicks give the mapping: CheckBox7 is mail on, CheckBox5 segment info, CheckBox8
    // segment messages, CheckBox1 end chart. The false fields show that the untouched boxes stay
    // off.
    for (const char* name : {"CheckBox7", "CheckBox5", "CheckBox8", "CheckBox1"}) Box(name)->click();
    // The flags are read through the RunMail interface of alerts_, not from the window.
    RunMail& run = alerts_;
    const MailAlertBoxes b = run.AlertBoxes();
    EXPECT_TRUE(b.mailOn);
    EXPECT_TRUE(b.segmentInfo);
    EXPECT_FALSE(b.segmentChart);
    EXPECT_TRUE(b.segmentMessages);
    EXPECT_FALSE(b.endInfo);
    EXPECT_TRUE(b.endChart);
    EXPECT_FALSE(b.endMessages);
    Box("CheckBox7")->click();
    EXPECT_FALSE(run.AlertBoxes().mailOn);
}

TEST_F(MailSetupWindowTest, ClearEmptiesTheSixBoxesOnly) {
    Type("LabeledEdit1", "to@example.org");
    Type("LabeledEdit4", "secret");
    Find<QComboBox>("ComboBox1")->setCurrentIndex(kMailSecuritySslTls);
    Box("CheckBox7")->click();
    // A title naming a file, as Load sets it, shows that Clear drops the file name.
    window_.setWindowTitle("Setup mail: old.eml");
    Button("Button4")->click();
    EXPECT_EQ(window_.windowTitle(), "Setup mail");
    EXPECT_TRUE(Edit("LabeledEdit1")->text().isEmpty());
    EXPECT_TRUE(Edit("LabeledEdit4")->text().isEmpty());
    EXPECT_EQ(Find<QComboBox>("ComboBox1")->currentIndex(), kMailSecurityAuto);
    EXPECT_EQ(setup_.server, MailServerSettings{});
    // Only the server part is reset; the alert flags in setup_.alerts are left as they were.
    EXPECT_TRUE(Box("CheckBox7")->isChecked());  // the alert boxes stay
    EXPECT_TRUE(setup_.alerts.mailOn);
}

TEST_F(MailSetupWindowTest, SaveThenLoadShowsTheFileAndNamesIt) {
    Type("LabeledEdit1", "to@example.org");
    Type("LabeledEdit2", "from@example.org");
    Type("LabeledEdit5", "127.0.0.1");
    Type("LabeledEdit3", "tester");
    Type("LabeledEdit6", "2525");
    // A slash and a bar in the password must come back unchanged after the file round trip.
    Type("LabeledEdit4", "pa/ss|wrd");
    Find<QComboBox>("ComboBox1")->setCurrentIndex(kMailSecurityNone);
    // The name is queued before the click so that the scripted save dialog returns it.
    dialogs_.QueueFileName(Root() + "site.eml");
    Button("Button2")->click();
    const MailServerSettings saved = setup_.server;

    // Clear first, so the values seen after Load can only have come from the file.
    Button("Button4")->click();
    dialogs_.QueueFileName(Root() + "site.eml");
    Button("Button3")->click();
    EXPECT_EQ(window_.windowTitle(), "Setup mail: site.eml");
    EXPECT_EQ(setup_.server, saved);
    EXPECT_EQ(Edit("LabeledEdit4")->text(), "pa/ss|wrd");
    EXPECT_EQ(Edit("LabeledEdit6")->text(), "2525");
    EXPECT_EQ(Find<QComboBox>("ComboBox1")->currentIndex(), kMailSecurityNone);
    // A good load posts nothing to the main message panel.
    EXPECT_TRUE(PanelTexts().isEmpty());
}

// The file is written with a third argument other than this installation's, so it does not
// decipher here. Load still names it in the title, but it empties the edits and posts catalogue
// message 206.
TEST_F(MailSetupWindowTest, LoadOfAFileThatDoesNotDecipherEmptiesTheBoxes) {
    ASSERT_TRUE(WriteMailSettingsFile(
        Root() + "foreign.eml", MailServerSettings{"a", "b", "c", "d", "e", "f", 2}, "another installation"));
    Type("LabeledEdit1", "to@example.org");
    dialogs_.QueueFileName(Root() + "foreign.eml");
    Button("Button3")->click();
    EXPECT_EQ(window_.windowTitle(), "Setup mail: foreign.eml");
    EXPECT_TRUE(Edit("LabeledEdit1")->text().isEmpty());
    EXPECT_EQ(PanelTexts(), Texts({206}));
}

TEST_F(MailSetupWindowTest, ButtonsAndCloseHeldWhileTheTestMailIsSent) {
    // Transfer blocks on the shared future until the pump callback sets it, so the callback sees
    // the window mid-send.
    std::promise<void> release;
    transport_.gate = release.get_future().share();
    window_.show();
    std::vector<bool> enabled;
    bool closedDuring = true;
    // At virtual time 100 the callback records the four enabled states, tries to close and then
    // releases the transfer. The release must come last, or the transfer would never end and the
    // click would not return.
    waits_.pump.At(100, [&] {
        for (const char* name : {"Button1", "Button2", "Button3", "Button4"})
            enabled.push_back(Button(name)->isEnabled());
        closedDuring = window_.close();
        release.set_value();
    });
    // The click returns only after the send has ended, so the checks below see the finished state.
    Button("Button1")->click();
    EXPECT_EQ(enabled, std::vector<bool>(4, false));
    EXPECT_FALSE(closedDuring);
    ASSERT_EQ(transport_.calls.size(), 1u);
    EXPECT_EQ(transport_.calls[0].message.subject, "quorvel testmail");
    // The send posts catalogue messages 194, 195 and 196 to the main panel, in that order.
    EXPECT_EQ(PanelTexts(), Texts({194, 195, 196}));
    for (const char* name : {"Button1", "Button2", "Button3", "Button4"})
        EXPECT_TRUE(Button(name)->isEnabled());
    // With the send over, close is accepted again.
    EXPECT_TRUE(window_.close());
}

}  // namespace
}  // namespace quorvel
