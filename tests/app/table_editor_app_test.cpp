// The table editor in the whole program, offscreen: the Setup menu opens it beside the main
// window, and its closing gives the main window back its unit display and the project grid its
// file lists.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include "app/app_context.h"
#include "app/main_window_editor_links.h"
#include "app/quorvel_app.h"
#include "app_fixture.h"
#include "applications/applications_context.h"
#include "applications/coverage_mode.h"
#include "core/message_panel.h"
#include "core/ui/main_window.h"
#include "datafiles/datafiles_context.h"
#include "datafiles/ui/table_editor_window.h"
#include "measurement/ui/project_grid_strip.h"
#include "platform/chart/chart_model.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "qstring_printer.h"
#include "results/ui/chart_panel.h"

using namespace quorvel;

namespace {

class TableEditorAppTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Put("src/comp/others/a.cac", "[Data]\r\nFreq1=150000\r\nLev1=1\r\n");
        MakeApp(app_, windows_, folder_);
    }
    void Put(const QString& relative, const QByteArray& bytes) {
        const QString path = folder_.path() + "/" + relative;
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    MainWindow& Main() { return *windows_->mainWindow; }
    QWidget* Editor() { return windows_->Window("Form3"); }
    QAction* Entry(const char* name) { return Main().MenuAction(QString::fromLatin1(name)); }
    QStringList CablePickList() {
        ValueListModel& rows = windows_->projectGridStrip->Rows();
        return rows.PickList(rows.FindRow("Cable Cor"));
    }

    QTemporaryDir folder_;
    std::unique_ptr<AppContext> app_;
    std::unique_ptr<AppWindows> windows_;
};

TEST_F(TableEditorAppTest, EditCableOpensTheEditorAndCloseGivesTheMainWindowBack) {
    ASSERT_NE(windows_->tableEditor, nullptr);
    EXPECT_EQ(Editor(), windows_->tableEditor);
    EXPECT_EQ(Editor()->windowTitle(), "Edit Lim");
    Main().move(200, 100);
    Editor()->resize(500, 522);  // room beside the main window on the test's 800 px screen
    Entry("EditCable1")->trigger();
    EXPECT_TRUE(Editor()->isVisible());
    EXPECT_EQ(Editor()->windowTitle(), "Edit cable factor");
    EXPECT_EQ(Editor()->pos(), Main().pos() + QPoint(10, 70));
    EXPECT_TRUE(app_->datafiles->editor.EditorOpen);
    EXPECT_EQ(app_->datafiles->editor.EditorKind, 2);
    for (const char* name :
         {"N1", "EditCable1", "EditLISN1", "EditAntenna1", "EditAmplifier1", "EditSegments1"})
        EXPECT_EQ(Entry(name)->isChecked(), QLatin1String(name) == QLatin1String("EditCable1")) << name;
    // "dBm", "dBpW", "dBuV"
    QList<QCheckBox*> unitBoxes;
    for (const char* name : {"CheckBox31", "CheckBox30", "CheckBox29"})
        unitBoxes << windows_->chartPanel->Widget()->findChild<QCheckBox*>(name);
    for (QCheckBox* box : unitBoxes) EXPECT_TRUE(box->isHidden()) << box->objectName().toStdString();
    EXPECT_FALSE(app_->chartDisplay.UnitBoxesVisible);
    EXPECT_FALSE(app_->chart.LeftAxis().TitleVisible());
    auto* list = Editor()->findChild<QListWidget*>("FileListBox1");
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(), "comp/others/a.cac");
    EXPECT_EQ(CablePickList(), (QStringList{"none", "comp/others/a.cac"}));

    // A file saved meanwhile shows in the project grid's pick list after closing.
    Put("src/comp/others/b.cac", "[Data]\r\nFreq1=150000\r\nLev1=1\r\n");
    Editor()->findChild<QPushButton*>("Button1")->click();
    EXPECT_FALSE(Editor()->isVisible());
    EXPECT_FALSE(app_->datafiles->editor.EditorOpen);
    for (const char* name : {"N1", "EditCable1", "EditSegments1"})
        EXPECT_FALSE(Entry(name)->isChecked()) << name;
    for (QCheckBox* box : unitBoxes) EXPECT_FALSE(box->isHidden()) << box->objectName().toStdString();
    EXPECT_TRUE(app_->chart.LeftAxis().TitleVisible());
    EXPECT_EQ(CablePickList(), (QStringList{"none", "comp/others/a.cac", "comp/others/b.cac"}));
    EXPECT_EQ(app_->core.state.Files.CacFileList, CablePickList());
}

