// The mail window in the whole program: Setup > "Mail Alert" shows it modally, the run's mail reads
// its boxes, and the program's exit passes through the mail (it lets a mail under way end first).

#include <QAction>
#include <QCheckBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "app/app_context.h"
#include "app/quorvel_app.h"
#include "app_fixture.h"
#include "core/message_panel.h"
#include "core/ui/main_window.h"
#include "core/virtual_clock.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "results/ui/mail_setup_window.h"

namespace quorvel {
namespace {

class MailAppTest : public ::testing::Test {
  protected:
    void SetUp() override {
        MainMessagePanel().ClearMessages();
        app_.core.exit.Set(&exit_);
        windows_ = CreateAppWindows(app_, folder_.path() + "/", {});
    }

    VirtualWaits waits_;
    QTemporaryDir folder_;
    ScriptedDialogs dialogs_;
    ScopedAppDialogs dialogsScope_{dialogs_};
    RecordedExit exit_;
    AppContext app_;
    std::unique_ptr<AppWindows> windows_;
};

TEST_F(MailAppTest, MailAlertEntryShowsTheMailWindowModally) {
    auto* window = qobject_cast<MailSetupWindow*>(windows_->Window("Form17"));
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->isVisible());
    windows_->mainWindow->MenuAction("Mail1")->trigger();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowModality(), Qt::ApplicationModal);

    window->findChild<QCheckBox*>("CheckBox7")->click();
    window->findChild<QCheckBox*>("CheckBox2")->click();
    RunMail& run = app_.results->mail;
    EXPECT_TRUE(run.AlertBoxes().mailOn);
    EXPECT_TRUE(run.AlertBoxes().endInfo);
    window->close();
}

TEST_F(MailAppTest, ExitGoesThroughTheMailToTheExitSetBefore) {
    EXPECT_EQ(&app_.core.exit.Get(), &app_.results->exitAfterMail);
    app_.core.exit->ExitNow(0);
    EXPECT_EQ(exit_.codes, QList<int>{0});
}

}  // namespace
}  // namespace quorvel
