/*
 * Drives FrameTick, the frame's periodic tick, against RecordingHooks. The hooks stand in for the
 * tick's window and for the instrument, project, language and generator-panel subsystems, and
 * record each call as a text, in order. TickFixture builds a CoreContext, scripted dialogs and the
 * hooks, plugs the hooks into the context's subsystem slots, and builds the tick on them. A test
 * that needs other hooks wires them with Wire and builds its own FrameTick over the same context.
 * The tests check the order of the first tick's one-shot steps, that none of them repeats, the
 * connection-check count, the remaining-time countdown on a virtual clock, and the status panel
 * texts.
 */
#include <QStringList>

#include <gtest/gtest.h>

#include "core/core_context.h"
#include "core/frame_tick.h"
#include "core/message_catalogue.h"
#include "core/virtual_clock.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "qstring_printer.h"

namespace quorvel {
namespace {

// Records every call of the tick to its window and to the other subsystems, in order; the clock
// reads the virtual clock.
class RecordingHooks : public FrameTickView,
                       public NoInstrumentLink,
                       public NoProjectLoads,
                       public NoLanguageEngine,
                       public NoGeneratorPanelLink {
  public:
    // The frame is held by reference, so LoadLastProject logs AutoLoadActive as it stands at the
    // moment of the call. Without a clock, CurrentTime is fixed.
    explicit RecordingHooks(FrameState& frame, VirtualClock* clock = nullptr)
        : frame_(frame), clock_(clock) {}

    void ShowOptionsWindow() override { calls << "options"; }
    bool GeneratorConnected() override { return generator; }
    void ApplyGeneratorLink(bool connected) override {
        calls << QStringLiteral("generator=%1").arg(connected);
    }
    void LoadLastProject() override {
        calls << QStringLiteral("load autoload=%1").arg(frame_.AutoLoadActive);
    }
    void CopySegments(bool realTime) override { calls << (realTime ? "copy rt" : "copy sweep"); }
    void ApplyLanguage(int column) override { calls << QStringLiteral("language %1").arg(column); }
    void ShowMainWindow() override { calls << "show"; }
    void EnableStartupButtons() override { calls << "buttons"; }
    bool AnalyzerConnected() override { return analyzer; }
    void CheckConnection() override { ++checks; }
    StatusSettingsFields LastAnalyzerSettings() override { return fields; }
    QString AnalyzerSerialNumber() override { return serial; }
    // The virtual clock's millisecond count is added to midnight, so 1000 ms reads 00:00:01.
    // Without a clock the time is always 13:04:05, which the StatusTexts test expects on its clock
    // panel.
    QTime CurrentTime() override {
        return clock_ ? QTime(0, 0).addMSecs(static_cast<int>(clock_->TickMs())) : QTime(13, 4, 5);
    }

    // calls is the ordered log. generator and analyzer are the connection states the tick reads,
    // checks counts CheckConnection calls, and fields and serial are what the status panels are
    // built from.
    QStringList calls;
    bool generator = false;
    bool analyzer = true;
    int checks = 0;
    StatusSettingsFields fields;
    QString serial;

  private:
    FrameState& frame_;
    VirtualClock* clock_;
};

// Members are built in declaration order: the references bind to ctx first, the hooks get the
// frame, and the tick is built last on ctx, hooks and dialogs.
struct TickFixture {
    CoreContext ctx;
    AppState& state = ctx.state;
    Settings& settings = ctx.settings;
    RunFlags& flags = ctx.runFlags;
    FrameState& frame = ctx.frame;
    ScriptedDialogs dialogs;
    RecordingHooks hooks{frame};
    FrameTick tick{ctx, hooks, dialogs};

    TickFixture() {
        // With EN the first tick applies no language, so most expected call lists hold no language
        // entry.
        settings.Language = QStringLiteral("EN");
        Wire(hooks);
    }
    // The hooks stand in for every subsystem the tick calls.
    void Wire(RecordingHooks& h) {
        // Every subsystem slot points at the same hooks object. A test with its own hooks must
        // call Wire again, or the tick would still log into the fixture's hooks.
        ctx.instruments.Set(&h);
        ctx.projects.Set(&h);
        ctx.language.Set(&h);
        ctx.generatorPanel.Set(&h);
    }
};

TEST(FrameTick, FirstTickLoadsThenAppliesLanguageThenShowsAndDoesItOnce) {
    TickFixture f;
    f.state.LoadLastProjPending = true;
    f.settings.Ena_RTSA = true;
    f.settings.Language = QStringLiteral("FR");
    f.tick.Tick();
    // Generator state first, then the pending load with autoload on, then the real-time segment
    // copy that Ena_RTSA selects. FR applies language column 6, and then the window shows and the
    // buttons are set.
    const QStringList first{"generator=0", "load autoload=1", "copy rt", "language 6", "show", "buttons"};
    EXPECT_EQ(f.hooks.calls, first);
    EXPECT_FALSE(f.frame.AutoLoadActive);
    EXPECT_FALSE(f.state.LoadLastProjPending);

    // Both one-shot flags are cleared by now, and the generator state has not changed, so a second
    // tick makes no calls at all.
    f.hooks.calls.clear();
    f.tick.Tick();
    EXPECT_TRUE(f.hooks.calls.isEmpty()) << f.hooks.calls.join(", ").toStdString();
}

// Every one-shot step due on the first tick, with the loader missing a file: the error box comes
// after the window shows and before the run buttons are set.
TEST(FrameTick, FirstTickRunsEveryPendingStepInItsOrder) {
    // Raises a missing-file request during the load, and logs how many dialogs were shown when the
    // window shows and when the buttons are enabled. The counts 0 and 1 place the error box
    // between those two steps.
    struct MissingFileHooks : RecordingHooks {
        MissingFileHooks(FrameState& frame, ScriptedDialogs& dialogs)
            : RecordingHooks(frame), frame_(frame), dialogs_(dialogs) {}
        void LoadLastProject() override {
            RecordingHooks::LoadLastProject();
            frame_.MissingFilePending = true;
            frame_.MissingFileName = QStringLiteral("cable.cac");
        }
        void ShowMainWindow() override {
            calls << QStringLiteral("show boxes=%1").arg(dialogs_.Records().size());
        }
        void EnableStartupButtons() override {
            calls << QStringLiteral("buttons boxes=%1").arg(dialogs_.Records().size());
        }
        FrameState& frame_;
        ScriptedDialogs& dialogs_;
    };
    TickFixture f;
    MissingFileHooks hooks(f.frame, f.dialogs);
    f.Wire(hooks);
    FrameTick tick(f.ctx, hooks, f.dialogs);
    f.state.LoadLastProjPending = true;
    f.frame.StyleChanged = true;
    f.settings.Language = QStringLiteral("CN");
    tick.Tick();
    // StyleChanged puts "options" ahead of everything else. Without Ena_RTSA the sweep segments
    // are copied, and CN applies column 3.
    EXPECT_EQ(hooks.calls, (QStringList{"options", "generator=0", "load autoload=1", "copy sweep",
                                        "language 3", "show boxes=0", "buttons boxes=1"}));
    ASSERT_EQ(f.dialogs.Records().size(), 1);
    // The box text is message 20, a carriage return, then the missing file name.
    EXPECT_EQ(f.dialogs.Records()[0].text, MessageText(20) + QStringLiteral("\rcable.cac"));
}

TEST(FrameTick, WithoutLastProjectNothingIsLoadedAndSweepTablesStay) {
    TickFixture f;
    f.tick.Tick();
    // With no pending load there is no load and no segment copy, only the generator state, show
    // and buttons.
    EXPECT_EQ(f.hooks.calls, (QStringList{"generator=0", "show", "buttons"}));
}

// Each case gets a fresh fixture, so every tick is a first tick. Only the upper-case codes CN, DE,
// IT and FR pick a column. EN, lower-case "fr" and an empty code apply nothing.
TEST(FrameTick, StoredLanguagePicksTheColumn) {
    const struct {
        const char* language;
        int column;  // 0: nothing applied
    } cases[] = {{"EN", 0}, {"CN", 3}, {"DE", 4}, {"IT", 5}, {"FR", 6}, {"fr", 0}, {"", 0}};
    for (const auto& c : cases) {
        TickFixture f;
        f.settings.Language = QString::fromLatin1(c.language);
        f.tick.Tick();
        const QStringList expected =
            c.column
                ? QStringList{"generator=0", QStringLiteral("language %1").arg(c.column), "show", "buttons"}
                : QStringList{"generator=0", "show", "buttons"};
        EXPECT_EQ(f.hooks.calls, expected) << c.language;
    }
}

// After the first tick has used up the startup steps, each request is served once. Of the two
// ticks, only the first logs "options" and the generator change, and a single OK error box is
// shown. The generator is logged again only when its state flips back to false.
TEST(FrameTick, OneShotRequestsAndGeneratorEdges) {
    TickFixture f;
    f.tick.Tick();
    f.hooks.calls.clear();

    f.frame.StyleChanged = true;
    f.frame.MissingFilePending = true;
    f.frame.MissingFileName = QStringLiteral("lim/cispr.lim");
    f.hooks.generator = true;
    f.tick.Tick();
    f.tick.Tick();
    EXPECT_EQ(f.hooks.calls, (QStringList{"options", "generator=1"}));
    ASSERT_EQ(f.dialogs.Records().size(), 1);
    EXPECT_EQ(f.dialogs.Records()[0].kind, DialogKind::Error);
    EXPECT_EQ(f.dialogs.Records()[0].text, MessageText(20) + QStringLiteral("\rlim/cispr.lim"));
    EXPECT_EQ(f.dialogs.Records()[0].buttons, buttons::kOk);

    f.hooks.generator = false;
    f.tick.Tick();
    EXPECT_EQ(f.hooks.calls.last(), QStringLiteral("generator=0"));
}

// The counter runs only while Check_Connection is set and the mode is the fixture's starting one,
// restored below as mode 1. The first check comes on the 14th counted tick and the next on the
// 29th.
TEST(FrameTick, ConnectionCheckEveryFifteenthTickInEmcModeOnly) {
    TickFixture f;
    f.settings.Check_Connection = true;
    for (int i = 0; i < 13; ++i) f.tick.Tick();
    EXPECT_EQ(f.hooks.checks, 0);
    f.tick.Tick();  // 14th
    EXPECT_EQ(f.hooks.checks, 1);

    f.state.AppMode = 2;  // the count stands still in other modes
    for (int i = 0; i < 40; ++i) f.tick.Tick();
    EXPECT_EQ(f.frame.ConnectionCheckCounter, 14);
    f.state.AppMode = 1;
    for (int i = 0; i < 15; ++i) f.tick.Tick();  // 29th tick in mode 1
    EXPECT_EQ(f.hooks.checks, 2);

    // With no analyzer connected the counter still advances, but CheckConnection is not called.
    f.hooks.analyzer = false;  // counted, but nothing to check
    for (int i = 0; i < 15; ++i) f.tick.Tick();
    EXPECT_EQ(f.hooks.checks, 2);

    f.settings.Check_Connection = false;
    // With the box cleared the counter does not move.
    const int counter = f.frame.ConnectionCheckCounter;
    f.tick.Tick();
    EXPECT_EQ(f.frame.ConnectionCheckCounter, counter);
}

TEST(FrameTick, RemainingTimeCountsDownDuringARunsWaitsExceptWhilePaused) {
    VirtualWaits vw;
    TickFixture f;
    RecordingHooks hooks(f.frame, &vw.clock);
    f.Wire(hooks);
    FrameTick tick(f.ctx, hooks, f.dialogs);
    f.frame.RemainingSeconds = 10;

    // Timer1 fires every second while the run's waits dispatch messages.
    QStringList timeLeft, clock;
    // Each firing ticks and re-arms itself 1000 ms later. Twelve ticks therefore fall at 1 s to 12
    // s inside the 12500 ms wait.
    std::function<void()> fire = [&] {
        const FrameTickDisplay display = tick.Tick();
        timeLeft << display.timeLeft;
        clock << display.clockPanel;
        vw.pump.After(1000, fire);
    };
    vw.pump.At(1000, fire);
    vw.pump.At(3500, [&] { f.flags.PauseRequested = true; });
    vw.pump.At(6500, [&] { f.flags.PauseRequested = false; });
    vw.waits.DelayMs(12500, true);

    // Starting from 10: the ticks at 1, 2 and 3 s count down to 7. The ticks at 4, 5 and 6 s fall
    // within the pause (3500 to 6500 ms) and keep 7. The ticks from 7 to 12 s go on from 6 to 1.
    EXPECT_EQ(timeLeft,
              (QStringList{"00:00:09", "00:00:08", "00:00:07", "00:00:07", "00:00:07", "00:00:07", "00:00:06",
                           "00:00:05", "00:00:04", "00:00:03", "00:00:02", "00:00:01"}));
    EXPECT_EQ(clock.first(), QStringLiteral("00:00:01 "));
    EXPECT_EQ(clock.last(), QStringLiteral("00:00:12 "));

    // Never below zero.
    vw.waits.DelayMs(3000, true);
    EXPECT_EQ(f.frame.RemainingSeconds, 0);
    EXPECT_EQ(timeLeft.last(), QStringLiteral("00:00:00"));
}

TEST(FrameTick, StatusTexts) {
    TickFixture f;
    f.hooks.fields.start = QStringLiteral("150.000");
    f.hooks.fields.att = QStringLiteral("10");
    f.hooks.serial = QStringLiteral("SN1234");
    const FrameTickDisplay display = f.tick.Tick();
    // Only the fields that were set appear, each with its label and unit and a trailing blank.
    EXPECT_EQ(display.settingsPanel, QStringLiteral("L:150.000Hz ATT:10dB "));
    EXPECT_EQ(display.serialPanel, QStringLiteral("SN1234"));
    EXPECT_EQ(display.clockPanel, QStringLiteral("13:04:05 "));

    // With all ten fields, the sixth stands without a label and the last takes an ohm sign. With
    // no fields the text is empty.
    StatusSettingsFields all{"1", "2", "3", "4", "5", "PK", "0.50", "ON", "10", "50"};
    EXPECT_EQ(SettingsPanelText(all),
              QString::fromUtf8("L:1Hz R:2Hz C:3Hz Sp:4Hz Bw:5Hz PK Sw:0.50sec PA:ON ATT:10dB 50\u03a9"));
    EXPECT_EQ(SettingsPanelText({}), QString());
}

// Hours are not wrapped at 24 and may run past two digits: 90000 s shows 25:00:00 and 360000 s
// shows 100:00:00. Negative seconds show as zero.
TEST(FrameTick, RemainingTimeShowsTotalHours) {
    const struct {
        int seconds;
        const char* text;
    } cases[] = {{0, "00:00:00"},      {59, "00:00:59"},      {3661, "01:01:01"}, {90000, "25:00:00"},
                 {359999, "99:59:59"}, {360000, "100:00:00"}, {-5, "00:00:00"}};
    for (const auto& c : cases)
        EXPECT_EQ(RemainingTimeText(c.seconds), QString::fromLatin1(c.text)) << c.seconds;
}

}  // namespace
}  // namespace quorvel
