// The language engine on a small tree of windows with the program's object names, and a fixture
// table beside the "program".

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include "core/core_context.h"
#include "core/data_paths.h"
#include "core/language_table.h"
#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "core/ui/colours_window.h"
#include "core/ui/window_language_engine.h"
#include "measurement/project_grid_rows.h"
#include "platform/dialogs/dialogs.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "platform/widgets/ui/labeled_edit.h"
#include "platform/widgets/ui/make_named.h"
#include "platform/widgets/ui/value_list_editor.h"
#include "qstring_printer.h"

using namespace quorvel;

namespace {

// Form1 with its menu, controls of every kind, a tab sheet, the project grid, the coverage frame
// and a mode window inside it; Form21, Form9 (colour panels) and Form22, windows of their own.
struct FixtureWindows : public LanguageWindows {
    // Builds a widget tree whose object names are the Form and Component names used in
    // kFixtureRows. Some names repeat: Button1 appears in Form1, in Frame141 and in Form21, and
    // Label1 in Form1 and in Form26. This lets the tests show that a row reaches a control only
    // through the form or frame named in its first field.
    FixtureWindows() {
        form1.setObjectName("Form1");
        form1.setWindowTitle("Quorvel");
        // Menu rows address items by position, two digits per level. File is MainMenu1-01, its
        // Load Emc Proj action is 0101, the Utilities submenu is 0102 and its Export action is
        // 010201. Device is 02, with SA USB at 0201 and SA TCP at 0202.
        QMenuBar* bar = form1.menuBar();
        bar->setObjectName("MainMenu1");
        QMenu* file = bar->addMenu("File");
        load = file->addAction("Load Emc Proj");
        QMenu* utilities = file->addMenu("Utilities");
        csv = utilities->addAction("Export as CSV File");
        QMenu* device = bar->addMenu("Device");
        usb = device->addAction("SA USB");
        tcp = device->addAction("SA TCP");

        // The controls below are children of this central widget, and the tests expect them to be
        // translated by rows whose form is Form1.
        auto* central = new QWidget(&form1);
        form1.setCentralWidget(central);
        auto* layout = new QVBoxLayout(central);
        button1 = MakeNamed<QPushButton>(central, "Button1", QStringLiteral("Undo Zoom"));
        label1 = MakeNamed<QLabel>(central, "Label1", QStringLiteral("Chart:"));
        group = MakeNamed<QGroupBox>(central, "GroupBox1", QStringLiteral("View (on/off)"));
        auto* groupLayout = new QVBoxLayout(group);
        checkBox4 = MakeNamed<QCheckBox>(group, "CheckBox4", QStringLiteral("Set1"));
        radio1 = MakeNamed<QRadioButton>(group, "RadioButton1", QStringLiteral("Set1"));
        groupLayout->addWidget(checkBox4);
        groupLayout->addWidget(radio1);
        status = MakeNamed<QLabel>(central, "StatusPanel6", QStringLiteral("V09.19"));
        tabs = MakeNamed<QTabWidget>(central, "PageControl1");
        // The sheet is created without a parent and placed by addTab. The TabSheet1 row sets the
        // tab's text, which the tests read through tabText(0).
        auto* sheet = MakeNamed<QWidget>(nullptr, "TabSheet1");
        tabs->addTab(sheet, "Marker");
        auto* sheetLayout = new QVBoxLayout(sheet);
        button2 = MakeNamed<QPushButton>(sheet, "Button2", QStringLiteral("Clear All"));
        sheetLayout->addWidget(button2);
        // The project grid is filled by the program's own fill function. SetValue gives row 6
        // (Limit1) a file name, so a test can look that value up again through the translated key.
        FillProjectGrid(projectRows, FilePickLists{});
        projectRows.SetValue(6, "EN55011.lim");
        grid = MakeNamed<ValueListEditor>(central, "ValueListEditor1", projectRows);
        frame = MakeNamed<QFrame>(central, "Frame141");
        auto* frameLayout = new QVBoxLayout(frame);
        // This second Button1 sits inside Frame141. The tests expect it to follow the Frame141
        // rows, and Form1's button1 to follow the Form1 rows.
        frameButton1 = MakeNamed<QPushButton>(frame, "Button1", QStringLiteral("Latch\nFile"));
        // The coverage model shown by ValueListEditor2 below; the Frame141 Item9 row renames its
        // key.
        FillCoverageGrid(coverageRows, FilePickLists{});
        frameLayout->addWidget(frameButton1);
        frameEdit1 = MakeNamed<LabeledEdit>(frame, "LabeledEdit1", QStringLiteral("UTC"));
        frameLayout->addWidget(frameEdit1);
        frameLayout->addWidget(MakeNamed<ValueListEditor>(frame, "ValueListEditor2", coverageRows));
        edit2 = MakeNamed<LabeledEdit>(central, "LabeledEdit2", QStringLiteral("Duration"));
        for (QWidget* w :
             std::initializer_list<QWidget*>{button1, label1, group, status, tabs, grid, edit2, frame})
            layout->addWidget(w);
        // A mode window inside the main window's client area.
        form26 = MakeNamed<QWidget>(central, "Form26");
        // Although this widget sits inside Form1, WindowsInOrder lists it as a window of its own,
        // and the tests expect the Form26.Caption row to set this title.
        form26->setWindowTitle("CDN Calibration EN61000-4-6");
        // This Label1 takes the Form26 Label1 row, including its trailing space, while Form1's
        // label1 keeps the Form1 rows.
        form26Label1 = MakeNamed<QLabel>(form26, "Label1", QStringLiteral("Freq: "));

        form21.setObjectName("Form21");
        form21.setWindowTitle("Options");
        form21Button1 = MakeNamed<QPushButton>(&form21, "Button1", QStringLiteral("Apply"));
        form9.setObjectName("Form9");
        form9.setWindowTitle("Set Colors");
        auto* form9Layout = new QVBoxLayout(&form9);
        // Colour panels take the first row of their caption. Panel1 has two rows, and German gives
        // the first row's text.
        panel1 = MakeNamed<ColourPanelBox>(&form9, "Panel1", QStringLiteral("Cor Data Set1"));
        panel2 = MakeNamed<ColourPanelBox>(&form9, "Panel2", QStringLiteral("Cor Data Set2"));
        // A panel that is no colour box (a title, as in the About window) is not translated.
        titlePanel = MakeNamed<QLabel>(&form9, "Panel3", QStringLiteral("Quorvel"));
        for (QWidget* w : std::initializer_list<QWidget*>{panel1, panel2, titlePanel})
            form9Layout->addWidget(w);
        form22.setObjectName("Form22");
        form22.setWindowTitle("EN 61000-4-20 Mode");
    }
    // Sets the order in which the engine visits windows: Form26 comes fourth and Form22 last. The
    // catalogue test relies on Form22's caption row being the last one visited.
    QList<QWidget*> WindowsInOrder() override { return {&form1, &form21, &form9, form26, &form22}; }

