// The value grids of the whole program driven by keys as a user drives them: the project grid,
// the RF coverage settings, the immunity and click-rate windows' grids.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include "app/app_context.h"
#include "app/quorvel_app.h"
#include "app_fixture.h"
#include "core/ui/main_window.h"
#include "core/ui/main_window_frame.h"
#include "core/utils_waits.h"
#include "core/virtual_clock.h"
#include "measurement/project_state.h"
#include "platform/chart/chart_model.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "platform/widgets/ui/value_list_editor.h"
#include "qstring_printer.h"

using namespace quorvel;

namespace {

class ValueGridKeys : public ::testing::Test {
  protected:
    void WriteFile(const QString& name, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(folder_.path() + "/" + name).path());
        QFile f(folder_.path() + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    void Start() {
        waits_.pump.SetDispatchQtEvents(true);  // Return's commit runs once the events do
        MakeShownApp(app_, windows_, folder_);
        QApplication::setActiveWindow(&Main());
    }
    MainWindow& Main() { return *windows_->mainWindow; }
    // The grid named so in the window ("Frame141": the main window's RF coverage frame).
    ValueListEditor* Grid(const char* window, const char* name) {
        const QString w = QString::fromLatin1(window);
        QWidget* holder = w == "Form1"      ? static_cast<QWidget*>(&Main())
                          : w == "Frame141" ? &Main().Coverage()
                                            : windows_->Window(w);
        return holder != nullptr ? holder->findChild<ValueListEditor*>(QString::fromLatin1(name)) : nullptr;
    }
    // The grid row of the current cell; 0 for none, -1 for a cell in the key column.
    static int CurrentRow(const ValueListEditor& grid) {
        const QModelIndex current = grid.currentIndex();
        if (!current.isValid()) return 0;
        return current.column() == 1 ? current.row() + 1 : -1;
    }
    // Into the grid as a user comes with the keyboard: Tab from the control before it.
    static void TabInto(ValueListEditor& grid) {
        QApplication::setActiveWindow(grid.window());
        QWidget* before = grid.previousInFocusChain();
        while (before != &grid && (grid.isAncestorOf(before) || !before->isVisible() ||
                                   !before->isEnabled() || !(before->focusPolicy() & Qt::TabFocus)))
            before = before->previousInFocusChain();
        before->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(before, Qt::Key_Tab);
    }
    // Down or Up until the row is current.
    static void MoveTo(ValueListEditor& grid, int row) {
        for (int i = 0; i < grid.Rows().RowCount() && CurrentRow(grid) != row; ++i)
            QTest::keyClick(QApplication::focusWidget(), CurrentRow(grid) < row ? Qt::Key_Down : Qt::Key_Up);
    }
    // A click on the row's value cell (or, with column 0, its key), on the widget under the mouse;
    // the user has scrolled the row into sight first.
    static void Click(ValueListEditor& grid, int row, int column = 1) {
        QApplication::setActiveWindow(grid.window());
        const QModelIndex cell = grid.model()->index(ValueListEditor::ViewRow(row), column);
        grid.scrollTo(cell);
        const QPoint at = grid.visualRect(cell).center();
        QWidget* target = grid.viewport()->childAt(at);
        if (target == nullptr) target = grid.viewport();
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(grid.viewport(), at));
    }
    static void Type(const char* text) {
        for (const char ch : std::string(text)) QTest::keyClick(QApplication::focusWidget(), ch);
    }