// A cable table picked in the RF coverage frame is read into a table of the coverage's own: the
// table open in the editor keeps its rows, its name and its unsaved edits, and the editor's
// Reduction does not thin the coverage's correction line.
TEST_F(TableEditorAppTest, ACoverageCorrectionLeavesTheTableOpenInTheEditor) {
    Put("src/comp/others/b.cac",
        "[Data]\r\nFreq1=150000\r\nLev1=5\r\nFreq2=1000000\r\nLev2=6\r\n"
        "Freq3=30000000\r\nLev3=7\r\n");
    ScriptedDialogs boxes;
    const ScopedAppDialogs scoped(boxes);
    boxes.QueueAnswer(DialogButton::Yes);
    Entry("EditCable1")->trigger();
    auto* list = Editor()->findChild<QListWidget*>("FileListBox1");
    ASSERT_EQ(list->item(0)->text(), "comp/others/a.cac");
    list->setCurrentRow(0);
    emit list->itemDoubleClicked(list->item(0));
    TableDocument& open = app_->datafiles->editorTable;
    ASSERT_EQ(open.Cell(2, 1), "1");
    const QString openName = open.Edit3;
    ASSERT_TRUE(openName.endsWith("a.cac"));
    open.SetCell(2, 1, "1.5");  // an edit not saved yet
    open.CheckBox1 = true;      // Reduction, every second row
    open.SpinEdit1 = 2;

    CoverageMode& coverage = app_->applications->coverage;
    coverage.Rows().SetValue(CoverageRow::Cable, "comp/others/b.cac");
    coverage.Frame141ValueListEditor2Validate(CoverageRow::Cable);

    EXPECT_EQ(open.Edit3, openName);
    EXPECT_EQ(open.Cell(1, 1), "150000");
    EXPECT_EQ(open.Cell(2, 1), "1.5");
    EXPECT_EQ(open.RowCount(), 2);
    // b.cac drawn as a line stepped between its rows, not one point per row.
    const ChartSeries& cable = coverage.LevelChart().Series(kCoverageCableSeries);
    EXPECT_GT(cable.Count(), 3);
    EXPECT_EQ(cable.YValue(0), 5);
    EXPECT_EQ(cable.YValue(cable.Count() - 1), 7);
}

TEST_F(TableEditorAppTest, EveryEditorEntryOpensItsKind) {
    const std::pair<const char*, int> entries[] = {
        {"N1", 1},          {"EditCable1", 2}, {"EditLISN1", 3}, {"EditSegments1", 4}, {"EditAmplifier1", 5},
        {"EditAntenna1", 6}};
    for (const auto& [name, kind] : entries) {
        Entry(name)->trigger();
        EXPECT_EQ(app_->datafiles->editor.EditorKind, kind) << name;
        EXPECT_TRUE(Entry(name)->isChecked()) << name;
    }
}

TEST_F(TableEditorAppTest, SetupEntriesWaitWhileTheEditorAsksThem) {
    MainWindowEditorLinks links(Main(), *windows_->chartPanel, app_->chartDisplay);
    links.SetSetupEntriesEnabled(false);
    for (int kind = 1; kind <= 6; ++kind) EXPECT_FALSE(Entry(SetupEntryOfKind(kind))->isEnabled()) << kind;
    EXPECT_TRUE(Entry("EditReport1")->isEnabled());
    links.SetSetupEntriesEnabled(true);
    for (int kind = 1; kind <= 6; ++kind) EXPECT_TRUE(Entry(SetupEntryOfKind(kind))->isEnabled()) << kind;
}

// What the editor tells of its CSV import reaches the Setup menu: its entries wait until the
// import ends.
TEST_F(TableEditorAppTest, SetupEntriesWaitWhileTheEditorImports) {
    emit windows_->tableEditor->ImportRunningChanged(true);
    for (int kind = 1; kind <= 6; ++kind) EXPECT_FALSE(Entry(SetupEntryOfKind(kind))->isEnabled()) << kind;
    EXPECT_TRUE(Entry("EditReport1")->isEnabled());
    emit windows_->tableEditor->ImportRunningChanged(false);
    for (int kind = 1; kind <= 6; ++kind) EXPECT_TRUE(Entry(SetupEntryOfKind(kind))->isEnabled()) << kind;
}

}  // namespace