    // The forms are members, so the widgets parented to them are deleted along with the fixture
    // through Qt's parent ownership.
    QMainWindow form1;
    QAction *load, *csv, *usb, *tcp;
    QPushButton *button1, *button2, *frameButton1, *form21Button1;
    QLabel *label1, *status, *form26Label1, *titlePanel;
    LabeledEdit *edit2, *frameEdit1;
    ColourPanelBox *panel1, *panel2;
    QCheckBox* checkBox4;
    QGroupBox* group;
    QRadioButton* radio1;
    QTabWidget* tabs;
    ValueListModel projectRows, coverageRows;
    ValueListEditor* grid;
    QFrame* frame;
    QWidget* form26;
    QWidget form21;
    QWidget form9;
    QWidget form22;
};

// The columns are Form, Component, EN, ZH-CN, DE, IT, FR. A row without a trailing tab repeats its
// last field, so the CheckBox4 row splits into Form1, CheckBox4.Caption, Set1, Set1: Chinese gets
// Set1 and German gets nothing. A trailing tab adds no repeat. "#$B" marks a line break.
// Form/Component pairs that repeat test the first-row and last-row rules. MainMenu1-0299, Item40
// and GP-String 500 name nothing that exists.
const QStringList kFixtureRows = {
    "Form1\tMainMenu1-01\tFile\t文件\tDatei\tFile\tFichier\t",
    "Form1\tMainMenu1-0101\tLoad Emc Proj\t加载\tLaden\tCarica\t\t",
    "Form1\tMainMenu1-010201\tExport as CSV File\t导出\tExportieren\tEsporta\tExporter\t",
    "Form1\tMainMenu1-02\tDevice\t设备\tGerät\tDispositivo\tAppareil\t",
    "Form1\tMainMenu1-0299\tNo such item\t无\tKeins\tNessuno\tAucun\t",
    "Form1\tMainMenu1-0201\tSA USB",
    "Form1\tMainMenu1-0202\tSA TCP\t\tSA TCP de\tSA TCP it\tSA TCP fr\t",
    "Form1\tButton1.Caption\tUndo Zoom\t撤销\tZoom zurück\tAnnulla\tAnnuler\t",
    "Form1\tButton1.Caption\tUndo Zoom\t撤销 2\tZoom zurück 2\t\t\t",
    "Form1\tButton1.Hint\trestore base scaling\t恢复\tGrundskalierung\t",
    "Form1\tLabel1.Caption\tChart:\t图表:\tDiagramm:\t",
    "Form1\tLabel1.Caption\tChart:\tsecond\tzweites#$BDiagramm\t",
    "Form1\tGroupBox1.Caption\tView (on/off)\t显示#$B开关\tAnzeige#$B(ein/aus)\t",
    "Form1\tCheckBox4.Caption\tSet1",
    "Form1\tRadioButton1.Caption\tSet1\t组1\tSatz1\t",
    "Form1\tStatusPanel6.Caption\tV09.19\tV\tV de\t",
    "Form1\tTabSheet1.Caption\tMarker\t标记\tMarker de\t",
    "Form1\tTabSheet1.Caption\tMarker\tsecond\tzweiter\t",
    "Form1\tButton2.Caption\tClear All\t全部清除\tAlle#$Blöschen\t",
    "Form1\tValueListEditor1.Item0\tKey%Value\t参数%数值\tParameterwert\t",
    "Form1\tValueListEditor1.Item6\tLimit1\t限值1\tGrenzwert1\t",
    "Form1\tValueListEditor1.Item6\tLimit1\t限值1\tGrenzwert 1\t",
    "Form1\tValueListEditor1.Item21\tDetector\t检波器\tDetektor\t",
    "Form1\tValueListEditor1.Item40\tBeyond the grid\t\tJenseits\t",
    "Frame141\tButton1.Caption\tLatch#$BFile\t锁定#$B文件\tLatch#$BDatei\t",
    "Frame141\tValueListEditor2.Item9\tDetector\t检波器\tDetektor\t",
    "Frame141\tLabeledEdit1.Caption\tUTC",
    "Form1\tLabeledEdit2.Caption\tDuration\t持续时间\tDauer\tDurata\tDurée#$B(s)\t",
    "Form1\tLabeledEdit2.Caption\tDuration\tsecond\tzweite\t",
    "Form9\tForm9.Caption\tSet Colors\t设置颜色\tFarben einstellen\t",
    "Form9\tPanel1.Caption\tCor Data Set1\t校正数据组1\tKorr. Daten S1\tDati corr. S1\t",
    "Form9\tPanel1.Caption\tCor Data Set1\tsecond\tzweite\t",
    "Form9\tPanel2.Caption\tCor Data Set2\t校正数据组2\t\t\tDonnées corr.#$BS2\t",
    "Form9\tPanel3.Caption\tQuorvel\t标题\tTitel\t",
    "Form26\tForm26.Caption\tCDN Calibration EN61000-4-6\tCDN校准\tCDN-Kalibrierung\t",
    "Form26\tLabel1.Caption\tFreq: \t频率: \tFrequenz: \t",
    "Form21\tForm21.Caption\tOptions\t选项\tOptionen\t",
    "Form21\tButton1.Caption\tApply\t应用\tÜbernehmen\t",
    "Form22\tForm22.Caption\tEN 61000-4-20 Mode\t\t\t",
    "GP-String\t0\tDummy\t虚拟\tAttrappe\t",
    "GP-String\t1\tClose Quorvel ?\t关闭 Quorvel ?\tQuorvel schließen ?\t",
    "GP-String\t500\tBeyond\t超出\tJenseits\t",
    "DLG-String\tSMsgDlgYes\tYes\t是\tJa\t",
};

// Each test gets a fresh temporary folder holding app_string.csv, a fresh context, fresh windows
// and a fresh engine.
class LanguageEngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Points the program folder, with a trailing slash, at the temporary folder, where
        // WriteBytes puts app_string.csv.
        ctx_.paths.ProgramFolder = folder_.path() + "/";
        // Tests that need a different window list call SetWindows again, as the template test
        // does.
        engine_.SetWindows(&windows_);
        // Every test starts with the fixture table. A test that adds rows writes the file again
        // before it applies a language.
        WriteTable(kFixtureRows);
    }
    void TearDown() override {
        // ApplyLanguage changes the catalogue and dialog texts that the free functions MessageText
        // and DialogButtonText read. Both are rebuilt here so the next test starts from English
        // texts.
        BuildMessageCatalogue();
        ResetDialogTexts();
    }
    void WriteTable(const QStringList& rows) {
        // The UTF-8 byte-order mark comes first, then the header and each row, every line ending
        // in CR LF.
        QByteArray bytes("\xEF\xBB\xBF");
        bytes += LanguageTableHeader().toUtf8() + "\r\n";
        for (const QString& row : rows) bytes += row.toUtf8() + "\r\n";
        WriteBytes(bytes);
    }
    void WriteBytes(const QByteArray& bytes) {
        QFile f(QDir(folder_.path()).filePath("app_string.csv"));
        // An ASSERT in a void helper ends only this helper on failure; the calling test continues
        // and fails on its later checks.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Returns the text of the top-level menu at that position: 0 is File, 1 is Device.
    QString Menu(int top) { return windows_.form1.menuBar()->actions()[top]->text(); }

    // Declaration order is construction order. ctx_ exists before engine_ takes it, and scoped_
    // installs dialogs_ for the test's lifetime, so warnings land in dialogs_.Texts() and
    // Records().
    QTemporaryDir folder_;
    CoreContext ctx_;
    ScriptedDialogs dialogs_;
    ScopedAppDialogs scoped_{dialogs_};
    FixtureWindows windows_;
    WindowLanguageEngine engine_{ctx_};
};

}  // namespace

