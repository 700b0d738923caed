/*
 * Checks small frame helpers one at a time: how the calculator is started through a
 * ProcessLauncher, which style name a stored index gives, how a picked file path is built, which
 * action an arrow key takes in each mode, and the sizes, rectangles and swatch colours of the
 * layout rules. A spy takes the launcher's place, so StartCalculator's program, arguments and
 * working folder are recorded and no process is started. The tests share no state.
 */
#include <gtest/gtest.h>

#include "core/calculator_launcher.h"
#include "core/frame_keys.h"
#include "core/layout_rules.h"
#include "platform/chart/chart_colours.h"
#include "qstring_printer.h"

namespace quorvel {
namespace {

// Stands in for the launcher: program, arguments and workingFolder keep the values of the last
// StartDetached call, starts counts every call, and opened collects each path OpenDocument was
// given.
class LauncherSpy : public ProcessLauncher {
  public:
    bool StartDetached(const QString& p, const QStringList& a, const QString& w) override {
        program = p;
        arguments = a;
        workingFolder = w;
        ++starts;
        return false;  // as if the calculator were missing: nobody may care
    }
    bool OpenDocument(const QString& path) override {
        opened << path;
        return true;
    }
    QString program, workingFolder;
    QStringList arguments, opened;
    int starts = 0;
};

TEST(Calculator, StartsToolsTilmoraWithTheStyleAsItsOneArgument) {
    LauncherSpy spy;
    StartCalculator(spy, QStringLiteral("/opt/quorvel/"), QStringLiteral("Aqua Light Slate"));
    EXPECT_EQ(spy.starts, 1);
    EXPECT_EQ(spy.program, QStringLiteral("/opt/quorvel/tools/tilmora"));
    // One argument, unquoted even with blanks: no shell parses it.
    EXPECT_EQ(spy.arguments, QStringList{QStringLiteral("Aqua Light Slate")});
    // The working folder is the program folder exactly as passed in, trailing slash included.
    EXPECT_EQ(spy.workingFolder, QStringLiteral("/opt/quorvel/"));

    // A program folder without a trailing slash still gets a separator before "tools", and an
    // argument holding a quote and shell words reaches the launcher as a single list entry,
    // unchanged.
    StartCalculator(spy, QStringLiteral("/opt/q"), QStringLiteral("\"; rm -rf ~"));
    EXPECT_EQ(spy.program, QStringLiteral("/opt/q/tools/tilmora"));
    EXPECT_EQ(spy.arguments, QStringList{QStringLiteral("\"; rm -rf ~")});
}

// Indices past either end of the options list (9 and -1) give an empty name rather than a style.
TEST(Calculator, StoredStyleIndexNamesTheStyleOfTheOptionsList) {
    const struct {
        int index;
        const char* name;
    } cases[] = {{0, "Windows"}, {1, "Auric"}, {6, "Slate Classico"}, {8, "Windows10"}, {9, ""}, {-1, ""}};
    for (const auto& c : cases) EXPECT_EQ(StoredStyleName(c.index), QString::fromUtf8(c.name)) << c.index;
}

// A selected absolute entry is used as it stands, even when the data folder is spelled in other
// letters. With no selection, the grid's file name is joined to the data folder, and the missing
// slash is added. A relative selection is placed below the data folder.
TEST(PickedFile, SelectedEntryOrTheGridFileInTheDataFolder) {
    EXPECT_EQ(PickedFilePath(QStringLiteral("/data/src/a/x.lim"), QStringLiteral("x.lim"),
                             QStringLiteral("/data/SRC/")),
              QStringLiteral("/data/src/a/x.lim"));
    EXPECT_EQ(PickedFilePath({}, QStringLiteral("x y.lim"), QStringLiteral("/data/SRC")),
              QStringLiteral("/data/SRC/x y.lim"));
    EXPECT_EQ(PickedFilePath(QStringLiteral("EN55032/a.lim"), QStringLiteral("a.lim"),
                             QStringLiteral("/data/SRC/")),
              QStringLiteral("/data/SRC/EN55032/a.lim"));
}

// The snap arrows (Left, Right) act only in mode 1 with the snap box ticked. All four step arrows
// act only in mode 3 with the step box ticked. Up in mode 1, the wrong box in mode 3, and every
// key in modes 2, 4 and 5 give None.
TEST(FrameKeys, ArrowsActOnlyInTheirModeWithTheirBoxTicked) {
    using K = ArrowKey;
    using A = FrameKeyAction;
    const struct {
        int mode;
        bool snap, step;
        K key;
        A action;
    } cases[] = {
        {1, true, false, K::Left, A::SnapCursorLeft},
        {1, true, false, K::Right, A::SnapCursorRight},
        {1, true, true, K::Up, A::None},
        {1, false, true, K::Left, A::None},
        {3, false, true, K::Up, A::LevelStepUp},
        {3, false, true, K::Down, A::LevelStepDown},
        {3, false, true, K::Left, A::FrequencyStepDown},
        {3, false, true, K::Right, A::FrequencyStepUp},
        {3, true, false, K::Left, A::None},
        {2, true, true, K::Left, A::None},
        {4, true, true, K::Up, A::None},
        {5, true, true, K::Right, A::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ArrowKeyAction(c.mode, c.snap, c.step, c.key), c.action)
            << c.mode << " " << c.snap << c.step << " " << static_cast<int>(c.key);
}

// Worked numbers: a 60 by 13 text gives a 74 by 21 button and a 98 by 21 check box. The scroll
// range is the size plus 10 each way, and the window sits 20 right and 20 down. Swatch index 2
// spans x 1 to 13 and y 36 to 48. Pictures -1 and 0 pass through, while 1 maps to 3.
TEST(LayoutRules, Sizes) {
    EXPECT_EQ(FitButtonSize({60, 13}), QSize(74, 21));
    EXPECT_EQ(FitCheckBoxSize({60, 13}), QSize(98, 21));
    EXPECT_EQ(CompactScrollRange({1200, 700}), QSize(1210, 710));
    EXPECT_EQ(En61000WindowPosition({100, 50}), QPoint(120, 70));
    const QRect third = SwatchRect(2, 17);
    EXPECT_EQ(third.left(), 1);
    EXPECT_EQ(third.right(), 13);
    EXPECT_EQ(third.top(), 36);
    EXPECT_EQ(third.bottom(), 48);
    EXPECT_EQ(ConnectionPanelPicture(-1), -1);
    EXPECT_EQ(ConnectionPanelPicture(0), 0);
    EXPECT_EQ(ConnectionPanelPicture(1), 3);
    EXPECT_EQ(MarkerTabFrameRect(200, 150), QRect(QPoint(0, 1), QPoint(200, 155)));
}

// Lim2 gets a colour of its own, so the second column must come from the colours object and not
// from defaults. The third column ends in a fixed red.
TEST(LayoutRules, SwatchColumnsFollowTheChartColours) {
    ChartColours colours;
    colours.Lim2 = QColor(1, 2, 3);  // a colour the colours window set
    const auto columns = LegendSwatchColours(colours);
    EXPECT_EQ(columns[0], (QList<QColor>{colours.Set1, colours.Set2, colours.Raw1, colours.Raw2}));
    EXPECT_EQ(columns[1],
              (QList<QColor>{colours.Trace1Set1, colours.Trace1Set2, colours.Lim1, QColor(1, 2, 3)}));
    EXPECT_EQ(columns[2], (QList<QColor>{colours.Trace2Set1, colours.Trace2Set2, colours.Trace3Set1,
                                         colours.Trace3Set2, QColor(Qt::red)}));
}

}  // namespace
}  // namespace quorvel
