// Play's preconditions, Shift+Play's mode cycling with the real-time and second-trace options, the
// small handlers, the project grid's lock and the run's mail notice.

#include <gtest/gtest.h>

#include "measurement/project_grid_rows.h"
#include "platform/ini/ini_file.h"
#include "run_fixture.h"

using namespace quorvel;

namespace {

// A plain fixture for the TEST_F cases.
class RunModes : public RunFixture {};

// One row of Play's precondition table: the situation it sets up, then the boxes, red lines and
// measurement that are expected.
struct PreconditionCase {
    const char* title;
    int appMode;
    bool editorOpen;
    bool connected;
    bool realTime;
    bool realTimeCapable;
    QStringList boxes;
    // The texts of the panel lines coloured kMessageRed, in order.
    QStringList redLines;
    // Whether any line of catalogue message 94 appears, which these tests take as the sign that a
    // measurement loop ran.
    bool measured;
};

class Preconditions : public RunFixture, public ::testing::WithParamInterface<PreconditionCase> {};

TEST_P(Preconditions, WhatPlayDoes) {
    const PreconditionCase& c = GetParam();
    // Only connected cases open a session, but the family and model are set in every case, so the
    // unconnected case reaches the link check rather than failing on an unknown instrument.
    if (c.connected) ConnectDsa();
    in.state.InstrumentFamily = kFamilyRigol;
    in.state.InstrumentModel = kModelDsa815;
    LoadSet(1, {{150000, 1000000}});
    LoadSet(2, {{150000, 1000000}});
    // Copies set 1 into the real-time table so the RealTime case has rows to measure.
    m.tables.Set1RtSegments = m.tables.Set1Segments;
    // Drops the lines written while loading, so only Play's own lines are compared.
    MainMessagePanel().ClearMessages();
    core.state.AppMode = c.appMode;
    editor.EditorOpen = c.editorOpen;
    core.settings.Ena_RTSA = c.realTime;
    in.state.RealTimeCapable = c.realTimeCapable;

    // Passing false gives a plain Play; the tests pass true to make it cycle run modes instead.
    m.run.Play(false);

    EXPECT_EQ(dialogs.Texts(), c.boxes);
    QStringList red;
    for (const MessageLine& l : MainMessagePanel().Lines())
        if (l.colour == kMessageRed) red << l.text;
    EXPECT_EQ(red, c.redLines);
    EXPECT_EQ(!LinesOf(94).isEmpty(), c.measured);
    // Every way out leaves the window idle.
    EXPECT_TRUE(view.play);
    EXPECT_FALSE(view.stop);
    EXPECT_FALSE(view.pause);
    // All four control groups must be enabled again after every outcome.
    EXPECT_TRUE(view.runBoxes && view.setChoice && view.menus && view.grid);
    EXPECT_FALSE(core.runFlags.RunActive);
}

// Cases are named by title, for example Play/Preconditions.WhatPlayDoes/EditorOpen; an app mode of
// 2 does nothing, while the editor-open, no-link and unsupported-real-time cases each show one box
// and stop before measuring.
INSTANTIATE_TEST_SUITE_P(
    Play, Preconditions,
    ::testing::Values(
        PreconditionCase{"OtherMode", 2, false, true, false, false, {}, {}, false},
        PreconditionCase{"EditorOpen",
                         1,
                         true,
                         true,
                         false,
                         false,
                         {"Please close Setup menue before measurement"},
                         {},
                         false},
        // The family of an earlier connection: Play stops at the link check, no loop starts.
        PreconditionCase{"NoLink",
                         1,
                         false,
                         false,
                         false,
                         false,
                         {"No device selected or device not supported"},
                         {"Error: no device selected"},
                         false},
        PreconditionCase{
            "RealTimeUnsupported",
            1,
            false,
            true,
            true,
            false,
            {"RealTime measurement is not supported by this device\r\nPlease disable RealTimeMode in "
             "Setup/Options menu"},
            {},
            false},
        PreconditionCase{"RealTime", 1, false, true, true, true, {}, {}, true},
        PreconditionCase{"Measures", 1, false, true, false, false, {}, {}, true}),
    [](const auto& info) { return std::string(info.param.title); });

TEST_F(RunModes, AFailedLinkCheckWithBothSetsShowsOneBoxAndKeepsTheChosenSet) {
    in.state.InstrumentFamily = kFamilyRigol;  // left from an earlier connection
    in.state.InstrumentModel = kModelDsa815;
    LoadSet(1, {{150000, 1000000}});
    LoadSet(2, {{150000, 1000000}});
    MainMessagePanel().ClearMessages();
    // Sets both the flag and the view tick so the engine sees both sets chosen whichever one it
    // reads.
    core.runFlags.RunBothSets = view.runBothSets = true;
    m.run.Play(false);
    EXPECT_EQ(dialogs.Texts(), QStringList{"No device selected or device not supported"});
    // The failed check leaves set 1 chosen instead of moving on to set 2.
    EXPECT_EQ(m.state.ChosenSet, 1);
    EXPECT_TRUE(LinesOf(94).isEmpty());
    EXPECT_TRUE(core.runFlags.RunBothSets);  // still ticked for the next Play
    EXPECT_TRUE(view.play && view.runBoxes && view.setChoice && view.menus && view.grid);
    EXPECT_FALSE(view.stop || view.pause);
}

TEST_F(RunModes, EditorOpenChangesNothingElse) {
    ConnectDsa();
    editor.EditorOpen = true;
    view.runBoxes = true;
    m.run.Play(false);
    EXPECT_TRUE(Lines().isEmpty());
    EXPECT_TRUE(view.runBoxes);
    // The box that asks for the editor to be closed is recorded as an error dialog.
    EXPECT_EQ(dialogs.Records().value(0).kind, DialogKind::Error);
}

TEST_F(RunModes, ARealTimeRunWithoutItsTableWarnsAndMeasuresTheSweepTable) {
    ConnectDsa();
    in.state.RealTimeCapable = true;
    core.settings.Ena_RTSA = true;
    core.settings.Ena_Trace2 = true;  // step 3 takes the second trace off
    LoadSet(2, {{150000, 1000000}});
    // Set 2 is chosen with only a sweep table loaded and no real-time table.
    m.run.SetChosen(2);
    m.run.Play(false);
    // Message 113 appears exactly once and carries its catalogue text alone.
    EXPECT_EQ(LinesOf(113), QStringList{MessageText(113)});
    EXPECT_TRUE(LinesOf(112).isEmpty());
    EXPECT_FALSE(core.settings.Ena_Trace2);
    EXPECT_EQ(LinesOf(94).size(), 1);
}

TEST_F(RunModes, ZeroSpanRunsNoLoop) {
    ConnectDsa();
    LoadSet(1, {{150000, 1000000}});
    view.zeroSpan = true;
    m.run.Play(false);
    // Zero span writes one line of message 70, starts no measurement and leaves Play enabled.
    EXPECT_EQ(LinesOf(70).size(), 1);
    EXPECT_TRUE(LinesOf(94).isEmpty());
    EXPECT_TRUE(view.play);
}

TEST_F(RunModes, ShiftPlayCyclesTheModesAndSavesEachTime) {
    ConnectDsa();
    LoadSet(1, {{150000, 1000000}});  // the sweep table
    CopySegments(m.tables.Set1Segments, m.tables.Set1SweepSegments);
    // The real-time table gets two rows against the sweep table's one, so the working count shows
    // which table is in use.
    m.tables.Set1RtSegments.Count = 2;
    m.tables.Set1RtSegments.At(1) = m.tables.Set1Segments.At(1);
    m.tables.Set1RtSegments.At(2) = m.tables.Set1Segments.At(1);
    view.prescan = true;
    // The rate text is not a number.
    view.prescanRate = "x";
    // The settings file is removed before each step, so its presence afterwards proves that this
    // press saved it.
    const QString ini = core.paths.UserSettingsPath;

    struct Step {
        int playMode;
        bool trace2, rtsa;
        const char* hint;
        int image;
        int workingCount;
    };
    // Starting from mode 0, each Shift press steps through mode 1 (two traces, image 5), mode 2
    // (real time, image 4) and mode 0 (image 0); only real time shows the two-row table.
    const Step steps[] = {{1, true, false, "Play 2tr sweep", 5, 1},
                          {2, false, true, "Play realtime", 4, 2},
                          {0, false, false, "Play sweep", 0, 1}};
    for (const Step& s : steps) {
        QFile::remove(ini);
        m.run.Play(true);
        EXPECT_EQ(core.state.PlayMode, s.playMode);
        EXPECT_EQ(core.settings.Ena_Trace2, s.trace2);
        EXPECT_EQ(core.settings.Ena_RTSA, s.rtsa);
        EXPECT_EQ(view.playHint, s.hint);
        EXPECT_EQ(view.playImage, s.image);
        EXPECT_EQ(m.tables.Set1Segments.Count, s.workingCount);
        EXPECT_EQ(view.realtimeRows, s.rtsa);
        // The whole settings file, saved.
        ASSERT_TRUE(QFile::exists(ini));
        const IniFile file(ini);
        EXPECT_EQ(file.ReadString("Option", "Ena_Trace2", "?"), s.trace2 ? "1" : "0");
        EXPECT_EQ(file.ReadString("Option", "Ena_RTSA", "?"), s.rtsa ? "1" : "0");
    }
    // ShowRunModes is called once per Shift press.
    EXPECT_EQ(view.runModesShown, 3);
    // Nothing was measured; real time warned about set 2's missing table and took "Prescan" off.
    EXPECT_TRUE(LinesOf(108).isEmpty());
    EXPECT_EQ(LinesOf(207).size(), 0);
    EXPECT_EQ(LinesOf(208).size(), 1);
    EXPECT_FALSE(view.prescan);
    EXPECT_TRUE(view.prescanEnabled && view.prescanGroup);
    // Without Shift nothing cycles.
    EXPECT_FALSE(m.run.CycleRunMode(false));
    EXPECT_EQ(core.state.PlayMode, 0);
}

TEST_F(RunModes, TheReceiverEditionCyclesItsModes) {
    // With no instrument connected, four presses give VOSK_MODE values 3, 2, 4, 1; each image is
    // the mode plus 8, so mode 3 gives 11.
    core.state.ReceiverEdition = true;
    std::vector<int> modes, images;
    for (int i = 0; i < 4; ++i) {
        m.run.Play(true);
        modes.push_back(core.settings.VOSK_MODE);
        images.push_back(view.playImage);
    }
    EXPECT_EQ(modes, (std::vector<int>{3, 2, 4, 1}));
    EXPECT_EQ(images, (std::vector<int>{11, 10, 12, 9}));
}

TEST_F(RunModes, RealTimeOptionSwapsTablesAndPrescanOrder) {
    // Two segments, each with a bandwidth text of "200".
    LoadSet(1, {{150000, 1000000, "200"}, {1000000, 2000000, "200"}});
    CopySegments(m.tables.Set1Segments, m.tables.Set1SweepSegments);
    ASSERT_TRUE(BuildPrescanSegments(m.tables.Set1Segments, m.tables.Set1PrescanSegments));
    m.tables.Set1RtSegments.Count = 3;
    for (int n = 1; n <= 3; ++n) m.tables.Set1RtSegments.At(n) = m.tables.Set1Segments.At(1);
    view.prescan = true;
    // Ticking Prescan puts the one-row prescan table into the working table.
    m.segmentOps.PrescanClicked(true);
    ASSERT_EQ(m.tables.Set1Segments.Count, 1);

    // Real time on with "Prescan" ticked: the real-time table wins.
    core.settings.Ena_Trace2 = true;
    m.segmentOps.ApplyRealTimeMode(true, false);
    EXPECT_FALSE(core.settings.Ena_Trace2);
    EXPECT_EQ(m.tables.Set1Segments.Count, 3);
    EXPECT_FALSE(view.prescan || view.prescanEnabled || view.prescanGroup);
    EXPECT_EQ(MainMessagePanel().MessageErrorCount(), 0);  // no warnings asked for
    EXPECT_EQ(m.CheckList(1).Count(), 4);

    // Turning real time off restores the two-row sweep table rather than the prescan table, and
    // enables the Prescan controls again.
    m.segmentOps.ApplyRealTimeMode(false, true);
    EXPECT_EQ(m.tables.Set1Segments.Count, 2);
    EXPECT_TRUE(view.prescanEnabled && view.prescanGroup);
    EXPECT_FALSE(view.realtimeRows);

    m.segmentOps.ApplySecondTrace(true);
    EXPECT_TRUE(core.settings.Ena_Trace2);
    EXPECT_EQ(view.playHint, "Play 2tr sweep");
}

TEST_F(RunModes, StopPauseAndTheBoxes) {
    // A nonzero remaining time lets the test show that Stop sets it back to 0.
    core.frame.RemainingSeconds = 50;
    core.runFlags.RepeatRun = view.repeat = true;
    core.runFlags.PauseRequested = true;
    m.run.Stop();
    EXPECT_TRUE(core.runFlags.StopRequested);
    // Stop clears Pause and Repeat, unticks the repeat box and disables all three buttons until
    // the loop ends.
    EXPECT_FALSE(core.runFlags.PauseRequested || core.runFlags.RepeatRun || view.repeat);
    EXPECT_FALSE(view.play || view.pause || view.stop);
    EXPECT_EQ(core.frame.RemainingSeconds, 0);
    EXPECT_EQ(Lines(), QStringList{"Info: measurement waiting to stop"});

    m.run.Pause();
    EXPECT_TRUE(core.runFlags.PauseRequested);
    // Pause disables only its own button and leaves Play and Stop usable.
    EXPECT_TRUE(view.play && view.stop && !view.pause);

    // "S" and "Run both sets" exclude each other.
    m.run.RunBothSetsClicked(true);
    // The view tick is still false here, so the flag stays off, and RepeatBoxClicked then clears
    // it and the tick either way.
    m.run.RepeatBoxClicked(true);
    EXPECT_TRUE(core.runFlags.RepeatRun);
    EXPECT_FALSE(core.runFlags.RunBothSets || view.runBothSets);
    view.runBothSets = true;
    m.run.RunBothSetsClicked(true);
    EXPECT_TRUE(core.runFlags.RunBothSets);
    EXPECT_FALSE(core.runFlags.RepeatRun || view.repeat);
    m.run.MaxHoldBoxClicked(true);
    EXPECT_TRUE(core.runFlags.MaxHoldOn);
}

TEST_F(RunModes, LockProjectGridSetsTheFileRowsStyles) {
    // Empty pick lists are enough to create the rows whose styles are checked below.
    FillProjectGrid(view.projectGrid, FilePickLists{});
    const int limit1 = view.projectGrid.FindRow("Limit1");
    const int report = view.projectGrid.FindRow("Report");
    const int margin = view.projectGrid.FindRow("Margin1[dB]");
    // There are 11 file rows; Margin1[dB] is not one of them.
    ASSERT_EQ(ProjectFileRows().size(), 11u);
    // Unlocked file rows are Simple, locked ones are PickList, and locked with Ena_FileDialog set
    // gives Ellipsis.
    m.run.LockProjectGrid(false);
    EXPECT_EQ(view.projectGrid.Style(limit1), EditStyle::Simple);
    EXPECT_EQ(view.projectGrid.Style(report), EditStyle::Simple);
    EXPECT_EQ(view.projectGrid.Style(margin), EditStyle::PickList);  // not a file row
    m.run.LockProjectGrid(true);
    EXPECT_EQ(view.projectGrid.Style(limit1), EditStyle::PickList);
    core.settings.Ena_FileDialog = true;
    m.run.LockProjectGrid(true);
    EXPECT_EQ(view.projectGrid.Style(report), EditStyle::Ellipsis);
}

// A segment and count of 0 and 0 stands for the end of the run, which the end-of-run boxes handle.
struct MailCase {
    MailAlertBoxes boxes;
    int segment, count;
    int pictures;
    std::vector<std::vector<QString>> sent;  // subject, attachment, flag
};

class MailAlert : public RunFixture, public ::testing::WithParamInterface<MailCase> {};

// With mail off nothing happens; a chart box saves a picture even when its info box is off and no
// mail is sent, and a messages box adds the "memo" flag.
TEST_P(MailAlert, TruthTable) {
    const MailCase& c = GetParam();
    mail.boxes = c.boxes;
    m.run.MailRunAlert(c.segment, c.count);
    EXPECT_EQ(static_cast<int>(view.savedPictures.size()), c.pictures);
    // Every picture goes to out/ChartImage.jpg under the data root.
    for (const QString& picture : view.savedPictures) EXPECT_EQ(picture, root.path() + "/out/ChartImage.jpg");
    std::vector<std::vector<QString>> sent;
    for (const auto& s : mail.sent) {
        // The body and the subject are the same in every mail.
        EXPECT_EQ(s.body, s.subject);
        // The attachment is reduced to "picture" or "", so the expected table does not depend on
        // the temporary path.
        sent.push_back({s.subject, s.attachment.isEmpty() ? "" : "picture", s.flag});
    }
    EXPECT_EQ(sent, c.sent);
}

// boxes: {on, segInfo, segChart, segMessages, endInfo, endChart, endMessages}
INSTANTIATE_TEST_SUITE_P(
    Boxes, MailAlert,
    ::testing::Values(
        MailCase{{false, true, true, true, true, true, true}, 1, 3, 0, {}},
        MailCase{{true, true, false, false, false, false, false},
                 2,
                 3,
                 0,
                 {{"QUORVEL segment 2 of 3 done", "", ""}}},
        MailCase{{true, true, true, true, false, false, false},
                 2,
                 3,
                 1,
                 {{"QUORVEL segment 2 of 3 done", "picture", "memo"}}},
        MailCase{{true, false, true, false, false, false, false}, 2, 3, 1, {}},  // the picture without a mail
        MailCase{{true, true, true, true, false, false, false}, 0, 0, 0, {}},
        MailCase{{true, false, false, false, true, true, false},
                 0,
                 0,
                 1,
                 {{"QUORVEL all segments done", "picture", ""}}},
        MailCase{{true, false, false, false, true, false, true},
                 0,
                 0,
                 0,
                 {{"QUORVEL all segments done", "", "memo"}}}));

}  // namespace
