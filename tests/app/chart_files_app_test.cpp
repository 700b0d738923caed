// Chart files in the started program, offscreen: the Utilities entries with their dialogs, the
// file labels, a dropped file, and the meta data window (Form24) putting values back into the
// project grid.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QUrl>

#include "app/app_context.h"
#include "app/quorvel_app.h"
#include "app_fixture.h"
#include "core/message_panel.h"
#include "core/ui/main_window.h"
#include "measurement/project_state.h"
#include "measurement/ui/project_grid_strip.h"
#include "platform/chart/chart_model.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "qstring_printer.h"
#include "results/chart_files.h"
#include "results/results_context.h"
#include "results/ui/chart_meta_window.h"

using namespace quorvel;

namespace {

// Every output file goes to the temporary "out" folder through OutPath. Members are destroyed in
// reverse order, so the windows and context go before the temporary folder and the scripted
// dialogs.
class ChartFilesApp : public ::testing::Test {
  protected:
    void SetUp() override {
        MakeShownApp(app_, windows_, folder_);
        QDir(folder_.path()).mkpath("out");
        app_->core.paths.OutPath = folder_.path() + "/out";
    }
    MainWindow& Main() { return *windows_->mainWindow; }
    template <typename T>
    T* Find(const char* name) {
        return Main().findChild<T*>(QString::fromLatin1(name));
    }
    ChartMetaWindow& Form24() { return *static_cast<ChartMetaWindow*>(windows_->Window("Form24")); }
    // Queues the name the next file dialog returns, then fires the menu entry found by object
    // name. A failed ASSERT returns only from this helper.
    void Trigger(const char* entry, const QString& file) {
        dialogs_.QueueFileName(file);
        QAction* action = Main().MenuAction(QString::fromLatin1(entry));
        ASSERT_NE(action, nullptr) << entry;
        action->trigger();
    }
    QString Out(const QString& name) const { return folder_.path() + "/out/" + name; }
    // A measured chart: both sets, a peak, a label.
    void Measured() {
        ChartModel& chart = app_->chart;
        chart.BottomAxis().SetMinMax(150, 30000);
        // Steps of 150 from 150 to 30000 give (30000 - 150) / 150 + 1 = 200 points per series, the
        // count the tests check after each load.
        for (double f = 150; f <= 30000; f += 150) {
            chart.Series(ChartRole::Raw1).AddXY(f, 40 + std::sin(f / 1000) * 10);
            chart.Series(ChartRole::Set1).AddXY(f, 45 + std::sin(f / 1000) * 10);
            chart.Series(ChartRole::Set2).AddXY(f, 30 + std::cos(f / 700) * 8);
        }
        chart.Series(ChartRole::Lim1).AddXY(150, 66);
        chart.Series(ChartRole::Lim1).AddXY(30000, 50);
        app_->measurement->peakResults.Set(1).peakTexts = {"1;1650.00;54.97;-9.50;64.47;0.00;POS;"};
        // The memo names a LISN file containing "ANT"; the meta data test later checks that this
        // leaves the Ant row alone.
        windows_->projectGridStrip->Rows().SetValue(ProjectRow::Memo, "EUT 7, LISN: LISN_ANT.lsc");
        windows_->projectGridStrip->Rows().SetValue(ProjectRow::Lisn, "LISN_ANT.lsc");
    }

