// The generator panel inside the main window, offscreen, on the whole start-up: the arrow keys
// step it in generator mode with its box ticked, and its actions lock the Mode entries.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolButton>

#include "app/app_context.h"
#include "app/quorvel_app.h"
#include "core/decimal_separator.h"
#include "core/message_panel.h"
#include "core/ui/main_window.h"
#include "core/virtual_clock.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "platform/widgets/ui/labeled_edit.h"
#include "qstring_printer.h"

using namespace quorvel;

namespace {

// ExitNow ignores the request, so an exit the app asks for does not end the test process.
class RecordedExit : public ProcessExit {
  public:
    void ExitNow(int) override {}
};

class GeneratorAppTest : public ::testing::Test {
  protected:
    void SetUp() override {
        MainMessagePanel().ClearMessages();
        app_.core.exit.Set(&exit_);
        windows_ = CreateAppWindows(app_, folder_.path() + "/", {});
    }
    MainWindow& Main() { return *windows_->mainWindow; }
    QWidget& Panel() { return *windows_->Window("Form31"); }
    QString Text(const char* box) {
        return Panel().findChild<LabeledEdit*>(QString::fromLatin1(box))->Text();
    }
    // sendEvent delivers the key press synchronously to the main window; no release is sent.
    void Press(int key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&Main(), &event);
    }
    QAction* Menu(const char* name) { return Main().MenuAction(QString::fromLatin1(name)); }

    VirtualWaits waits_;
    QTemporaryDir folder_;
    ScriptedDialogs dialogs_;
    ScopedAppDialogs dialogsScope_{dialogs_};
    RecordedExit exit_;
    AppContext app_;
    std::unique_ptr<AppWindows> windows_;
};

}  // namespace

TEST_F(GeneratorAppTest, ArrowKeysStepThePanelInGeneratorModeWithItsBoxTicked) {
    Main().OnTimer1Tick();
    Menu("G1")->trigger();
    // G1 switches to generator mode, AppMode 3.
    ASSERT_EQ(app_.core.state.AppMode, 3);
    EXPECT_TRUE(Panel().isVisible());
    Press(Qt::Key_Up);
    // With CheckBox2 not yet ticked, Up leaves the level at "-15".
    EXPECT_EQ(Text("LabeledEdit18"), "-15");

    Panel().findChild<QCheckBox*>("CheckBox2")->click();
    // The point separator makes the stepped values print as "-14.00" and "250.000".
    SetDecimalSeparator(QLatin1Char('.'));
    Press(Qt::Key_Up);
    EXPECT_EQ(Text("LabeledEdit18"), "-14.00");
    Press(Qt::Key_Down);
    Press(Qt::Key_Down);
    EXPECT_EQ(Text("LabeledEdit18"), "-16.00");
    Press(Qt::Key_Right);
    EXPECT_EQ(Text("LabeledEdit17"), "250.000");
    Press(Qt::Key_Left);
    Press(Qt::Key_Left);
    EXPECT_EQ(Text("LabeledEdit17"), "50.000");
    // Stepping leaves keyboard focus on the panel's edit77.
    EXPECT_EQ(Main().focusWidget(), Panel().findChild<QLineEdit*>("edit77"));

    // In another mode the keys leave the panel alone.
    Menu("EMC1")->trigger();
    Press(Qt::Key_Up);
    EXPECT_EQ(Text("LabeledEdit18"), "-16.00");
}

TEST_F(GeneratorAppTest, AnActionLocksFourModeEntriesUntilItsStop) {
    Main().OnTimer1Tick();
    Menu("G1")->trigger();
    // The receiver is marked connected directly, so the action can start without a device.
    app_.instruments->sessions.ReceiverConnected = true;
    auto* button = Panel().findChild<QToolButton*>("SpeedButton1");
    // The first click starts the action and the second click stops it. Afterwards only three of
    // the four locked entries are checked again.
    button->click();
    for (const char* name : {"EMC1", "Power1", "Immunity1", "ClickRateCISPR141"})
        EXPECT_FALSE(Menu(name)->isEnabled()) << name;
    EXPECT_TRUE(Menu("G1")->isEnabled());
    button->click();
    for (const char* name : {"EMC1", "Power1", "Immunity1"}) EXPECT_TRUE(Menu(name)->isEnabled()) << name;
}
