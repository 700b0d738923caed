// Closing the main window while a run is on: the whole program offscreen against the simulated
// VISA library, the user's clicks on the real buttons, virtual time. The run (a measurement, or the
// click-rate loop) ends, the program closes its sessions without a crash, and what was measured or
// written before is kept.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>

#include "app/app_context.h"
#include "app/quorvel_app.h"
#include "applications/applications_context.h"
#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "core/shutdown.h"
#include "core/ui/main_window.h"
#include "core/ui/main_window_frame.h"
#include "core/virtual_clock.h"
#include "instruments/instrument_context.h"
#include "measurement/measurement_context.h"
#include "platform/chart/chart_model.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "platform/widgets/ui/labeled_edit.h"
#include "qstring_printer.h"

using namespace quorvel;

namespace {

class RecordedExit : public ProcessExit {
  public:
    QList<int> codes;
    void ExitNow(int code) override { codes << code; }
};

enum class Phase { SweepWait, Paused };

struct CloseCase {
    const char* name;
    Phase phase;
};

void PrintTo(const CloseCase& c, std::ostream* os) {
    *os << c.name;
}

class UserCloseBase : public ::testing::Test {
  protected:
    void SetUp() override {
        MainMessagePanel().ClearMessages();
        qputenv(kVisaLibraryEnv, QV_BIN_DIR "/libqvvisa_sim.so");
        app_.core.exit.Set(&exit_);
        windows_ = CreateAppWindows(app_, folder_.path() + "/", {});
        Main().OnTimer1Tick();
        app_.core.settings.Show_Connection_Err_Box = false;
    }
    void TearDown() override {
        windows_.reset();
        qunsetenv(kVisaLibraryEnv);
    }

    MainWindow& Main() { return *windows_->mainWindow; }
    template <typename T>
    T* Find(const char* name) {
        return Main().findChild<T*>(QString::fromLatin1(name));
    }