    ScriptedDialogs dialogs_;
    ScopedAppDialogs dialogsScope_{dialogs_};
    QTemporaryDir folder_;
    std::unique_ptr<AppContext> app_;
    std::unique_ptr<AppWindows> windows_;
};

// A chart-only save must be non-empty, and a save with the traces must be larger. Loading "all"
// puts back the 200 Set1 points, the file label and the formatted peak line.
TEST_F(ChartFilesApp, SaveBothWaysThenLoadAllAndRaw) {
    Measured();
    Trigger("chartonly1", Out("only.drw"));
    Trigger("chartonly2", Out("traces.drw"));
    EXPECT_GT(QFileInfo(Out("only.drw")).size(), 0);
    EXPECT_GT(QFileInfo(Out("traces.drw")).size(), QFileInfo(Out("only.drw")).size());

    // The three series are emptied so the load below must refill them.
    for (int n : {1, 7, 9}) app_->chart.Series(n).Clear();
    Trigger("all1", Out("only.drw"));
    EXPECT_EQ(app_->chart.Series(ChartRole::Set1).Count(), 200);
    EXPECT_EQ(Find<QLabel>("Label1")->text(), "Chart: only.drw");
    EXPECT_EQ(Find<QLabel>("Label1")->toolTip(), "only.drw");
    EXPECT_FALSE(Find<QCheckBox>("CheckBox37")->isEnabled());
    EXPECT_EQ(Main().windowTitle(), "Quorvel");
    EXPECT_EQ(app_->measurement->peakResults.Set(1).peakLines,
              QStringList{"1  1650.00kHz 54.97dBuV Margin -9.50dB"});

    ASSERT_NE(Find<QListWidget>("ListBox1"), nullptr);
    EXPECT_EQ(Find<QListWidget>("ListBox1")->count(), 1);

    // Loading the raw data fills Raw1 and empties Set1, the peak lines and the peak list window's
    // list, and it sets the grid's LISN row to "none".
    Trigger("rawdata1", Out("traces.drw"));
    EXPECT_EQ(app_->chart.Series(ChartRole::Raw1).Count(), 200);
    EXPECT_TRUE(app_->chart.Series(ChartRole::Set1).IsEmpty());
    EXPECT_TRUE(app_->measurement->peakResults.Set(1).peakLines.isEmpty());
    EXPECT_EQ(Find<QListWidget>("ListBox1")->count(), 0);  // the window's list too
    EXPECT_EQ(windows_->projectGridStrip->Rows().Value(ProjectRow::Lisn), "none");
}

TEST_F(ChartFilesApp, TheFileLabelsChooseTheDropTargetAndADropLoadsThere) {
    Measured();
    Trigger("chartonly1", Out("ref.drw"));
    // Clicking a file label makes it the drop target, which is shown by a bold font on that label
    // only.
    QLabel* trace2 = Find<QLabel>("Label9");
    QTest::mouseClick(trace2, Qt::LeftButton);
    EXPECT_TRUE(trace2->font().bold());
    EXPECT_FALSE(Find<QLabel>("Label1")->font().bold());

    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(Out("ref.drw"))});
    // The drag enter must be accepted, or the window would not take the drop.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(&Main(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(&Main(), &drop);
    EXPECT_EQ(trace2->text(), "Trace2: ref.drw");
    EXPECT_EQ(app_->chart.Series(ChartRole::Trace2Set1).Count(), 200);
    EXPECT_EQ(app_->results->chartView.FrontTraceOrder[7], ChartRole::Trace2Set2);

    // The double click asks a question; Ok lets it load the file into the Trace1 set.
    dialogs_.QueueAnswer(DialogButton::Ok);
    QTest::mouseDClick(Find<QLabel>("Label7"), Qt::LeftButton);
    EXPECT_EQ(app_->chart.Series(ChartRole::Trace1Set2).Count(), 200);
}

// The close stops taking drops first, before its questions; a declined close leaves it so.
TEST_F(ChartFilesApp, AClosingWindowTakesNoMoreDrops) {
    // Answering No keeps the window open, but drops stay off.
    Measured();
    Trigger("chartonly1", Out("late.drw"));
    ASSERT_TRUE(Main().acceptDrops());
    dialogs_.QueueAnswer(DialogButton::No);
    EXPECT_FALSE(Main().close());
    EXPECT_EQ(dialogs_.Texts().back(), "Close Quorvel ?");
    EXPECT_TRUE(Main().isVisible());
    EXPECT_FALSE(Main().acceptDrops());

    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(Out("late.drw"))});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, {});
    // Qt events start out accepted, so the event is ignored first; isAccepted then shows only what
    // the window did with it.
    enter.ignore();
    QApplication::sendEvent(&Main(), &enter);
    EXPECT_FALSE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(&Main(), &drop);
    // The chart label is unchanged, and the drop left no drag info line, so nothing was loaded.
    EXPECT_EQ(Find<QLabel>("Label1")->text(), "Chart:");
    EXPECT_TRUE(MainMessagePanel().Lines().isEmpty() ||
                !MainMessagePanel().Lines().back().text.startsWith("Info: drag to chart:"));
}

