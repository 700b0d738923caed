// The shipped translation table on the program's own windows: the whole start-up offscreen in a
// temporary program folder, the built-in table (no app_string.csv beside the program).

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>

#include <cctype>

#include "app/app_context.h"
#include "app/quorvel_app.h"
#include "core/data_paths.h"
#include "core/language_table.h"
#include "core/language_tools.h"
#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "core/ui/main_window.h"
#include "instruments/connection_controller.h"
#include "instruments/ui/connection_window.h"
#include "measurement/ui/project_grid_strip.h"
#include "platform/dialogs/dialogs.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "platform/ini/ini_file.h"
#include "platform/widgets/ui/labeled_edit.h"
#include "platform/widgets/ui/value_list_editor.h"
#include "qstring_printer.h"
#include "red_lines.h"

using namespace quorvel;

namespace {

// Walks a menu tree depth-first and adds one "path=text" line per item, numbering items from 1 and
// joining levels with dots, so the third item under the first top menu gives "...:1.3=Save" right
// after the line for "...:1".
void MenuTexts(const QList<QAction*>& actions, const QString& path, QStringList& texts) {
    for (int i = 0; i < actions.size(); ++i) {
        texts << path + QString::number(i + 1) + "=" + actions[i]->text();
        if (actions[i]->menu())
            MenuTexts(actions[i]->menu()->actions(), path + QString::number(i + 1) + ".", texts);
    }
}

// Every text the table can reach, in a fixed order: window captions, menu items, control captions
// and hints (labeled edits and colour panels among them), tab captions, grid titles and keys.
QStringList Texts(const QList<QWidget*>& windows) {
    // One line per reachable text, keyed by window and control name, so two runs over the same
    // windows line up entry by entry.
    QStringList texts;
    for (QWidget* window : windows) {
        texts << window->objectName() + ".Caption=" + window->windowTitle();
        // findChildren searches the whole subtree, so frames and controls nested at any depth are
        // covered; the order follows the widget tree.
        for (QWidget* w : window->findChildren<QWidget*>()) {
            const QString name = window->objectName() + "/" + w->objectName();
            // The casts are independent ifs, not else-ifs: a widget that is more than one of these
            // kinds adds a line for each.
            if (auto* bar = qobject_cast<QMenuBar*>(w)) MenuTexts(bar->actions(), name + ":", texts);
            if (auto* b = qobject_cast<QAbstractButton*>(w))
                texts << name + "=" + b->text() + "|" + b->toolTip();
            if (auto* l = qobject_cast<QLabel*>(w)) texts << name + "=" + l->text();
            if (auto* g = qobject_cast<QGroupBox*>(w)) texts << name + "=" + g->title();
            if (auto* e = qobject_cast<LabeledEdit*>(w)) texts << name + "=" + e->Caption();
            if (auto* t = qobject_cast<QTabWidget*>(w))
                for (int i = 0; i < t->count(); ++i) texts << name + ":" + t->tabText(i);
            if (auto* v = qobject_cast<ValueListEditor*>(w)) {
                // The grid's two column titles go on one line joined by "%", then each row key
                // follows on its own line.
                texts << name + "=" + v->Rows().KeyTitle() + "%" + v->Rows().ValueTitle();
                // Grid rows are counted from 1, matching FindRow results greater than zero in the
                // tests below.
                for (int row = 1; row <= v->Rows().RowCount(); ++row)
                    texts << name + ":" + v->Rows().Key(row);
            }
        }
    }
    // A line break is one, however it was written ("Latch\r\nFile" comes back as "Latch\nFile").
    texts.replaceInStrings(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return texts;
}

// The texts that differ, as "before -> after".
QStringList Differences(const QStringList& before, const QStringList& after) {
    // An empty result means both lists match; callers compare it to an empty QStringList so a
    // failure prints each changed entry.
    QStringList differences;
    // A size mismatch is reported first, and the pairwise pass then covers only the shorter
    // length, so trailing extra entries show up only in the count line.
    if (before.size() != after.size())
        differences << QStringLiteral("%1 texts -> %2").arg(before.size()).arg(after.size());
    for (qsizetype i = 0; i < qMin(before.size(), after.size()); ++i)
        if (before[i] != after[i]) differences << before[i] + " -> " + after[i];
    return differences;
}

// Starts the whole program offscreen in a fresh temporary folder, with scripted dialogs in place
// of real ones.
class ShippedTableTest : public ::testing::Test {
  protected:
    // Any settings are written as quorvel.ini before the windows are created, so they are what the
    // start reads; empty bytes mean no ini file at all.
    void Start(const QByteArray& userSettings = {}) {
        if (!userSettings.isEmpty()) {
            QFile ini(folder_.path() + "/quorvel.ini");
            // ASSERT_TRUE inside a void helper only returns from Start, leaving windows_ empty, so
            // later calls to Main() would crash.
            ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
            ini.write(userSettings);
        }
        // The program folder is passed with a trailing slash, and the table file app_string.csv is
        // looked for in that folder.
        windows_ = CreateAppWindows(app_, folder_.path() + "/", {});
    }
    void TearDown() override {
        // The windows go first, while the context and dialogs they use still exist.
        windows_.reset();
        // Applying a language rewrites process-wide texts such as MessageText and the dialog
        // button captions, so these are rebuilt in English to keep them from leaking into the next
        // test.
        BuildMessageCatalogue();
        ResetDialogTexts();
    }
    MainWindow& Main() { return *windows_->mainWindow; }
    // top counts from 0 across the menu bar, so Menu(0) is the File menu's caption.
    QString Menu(int top) { return Main().menuBar()->actions()[top]->text(); }
    // column is one of the kColumn constants of the table, e.g. kColumnDE for German.
    void Apply(int column) { app_.core.language->ApplyLanguage(column); }

    // Members are destroyed in reverse order, so the temporary folder outlives everything that
    // reads or writes files in it.
    QTemporaryDir folder_;
    ScriptedDialogs dialogs_;
    // Declared after dialogs_, so the scripted dialogs exist for as long as they are installed.
    ScopedAppDialogs scoped_{dialogs_};
    AppContext app_;
    std::unique_ptr<AppWindows> windows_;  // before the context it works on
};

}  // namespace

// Checks that the resource file is byte for byte the built-in table, and that a standard
// tab-separated reader with no quoting sees the same rows.
TEST(ShippedTable, PythonsCsvReaderSeesOurRowsAndColumns) {
    const QString source = QStringLiteral(QV_SOURCE_DIR "/resources/app_string.csv");
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), BuiltInLanguageTable());
    LanguageTable table;
    ASSERT_TRUE(table.Load(BuiltInLanguageTable()));

    // The header must have eight fields, the last one empty because of the trailing tab, and every
    // row must have either 3 or 8 fields; the script prints the row count, header included.
    static const char* kScript =
        "import csv, sys\n"
        "with open(sys.argv[1], encoding='utf-8-sig', newline='') as f:\n"
        "    rows = list(csv.reader(f, delimiter='\\t', quoting=csv.QUOTE_NONE))\n"
        "assert rows[0] == ['Form', 'Component', 'EN', 'ZH-CN', 'DE', 'IT', 'FR', ''], rows[0]\n"
        "assert all(len(r) in (3, 8) for r in rows), [r for r in rows if len(r) not in (3, 8)]\n"
        "print(len(rows))\n";
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QString::fromLatin1(kScript), source});
    // Waits at most 60 seconds; on a non-zero exit the assertion message shows Python's stderr
    // with the offending rows.
    ASSERT_TRUE(python.waitForFinished(60000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    // RowCount counts the header row too, since it must equal the number of rows Python printed.
    EXPECT_EQ(python.readAllStandardOutput().trimmed().toInt(), table.RowCount());
}

TEST_F(ShippedTableTest, EveryRowNamesAControlACatalogueNumberOrADialogText) {
    Start();
    LanguageTable table;
    ASSERT_TRUE(table.Load(BuiltInLanguageTable()));
    bool catalogueRowsBegun = false;
    // Row 0 is the header, so the loop starts at 1.
    for (int row = 1; row < table.RowCount(); ++row) {
        const QString form = table.Form(row), component = table.Component(row);
        const std::string where = table.Lines()[row].toStdString();
        ASSERT_TRUE(table.Text(row, kColumnEN)) << where;
        if (form == "GP-String") {
            catalogueRowsBegun = true;
            const int n = component.toInt();
            // 0..354 and the program's own from 371; 355..370 stay English.
            EXPECT_TRUE(n >= 0 && (n <= 354 || n >= 371) && n != 319 && (n < 327 || n > 329)) << where;
            // The table's English must match the catalogue text with surrounding spaces removed.
            EXPECT_EQ(MessageText(n).trimmed(), table.Fields(row)[kColumnEN]) << where;
            continue;
        }
        if (form == "DLG-String") {
            EXPECT_TRUE(DialogTextNames().contains(component)) << where;
            continue;
        }
        // Once a GP-String row has appeared, any later window row fails; DLG-String rows do not
        // set the flag.
        EXPECT_FALSE(catalogueRowsBegun) << "window rows come first: " << where;
        EXPECT_FALSE(RowsLeftOut().contains(form + "\t" + component)) << where;
        // Main menu items are named by a numbered path rather than a control name, so they are
        // found by walking the menu bar.
        if (component.startsWith("MainMenu1-")) {
            const auto path = MainMenuPath(component);
            ASSERT_TRUE(path) << where;
            QList<QAction*> level = Main().menuBar()->actions();
            QAction* item = nullptr;
            for (int index : *path) {
                ASSERT_TRUE(index >= 1 && index <= level.size()) << where;
                item = level[index - 1];
                // An item without a submenu leaves an empty level, so a path that goes deeper
                // fails the range check on the next step.
                level = item->menu() ? item->menu()->actions() : QList<QAction*>{};
            }
            EXPECT_EQ(item->text(), table.Fields(row)[kColumnEN]) << where;
            continue;
        }
        // The form is either a top-level window or a frame inside the main window, such as
        // Frame141.
        QWidget* owner = windows_->Window(form);
        if (owner == nullptr) owner = Main().findChild<QWidget*>(form);
        ASSERT_NE(owner, nullptr) << where;
        if (component == form + ".Caption") {
            EXPECT_EQ(owner->windowTitle(), table.Fields(row)[kColumnEN]) << where;
            continue;
        }
        // "Label1.Caption" splits into control "Label1" and what "Caption";
        // "ValueListEditor1.Item3" checks that row 3 exists in that grid.
        const QString control = component.section('.', 0, 0), what = component.section('.', 1);
        auto* w = owner->findChild<QWidget*>(control);
        ASSERT_NE(w, nullptr) << where;
        if (what == "Hint") {
            EXPECT_NE(qobject_cast<QAbstractButton*>(w), nullptr) << where;
        } else if (what.startsWith("Item")) {
            auto* grid = qobject_cast<ValueListEditor*>(w);
            ASSERT_NE(grid, nullptr) << where;
            EXPECT_LE(what.mid(4).toInt(), grid->Rows().RowCount()) << where;
        } else {
            ASSERT_EQ(what, "Caption") << where;
            // A page of a QTabWidget sits inside its internal QStackedWidget, so a tab caption row
            // names the page widget itself.
            const bool tabSheet = qobject_cast<QStackedWidget*>(w->parentWidget()) != nullptr;
            EXPECT_TRUE(tabSheet || qobject_cast<QAbstractButton*>(w) || qobject_cast<QLabel*>(w) ||
                        qobject_cast<QGroupBox*>(w) || qobject_cast<LabeledEdit*>(w))
                << where;
        }
    }
}

TEST_F(ShippedTableTest, NoLanguageRaisesADoubletteOrSplitsTheKeysTheGridsShare) {
    Start();
    // English comes last, so the loop ends back in English; Italian keeps "File" as its menu text.
    const std::pair<int, const char*> languages[] = {{kColumnCN, "文件"},
                                                     {kColumnDE, "Datei"},
                                                     {kColumnIT, "File"},
                                                     {kColumnFR, "Fichier"},
                                                     {kColumnEN, "File"}};
    for (const auto& [column, file] : languages) {
        Apply(column);
        EXPECT_EQ(Menu(0), QString::fromUtf8(file));
        // The grids are read by these keys, so a translation that changed a key's row text would
        // leave FindRow at 0.
        const ProjectRowKeys& k = app_.core.rowKeys;
        // Every key the project grid is read by finds its row, the shared ones in both grids.
        for (const QString& key :
             {k.ChartStart,   k.ChartStop,    k.High,     k.Low,       k.Limit1, k.Limit2,    k.Margin1,
              k.Margin2,      k.CableCor,     k.LisnCor,  k.AmpCor,    k.AntCor, k.Seg1Sweep, k.Seg2Sweep,
              k.Seg1RealTime, k.Seg2RealTime, k.Detector, k.Sweep,     k.Rbw,    k.DriftSpan, k.QpDwellTime,
              k.PreAmp,       k.Attenuator,   k.Report,   k.Impedance, k.Memo})
            EXPECT_GT(windows_->projectGridStrip->Rows().FindRow(key), 0)
                << column << " " << key.toStdString();
        // The keys the coverage grid shares with the project grid must be found in both grids in
        // every language.
        for (const QString& key : {k.Detector, k.Sweep, k.Rbw, k.DriftSpan, k.PreAmp, k.Attenuator, k.FreqA,
                                   k.CoverageCableCor, k.CoverageHigh})
            EXPECT_GT(Main().CoverageRows().FindRow(key), 0) << column << " " << key.toStdString();
    }
    // No language switch may open a dialog, for example about a duplicate row.
    EXPECT_TRUE(dialogs_.Records().isEmpty()) << dialogs_.Texts().join(", ").toStdString();
}

TEST_F(ShippedTableTest, ATableCreatedFromTheWindowsAppliesBackWithoutChangingACaption) {
    Start();
    const QStringList before = Texts(windows_->InOrder());
    QStringList notes;
    // The template is built from the live windows and the catalogue up to its last entry; notes
    // collects remarks about the template and is not checked here.
    const QStringList created = windows_->language->CreateTemplate(notes, MessageCatalogue::kSize - 1);
    ASSERT_TRUE(WriteLanguageTable(folder_.path() + "/app_string.csv", created));
    // Applying now reads the table just written beside the program instead of the built-in one.
    Apply(kColumnEN);
    // The table beside the program was the one applied.
    EXPECT_EQ(windows_->language->Table().Lines(), created);
    // English out of the created table must reproduce every caption exactly as the windows built
    // it.
    EXPECT_EQ(Differences(before, Texts(windows_->InOrder())), QStringList{});
}

TEST_F(ShippedTableTest, AfterGermanTheEntriesTheTableDoesNotCoverStayEnglish) {
    Start();
    Apply(kColumnDE);
    // Entry 365 lies in 355..370, which the table does not cover, so it stays English after German
    // is applied.
    EXPECT_EQ(MessageText(365), "Info: vosk ready");
    EXPECT_EQ(MessageText(0), "Dummy");
    EXPECT_EQ(MessageText(1), "Quorvel schließen ?");
    EXPECT_EQ(DialogButtonText(DialogButton::Cancel), "Abbrechen");
    EXPECT_EQ(windows_->Window("Form21")->windowTitle(), "Optionen");
}

TEST_F(ShippedTableTest, GermanReachesLabeledEditsColourPanelsAndTheProgramsOwnEntries) {
    Start();
    Apply(kColumnDE);
    // 372 is one of the program's own entries from 371 on, so it is translated; 370 is still in
    // the uncovered range.
    EXPECT_EQ(MessageText(372), "Fehler: Datei nicht gespeichert, die alte Datei bleibt erhalten:");
    EXPECT_EQ(MessageText(370), "Info: vosk repeat segment");
    EXPECT_EQ(Main().findChild<QWidget*>("Frame141")->findChild<LabeledEdit*>("LabeledEdit3")->Caption(),
              "Datum");
    EXPECT_EQ(windows_->Window("Form28")->findChild<LabeledEdit*>("LabeledEdit5")->Caption(), "Dauer");
    EXPECT_EQ(windows_->Window("Form9")->findChild<QAbstractButton*>("Panel1")->text(), "Rohdaten Set1");
    // A row without words keeps its English text in every language.
    Apply(kColumnCN);
    EXPECT_EQ(Main().findChild<QWidget*>("Frame141")->findChild<LabeledEdit*>("LabeledEdit1")->Caption(),
              "UTC");
    // Only the words are translated; "Set1" stays as it is.
    EXPECT_EQ(windows_->Window("Form9")->findChild<QAbstractButton*>("Panel1")->text(), "原始数据 Set1");
}

TEST_F(ShippedTableTest, TheZeroCompensationSaveEntrySaysSaveAsInEveryLanguage) {
    Start();
    const std::pair<int, const char*> texts[] = {
        {kColumnCN, "零点补偿另存为"},
        {kColumnDE, "Als Nullkompensation speichern"},
        {kColumnIT, "Salva come compensazione zero"},
        {kColumnFR, "Enregistrer comme compensation zéro"},
        {kColumnEN, "Save as Zero Compensation"},
    };
    // Before any Apply, the caption comes from the windows themselves.
    EXPECT_EQ(Main().MenuAction("SaveasZero1")->text(), "Save as Zero Compensation");
    for (const auto& [column, text] : texts) {
        Apply(column);
        EXPECT_EQ(Main().MenuAction("SaveasZero1")->text(), QString::fromUtf8(text)) << column;
    }
}

TEST_F(ShippedTableTest, ChineseFromTheLanguageBoxAndBackToEnglish) {
    Start();
    // The first tick completes the first show, so the English snapshot is taken after anything
    // that tick does.
    Main().OnTimer1Tick();
    const QStringList english = Texts(windows_->InOrder());
    auto* box = Main().findChild<QComboBox*>("ComboBox6");
    box->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which Qt sends only for user choices, so the signal
    // is emitted by hand; index 1 is Chinese.
    emit box->activated(1);
    EXPECT_EQ(Menu(0), "文件");
    EXPECT_EQ(Main().findChild<QGroupBox*>("GroupBox3")->title(), "消息");
    // The choice is stored at once in quorvel.ini as the short code "CN".
    EXPECT_EQ(IniFile(folder_.path() + "/quorvel.ini").ReadString("Option", "Language", ""), "CN");
    box->setCurrentIndex(0);
    emit box->activated(0);
    // Going back through the box must restore every English text, not only the menus.
    EXPECT_EQ(Differences(english, Texts(windows_->InOrder())), QStringList{});
    EXPECT_EQ(app_.core.settings.Language, "EN");
}

TEST_F(ShippedTableTest, AStoredGermanShowsAtTheFirstShow) {
    // The stored language is not applied while the windows are built: the menu is still English
    // until the first tick shows the window.
    Start("[Option]\r\nLanguage=DE\r\n");
    EXPECT_EQ(Menu(0), "File");
    QString fileMenuWhenShown;
    // Records the caption at the moment FirstShown fires, proving German is in place before the
    // window is first seen.
    QObject::connect(&Main(), &MainWindow::FirstShown, [&] { fileMenuWhenShown = Menu(0); });
    Main().OnTimer1Tick();
    EXPECT_EQ(fileMenuWhenShown, "Datei");
    EXPECT_EQ(Main().findChild<QPushButton*>("Button3")->text(), "Zoom zurück");
}

// The connect buttons take the language's captions as their own: setting the window up again for a
// Device entry, and a connection's check mark, keep them in the language.
TEST_F(ShippedTableTest, ConnectButtonsKeepTheLanguageWhenTheWindowIsSetUpAgain) {
    Start();
    Apply(kColumnDE);
    ConnectionWindow& window = *windows_->connectionWindow;
    // Setting the window up for a device entry again must not reset its captions to English.
    window.OpenFor(kGpsSerial);
    EXPECT_EQ(window.ConnectGpsButton()->text(), "GPS verbinden");
    // With the connected flag set, Refresh appends a check mark to the translated caption instead
    // of replacing it.
    window.Controller().MutablePanel().gpsConnectedPicture = true;
    window.Refresh();
    EXPECT_EQ(window.ConnectGpsButton()->text(), QString::fromUtf8("GPS verbinden \u2714"));
    // A later language switch keeps the check mark while it changes the words.
    Apply(kColumnFR);
    EXPECT_EQ(window.ConnectGpsButton()->text(), QString::fromUtf8("Connecter GPS \u2714"));
    window.Controller().MutablePanel().gpsConnectedPicture = false;
    window.Refresh();
    EXPECT_EQ(window.ConnectGpsButton()->text(), "Connecter GPS");
    window.hide();
}

namespace {

// A table beside the program that cannot be used, as users' editors leave one.
struct UnusableTable {
    // name becomes the test's name once non-alphanumeric characters are replaced.
    const char* name;
    QByteArray bytes;
    // The text expected in parentheses after the file name in the red error line.
    const char* why;
};

const UnusableTable kUnusableTables[] = {
    {"Windows-1252", "Form\tComponent\tEN\tZH-CN\tDE\tIT\tFR\t\r\nForm1\tLabel1.Caption\tKan\xE4le\r\n",
     "line 2 is not UTF-8 (saved in Windows-1252?): the table is UTF-8 text"},
    {"no header", "Form1\tLabel1.Caption\tChannels\r\n",
     "no header: the first line is not \"Form, Component, EN, ...\""},
    {"a stray NUL", QByteArray("Form\tComponent\tEN\t\0\r\n", 21),
     "not text in UTF-8, Windows-1252 or UTF-16: a NUL character at byte offset 18"},
};

class UnusableTableTest : public ShippedTableTest, public ::testing::WithParamInterface<UnusableTable> {
  protected:
    // The panel is the process's: its red lines would stay in the next test's caption.
    void TearDown() override {
        MainMessagePanel().ClearMessages();
        ShippedTableTest::TearDown();
    }
};

}  // namespace

// A table beside the program that cannot be used is taken as missing, as its line says: the start
// names it with why, the stored language comes from the built-in table, as when there is no file
// at all, and so does each language chosen later, which names the file again.
TEST_P(UnusableTableTest, IsNamedAndTheBuiltInTableIsApplied) {
    // The broken table is written beside the program before the start, so the start itself finds
    // it.
    const QString file = folder_.path() + "/app_string.csv";
    const auto write = [&](const QByteArray& bytes) {
        QFile table(file);
        ASSERT_TRUE(table.open(QIODevice::WriteOnly));
        table.write(bytes);
    };
    write(GetParam().bytes);
    // Clears red lines left by earlier work in the process, so only this start's lines are
    // counted.
    MainMessagePanel().ClearMessages();
    Start("[Option]\r\nLanguage=DE\r\n");
    Main().OnTimer1Tick();
    EXPECT_EQ(Menu(0), "Datei");
    const QString why = QString::fromUtf8(GetParam().why);
    // The start's line is in English because the stored German is only applied later, at the first
    // show.
    QStringList expected{"Error: file not read, taken as missing: " + file + " (" + why + ")"};
    EXPECT_EQ(test::RedLineTexts(), expected);  // the first tick's German does not repeat the start's line
    expected << FileNotReadLine(file, why);     // in German now
    // Choosing a language reads the file again, finds it still unusable and adds a second line,
    // while the menu still comes from the built-in table.
    Apply(kColumnCN);
    EXPECT_EQ(Menu(0), "文件");
    EXPECT_EQ(test::RedLineTexts(), expected);
    // Put right, the file is the table, without a line.
    write("Form\tComponent\tEN\tZH-CN\tDE\tIT\tFR\t\r\nForm1\tMainMenu1-01\tFile\tF\tD\tF\tF\t\r\n");
    Apply(kColumnDE);
    // The corrected file is now the table, with no new red line, since expected was not extended.
    EXPECT_EQ(Menu(0), "D");
    EXPECT_EQ(test::RedLineTexts(), expected);
}

INSTANTIATE_TEST_SUITE_P(Tables, UnusableTableTest, ::testing::ValuesIn(kUnusableTables),
                         [](const ::testing::TestParamInfo<UnusableTable>& info) {
                             // gtest parameter names may hold only letters, digits and
                             // underscores, so "a stray NUL" becomes "a_stray_NUL".
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });
