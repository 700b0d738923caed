// The whole start-up, offscreen, against a temporary program folder with no data.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>

#include <functional>
#include <tuple>

#include <sys/stat.h>

#include "app/app_context.h"
#include "app/quorvel_app.h"
#include "app_fixture.h"
#include "applications/ui/immunity_window.h"
#include "core/about_info.h"
#include "core/message_panel.h"
#include "core/ui/colours_window.h"
#include "core/ui/main_window.h"
#include "core/utils_os.h"
#include "core/waits.h"
#include "datafiles/ui/table_editor_window.h"
#include "guarded_child.h"
#include "measurement/project_state.h"
#include "measurement/projects.h"
#include "measurement/ui/peak_lists_panel.h"
#include "measurement/ui/project_grid_strip.h"
#include "platform/chart/chart_model.h"
#include "platform/chart/ui/chart_widget.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "platform/ini/ini_file.h"
#include "platform/widgets/ui/value_list_editor.h"
#include "qstring_printer.h"
#include "red_lines.h"
#include "results/ui/report_window.h"

using namespace quorvel;

namespace {

class StartupFixture : public ::testing::Test {
  protected:
    void Start(const QStringList& arguments = {}) {
        windows_.reset();
        MakeApp(app_, windows_, folder_, arguments);
    }
    void WriteFile(const QString& name, const QByteArray& bytes) {
        QFile f(folder_.path() + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    MainWindow& Main() { return *windows_->mainWindow; }
    template <typename T>
    T* Find(const char* name) {
        return Main().findChild<T*>(QString::fromLatin1(name));
    }
    bool PanelHas(const QString& text) {
        for (const MessageLine& line : MainMessagePanel().Lines())
            if (line.text == text) return true;
        return false;
    }

    QTemporaryDir folder_;
    std::unique_ptr<AppContext> app_;
    std::unique_ptr<AppWindows> windows_;  // before the context it works on
};

}  // namespace

TEST_F(StartupFixture, WindowsExistInTheirOrderWithNamesAndCaptions) {
    Start();
    const QStringList expected = {"Form1",  "Form2",  "Form25",   "Form3",  "Form4",  "Form6",
                                  "Form8",  "Form9",  "Form10",   "Form11", "Form12", "Form15",
                                  "Form17", "Form21", "CalcForm", "Form22", "Form23", "Form24",
                                  "Form26", "Form28", "Form30",   "Form31", "Form32"};
    QStringList names;
    for (QWidget* w : windows_->InOrder()) names << w->objectName();
    EXPECT_EQ(names, expected);
    EXPECT_EQ(Main().windowTitle(), "Quorvel");
    EXPECT_EQ(windows_->Window("Form3")->windowTitle(), "Edit Lim");
    EXPECT_EQ(windows_->Window("Form26")->windowTitle(), "CDN Calibration EN61000-4-6");
    EXPECT_EQ(windows_->Window("Form22")->windowTitle(), "EN 61000-4-20 Mode");
    // The immunity window and the generator panel lie inside the main window.
    EXPECT_EQ(windows_->Window("Form31")->window(), &Main());
    for (QWidget* w : windows_->InOrder()) EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
}

// Title bars show the captions as the program sets them. Once a display name is set, Qt joins
// " — " and that name to every title; unset, the display name follows the application name.
TEST_F(StartupFixture, TitleBarsShowTheCaptionsAlone) {
    Start();
    const QString name = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(QStringLiteral("probe"));
    const QString display = QGuiApplication::applicationDisplayName();
    QCoreApplication::setApplicationName(name);
    EXPECT_EQ(display, QStringLiteral("probe"));
}

TEST_F(StartupFixture, MainWindowIsShownOnTheFirstTick) {
    Start();
    EXPECT_FALSE(Main().isVisible());
    // The EN 61000-4-20 window started the tick during start-up.
    EXPECT_TRUE(Main().Timer1().isActive());
    EXPECT_EQ(Main().Timer1().interval(), 1000);
    bool shown = false;
    QObject::connect(&Main(), &MainWindow::FirstShown, [&] { shown = true; });
    Main().OnTimer1Tick();
    EXPECT_TRUE(Main().isVisible());
    EXPECT_TRUE(shown);
    EXPECT_TRUE(Find<QPushButton>("BitBtn1")->isEnabled());
    EXPECT_FALSE(Find<QPushButton>("BitBtn2")->isEnabled());
    EXPECT_FALSE(Find<QPushButton>("BitBtn3")->isEnabled());
    // Later ticks do not announce it again.
    shown = false;
    Main().OnTimer1Tick();
    EXPECT_FALSE(shown);
}

// The charts of windows not on screen are not drawn at start-up: the main chart is drawn when the
// first tick shows the main window, the others when their windows are opened.
TEST_F(StartupFixture, ChartsAreDrawnWhenTheirWindowsAreShown) {
    Start();
    QCoreApplication::processEvents();
    std::vector<ScreenPlot*> charts;
    for (QWidget* w : windows_->InOrder())
        for (ScreenPlot* chart : w->findChildren<ScreenPlot*>()) charts.push_back(chart);
    charts.push_back(Main().Chart());
    ASSERT_GE(charts.size(), 3u);
    for (ScreenPlot* chart : charts) EXPECT_TRUE(chart->DrawPending()) << chart->objectName().toStdString();
    Main().OnTimer1Tick();
    EXPECT_FALSE(Main().Chart()->DrawPending());
}

TEST_F(StartupFixture, FirstStartWritesUserSettingsIntoTheDataRoot) {
    Start();
    const QString ini = folder_.path() + "/quorvel.ini";
    ASSERT_TRUE(QFile::exists(ini));
    EXPECT_EQ(IniFile(ini).ReadInteger("Option", "MaxPeaks", 0), 6);
    EXPECT_TRUE(PanelHas("Info: datapath " + folder_.path() + "/"));
    EXPECT_EQ(app_->core.state.Files.LimFileList, QStringList{"none"});
}

// "quorvel.ini" as a link whose target is missing, in the data root or out of it: not a first
// start. The program takes the defaults, creates nothing through the link, and says once, as the
// walk of the data folders does, that the link is not followed.
TEST_F(StartupFixture, ASettingsLinkToNothingIsNotWrittenThrough) {
    QTemporaryDir outside;
    const QString root = folder_.path() + "/";
    ASSERT_TRUE(QDir().mkpath(root + "kept"));
    const struct {
        const char* name;
        QString target;
    } cases[] = {
        {"in the data root", root + "kept/quorvel.ini"},
        {"out of the data root", outside.path() + "/quorvel.ini"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString link = root + "quorvel.ini";
        QFile::remove(link);
        ASSERT_TRUE(QFile::link(c.target, link));
        Start();
        Main().OnTimer1Tick();
        const QStringList red = test::RedLineTexts();
        EXPECT_EQ(red, QStringList{"Error: a link out of the data folder, to nothing or in a loop; only a "
                                   "file dialog follows it: " +
                                   link});
        EXPECT_FALSE(QFileInfo::exists(c.target));
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        EXPECT_EQ(app_->core.settings.MaxPeaks, 6);
    }
}

TEST_F(StartupFixture, FirstStartMakesTheDataFoldersAndSavesOpenInThemWithoutABox) {
    ScriptedDialogs dialogs;
    ScopedAppDialogs scope(dialogs);
    Start();
    const QString root = folder_.path() + "/";
    for (const char* folder :
         {"src", "src/Immunity", "src/Generator", "src/Coverage", "src/Temcell", "src/comp/others",
          "src/comp/lisn", "src/comp/amplifiers", "src/comp/antennas", "rep", "out"})
        EXPECT_TRUE(QFileInfo(root + folder).isDir()) << folder;
    EXPECT_EQ(MainMessagePanel().MessageErrorCount(), 0);

    // Utilities > save chart: the dialog opens in out/ at once.
    dialogs.QueueFileName(root + "out/first.drw");
    Main().MenuAction("chartonly1")->trigger();
    ASSERT_EQ(dialogs.Records().size(), 1) << dialogs.Texts().join(" | ").toStdString();
    EXPECT_EQ(dialogs.Records()[0].type, DialogRecord::Type::SaveFile);
    EXPECT_EQ(QDir(dialogs.Records()[0].file.folder).canonicalPath(), QDir(root + "out").canonicalPath());
    EXPECT_TRUE(QFileInfo(root + "out/first.drw").isFile());

    // The segment editor's Save File opens in src/, where the project grid lists the file.
    dialogs.ClearRecords();
    Main().MenuAction("EditSegments1")->trigger();
    auto* editor = static_cast<TableEditorWindow*>(windows_->Window("Form3"));
    auto* grid = editor->findChild<QTableView*>("StringGrid1");
    grid->model()->setData(grid->model()->index(0, 1), "150000");
    grid->model()->setData(grid->model()->index(0, 2), "30000000");
    dialogs.QueueFileName(std::nullopt);
    editor->findChild<QPushButton*>("Button3")->click();
    ASSERT_EQ(dialogs.Records().size(), 1) << dialogs.Texts().join(" | ").toStdString();
    EXPECT_EQ(dialogs.Records()[0].type, DialogRecord::Type::SaveFile);
    EXPECT_EQ(QDir(dialogs.Records()[0].file.folder).canonicalPath(), QDir(root + "src").canonicalPath());
}

// A data root the program made, then one of its folders replaced by a link. A link out of the
// data root (or to nothing) is not followed: the next start makes nothing through it and names it
// once, with the walk of the data folders saying nothing more. A link that stays inside the data
// root is followed: the folders below it are made in its target, without a line.
TEST_F(StartupFixture, TheStartMakesNoFolderThroughALinkItDoesNotFollow) {
    const struct {
        const char* link;    // below the data root
        const char* target;  // "out": an empty folder outside; "in": one inside; "none": missing
        const char* madeInTarget;
    } cases[] = {
        {"src", "out", nullptr},          {"src/comp", "out", nullptr}, {"src/comp/others", "out", nullptr},
        {"src/Immunity", "out", nullptr}, {"rep", "out", nullptr},      {"out", "out", nullptr},
        {"src/comp", "none", nullptr},    {"src/comp", "in", "lisn"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.link) + " -> " + c.target);
        QTemporaryDir data;
        QTemporaryDir outside;
        const QString root = data.path() + "/";
        windows_.reset();
        MakeApp(app_, windows_, data);
        windows_.reset();
        const QString link = root + c.link;
        ASSERT_TRUE(QDir(link).removeRecursively());
        QString target = outside.path() + "/" + QFileInfo(link).fileName();
        if (QByteArray(c.target) == "in") target = root + "kept/" + QFileInfo(link).fileName();
        if (QByteArray(c.target) != "none") ASSERT_TRUE(QDir().mkpath(target));
        ASSERT_TRUE(QFile::link(target, link));

        MakeApp(app_, windows_, data);
        Main().OnTimer1Tick();
        const QStringList red = test::RedLineTexts();
        if (c.madeInTarget != nullptr) {
            EXPECT_EQ(red, QStringList{});
            EXPECT_TRUE(QFileInfo(target + "/" + c.madeInTarget).isDir());
        } else {
            EXPECT_EQ(red, QStringList{"Error: a link out of the data folder, to nothing or in a loop; only "
                                       "a file dialog follows it: " +
                                       link + "/"});
            EXPECT_EQ(QDir(outside.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                      (QStringList(QByteArray(c.target) == "out" ? QStringList{QFileInfo(link).fileName()}
                                                                 : QStringList{})));
            EXPECT_EQ(QDir(target).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                      QStringList{});
        }
        EXPECT_TRUE(QFileInfo(link).isSymLink());
    }
    windows_.reset();
    app_.reset();
}

// A data root copied from Windows keeps its letters ("SRC/Comp/Others", "SRC/IMMUNITY", "Rep",
// "Out"): the start makes no second folder beside one in other letters, and every dialog opens in
// the folder that is there, the output folder's fallback included.
TEST_F(StartupFixture, ATreeCopiedFromWindowsIsUsedInItsOwnLetters) {
    const QString root = folder_.path() + "/";
    for (const char* folder : {"SRC/Comp/Others", "SRC/IMMUNITY", "Rep", "Out"})
        ASSERT_TRUE(QDir().mkpath(root + folder));
    WriteFile("quorvel.ini",
              "[Option]\r\nEna_FileDialog=1\r\n[Path]\r\nPath_Out=" + (root + "gone").toUtf8() + "\r\n");
    ScriptedDialogs dialogs;
    ScopedAppDialogs scope(dialogs);
    Start();
    const auto folders = [](const QString& folder) {
        return QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    };
    EXPECT_EQ(folders(root), (QStringList{"Out", "Rep", "SRC"}));
    EXPECT_EQ(folders(root + "SRC"), (QStringList{"Comp", "Coverage", "Generator", "IMMUNITY", "Temcell"}));
    EXPECT_EQ(folders(root + "SRC/Comp"), (QStringList{"amplifiers", "antennas", "lisn", "Others"}));

    ValueListEditor* immunityRows = windows_->immunityWindow->findChild<ValueListEditor*>("ValueListEditor2");
    ASSERT_NE(immunityRows, nullptr);
    const struct {
        const char* what;
        std::function<void()> act;
        const char* folder;
    } cases[] = {
        {"project grid, Cable \"...\"",
         [&] { emit Find<ValueListEditor>("ValueListEditor1")->EditButtonClicked(ProjectRow::Cable); },
         "SRC/Comp/Others"},
        {"immunity window, Calibration \"...\"",
         [&] {
             emit immunityRows->EditButtonClicked(
                 windows_->immunityWindow->TestRows().FindRow(QStringLiteral("Calibration")));
         },
         "SRC/IMMUNITY"},
        {"report template, Save Report",
         [&] { windows_->reportWindow->findChild<QPushButton*>("BitBtn1")->click(); }, "Rep"},
        {"chart save, the output folder missing",
         [&] {
             dialogs.QueueAnswer(DialogButton::Ok);  // "Change to default directory?"
             Main().MenuAction("chartonly1")->trigger();
         },
         "Out"},
    };
    for (const auto& c : cases) {
        dialogs.ClearRecords();
        dialogs.QueueFileName(std::nullopt);
        c.act();
        const DialogRecord* file = nullptr;
        for (const DialogRecord& record : dialogs.Records())
            if (record.type == DialogRecord::Type::OpenFile || record.type == DialogRecord::Type::SaveFile)
                file = &record;
        ASSERT_NE(file, nullptr) << c.what;
        EXPECT_EQ(QDir::cleanPath(file->file.folder), root + c.folder) << c.what;
    }
    EXPECT_EQ(app_->core.paths.OutPath, root + "Out");
}

TEST_F(StartupFixture, DataRootFromConfigAndAMissingFolderDoNotStopStartUp) {
    WriteFile("p2src.cfg", "no/such/folder\r\n");
    Start();
    EXPECT_TRUE(PanelHas("Info: datapath " + folder_.path() + "/"));
    EXPECT_GE(MainMessagePanel().MessageErrorCount(), 1);
    EXPECT_NE(Find<ValueListEditor>("ValueListEditor1"), nullptr);
    EXPECT_TRUE(QFile::exists(folder_.path() + "/quorvel.ini"));
}

TEST_F(StartupFixture, StoredSettingsAreApplied) {
    WriteFile("quorvel.ini",
              "[Option]\r\nMaxPeaks=21\r\nEna_RTSA=1\r\nLanguage=DE\r\nBeep=1\r\nLimLineWidth=4\r\n"
              "LoadLastProj=1\r\nTGBox=1\r\n");
    WriteFile("emc_set.ini", "[Option]\r\nENA_MENU_IMPORT_CSV=0\r\nENA_MEASURE_PLUS=1\r\n");
    Start();
    EXPECT_EQ(Find<QCheckBox>("CheckBox18")->text(), "select all peaks");
    EXPECT_EQ(app_->core.state.PlayMode, 2);
    EXPECT_EQ(Find<QPushButton>("BitBtn1")->toolTip(), "Play realtime");
    EXPECT_EQ(Find<QComboBox>("ComboBox6")->currentIndex(), -1);  // DE is not offered
    EXPECT_TRUE(Find<QCheckBox>("CheckBox17")->isChecked());
    EXPECT_EQ(app_->chart.Series(ChartRole::Lim2).PenWidth(), 4);
    EXPECT_TRUE(app_->core.state.LoadLastProjPending);
    EXPECT_FALSE(Find<QGroupBox>("GroupBox11")->isHidden());
    EXPECT_TRUE(Find<QGroupBox>("GroupBox8")->isHidden());
    EXPECT_FALSE(Main().MenuAction("ImportCSV1")->isVisible());
    EXPECT_FALSE(Find<QComboBox>("ComboBox4")->isHidden());
    // Real time on: the two real-time rows of the project grid are shown.
    EXPECT_FALSE(
        windows_->projectGridStrip->Rows().Hidden(windows_->projectGridStrip->RealtimeRows().set1Row));
}

TEST_F(StartupFixture, DefaultsHideRealTimeRowsAndOfferImportCsv) {
    Start();
    ValueListModel& rows = windows_->projectGridStrip->Rows();
    EXPECT_EQ(rows.RowCount(), 31);
    EXPECT_TRUE(rows.Hidden(windows_->projectGridStrip->RealtimeRows().set1Row));
    EXPECT_TRUE(rows.Hidden(windows_->projectGridStrip->RealtimeRows().set2Row));
    EXPECT_EQ(rows.ValueOf("RBW [Hz]"), "9k");
    EXPECT_EQ(Main().CoverageRows().RowCount(), 14);
    EXPECT_TRUE(Main().MenuAction("ImportCSV1")->isVisible());
    EXPECT_EQ(Find<QCheckBox>("CheckBox18")->text(), "select 6 maxpeaks");
    EXPECT_EQ(Find<QComboBox>("ComboBox6")->count(), 2);
    EXPECT_EQ(Find<QComboBox>("ComboBox6")->currentIndex(), 0);
}

TEST_F(StartupFixture, MenuStartState) {
    Start();
    const struct {
        const char* name;
        bool visible, enabled, checked;
    } cases[] = {
        {"EMC1", true, true, true},
        {"SGUSB1", true, true, false},
        {"SGTCP1", true, true, false},
        {"GPS1", true, true, false},
        {"RelaisSer1", true, true, false},
        {"SASER1", false, true, false},
        {"Receiver1", false, false, false},
        {"Immunity1", true, true, false},
        {"ClickRateCISPR141", false, false, false},
    };
    for (const auto& c : cases) {
        QAction* a = Main().MenuAction(c.name);
        ASSERT_NE(a, nullptr) << c.name;
        EXPECT_EQ(a->isVisible(), c.visible) << c.name;
        // A hidden action always reports itself disabled.
        if (c.visible) {
            EXPECT_EQ(a->isEnabled(), c.enabled) << c.name;
        }
        EXPECT_EQ(a->isChecked(), c.checked) << c.name;
    }
    EXPECT_EQ(Main().MenuAction("WhatsNew1")->text(), QString::fromUtf8("What\u00B4s New"));
}

TEST_F(StartupFixture, ViewBoxesDriveTheSeries) {
    Start();
    ChartModel& chart = app_->chart;
    for (const char* name : {"CheckBox4", "CheckBox5", "CheckBox6", "CheckBox7", "CheckBox9", "CheckBox10",
                             "CheckBox25", "CheckBox26", "CheckBox27", "CheckBox28"})
        EXPECT_TRUE(Find<QCheckBox>(name)->isChecked()) << name;
    EXPECT_FALSE(Find<QCheckBox>("CheckBox8")->isChecked());
    EXPECT_EQ(Find<QCheckBox>("CheckBox8")->text(), "Cor");
    for (int n : {3, 4, 10, 11, 6, 16, 17, 18, 25, 26, 27, 28, 29})
        EXPECT_FALSE(chart.Series(n).Active()) << n;
    for (int n : {1, 2, 7, 8, 9, 12, 13, 19, 20, 21, 22}) EXPECT_TRUE(chart.Series(n).Active()) << n;
    Find<QCheckBox>("CheckBox8")->setChecked(true);
    for (int n : {3, 4, 10, 11}) EXPECT_TRUE(chart.Series(n).Active()) << n;
    Find<QCheckBox>("CheckBox4")->setChecked(false);
    EXPECT_FALSE(chart.Series(ChartRole::Set1).Active());
    // Segment borders follow "Segm." for the chosen set.
    Find<QCheckBox>("CheckBox24")->setChecked(true);
    EXPECT_TRUE(chart.Series(ChartRole::SegSet1).Active());
    EXPECT_FALSE(chart.Series(ChartRole::SegSet2).Active());
}

TEST_F(StartupFixture, SeriesRolesAreRegistered) {
    Start();
    const ChartModel& chart = app_->chart;
    ASSERT_EQ(chart.SeriesCount(), 70);
    // The colours as the colours window's creation leaves them (no "emc_color.ini": the defaults;
    // "Edit" takes the "Show Data" red over its black start).
    const struct {
        int n;
        const char* title;
        QRgb rgb;
    } roles[] = {{1, "Raw1", 0x808080},       {2, "LIM1", 0xFF0000},       {3, "Cable", 0x800000},
                 {4, "Lisn", 0xA6CAF0},       {5, "Lim2", 0x0000FF},       {6, "Edit", 0xFF0000},
                 {7, "Set1", 0x00FF00},       {8, "Raw2", 0xC0C0C0},       {9, "Set2", 0xFF00FF},
                 {10, "Amp", 0x800080},       {11, "Ant", 0xC0DCC0},       {12, "Trace1 S1", 0x008000},
                 {13, "Trace1 S2", 0x800080}, {19, "Trace2 S1", 0xA6CAF0}, {20, "Trace2 S2", 0x008080},
                 {21, "Trace3 S1", 0x000080}, {22, "Trace3 S2", 0xC0DCC0}};
    for (const auto& r : roles) {
        EXPECT_EQ(chart.Series(r.n).Title(), QString::fromLatin1(r.title)) << r.n;
        EXPECT_EQ(chart.Series(r.n).Colour().rgb() & 0xFFFFFF, r.rgb) << r.n;
    }
    EXPECT_EQ(chart.Series(14).Title(), "Margin1");
    EXPECT_EQ(chart.Series(14).PenStyle(), Qt::DotLine);
    EXPECT_EQ(chart.Series(16).PenWidth(), 2);
    EXPECT_EQ(chart.Series(27).Title(), "Math");
    EXPECT_EQ(chart.BottomAxis().Minimum(), 9);
    EXPECT_EQ(chart.BottomAxis().Maximum(), 30000);
    EXPECT_EQ(chart.LeftAxis().Title(), QString::fromUtf8("dBµV (dBµV/m, dBµA, dBµA/m)"));
}

TEST_F(StartupFixture, ControlsStartAsDescribed) {
    Start();
    EXPECT_EQ(Find<QGroupBox>("GroupBox4")->title(), "Peaks Set1");
    EXPECT_EQ(Find<QGroupBox>("GroupBox5")->title(), "Quasi-Peak Measurement Set1");
    EXPECT_TRUE(Find<QListWidget>("ListBox7")->isHidden());
    EXPECT_TRUE(Find<QCheckBox>("CheckBox19")->isHidden());
    EXPECT_TRUE(Find<QCheckBox>("CheckBox45")->isHidden());  // "S"
    EXPECT_TRUE(Find<QCheckBox>("CheckBox46")->isHidden());  // "M"
    EXPECT_FALSE(Find<QCheckBox>("CheckBox35")->isHidden());
    EXPECT_FALSE(Find<QCheckBox>("CheckBox37")->isEnabled());
    EXPECT_TRUE(Find<QCheckBox>("CheckBox29")->isChecked());
    auto* segments = Find<QListWidget>("CheckListBox1");
    ASSERT_EQ(segments->count(), 1);
    EXPECT_EQ(segments->item(0)->text(), "all");
    EXPECT_FALSE(segments->isEnabled());
    EXPECT_TRUE(Find<QListWidget>("CheckListBox2")->isHidden());
    EXPECT_EQ(Find<QPushButton>("Button3")->toolTip(), "restore base scaling");
    EXPECT_EQ(Find<QPushButton>("Button18")->toolTip(), "Update Cable Ampl Ant Lisn Seg Lim");
    EXPECT_EQ(Find<QLabel>("Label12")->toolTip(),
              "Please close the EN 61000-4-20 calculate window first to start a new measurement");
    EXPECT_EQ(windows_->peakLists->PrintGrid1().Cell(2, 0), "Freq");
    EXPECT_EQ(windows_->peakLists->PrintGrid2().Cell(2, 1), "[kHz]");
}

TEST_F(StartupFixture, CommandLineShiftAndCompactLayout) {
    Start({"4K", "120"});
    EXPECT_EQ(Main().RightShift(), 120);
    EXPECT_FALSE(Main().CompactLayout());
    windows_.reset();
    Start({"s", "4K"});
    EXPECT_TRUE(Main().CompactLayout());
    EXPECT_EQ(Main().RightShift(), 0);
}

// The compact layout asks for 500 x 300 at (0, 0), but its minimum of 1700 x 900 wins; the client
// area scrolls 10 px each way.
TEST_F(StartupFixture, CompactLayoutIsAtLeast1700By900AndScrolls) {
    Start({"s"});
    EXPECT_EQ(Main().minimumSize(), QSize(1700, 900));
    EXPECT_EQ(Main().size(), QSize(1700, 900));
    EXPECT_EQ(Main().pos(), QPoint(0, 0));
    EXPECT_FALSE(Main().windowState() & Qt::WindowMaximized);
    Main().OnTimer1Tick();
    // The layouts settle; each pass may post the next layout request.
    for (int pass = 0; pass < 3; ++pass) AppWaits().ProcessMessages();
    auto* area = qobject_cast<QScrollArea*>(Main().centralWidget());
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(area->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // 10 px past the client area, or as far as the controls need when they need more.
    const QSize range =
        (area->viewport()->size() + QSize(10, 10)).expandedTo(area->widget()->layout()->minimumSize());
    EXPECT_EQ(area->widget()->size(), range);
    EXPECT_EQ(area->horizontalScrollBar()->maximum(), range.width() - area->viewport()->width());
    EXPECT_EQ(area->verticalScrollBar()->maximum(), range.height() - area->viewport()->height());
    EXPECT_GE(area->horizontalScrollBar()->maximum(), 10);
    EXPECT_GE(area->verticalScrollBar()->maximum(), 10);
}

// A shift moves the right-hand panel by that many pixels, to the left or (negative) to the right;
// the chart panel gives up or takes the room. The window has room for the shift (the test
// screen is narrower than the program's controls need).
TEST_F(StartupFixture, RightPanelShiftsBothWays) {
    const auto place = [&](const QStringList& arguments) {
        windows_.reset();
        Start(arguments);
        Main().setWindowState(Qt::WindowNoState);
        Main().resize(1600, 900);
        Main().OnTimer1Tick();
        QWidget* panel1 = Find<QWidget>("Panel1");
        QWidget* panel2 = Find<QWidget>("Panel2");
        const QWidget* client = Main().centralWidget();
        return std::tuple{panel1->width(), panel2->mapTo(client, QPoint(0, 0)).x(), panel2->width()};
    };
    const auto [chartWidth, panelLeft, panelWidth] = place({});
    for (int n : {120, -50}) {
        const auto [shiftedChart, shiftedLeft, shiftedWidth] = place({"4K", QString::number(n)});
        EXPECT_EQ(Main().RightShift(), n);
        EXPECT_EQ(shiftedChart, chartWidth - n) << n;
        EXPECT_EQ(shiftedLeft, panelLeft - n) << n;
        EXPECT_EQ(shiftedWidth, panelWidth) << n;
    }
}

// The contexts outlive the windows: once the windows are gone, no slot the start-up pointed at a
// window, a strip or an adapter of one holds it any more.
TEST_F(StartupFixture, NoSlotHoldsAWindowOnceTheWindowsAreGone) {
    Start();
    AppContext& app = *app_;
    const std::pair<const char*, std::function<bool()>> filled[] = {
        {"core.language", [&] { return app.core.language.IsSet(); }},
        {"core.runStrip", [&] { return app.core.runStrip.IsSet(); }},
        {"core.chartPanel", [&] { return app.core.chartPanel.IsSet(); }},
        {"core.projectGrid", [&] { return app.core.projectGrid.IsSet(); }},
        {"core.chartCursor", [&] { return app.core.chartCursor.IsSet(); }},
        {"core.optionsWindow", [&] { return app.core.optionsWindow.IsSet(); }},
        {"core.generatorPanel", [&] { return app.core.generatorPanel.IsSet(); }},
        {"measurement.view", [&] { return app.measurement->view.IsSet(); }},
        {"measurement.beeper", [&] { return app.measurement->beeper.IsSet(); }},
        {"measurement.peakView", [&] { return app.measurement->peakView.IsSet(); }},
        {"measurement.chartMarks", [&] { return app.measurement->chartMarks.IsSet(); }},
        {"projects.reports", [&] { return app.projects->reports.IsSet(); }},
        {"projects.generator", [&] { return app.projects->generator.IsSet(); }},
        {"projects.tem", [&] { return app.projects->tem.IsSet(); }},
        {"projects.immunity", [&] { return app.projects->immunity.IsSet(); }},
        {"projects.markers", [&] { return app.projects->markers.IsSet(); }},
    };
    for (const auto& [name, isSet] : filled) EXPECT_TRUE(isSet()) << name;
    windows_.reset();
    for (const auto& [name, isSet] : filled) EXPECT_FALSE(isSet()) << name;
}

// "Resize" under the project grid lets the right-hand panel take the width the layout gives it
// again.
TEST_F(StartupFixture, ResizeGivesTheRightPanelItsWidthBack) {
    Start();
    QWidget* panel2 = Find<QWidget>("Panel2");
    panel2->setFixedWidth(123);
    // The RF coverage frame's "Stop" is a Button15 too.
    QPushButton* resize = nullptr;
    for (QPushButton* button : Main().findChildren<QPushButton*>("Button15"))
        if (button->text() == "Resize") resize = button;
    ASSERT_NE(resize, nullptr);
    resize->click();
    EXPECT_EQ(panel2->minimumWidth(), 0);
    EXPECT_EQ(panel2->maximumWidth(), QWIDGETSIZE_MAX);
}

// "Cor" shows and hides the correction series and the fade and compensation series of both sets.
TEST_F(StartupFixture, CorBoxDrivesItsSeriesOnly) {
    Start();
    ChartModel& chart = app_->chart;
    const int corSeries[] = {3, 4, 10, 11, 25, 26, 28, 29};
    auto* cor = Find<QCheckBox>("CheckBox8");
    ASSERT_FALSE(cor->isChecked());
    for (int n : corSeries) EXPECT_FALSE(chart.Series(n).Active()) << n;
    cor->click();
    for (int n : corSeries) EXPECT_TRUE(chart.Series(n).Active()) << n;
    EXPECT_FALSE(chart.Series(27).Active());  // "Math" is no correction
    // Another box leaves the correction series alone.
    Find<QCheckBox>("CheckBox4")->click();
    EXPECT_FALSE(chart.Series(7).Active());
    for (int n : corSeries) EXPECT_TRUE(chart.Series(n).Active()) << n;
    cor->click();
    for (int n : corSeries) EXPECT_FALSE(chart.Series(n).Active()) << n;
    EXPECT_FALSE(chart.Series(7).Active());
}

// The stored colours are in force before the main window is shown; Setup > "Edit Colors" recolours
// a trace at once, and the colour is back at the next start.
TEST_F(StartupFixture, EditColorsRecoloursAndTheColourComesBackAfterARestart) {
    WriteFile("emc_color.ini", "[Colors]\r\nSer7=255\r\n");
    Start();
    EXPECT_FALSE(Main().isVisible());
    EXPECT_EQ(app_->chart.Series(7).Colour(), QColor(255, 0, 0));
    EXPECT_EQ(app_->chart.BackColour(), QColor(255, 255, 255));
    EXPECT_EQ(Find<QLineEdit>("Edit2")->palette().color(QPalette::Text), QColor(255, 0, 0));

    Main().OnTimer1Tick();
    Main().MenuAction("EditColors1")->trigger();
    auto* colours = qobject_cast<ColoursWindow*>(windows_->Window("Form9"));
    ASSERT_NE(colours, nullptr);
    EXPECT_TRUE(colours->isVisible());
    EXPECT_TRUE(colours->isModal());
    struct Pick : ColourDialog {
        std::optional<QColor> Choose(const QColor&) override { return QColor(0, 0, 255); }
    } pick;
    colours->SetColourDialog(&pick);
    app_->chart.Series(1).AddXY(100, 20, app_->chart.Colours().Raw1);
    colours->findChild<ColourPanelBox*>("Panel1")->click();  // "Raw Data Set1"
    EXPECT_EQ(app_->chart.Series(1).DrawColour(), QColor(0, 0, 255));
    colours->findChild<QPushButton*>("Button2")->click();
    EXPECT_FALSE(colours->isVisible());

    Start();
    EXPECT_EQ(app_->chart.Series(1).Colour(), QColor(0, 0, 255));
    EXPECT_EQ(app_->chart.Series(7).Colour(), QColor(255, 0, 0));
}

TEST_F(StartupFixture, AboutWritesStatusPanel6AtStartUp) {
    Start();
    EXPECT_EQ(Find<QLabel>("StatusPanel6")->text(),
              StatusPanel6Text(WindowsVersionText(), app_->core.state.Windows64));
    EXPECT_EQ(windows_->Window("Form6")->findChild<QLabel*>("Label4")->text(), "HALVEK");
    EXPECT_EQ(windows_->Window("Form12")->windowTitle(), "Whats New");
}

TEST_F(StartupFixture, OptionsReadoutBoxSwitchesTheRunsTraceReaders) {
    Start();
    auto* box = windows_->Window("Form21")->findChild<QCheckBox*>("CheckBox13");
    ASSERT_NE(box, nullptr);
    ASSERT_FALSE(app_->measurement->traces.ShowReadoutValues);
    box->click();
    EXPECT_TRUE(app_->measurement->traces.ShowReadoutValues);
    box->click();
    EXPECT_FALSE(app_->measurement->traces.ShowReadoutValues);
}

// Files the start reads whole that are a FIFO (the open would wait for a writer for ever) or a
// link to /dev/zero (read until memory runs out): the program starts with them taken as missing
// and one red line for each (a settings file linked out of the data root: the walk's line). Each start runs
// in a fresh process (the test process's painting threads do not survive a fork) with a deadline and a memory
// budget, so that a start that blocks or reads without end fails the test instead of hanging it.
TEST_F(StartupFixture, FilesThatAreAFifoOrALinkToTheZeroDeviceDoNotStopTheStart) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const QString root = folder_.path() + "/";
    const auto fifo = [&](const QString& name) {
        ASSERT_EQ(mkfifo(QFile::encodeName(root + name).constData(), 0600), 0) << name.toStdString();
    };
    const auto zero = [&](const QString& name) { ASSERT_TRUE(QFile::link("/dev/zero", root + name)); };
    const QString fifoLine = "Error: file not read, taken as missing: %1 (not a regular file)";
    const QString linkLine =
        "Error: a link out of the data folder, to nothing or in a loop; only a file dialog follows it: %1";
    const struct {
        const char* name;
        std::function<void()> make;
        QStringList lines;  // in their order, %1 the file
        QStringList files;
    } cases[] = {
        {"settings, memory and translation table",
         [&] {
             fifo("quorvel.ini");
             zero("emc_set.ini");
             fifo("emc_color.ini");
             zero("emc_prj.ini");
             fifo("app_string.csv");
         },
         {fifoLine, linkLine, fifoLine, linkLine, fifoLine},
         {"quorvel.ini", "emc_set.ini", "emc_color.ini", "emc_prj.ini", "app_string.csv"}},
        // The immunity window loads the remembered package when it is made.
        {"remembered immunity package, a FIFO",
         [&] {
             ASSERT_TRUE(QDir().mkpath(root + "src/Immunity"));
             WriteFile("emc_prj.ini", "[Files]\r\nimmpackage=Immunity\\\r\nimm=i.imm\r\n");
             fifo("src/Immunity/i.imm");
         },
         {fifoLine},
         {"src/Immunity/i.imm"}},
        {"remembered immunity package, a link to /dev/zero",
         [&] {
             ASSERT_TRUE(QDir().mkpath(root + "src/Immunity"));
             WriteFile("emc_prj.ini", "[Files]\r\nimmpackage=Immunity\\\r\nimm=i.imm\r\n");
             zero("src/Immunity/i.imm");
         },
         // The walk of the data folders leaves the link out, and the start's load does not read
         // through it: one line.
         {linkLine},
         {"src/Immunity/i.imm"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& name : QDir(root).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot))
            QFile::remove(root + name);
        QDir(root + "src").removeRecursively();
        c.make();
        // The process that starts compares, and says what it found when that is not what was expected.
        EXPECT_EXIT(
            {
                test::GuardThisProcess(60, 2048);  // room for a start under the sanitizers
                Start();
                Main().OnTimer1Tick();  // the language, the last project, the window shown
                QStringList lines;
                for (const MessageLine& line : MainMessagePanel().Lines())
                    if (line.text.startsWith("Error: file not read") ||
                        line.text.startsWith("Error: a link out"))
                        lines << line.text;
                QStringList expected;
                for (int i = 0; i < c.files.size(); ++i) expected << c.lines[i].arg(root + c.files[i]);
                const bool right = Main().isVisible() && lines == expected;
                if (!right) fprintf(stderr, "found: %s\n", qPrintable(lines.join(u'|')));
                fflush(stderr);
                _exit(right ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
    }
}