    VirtualWaits waits_;
    ScriptedDialogs dialogs_;
    ScopedAppDialogs dialogsScope_{dialogs_};
    QTemporaryDir folder_;
    std::unique_ptr<AppContext> app_;
    std::unique_ptr<AppWindows> windows_;
};

// In every grid the program shows, what is typed into a row takes the place of the value it held,
// however the user came to the row: by Tab and the arrow keys, or by a click on the current cell
// with the keys typed right after it (no time for a timer to run between: no key is lost to the
// click, none is added to the old value). The row's own check then takes it: "-30" over -27.45 is
// -30, not -27.45-30.
TEST_F(ValueGridKeys, ATypedNumberReplacesTheValueInEveryGrid) {
    Start();
    enum class Entry { TabAndArrows, ClickOnTheCurrentCell };
    const struct {
        Entry entry;
        int mode;  // the Mode menu's entry that shows the grid: 1 EMC, 2 RF coverage, 4 immunity, 5 click
                   // rate
        const char* window;
        const char* grid;
        const char* key;
        const char* before;
        const char* typed;
        const char* after;
    } cases[] = {
        {Entry::TabAndArrows, 1, "Form1", "ValueListEditor1", "DriftSpan n*RBW [Hz]", "3", "5", "5"},
        {Entry::TabAndArrows, 1, "Form1", "ValueListEditor1", "Margin1[dB]", "6", "3", "3"},
        {Entry::TabAndArrows, 2, "Frame141", "ValueListEditor2", "RBW [Hz]", "9000", "120000", "120000"},
        {Entry::TabAndArrows, 4, "Form26", "ValueListEditor1", "Calibration Level [dBm]", "-27.45", "-30",
         "-30"},
        {Entry::TabAndArrows, 5, "Form28", "ValueListEditor1", "Freq[Hz]", "150.000", "200000", "200.000"},
        {Entry::ClickOnTheCurrentCell, 1, "Form1", "ValueListEditor1", "High[dBuV]", "120", "100", "100"},
        {Entry::ClickOnTheCurrentCell, 1, "Form1", "ValueListEditor1", "DriftSpan n*RBW [Hz]", "5", "10",
         "10"},
        {Entry::ClickOnTheCurrentCell, 2, "Frame141", "ValueListEditor2", "High[dBm]", "-10", "-20", "-20"},
        {Entry::ClickOnTheCurrentCell, 4, "Form26", "ValueListEditor2", "Freq Stop Sweep[Hz]", "30000000",
         "2000000", "2000000"},
        {Entry::ClickOnTheCurrentCell, 5, "Form28", "ValueListEditor1", "Freq[Hz]", "150.000", "200000",
         "200.000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.entry == Entry::TabAndArrows ? "Tab " : "click ") + c.window + " " +
                     c.key);
        Main().Frame().SwitchMode(c.mode);
        ValueListEditor* grid = Grid(c.window, c.grid);
        ASSERT_NE(grid, nullptr);
        ASSERT_TRUE(grid->isVisible());
        const int row = grid->Rows().FindRow(QString::fromLatin1(c.key));
        ASSERT_GT(row, 0);
        grid->Rows().SetValue(row, QString::fromLatin1(c.before));
        if (c.entry == Entry::TabAndArrows) {
            TabInto(*grid);
            ASSERT_EQ(QApplication::focusWidget(), grid);
            MoveTo(*grid, row);
            ASSERT_EQ(CurrentRow(*grid), row);
        } else {
            if (CurrentRow(*grid) != row) Click(*grid, row);  // the row is current
            Click(*grid, row);                                // a click on the current cell
        }
        Type(c.typed);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ProcessMessages();
        EXPECT_EQ(grid->Rows().Value(row), QString::fromLatin1(c.after));
    }
}

// A file row's list opens from the keyboard, its arrow keys move, Return picks the file, which the
// program loads at once; Escape closes the list and leaves the row's file. Either way the next F4
// opens the row's list again and the next Down moves to the next row, at once.
TEST_F(ValueGridKeys, AFileRowsListIsPickedFromTheKeyboard) {
    const QByteArray table = "[Data]\r\nFreq1=150000\r\nLev1=40\r\nFreq2=30000000\r\nLev2=40\r\n";
    for (const char* name : {"src/a.lim", "src/b.lim", "src/comp/others/a.cac"}) WriteFile(name, table);
    WriteFile("src/a.seg",
              "[Data]\r\nFRQa__1=150000\r\nFRQb__1=30000000\r\nBW____1=9000\r\nSweep_1=500\r\n"
              "Att___1=auto\r\nPreAmp1=off\r\nDetector1=POS\r\n");
    Start();
    ValueListEditor* grid = Grid("Form1", "ValueListEditor1");
    ASSERT_NE(grid, nullptr);
    ChartModel& chart = app_->chart;
    const struct {
        int row;
        Qt::Key open;
        Qt::KeyboardModifiers modifiers;
        int downs;
        Qt::Key close;
        const char* value;
        int series;
        bool drawn;
    } cases[] = {
        {ProjectRow::Limit1, Qt::Key_Down, Qt::AltModifier, 2, Qt::Key_Return, "b.lim", ChartRole::Lim1,
         true},
        {ProjectRow::Limit1, Qt::Key_F4, Qt::NoModifier, 1, Qt::Key_Escape, "b.lim", ChartRole::Lim1, true},
        {ProjectRow::Cable, Qt::Key_Return, Qt::NoModifier, 1, Qt::Key_Escape, "none", ChartRole::Cable,
         false},
        {ProjectRow::Cable, Qt::Key_Space, Qt::NoModifier, 1, Qt::Key_Return, "comp/others/a.cac",
         ChartRole::Cable, true},
        {ProjectRow::Seg1Sweep, Qt::Key_Return, Qt::NoModifier, 1, Qt::Key_Return, "a.seg",
         ChartRole::SegSet1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(grid->Rows().Key(c.row).toStdString() + " " + std::to_string(c.open));
        Click(*grid, ProjectRow::High);
        Click(*grid, c.row);  // the row is current (no editor: it was not current before)
        ASSERT_EQ(QApplication::focusWidget(), grid);
        ASSERT_EQ(CurrentRow(*grid), c.row);
        QTest::keyClick(QApplication::focusWidget(), c.open, c.modifiers);
        auto* box = qobject_cast<QComboBox*>(grid->indexWidget(grid->currentIndex()));
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(box->view()->isVisible());
        ASSERT_EQ(QApplication::focusWidget(), box->view());
        for (int i = 0; i < c.downs; ++i) QTest::keyClick(box->view(), Qt::Key_Down);
        QTest::keyClick(box->view(), c.close);
        ProcessMessages();
        EXPECT_EQ(grid->Rows().Value(c.row), QString::fromLatin1(c.value));
        EXPECT_EQ(chart.Series(c.series).Count() > 0, c.drawn);
        // The window's keys go to the grid again (the platform may still be handing the
        // activation back from the list's window).
        EXPECT_EQ(Main().focusWidget(), grid);
        EXPECT_EQ(grid->indexWidget(grid->currentIndex()), nullptr);
        EXPECT_EQ(CurrentRow(*grid), c.row);
        // The next F4 opens the row's list again, the next Down moves to the next row. (This
        // platform does not hand the activation back from the list's window by itself.)
        QApplication::setActiveWindow(&Main());
        ASSERT_EQ(QApplication::focusWidget(), grid);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
        box = qobject_cast<QComboBox*>(grid->indexWidget(grid->currentIndex()));
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->view()->isVisible());
        QTest::keyClick(box->view(), Qt::Key_Escape);
        ProcessMessages();
        QApplication::setActiveWindow(&Main());
        ASSERT_EQ(QApplication::focusWidget(), grid);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        EXPECT_EQ(CurrentRow(*grid), c.row + 1);
    }
}

// A run restyles the project grid's file rows at Play and at its end (the grid is disabled
// meanwhile): back in the grid by Tab, the user is on the row they left, in its value.
TEST_F(ValueGridKeys, AfterARunTheGridIsBackOnTheRowTheUserWasOn) {
    Start();
    ValueListEditor* grid = Grid("Form1", "ValueListEditor1");
    ASSERT_NE(grid, nullptr);
    const int high = grid->Rows().FindRow(QStringLiteral("High[dBuV]"));
    TabInto(*grid);
    MoveTo(*grid, high);
    ASSERT_EQ(CurrentRow(*grid), high);
    auto* play = Main().findChild<QPushButton*>(QStringLiteral("BitBtn1"));
    ASSERT_NE(play, nullptr);
    QTest::mouseClick(play, Qt::LeftButton);  // no analyzer: the run ends at once
    ProcessMessages();
    ASSERT_TRUE(grid->isEnabled());
    TabInto(*grid);
    ASSERT_EQ(QApplication::focusWidget(), grid);
    EXPECT_EQ(CurrentRow(*grid), high);
    Type("100");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ProcessMessages();
    EXPECT_EQ(grid->Rows().Value(high), "100");
}

// The wheel over a file row's open box moves the selection one row, as over the rest of the grid;
// the box's file is changed only by a pick, so the next click loads nothing.
TEST_F(ValueGridKeys, TheWheelOverAnOpenFilePickerMovesTheSelection) {
    const QByteArray segments = "[Data]\r\n";
    for (const char* name : {"src/mine/a.seg", "src/other/a.seg"}) WriteFile(name, segments);
    Start();
    ValueListEditor* grid = Grid("Form1", "ValueListEditor1");
    ASSERT_NE(grid, nullptr);
    const int row = ProjectRow::Seg1Sweep;
    grid->Rows().SetValue(row, QStringLiteral("mine/a.seg"));
    Click(*grid, row);
    Click(*grid, row);  // the row's box opens, closed, with the keys
    auto* box = qobject_cast<QComboBox*>(grid->indexWidget(grid->currentIndex()));
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(QApplication::focusWidget(), box);
    ASSERT_EQ(box->currentText(), "mine/a.seg");
    const QPoint at = box->rect().center();
    QWheelEvent wheel(QPointF(at), QPointF(box->mapToGlobal(at)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(QApplication::focusWidget(), &wheel);
    EXPECT_EQ(CurrentRow(*grid), row + 1);
    Click(*grid, ProjectRow::High);
    ProcessMessages();
    EXPECT_EQ(grid->Rows().Value(row), "mine/a.seg");
}

// No separator of the project grid is where the keys go: the arrow keys pass them on the way down.
TEST_F(ValueGridKeys, TheArrowKeysPassTheProjectGridsSeparators) {
    Start();
    ValueListEditor* grid = Grid("Form1", "ValueListEditor1");
    ASSERT_NE(grid, nullptr);
    ValueListModel& rows = grid->Rows();
    std::vector<int> separators;
    for (int row = 1; row <= rows.RowCount(); ++row)
        if (rows.Key(row) == " ") separators.push_back(row);
    ASSERT_EQ(separators.size(), 5u);
    TabInto(*grid);
    for (int i = 0; i < rows.RowCount(); ++i) {
        const int row = CurrentRow(*grid);
        EXPECT_EQ(std::count(separators.begin(), separators.end(), row), 0) << row;
        if (rows.Key(row) == "Memo(200 Char)") break;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    }
    EXPECT_EQ(rows.Key(CurrentRow(*grid)), "Memo(200 Char)");
}

}  // namespace
