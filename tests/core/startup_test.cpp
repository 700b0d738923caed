/*
 * Tests the startup helpers: command-line parsing, window and status-panel sizing, logo widths,
 * play-button and caption choices, file pick lists built from data folders, chart line widths, and
 * the first-run settings file. The coverage calculator and the main menu table are checked at the
 * end. Each case is a plain function call with fixed inputs, except the pick-list and settings
 * tests, which build real files in a temporary folder that is removed when the test ends.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/coverage_calc.h"
#include "core/decimal_separator.h"
#include "core/main_menu_table.h"
#include "core/settings_files.h"
#include "core/startup.h"
#include "platform/chart/chart_model.h"
#include "platform/ini/ini_file.h"
#include "qstring_printer.h"

using namespace quorvel;

namespace {

// Creates an empty file, making its parent folders first; an ASSERT inside a void helper only
// returns from the helper, so the calling test keeps running after a failed open.
void Touch(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

}  // namespace

// One row of the parameter table: the arguments, then the expected compact flag, shift flag and
// shift in pixels.
struct CommandLineCase {
    QStringList args;
    bool compact;
    bool shift;
    int pixels;
};

class CommandLineTest : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineTest, ReadsCompactLayoutAndShift) {
    const CommandLineCase& c = GetParam();
    const CommandLineOptions o = ParseCommandLine(c.args);
    EXPECT_EQ(o.CompactLayout, c.compact);
    EXPECT_EQ(o.ShiftPanels, c.shift);
    EXPECT_EQ(o.ShiftPixels, c.pixels);
}

// "s" alone turns on the compact layout, and then a following "4K" is ignored; "4K" turns on the
// shift only with exactly one more argument, whose integer value is the pixel count (a non-number
// or empty text gives 0). Matching is case-sensitive ("4k", "S"), and unknown flags change
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineTest,
    ::testing::Values(
        CommandLineCase{{}, false, false, 0}, CommandLineCase{{"s"}, true, false, 0},
        CommandLineCase{{"s", "4K"}, true, false, 0}, CommandLineCase{{"4K", "120"}, false, true, 120},
        CommandLineCase{{"4K", "-30"}, false, true, -30}, CommandLineCase{{"4K", "x"}, false, true, 0},
        CommandLineCase{{"4K", ""}, false, true, 0}, CommandLineCase{{"4K"}, false, false, 0},
        CommandLineCase{{"4K", "1", "2"}, false, false, 0}, CommandLineCase{{"4k", "120"}, false, false, 0},
        CommandLineCase{{"S"}, false, false, 0}, CommandLineCase{{"--verbose"}, false, false, 0}));

TEST(Startup, MinimumWindowSizeByMonitorWidth) {
    const struct {
        int width;
        std::optional<QSize> size;
    } cases[] = {{1280, std::nullopt},     {1299, std::nullopt},     {1300, QSize(1300, 600)},
                 {1899, QSize(1300, 600)}, {1900, QSize(1800, 900)}, {3840, QSize(1800, 900)}};
    // Below 1300 px there is no minimum; 1300 to 1899 gives 1300x600 and 1900 or more gives
    // 1800x900; each boundary is tested on both sides.
    for (const auto& c : cases) EXPECT_EQ(MinimumWindowSize(c.width), c.size) << c.width;
}

// Z of the automatic right-side fit: the panel's overflow past the client area, as far as the
// chart panel can give the room; a panel inside the client area never moves back.
TEST(Startup, RightSideOverflowIsWhatTheChartPanelCanGive) {
    const struct {
        int panelRight, clientRight, chartPanelSlack, z;
    } cases[] = {
        {1000, 1000, 100, 0},  // fits exactly
        {1050, 1000, 100, 50}, {1050, 1000, 50, 50}, {1050, 1000, 20, 20},
        {1050, 1000, 0, 0},   // the chart panel is at its least width: the client area scrolls
        {880, 1000, 100, 0},  // left of the edge (a shift to the left)
    };
    // The result is the overflow capped by the slack and never below zero: 1050 against 1000 is 50
    // px over, so slack 20 gives 20 and slack 100 gives 50.
    for (const auto& c : cases)
        EXPECT_EQ(RightSideOverflow(c.panelRight, c.clientRight, c.chartPanelSlack), c.z)
            << c.panelRight << " " << c.clientRight << " " << c.chartPanelSlack;
}

TEST(Startup, StatusPanelWidths) {
    // At 120 dpi every width is 1.25 times its 96 dpi value, e.g. 64 becomes 80 and 680 becomes
    // 850.
    EXPECT_EQ(StatusPanelWidths(1.0, 96), (std::array<int, 10>{64, 40, 8, 120, 120, 680, 136, 40, 136, 56}));
    // A monitor wider than 1920 px counts as 1.0.
    EXPECT_EQ(StatusPanelWidths(2560.0 / 1920, 120),
              (std::array<int, 10>{80, 50, 10, 150, 150, 850, 170, 50, 170, 70}));
    // Unknown scale counts as 1.0; a smaller monitor shrinks the panels (halves round away).
    EXPECT_EQ(StatusPanelWidths(std::nullopt, 120)[5], 850);
    // The scale multiplies the 120 dpi widths: 80 * 0.5 = 40 and 850 * 0.5 = 425.
    EXPECT_EQ(StatusPanelWidths(0.5, 120), (std::array<int, 10>{40, 25, 5, 75, 75, 425, 85, 25, 85, 35}));
    EXPECT_EQ(StatusPanelWidths(0.25, 120)[1], 13);  // 12.5
}

// The splash logo is 200 px per 96 dpi and the main logo 176 px per 96 dpi; unlike the status
// panels, halves here round to even.
TEST(Startup, LogoWidthsRoundTiesToEven) {
    EXPECT_EQ(SplashLogoWidth(96), 200);
    EXPECT_EQ(SplashLogoWidth(120), 250);
    EXPECT_EQ(MainLogoWidth(96), 176);
    // 144 * 120 / 250 dpi times 200 / 96 comes back to exactly 144.
    EXPECT_EQ(SplashLogoWidth(144.0 * 120 / 250 + 0.0), 144);
    EXPECT_EQ(MainLogoWidth(6.0), 11);    // 11.0
    EXPECT_EQ(SplashLogoWidth(0.24), 0);  // 0.5 -> 0 (ties to even)
    EXPECT_EQ(SplashLogoWidth(0.72), 2);  // 1.5 -> 2
}

TEST(Startup, PlayButtonFollowsTraceAndRealTimeSettings) {
    const struct {
        bool trace2, rtsa;
        int mode;
        const char* hint;
        int image;
    } cases[] = {{false, false, 0, "Play sweep", 0},
                 {true, false, 1, "Play 2 traces simultaneous", 5},
                 {false, true, 2, "Play realtime", 4},
                 {true, true, 2, "Play realtime", 4}};
    for (const auto& c : cases) {
        // Real time wins over two traces (mode 2, image 4); two traces alone give mode 1, image 5;
        // neither gives mode 0, image 0.
        const PlayButtonLook look = PlayButtonFor(c.trace2, c.rtsa);
        EXPECT_EQ(look.playMode, c.mode);
        EXPECT_EQ(look.hint, QString::fromLatin1(c.hint));
        EXPECT_EQ(look.image, c.image);
    }
}

TEST(Startup, MaxPeaksCaptionAndLanguagePosition) {
    // Counts up to 20 are named in the caption; above 20 the caption covers all peaks.
    EXPECT_EQ(MaxPeaksCaption(6), "select 6 maxpeaks");
    EXPECT_EQ(MaxPeaksCaption(20), "select 20 maxpeaks");
    EXPECT_EQ(MaxPeaksCaption(21), "select all peaks");
    // Language codes are case-sensitive, and an unknown code gives -1.
    EXPECT_EQ(LanguagePosition("EN"), 0);
    EXPECT_EQ(LanguagePosition("CN"), 1);
    EXPECT_EQ(LanguagePosition("DE"), 2);
    EXPECT_EQ(LanguagePosition("IT"), 4);
    EXPECT_EQ(LanguagePosition("en"), -1);
}

TEST(Startup, RunBoxCaptionsWithoutTheSymbolFont) {
    // Without the symbol font the captions are plain letters; with it they are the characters
    // drawn by that font.
    EXPECT_EQ(RunBoxCaptions(false), (std::array<QString, 4>{"R", "M", "ND", "D"}));
    EXPECT_EQ(RunBoxCaptions(true), (std::array<QString, 4>{"Q", "£", "/", "1"}));
}

TEST(Startup, PickListsOfAnEmptyDataRootHoldOnlyNone) {
    // Both data roots point at the same empty temporary folder, so every list holds just its
    // leading "none".
    QTemporaryDir tmp;
    const QString root = tmp.path() + "/";
    const FilePickLists lists = BuildFilePickLists(BuildDataPaths(root, root));
    for (const QStringList* l :
         {&lists.LimFileList, &lists.CacFileList, &lists.AmpFileList, &lists.LscFileList, &lists.SegFileList,
          &lists.SegRtFileList, &lists.RepFileList, &lists.AntFileList})
        EXPECT_EQ(*l, QStringList{"none"});
}

TEST(Startup, PickListsFindFilesInSubFoldersByMask) {
    QTemporaryDir tmp;
    const QString root = tmp.path() + "/";
    Touch(root + "src/b.lim");
    Touch(root + "src/EN55032/a.lim");
    Touch(root + "src/.old/x.lim");
    Touch(root + "src/set.seg");
    Touch(root + "src/set.seg_rt1");
    Touch(root + "src/cable.cac");
    Touch(root + "rep/report.rep");
    Touch(root + "src/horn.ant");
    // Files under sub-folders are listed by their path relative to the type's folder, a folder
    // whose name starts with a dot is skipped, and ".seg" and ".seg_rt1" masks do not match each
    // other; reports come from "rep" while the other types come from "src".
    const FilePickLists lists = BuildFilePickLists(BuildDataPaths(root, root));
    EXPECT_EQ(lists.LimFileList, (QStringList{"none", "b.lim", "EN55032/a.lim"}));
    EXPECT_EQ(lists.SegFileList, (QStringList{"none", "set.seg"}));
    EXPECT_EQ(lists.SegRtFileList, (QStringList{"none", "set.seg_rt1"}));
    EXPECT_EQ(lists.CacFileList, (QStringList{"none", "cable.cac"}));
    EXPECT_EQ(lists.RepFileList, (QStringList{"none", "report.rep"}));
    EXPECT_EQ(lists.AntFileList, (QStringList{"none", "horn.ant"}));
    EXPECT_EQ(lists.AmpFileList, QStringList{"none"});
}

// One order for the whole tree: a sub-folder's files sort in among the folder's own, as the
// project grid's rebuild lists them.
TEST(Startup, PickListsSortTheWholeTreeIgnoringCase) {
    QTemporaryDir tmp;
    const QString root = tmp.path() + "/";
    Touch(root + "src/z.lim");
    Touch(root + "src/A.lim");
    Touch(root + "src/emc/b.lim");
    // Sorting is on the whole relative path without case, so "emc/b.lim" falls between "A.lim" and
    // "z.lim".
    const DataPaths paths = BuildDataPaths(root, root);
    const QStringList expected{"none", "A.lim", "emc/b.lim", "z.lim"};
    EXPECT_EQ(BuildFilePickLists(paths).LimFileList, expected);
    // The single-mask builder gives the same list as the builder of all lists.
    EXPECT_EQ(BuildFilePickList(paths, "*.lim"), expected);
}

// Paths without a folder for the mask list nothing, not the current folder.
TEST(Startup, PickListWithoutAFolderForTheMaskHoldsOnlyNone) {
    QTemporaryDir tmp;
    Touch(tmp.path() + "/here.lim");
    // The current folder is moved to the one holding "here.lim", so falling back to it would show
    // up in the list; it is restored before the expectation so a failure does not leave it
    // changed.
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(tmp.path()));
    const QStringList list = BuildFilePickList(DataPaths{}, "*.lim");
    QDir::setCurrent(previous);
    EXPECT_EQ(list, QStringList{"none"});
}

TEST(Startup, LineWidthsReachTheirSeries) {
    ChartModel chart;
    Settings s;
    s.MarginLineWidth = 3;
    s.RawLineWidth = 4;
    s.CorLineWidth = 5;
    s.LimLineWidth = 6;
    ApplyLineWidths(chart, s);
    const struct {
        int series, width;
    } expected[] = {{14, 3}, {15, 3}, {1, 4},  {8, 4},  {7, 5}, {9, 5},
                    {2, 6},  {5, 6},  {30, 6}, {69, 6}, {3, 1}, {70, 1}};
    // Margin width reaches series 14 and 15, raw 1 and 8, corrected 7 and 9, limit 2, 5, 30 and
    // 69; series 3 and 70 stay at width 1.
    for (const auto& e : expected) EXPECT_EQ(chart.Series(e.series).PenWidth(), e.width) << e.series;
}

TEST(Startup, FreshUserSettingsOnlyWhenNoneExists) {
    QTemporaryDir tmp;
    const QString path = tmp.path() + "/quorvel.ini";
    Settings s;
    s.MaxPeaks = 9;
    // With no file present the settings are written and true is returned, including the build
    // number under "Ver".
    EXPECT_TRUE(WriteFreshUserSettings(s, path));
    IniFile ini(path);
    EXPECT_EQ(ini.ReadInteger("Option", "MaxPeaks", 0), 9);
    EXPECT_EQ(ini.ReadString("Ver", "Build", ""), "43550");

    // An existing file is the user's: left exactly as it is.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Option]\r\nMaxPeaks=12\r\n");
    f.close();
    // Returns false and leaves the bytes, CRLF line ends included, exactly as the user wrote them.
    EXPECT_FALSE(WriteFreshUserSettings(s, path));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("[Option]\r\nMaxPeaks=12\r\n"));
}

TEST(CoverageCalc, ResolutionAndPoints) {
    // The results are formatted with the global decimal separator, so it is set first.
    SetDecimalSeparator(QLatin1Char('.'));
    EXPECT_EQ(CalcCoverageResolution("1000", "36"), "10.00");
    // A comma in the input is read as a decimal point; results carry two decimals.
    EXPECT_EQ(CalcCoverageResolution("500", "50,4"), "7.00");
    EXPECT_EQ(CalcCoveragePoints("1000", "36", "1.5"), "150");
    EXPECT_EQ(CalcCoverageResolution("x", "36"), "");
    EXPECT_EQ(CalcCoveragePoints("1000", "36", ""), "");
    // Unreadable or empty input and a zero distance all give an empty string rather than a number.
    EXPECT_EQ(CalcCoveragePoints("1000", "0", "10"), "");  // no distance: no count
}

TEST(MainMenuTable, NamesAreUniqueAndParentsComeFirst) {
    QStringList seen;
    for (const MenuEntrySpec& e : MainMenuEntries()) {
        const QString name = QString::fromLatin1(e.name);
        EXPECT_FALSE(seen.contains(name)) << e.name;
        // Entries are checked in table order, so a parent must appear before any child; top-level
        // entries have a null parent.
        if (e.parent != nullptr) {
            EXPECT_TRUE(seen.contains(QString::fromLatin1(e.parent))) << e.name;
        }
        seen << name;
    }
}
