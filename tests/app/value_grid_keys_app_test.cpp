// The value grids of the whole program driven by keys as a user drives them: the project grid,
// the RF coverage settings, the immunity and click-rate windows' grids.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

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
    static void MakeCurrent(ValueListEditor& grid, int row) {
        QApplication::setActiveWindow(grid.window());
        grid.setFocus(Qt::TabFocusReason);
        grid.setCurrentIndex(grid.model()->index(ValueListEditor::ViewRow(row), 1));
    }

    VirtualWaits waits_;
    ScriptedDialogs dialogs_;
    ScopedAppDialogs dialogsScope_{dialogs_};
    QTemporaryDir folder_;
    std::unique_ptr<AppContext> app_;
    std::unique_ptr<AppWindows> windows_;
};

// In every grid the program shows, a number typed into a pick-or-type row takes the place of the
// value it held, and the row's own check then takes it: "-30" over -27.45 is -30, not -27.45-30.
TEST_F(ValueGridKeys, ATypedNumberReplacesTheValueInEveryGrid) {
    Start();
    const struct {
        int mode;  // the Mode menu's entry that shows the grid: 1 EMC, 2 RF coverage, 4 immunity, 5 click
                   // rate
        const char* window;
        const char* grid;
        const char* key;
        const char* before;
        const char* typed;
        const char* after;
    } cases[] = {
        {1, "Form1", "ValueListEditor1", "DriftSpan n*RBW [Hz]", "3", "5", "5"},
        {1, "Form1", "ValueListEditor1", "Margin1[dB]", "6", "3", "3"},
        {2, "Frame141", "ValueListEditor2", "RBW [Hz]", "9000", "120000", "120000"},
        {4, "Form26", "ValueListEditor1", "Calibration Level [dBm]", "-27.45", "-30", "-30"},
        {5, "Form28", "ValueListEditor1", "Freq[Hz]", "150.000", "200000", "200.000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.window) + " " + c.key);
        Main().Frame().SwitchMode(c.mode);
        ValueListEditor* grid = Grid(c.window, c.grid);
        ASSERT_NE(grid, nullptr);
        ASSERT_TRUE(grid->isVisible());
        const int row = grid->Rows().FindRow(QString::fromLatin1(c.key));
        ASSERT_GT(row, 0);
        grid->Rows().SetValue(row, QString::fromLatin1(c.before));
        MakeCurrent(*grid, row);
        for (const char ch : std::string(c.typed)) QTest::keyClick(QApplication::focusWidget(), ch);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ProcessMessages();
        EXPECT_EQ(grid->Rows().Value(row), QString::fromLatin1(c.after));
    }
}

// A file row's list opens from the keyboard, its arrow keys move, Return picks the file, which the
// program loads at once; Escape closes the list and leaves the row's file.
TEST_F(ValueGridKeys, AFileRowsListIsPickedFromTheKeyboard) {
    const QByteArray table = "[Data]\r\nFreq1=150000\r\nLev1=40\r\nFreq2=30000000\r\nLev2=40\r\n";
    for (const char* name : {"src/a.lim", "src/b.lim", "src/comp/others/a.cac"}) WriteFile(name, table);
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
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(grid->Rows().Key(c.row).toStdString() + " " + std::to_string(c.open));
        MakeCurrent(*grid, c.row);
        ASSERT_EQ(QApplication::focusWidget(), grid);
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
    }
}

}  // namespace