// German is checked against one target of each kind. Form1's title has no row and stays as it is.
// Button1's tooltip comes from its Hint row. StatusPanel6 keeps its text although a row names it.
// GP-String 1 sets catalogue entry 1, and the DLG-String row sets the Yes button and is kept by
// the engine. No override cursor remains afterwards.
TEST_F(LanguageEngineTest, GermanReachesCaptionsControlsMenusGridsCatalogueAndDialogs) {
    engine_.ApplyLanguage(kColumnDE);
    FixtureWindows& w = windows_;
    EXPECT_EQ(w.form21.windowTitle(), "Optionen");
    EXPECT_EQ(w.form1.windowTitle(), "Quorvel");  // no row
    EXPECT_EQ(Menu(0), "Datei");
    EXPECT_EQ(w.load->text(), "Laden");
    EXPECT_EQ(w.csv->text(), "Exportieren");
    EXPECT_EQ(Menu(1), "Gerät");
    EXPECT_EQ(w.form21Button1->text(), "Übernehmen");
    EXPECT_EQ(w.button1->toolTip(), "Grundskalierung");
    EXPECT_EQ(w.radio1->text(), "Satz1");
    EXPECT_EQ(w.projectRows.Key(21), "Detektor");
    EXPECT_EQ(w.coverageRows.Key(9), "Detektor");
    // Status panels are no labels of the table.
    EXPECT_EQ(w.status->text(), "V09.19");
    EXPECT_EQ(MessageText(1), "Quorvel schließen ?");
    EXPECT_EQ(DialogButtonText(DialogButton::Yes), "Ja");
    EXPECT_EQ(engine_.DialogTextKeep(), QStringList{"Ja"});
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Button1 and ValueListEditor1.Item6 each have two rows and take the second German text, giving
// "Zoom zurück 2" and "Grenzwert 1". Label1 and TabSheet1 also have two rows but keep the first,
// giving "Diagramm:" and "Marker de".
TEST_F(LanguageEngineTest, ButtonsAndGridKeysTakeTheLastRowTheOtherControlsTheFirst) {
    engine_.ApplyLanguage(kColumnDE);
    FixtureWindows& w = windows_;
    EXPECT_EQ(w.button1->text(), "Zoom zurück 2");
    EXPECT_EQ(w.projectRows.Key(6), "Grenzwert 1");
    EXPECT_EQ(w.label1->text(), "Diagramm:");
    EXPECT_EQ(w.tabs->tabText(0), "Marker de");
    // The second button row has no Italian text: the first one's counts.
    engine_.ApplyLanguage(kColumnIT);
    EXPECT_EQ(w.button1->text(), "Annulla");
}

// CheckBox4's row has no trailing tab, so its English field repeats into the Chinese column and
// stops there. German finds no text and leaves the changed caption alone, while Chinese sets Set1.
// The SA USB menu row splits the same way.
TEST_F(LanguageEngineTest, AnEnglishOnlyRowGivesEnglishToChineseAndLeavesGermanAlone) {
    windows_.checkBox4->setText("changed");
    engine_.ApplyLanguage(kColumnDE);
    EXPECT_EQ(windows_.checkBox4->text(), "changed");
    engine_.ApplyLanguage(kColumnCN);
    EXPECT_EQ(windows_.checkBox4->text(), "Set1");
    EXPECT_EQ(windows_.usb->text(), "SA USB");
}

// Menu rows are applied in table order. For French, MainMenu1-01 gives Fichier and MainMenu1-0101
// has an empty French field, so Export (Exporter) and Device (Appareil), which come later in the
// table, are never reached.
TEST_F(LanguageEngineTest, AnEmptyMenuTextEndsTheMenuRowsOfThatLanguage) {
    // French has no text for the second menu row: the rows after it are not applied.
    engine_.ApplyLanguage(kColumnFR);
    EXPECT_EQ(Menu(0), "Fichier");
    EXPECT_EQ(windows_.load->text(), "Load Emc Proj");
    EXPECT_EQ(windows_.csv->text(), "Export as CSV File");
    EXPECT_EQ(Menu(1), "Device");
    // German has them all; a path naming no item is skipped.
    engine_.ApplyLanguage(kColumnDE);
    // MainMenu1-0299 comes before 0202 in the table. Skipping it does not end the menu rows,
    // unlike an empty text.
    EXPECT_EQ(windows_.tcp->text(), "SA TCP de");
}

// The German Item0 text "Parameterwert" has no "%", so the split repeats it and both titles get
// it. The Chinese text splits at "%" into a key title and a value title. The "#$B" marks in the
// GroupBox1 and Button2 rows become "\n".
TEST_F(LanguageEngineTest, ATitleWithoutPercentSetsBothTitlesAndBreakMarksBreakLines) {
    engine_.ApplyLanguage(kColumnDE);
    EXPECT_EQ(windows_.projectRows.KeyTitle(), "Parameterwert");
    EXPECT_EQ(windows_.projectRows.ValueTitle(), "Parameterwert");
    EXPECT_EQ(windows_.group->title(), "Anzeige\n(ein/aus)");
    EXPECT_EQ(windows_.button2->text(), "Alle\nlöschen");
    engine_.ApplyLanguage(kColumnCN);
    EXPECT_EQ(windows_.projectRows.KeyTitle(), "参数");
    EXPECT_EQ(windows_.projectRows.ValueTitle(), "数值");
}

// A title text ending in "%", or only "%", has no value title of its own: the key title stands
// for both. Such a row once read past the split and crashed every start with that language.
TEST_F(LanguageEngineTest, ATitleEndingInPercentGivesTheKeyTitleToBoth) {
    // The appended row is the last Item0 row, and grid rows take the last one. German "Schlüssel%"
    // ends with the separator, so it splits into one field, which both titles take. Italian "%"
    // splits into one empty field, so both titles are empty. French "Clé%Valeur" splits in two.
    const struct {
        int column;
        const char* key;
        const char* value;
    } cases[] = {
        {kColumnDE, "Schl\u00FCssel", "Schl\u00FCssel"},
        {kColumnIT, "", ""},
        {kColumnFR, "Cl\u00E9", "Valeur"},
    };
    QStringList rows = kFixtureRows;
    rows << "Form1\tValueListEditor1.Item0\tKey%Value\t\tSchl\u00FCssel%\t%\tCl\u00E9%Valeur\t";
    WriteTable(rows);
    for (const auto& c : cases) {
        engine_.ApplyLanguage(c.column);
        // The column number in the failure message names the language that failed.
        EXPECT_EQ(windows_.projectRows.KeyTitle(), QString::fromUtf8(c.key)) << c.column;
        EXPECT_EQ(windows_.projectRows.ValueTitle(), QString::fromUtf8(c.value)) << c.column;
    }
}

// For Chinese, Form1's Button1 takes its last row. Frame141's Button1 takes the Frame141 row, with
// "#$B" turned into "\n". Form26 and its Label1 take the Form26 rows although both sit inside
// Form1. Form1's Label1 keeps its first Chinese row.
TEST_F(LanguageEngineTest, FramesAndModeWindowsInsideAWindowHaveRowsOfTheirOwn) {
    engine_.ApplyLanguage(kColumnCN);
    FixtureWindows& w = windows_;
    EXPECT_EQ(w.button1->text(), "撤销 2");
    EXPECT_EQ(w.frameButton1->text(), "锁定\n文件");
    EXPECT_EQ(w.form26->windowTitle(), "CDN校准");
    EXPECT_EQ(w.form26Label1->text(), "频率: ");
    EXPECT_EQ(w.label1->text(), "图表:");
}

// A LabeledEdit's caption is checked both through Caption() and through the "caption" property.
// Panel2's German field is empty, so it keeps its English text. Panel3 is a plain QLabel, so its
// row is ignored.
TEST_F(LanguageEngineTest, LabeledEditsAndColourPanelsTakeTheFirstRowOfTheirCaption) {
    FixtureWindows& w = windows_;
    engine_.ApplyLanguage(kColumnDE);
    EXPECT_EQ(w.edit2->Caption(), "Dauer");
    EXPECT_EQ(w.edit2->property("caption").toString(), "Dauer");
    EXPECT_EQ(w.panel1->text(), "Korr. Daten S1");
    EXPECT_EQ(w.panel2->text(), "Cor Data Set2");  // no German text
    EXPECT_EQ(w.titlePanel->text(), "Quorvel");
    // The frame's edit has an English-only row: Chinese gets the English text.
    w.frameEdit1->SetCaption("changed");
    EXPECT_EQ(w.frameEdit1->Caption(), "changed");
    engine_.ApplyLanguage(kColumnCN);
    EXPECT_EQ(w.frameEdit1->Caption(), "UTC");
    EXPECT_EQ(w.edit2->Caption(), "持续时间");
    EXPECT_EQ(w.panel1->text(), "校正数据组1");
    // The French texts carry "#$B", which becomes a line break in the edit's caption and in the
    // panel text.
    engine_.ApplyLanguage(kColumnFR);
    EXPECT_EQ(w.edit2->Caption(), "Durée\n(s)");
    EXPECT_EQ(w.panel2->text(), "Données corr.\nS2");
}

// After the grid keys are translated, ctx_.rowKeys follows them. Limit1 is Item6's last German
// text, and looking it up finds the value set in the constructor. FreqA has no row and stays
// English. No two neighbouring keys are equal, so no dialog appears.
TEST_F(LanguageEngineTest, LookUpsByKeyFollowTheTranslatedKeys) {
    engine_.ApplyLanguage(kColumnDE);
    EXPECT_EQ(ctx_.rowKeys.Limit1, "Grenzwert 1");
    EXPECT_EQ(windows_.projectRows.ValueOf(ctx_.rowKeys.Limit1), "EN55011.lim");
    EXPECT_EQ(ctx_.rowKeys.Detector, "Detektor");
    EXPECT_GT(windows_.projectRows.FindRow(ctx_.rowKeys.Detector), 0);
    EXPECT_EQ(ctx_.rowKeys.FreqA, "Freq A[Hz]");
    EXPECT_TRUE(dialogs_.Records().isEmpty());
}

// The added Item7 row (Limit2) has the same German text as Item6's last row, making two
// neighbouring keys equal. This raises one warning, and Limit2 still takes the text.
TEST_F(LanguageEngineTest, EqualNeighbourKeysRaiseTheDoubletteWarning) {
    QStringList rows = kFixtureRows;
    rows << "Form1\tValueListEditor1.Item7\tLimit2\t\tGrenzwert 1\t";
    WriteTable(rows);
    engine_.ApplyLanguage(kColumnDE);
    ASSERT_EQ(dialogs_.Texts(), QStringList{"Language doublette found"});
    EXPECT_EQ(ctx_.rowKeys.Limit2, "Grenzwert 1");
}

TEST_F(LanguageEngineTest, CatalogueRowsAreReadFromTheCaptionRowAppliedLast) {
    // Form22's caption row comes last in window order; with German it has no text, so Form26's
    // row counts, and a catalogue row between the two is read.
    QStringList rows = kFixtureRows;
    // GP-String 9 goes right after the Form26.Caption row, so it is read, while GP-String 8 goes
    // before everything and is not. Form21's caption row lies later in the table but earlier in
    // window order, so the start row follows window order. Entry 0 keeps "Dummy" despite its
    // German row.
    rows.insert(rows.indexOf("Form26\tLabel1.Caption\tFreq: \t频率: \tFrequenz: \t"),
                "GP-String\t9\tNo device selected\t\tKein Gerät\t");
    rows.insert(0, "GP-String\t8\tNo GPS device found\t\tKein GPS\t");
    WriteTable(rows);
    engine_.ApplyLanguage(kColumnDE);
    EXPECT_EQ(MessageText(9), "Kein Gerät");
    EXPECT_EQ(MessageText(8), "No GPS device found");
    EXPECT_EQ(MessageText(0), "Dummy");
}

// Label9 is created under Form21 after the fixture is built and is still reached. Its row has an
// empty English field, so switching back to English keeps the German text while the other controls
// return to English.
TEST_F(LanguageEngineTest, BackToEnglishKeepsTextsWhoseRowsHaveNoEnglish) {
    QStringList rows = kFixtureRows;
    rows << "Form21\tLabel9.Caption\t\tkein Englisch\tohne Englisch\t";
    WriteTable(rows);
    auto* label9 = MakeNamed<QLabel>(&windows_.form21, "Label9", QStringLiteral("before"));
    engine_.ApplyLanguage(kColumnDE);
    engine_.ApplyLanguage(kColumnEN);
    EXPECT_EQ(label9->text(), "ohne Englisch");
    EXPECT_EQ(windows_.form21.windowTitle(), "Options");
    EXPECT_EQ(Menu(0), "File");
    EXPECT_EQ(MessageText(1), "Close Quorvel ?");
}

// A table beside the program that is no table is taken as missing, as its line says: the built-in
// table is applied in its place, and each application names the file with why (in the language of
// the catalogue at that moment).
TEST_F(LanguageEngineTest, ATableThatIsNoTableIsTakenAsMissingWithItsLine) {
    const QString file = QDir(folder_.path()).filePath("app_string.csv");
    const QString noHeader = "no header: the first line is not \"Form, Component, EN, ...\"";
    // The first bytes have no header line, the second use spaces instead of tabs, and the third
    // hold a byte that is not valid UTF-8 on the line after a correct header.
    const struct {
        QByteArray bytes;
        QString why;
    } cases[] = {
        {"Form21\tForm21.Caption\tOptions\t选项\tOptionen\t\r\n", noHeader},
        {"Form Component EN ZH-CN DE IT FR\r\nForm21 Form21.Caption Options Optionen\r\n", noHeader},
        {"\xEF\xBB\xBF"
         "Form\tComponent\tEN\tZH-CN\tDE\tIT\tFR\t\r\n"
         "Form21\tForm21.Caption\tOptions\t\xC0\tOptionen-1252\t\r\n",
         "line 2 is not UTF-8 (saved in Windows-1252?): the table is UTF-8 text"},
    };
    LanguageTable builtIn;
    ASSERT_TRUE(builtIn.Load(BuiltInLanguageTable()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why.toStdString());
        WriteBytes(c.bytes);
        // Each case starts from an English catalogue and an empty message panel, so the first
        // expected line is in English.
        BuildMessageCatalogue();
        MainMessagePanel().ClearMessages();
        QStringList expected;
        // Each of the two applications names the file again. The expected line is built just
        // before each call, in the catalogue's language at that moment, so the second line is
        // built after German has been applied once.
        for (int time = 0; time < 2; ++time) {
            expected << FileNotReadLine(file, c.why);
            // Resets the title so the check below sees this application's text rather than the
            // previous one's.
            windows_.form21.setWindowTitle("Options");
            engine_.ApplyLanguage(kColumnDE);
            EXPECT_EQ(windows_.form21.windowTitle(), "Optionen");  // the built-in table's
            EXPECT_EQ(MessageText(1), "Quorvel schließen ?");
            // The engine holds the built-in table's lines in place of the file's.
            EXPECT_EQ(engine_.Table().Lines(), builtIn.Lines());
            EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        }
        EXPECT_EQ(expected.front(), "Error: file not read, taken as missing: " + file + " (" + c.why + ")");
        QStringList lines;
        for (const MessageLine& line : MainMessagePanel().Lines()) lines << line.text;
        EXPECT_EQ(lines, expected);
    }
}

// The start names the table file (DataPaths::LanguageTableRefusal): the first application, the
// stored language's at the first tick, does not name it again for the same reason; the next does.
TEST_F(LanguageEngineTest, TheFirstApplicationDoesNotRepeatTheStartsLine) {
    WriteBytes("Form21\tForm21.Caption\tOptions\t选项\tOptionen\t\r\n");
    // The refusal the start would find for this file. Storing it in ctx_.paths gives the engine
    // built next the start's refusal.
    const QString why = LanguageTableFileRefusal(folder_.path());
    ASSERT_EQ(why, "no header: the first line is not \"Form, Component, EN, ...\"");
    ctx_.paths.LanguageTableRefusal = why;
    // A new engine, built after the refusal is stored in the context it reads.
    WindowLanguageEngine started(ctx_);
    started.SetWindows(&windows_);
    MainMessagePanel().ClearMessages();
    // This first application has the same reason as the stored one, so no line is added.
    started.ApplyLanguage(kColumnDE);
    EXPECT_EQ(windows_.form21.windowTitle(), "Optionen");
    EXPECT_TRUE(MainMessagePanel().Lines().isEmpty());
    // The second application adds one line, naming app_string.csv and the reason.
    started.ApplyLanguage(kColumnCN);
    ASSERT_EQ(MainMessagePanel().Lines().size(), 1);
    EXPECT_TRUE(MainMessagePanel().Lines().front().text.endsWith("app_string.csv (" + why + ")"));
}

TEST_F(LanguageEngineTest, TheTemplateListsTheControlsAndSkipsWhatIsNeverTranslated) {
    // An About window with no parent, deleted by hand once the template is made.
    auto* about = MakeNamed<QWidget>(nullptr, "Form6");
    about->setWindowTitle("About");
    MakeNamed<QLabel>(about, "Label2", QStringLiteral("V09.19"));
    MakeNamed<QLabel>(about, "Label3", QStringLiteral("Version:"));
    // Label5 under Form1 and Form6's Label2 each get a note and no row.
    auto* timeLeft = MakeNamed<QLabel>(windows_.form1.centralWidget(), "Label5", QStringLiteral("00:00:00"));
    Q_UNUSED(timeLeft);
    // A local window list holding the fixture's windows in their order, then the About window. It
    // is declared before SetWindows and lives until the test ends.
    struct Windows : LanguageWindows {
        QList<QWidget*> list;
        QList<QWidget*> WindowsInOrder() override { return list; }
    } order;
    order.list = windows_.WindowsInOrder();
    order.list << about;
    engine_.SetWindows(&order);
    // The "&" is dropped in the template, whose row reads "Load Emc Proj".
    windows_.load->setText("&Load Emc Proj");

    QStringList notes;
    // The header comes first. Rows carry only Form, Component and the English text, with "#$B" for
    // line breaks, as in Frame141's Button1.
    const QStringList rows = engine_.CreateTemplate(notes, 2);
    delete about;
    EXPECT_EQ(rows.first(), LanguageTableHeader());
    for (const char* expected :
         {"Form1\tMainMenu1-0101\tLoad Emc Proj", "Form1\tMainMenu1-010201\tExport as CSV File",
          "Form1\tButton1.Caption\tUndo Zoom", "Form1\tTabSheet1.Caption\tMarker",
          "Form1\tValueListEditor1.Item0\tKey%Value", "Form1\tValueListEditor1.Item6\tLimit1",
          "Frame141\tButton1.Caption\tLatch#$BFile", "Frame141\tValueListEditor2.Item9\tDetector",
          "Form26\tForm26.Caption\tCDN Calibration EN61000-4-6",
          "Form26\tLabel1.Caption\tFreq: ", "Form21\tForm21.Caption\tOptions",
          "Form6\tLabel3.Caption\tVersion:", "Form1\tLabeledEdit2.Caption\tDuration",
          "Frame141\tLabeledEdit1.Caption\tUTC", "Form9\tPanel1.Caption\tCor Data Set1",
          "Form9\tPanel2.Caption\tCor Data Set2", "GP-String\t2\tFTDI LoadLibrary FAILED!",
          "DLG-String\tSMsgDlgNoToAll\tNo to All"})
        EXPECT_TRUE(rows.contains(QString::fromUtf8(expected))) << expected;
    // Left out: Form1's own caption, the status panel, the plain-label Panel3, Label5, Form6's
    // Label2, catalogue entry 3 and the blank separator row Item5.
    for (const QString& row : rows) {
        EXPECT_FALSE(row.startsWith("Form1\tForm1.Caption")) << row.toStdString();
        EXPECT_FALSE(row.contains("StatusPanel6")) << row.toStdString();
        EXPECT_FALSE(row.contains("Panel3")) << row.toStdString();
        EXPECT_FALSE(row.contains("Label5")) << row.toStdString();
        EXPECT_FALSE(row.startsWith("Form6\tLabel2")) << row.toStdString();
        EXPECT_FALSE(row.startsWith("GP-String\t3")) << row.toStdString();
        EXPECT_FALSE(row.contains("ValueListEditor1.Item5\t")) << row.toStdString();  // a blank separator row
    }
    // One note per skipped control, by form and component, in window order.
    EXPECT_EQ(notes, (QStringList{"skipping Form1 Label5.Caption", "skipping Form6 Label2.Caption"}));
}