    // Device > SA TCP, the simulated DSA815 by its profile name, Connect.
    void Connect() {
        Main().MenuAction(QStringLiteral("CP1"))->trigger();
        QWidget* form4 = windows_->Window(QStringLiteral("Form4"));
        form4->findChild<QLineEdit*>("Edit1")->setText("rigol-dsa815");
        form4->findChild<QPushButton*>("BitBtn4")->click();
        ASSERT_TRUE(app_.instruments->sessions.AnalyzerConnected);
    }
    void LoadThreeSegments() {
        const QString path = folder_.path() + "/three.seg";
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(
            "[Data]\r\n"
            "FRQa__1=150000\r\nFRQb__1=30000000\r\nBW____1=9000\r\nSweep_1=100\r\nAtt___1=10\r\n"
            "PreAmp1=off\r\nDetector1=POS\r\n"
            "FRQa__2=30000000\r\nFRQb__2=100000000\r\nBW____2=120000\r\nSweep_2=200\r\nAtt___2=10\r\n"
            "PreAmp2=off\r\nDetector2=POS\r\n"
            "FRQa__3=100000000\r\nFRQb__3=300000000\r\nBW____3=120000\r\nSweep_3=300\r\nAtt___3=10\r\n"
            "PreAmp3=off\r\nDetector3=POS\r\n");
        file.close();
        app_.measurement->segmentOps.LoadSegmentFile(SegmentTableId::Set1Segments, path);
        ASSERT_EQ(app_.measurement->tables.Set1Segments.Count, 3);
    }
    QByteArray Bytes(const QString& name) {
        QFile f(folder_.path() + "/" + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    int LinesStarting(const QString& start) {
        int n = 0;
        for (const MessageLine& l : MainMessagePanel().Lines())
            if (l.text.startsWith(start)) ++n;
        return n;
    }
    int LinesOf(int message) { return LinesStarting(MessageText(message)); }
    // Runs `action` in the first dispatch pass (checked every 100 ms) after a line starting with
    // `start` appeared.
    void WhenLine(const QString& start, std::function<void()> action) {
        waits_.pump.After(100, [this, start, action] {
            if (LinesStarting(start) == 0)
                WhenLine(start, action);
            else
                action();
        });
    }

    VirtualWaits waits_;
    QTemporaryDir folder_;
    ScriptedDialogs dialogs_;
    ScopedAppDialogs dialogsScope_{dialogs_};
    RecordedExit exit_;
    AppContext app_;
    std::unique_ptr<AppWindows> windows_;  // before the context it works on
};

class UserClose : public UserCloseBase, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(UserClose, CloseDuringARunEndsTheRunThenTheProgram) {
    const CloseCase& c = GetParam();
    app_.core.settings.HaltApp = false;  // the windows live on until the run has returned
    Connect();
    LoadThreeSegments();
    const QByteArray settingsBefore = Bytes("quorvel.ini");
    ASSERT_FALSE(settingsBefore.isEmpty());

    auto* play = Find<QPushButton>("BitBtn1");
    auto* pause = Find<QPushButton>("BitBtn3");
    bool closedAtOnce = true;
    bool visaLoadedAfterClose = false;
    // The close comes in segment 2's sweep wait, or while the run is paused before segment 2: the
    // first dispatch pass after segment 1's done line (and the pause line).
    const QString segment1Done = MessageText(96) + " 1 /";
    const auto close = [&] {
        dialogs_.QueueAnswer(DialogButton::Yes);  // "A measurement is in progress, ..."
        dialogs_.QueueAnswer(DialogButton::Yes);  // "Close Quorvel ?"
        closedAtOnce = Main().close();
        visaLoadedAfterClose = app_.instruments->visa.IsLoaded();
    };
    WhenLine(segment1Done, [&] {
        if (c.phase == Phase::SweepWait) {
            close();
            return;
        }
        pause->click();
        WhenLine(MessageText(91), close);
    });
    // A paused run nobody can resume would pause for ever: the test's own way out.
    waits_.pump.At(600000, [&] { app_.measurement->run.Stop(); });
    play->click();

    EXPECT_LT(waits_.clock.TickMs(), 600000u) << "the run was not ended by the close";
    EXPECT_FALSE(closedAtOnce);
    EXPECT_TRUE(visaLoadedAfterClose);  // nothing is closed under the running loop
    const QStringList asked = {MessageText(44), MessageText(1)};
    EXPECT_EQ(dialogs_.Texts(), asked);
    EXPECT_EQ(LinesOf(93), 1);  // "Info: measurement stopped"
    EXPECT_EQ(LinesOf(92), c.phase == Phase::Paused ? 1 : 0);
    // Segment 1 is kept in memory.
    QStringList lines;
    for (const MessageLine& l : MainMessagePanel().Lines()) lines << l.text;
    EXPECT_GE(app_.chart.Series(ChartRole::Raw1).Count(), 601) << lines.join('\n').toStdString();
    EXPECT_TRUE(play->isEnabled());
    EXPECT_FALSE(app_.core.runFlags.RunActive);

    // The retry from the event loop: the steps run without asking again, the sessions close.
    EXPECT_TRUE(Main().close());
    EXPECT_EQ(dialogs_.Texts(), asked);
    EXPECT_TRUE(exit_.codes.isEmpty());
    EXPECT_EQ(app_.instruments->sessions.AnalyzerSession, 0u);
    EXPECT_FALSE(app_.instruments->visa.IsLoaded());
    // The settings written before the run are untouched.
    EXPECT_EQ(Bytes("quorvel.ini"), settingsBefore);
}

const CloseCase kCloseCases[] = {
    {"SweepWait", Phase::SweepWait},
    {"Paused", Phase::Paused},
};

INSTANTIATE_TEST_SUITE_P(Phases, UserClose, ::testing::ValuesIn(kCloseCases),
                         [](const ::testing::TestParamInfo<CloseCase>& info) { return info.param.name; });

// With "HaltApp" (the default) a confirmed close ends the process at once, from inside the run:
// the sessions are closed first and nothing written before is damaged.
using UserCloseHalt = UserCloseBase;

TEST_F(UserCloseHalt, ConfirmedCloseEndsTheProcessInsideTheRun) {
    // The child is forked here, so it writes into this test's folder.
    GTEST_FLAG_SET(death_test_style, "fast");
    ASSERT_TRUE(app_.core.settings.HaltApp);
    Connect();
    LoadThreeSegments();
    const QByteArray settingsBefore = Bytes("quorvel.ini");
    EXPECT_EXIT(
        {
            ImmediateProcessExit realExit;
            app_.core.exit.Set(&realExit);
            waits_.pump.At(4000, [&] {
                dialogs_.QueueAnswer(DialogButton::Yes);
                dialogs_.QueueAnswer(DialogButton::Yes);
                Main().close();
            });
            Find<QPushButton>("BitBtn1")->click();
            std::_Exit(3);  // only when the close did not end the process
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(Bytes("quorvel.ini"), settingsBefore);
}

// The click-rate run is a loop inside its Play handler that ends only on its Stop. Closing the
// program during it without "HaltApp" ends the loop as Stop does; the close waits for Play to return
// before the sessions go, then the steps run and the main window closes, so the event loop, and with
// it the process, ends. (Left running, the loop would count frames for good behind hidden windows.)
using UserCloseClickRate = UserCloseBase;

TEST_F(UserCloseClickRate, ClosingDuringAClickRatePlayEndsTheLoopAndThenTheProgram) {
    app_.core.settings.HaltApp = false;
    Main().show();
    Connect();
    Main().Frame().SwitchMode(5);
    QWidget* form = windows_->Window(QStringLiteral("Form28"));
    ASSERT_NE(form, nullptr);
    ClickRateMode& mode = app_.applications->clickRate;

    // The passes of the loop, counted by its "Frames" box; the close comes in the third.
    int passes = 0, passesAfterClose = 0;
    bool closed = false, closedAtOnce = true, visaLoadedAfterClose = false;
    const auto close = [&] {
        dialogs_.QueueAnswer(DialogButton::Yes);  // "Close Quorvel ?"
        closedAtOnce = Main().close();
        closed = true;
        visaLoadedAfterClose = app_.instruments->visa.IsLoaded();
    };
    QObject::connect(form->findChild<LabeledEdit*>(QStringLiteral("Frames"))->Edit(), &QLineEdit::textChanged,
                     form, [&] {
                         if (!closed) {
                             if (++passes == 3) waits_.pump.After(0, close);
                             return;
                         }
                         // The test's own way out of a loop the close did not end.
                         if (++passesAfterClose == 50) mode.ClickRateStop.Stop();
                     });
    form->findChild<QPushButton*>(QStringLiteral("Button2"))->click();  // Play

    ASSERT_TRUE(closed);
    EXPECT_EQ(passesAfterClose, 1) << "the close did not end the loop";
    EXPECT_FALSE(mode.LoopRunning());
    EXPECT_FALSE(closedAtOnce);
    EXPECT_TRUE(visaLoadedAfterClose);  // nothing is closed under the running loop
    EXPECT_EQ(dialogs_.Texts(), QStringList{MessageText(1)});
    // Ended as its Stop ends it: the stop time is shown.
    EXPECT_FALSE(form->findChild<LabeledEdit*>(QStringLiteral("StopTime"))->Text().isEmpty());

    // The program's own retry from the event loop: the steps run without asking again, the
    // sessions close and the main window closes, which ends the event loop (as it ends the process).
    QTimer wayOut;  // the test's own way out of an event loop that does not end
    wayOut.setSingleShot(true);
    QObject::connect(&wayOut, &QTimer::timeout, [] { QCoreApplication::exit(9); });
    wayOut.start(30000);
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(Main().isVisible());
    EXPECT_EQ(dialogs_.Texts(), QStringList{MessageText(1)});
    EXPECT_EQ(app_.instruments->sessions.AnalyzerSession, 0u);
    EXPECT_FALSE(app_.instruments->visa.IsLoaded());
    EXPECT_TRUE(exit_.codes.isEmpty());
}

}  // namespace