TEST_F(ChartFilesApp, TheMetaDataWindowShowsTheFileAndPutsChosenValuesBack) {
    Measured();
    // This save only writes the file; nothing is loaded yet, so the label holds no file.
    Trigger("chartonly2", Out("meta.drw"));
    // Without a loaded file the right button opens nothing.
    QTest::mouseClick(Find<QLabel>("Label1"), Qt::RightButton);
    EXPECT_FALSE(Form24().isVisible());

    // Loading the saved file gives the label a file, so the right click now opens Form24.
    Trigger("rawdata1", Out("meta.drw"));
    QTest::mouseClick(Find<QLabel>("Label1"), Qt::RightButton);
    ASSERT_TRUE(Form24().isVisible());
    EXPECT_EQ(Form24().windowTitle(), "Chart Meta Data:  meta.drw");
    QTreeWidget* tree = Form24().findChild<QTreeWidget*>("TreeView1");
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    EXPECT_EQ(tree->topLevelItem(0)->child(0)->text(0), "VER: 09.19");
    EXPECT_EQ(tree->topLevelItem(0)->child(1)->text(0), "BN: 43550");
    QTreeWidgetItem* proj = tree->topLevelItem(2);
    ASSERT_EQ(proj->childCount(), 17);

    // The project node brings its entries; an entry of another node then stands alone.
    tree->setCurrentItem(proj, 0, QItemSelectionModel::ClearAndSelect);
    // Selecting the project node also selects its 17 entries, 18 items in all.
    EXPECT_EQ(tree->selectedItems().size(), 18);
    tree->setCurrentItem(tree->topLevelItem(1)->child(0), 0, QItemSelectionModel::Select);
    EXPECT_EQ(tree->selectedItems().size(), 1);

    tree->setCurrentItem(proj, 0, QItemSelectionModel::ClearAndSelect);
    // The messages are emptied so the first and last lines belong to this reload.
    MainMessagePanel().ClearMessages();
    Form24().findChild<QPushButton*>("Button1")->click();
    ValueListModel& grid = windows_->projectGridStrip->Rows();
    EXPECT_EQ(grid.Value(ProjectRow::Lisn), "LISN_ANT.lsc");
    EXPECT_EQ(grid.Value(ProjectRow::Ant), "none");  // the LISN file's name holds "ANT": not its row
    EXPECT_EQ(grid.Value(ProjectRow::Memo), "EUT 7, LISN: LISN_ANT.lsc");
    EXPECT_EQ(grid.Value(ProjectRow::ChartStart), "150000");
    EXPECT_EQ(Main().windowTitle(), "Quorvel");
    EXPECT_EQ(MainMessagePanel().Lines().front().text, "Info: reload proj files");
    EXPECT_EQ(MainMessagePanel().Lines().back().text, "Info: reload proj files done");

    // Button3 empties the selection, Button2 selects every node and entry (3 nodes plus 2, 3 and
    // 17 children, 25 in all), and Button4 hides the window.
    Form24().findChild<QPushButton*>("Button3")->click();
    EXPECT_TRUE(tree->selectedItems().isEmpty());
    Form24().findChild<QPushButton*>("Button2")->click();
    EXPECT_EQ(tree->selectedItems().size(), 3 + 2 + 3 + 17);
    Form24().findChild<QPushButton*>("Button4")->click();
    EXPECT_FALSE(Form24().isVisible());
}

}  // namespace
