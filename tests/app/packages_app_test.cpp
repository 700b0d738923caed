// Projects and packages on the whole start-up, offscreen: what the user typed into the generator
// panel and the EN 61000-4-20 window is saved by the Utilities entries and comes back into the
// same boxes when loaded; a project's coverage items draw on the RF coverage frame's chart.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <sys/stat.h>

#include <cctype>

#include "app/app_context.h"
#include "app/quorvel_app.h"
#include "core/message_panel.h"
#include "core/ui/main_window.h"
#include "core/ui/main_window_frame.h"
#include "core/utils_waits.h"
#include "core/virtual_clock.h"
#include "measurement/projects.h"
#include "platform/chart/ui/chart_widget.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "platform/ini/ini_file.h"
#include "platform/widgets/ui/labeled_edit.h"
#include "platform/widgets/ui/value_list_editor.h"
#include "qstring_printer.h"
#include "red_lines.h"

using namespace quorvel;

namespace {

class RecordedExit : public ProcessExit {
  public:
    void ExitNow(int) override {}
};

// A box of a window, the package key that holds it and two texts a user types.
struct BoxCase {
    const char* box;
    const char* section;
    const char* key;
    const char* saved;
    const char* typedAfter;
};

const BoxCase kGeneratorBoxes[] = {
    {"LabeledEdit1", "SetUp3", "T0", "25", "0"},
    {"LabeledEdit2", "SetUp3", "FREQ", "1.234.567", "150.000"},
    {"Edit6", "SetUp3", "FixFreq1Hz", "123.000", "9"},
    {"Edit42", "SetUp3", "FixFreq12dBm", "-7", "-20"},
    {"Edit48", "SetUp3", "Band6DwellSec", "500", "10000"},
    {"LabeledEdit20", "SetUp4", "Amp_inc", "2", "1"},
};

const BoxCase kTemBoxes[] = {
    {"Edit3", "Setup", "DistEutAnt", "10", "3"},
    {"Edit1", "Setup", "EutHeight", "0.80", "0.10"},
    {"Edit10", "Setup", "TemFactor", "2", "1"},
    {"Edit5", "Setup", "Zdbuv", "40", "3"},
};

class PackagesAppTest : public ::testing::Test {
  protected:
    void SetUp() override {
        MainMessagePanel().ClearMessages();
        app_.core.exit.Set(&exit_);
        windows_ = CreateAppWindows(app_, folder_.path() + "/", {});
        Main().OnTimer1Tick();
    }
    MainWindow& Main() { return *windows_->mainWindow; }
    QWidget& Window(const char* name) { return *windows_->Window(QString::fromLatin1(name)); }
    // The line edit of a box: a plain edit or the edit of a labelled one.
    QLineEdit* Edit(const char* window, const char* box) {
        QObject* found = Window(window).findChild<QObject*>(QString::fromLatin1(box));
        if (auto* labeled = qobject_cast<LabeledEdit*>(found)) return labeled->Edit();
        auto* edit = qobject_cast<QLineEdit*>(found);
        EXPECT_NE(edit, nullptr) << box;
        return edit;
    }
    void Type(const char* window, const char* box, const char* text) {
        QLineEdit* edit = Edit(window, box);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, QString::fromLatin1(text));
    }
    void Trigger(const char* entry, const QString& file) {
        dialogs_.QueueFileName(file);
        QAction* action = Main().MenuAction(QString::fromLatin1(entry));
        ASSERT_NE(action, nullptr) << entry;
        action->trigger();
    }
    QString Src() const { return folder_.path() + "/src/"; }

    VirtualWaits waits_;
    QTemporaryDir folder_;
    ScriptedDialogs dialogs_;
    ScopedAppDialogs dialogsScope_{dialogs_};
    RecordedExit exit_;
    AppContext app_;
    std::unique_ptr<AppWindows> windows_;
};

}  // namespace

TEST_F(PackagesAppTest, GeneratorBoxesRoundTripThroughAGenFile) {
    ASSERT_TRUE(QDir(Src()).mkpath("Generator"));
    for (const BoxCase& c : kGeneratorBoxes) Type("Form31", c.box, c.saved);
    const QString file = Src() + "Generator/bench.gen";
    Trigger("SaveGenratorSettings1", file);

    const IniFile saved(file);
    for (const BoxCase& c : kGeneratorBoxes)
        EXPECT_EQ(saved.ReadString(c.section, c.key, "<missing>"), QString::fromLatin1(c.saved)) << c.key;
    // A box nobody typed into is saved as the panel shows it.
    EXPECT_EQ(saved.ReadString("SetUp3", "Band1StopHz", "<missing>"), Edit("Form31", "Edit9")->text());

    for (const BoxCase& c : kGeneratorBoxes) Type("Form31", c.box, c.typedAfter);
    Trigger("LoadGeneratorSettings1", file);
    for (const BoxCase& c : kGeneratorBoxes) {
        EXPECT_EQ(Edit("Form31", c.box)->text(), QString::fromLatin1(c.saved)) << c.box;
        EXPECT_EQ(app_.applications->generatorPanel.Text(c.box), QString::fromLatin1(c.saved)) << c.box;
    }
    EXPECT_TRUE(Main().windowTitle().endsWith("  [Generator\\ bench.gen]"))
        << Main().windowTitle().toStdString();
}

TEST_F(PackagesAppTest, AGenFileWithoutAKeyGivesItsDefaultInThePanel) {
    const QString file = Src() + "old.gen";
    ASSERT_TRUE(QDir().mkpath(Src()));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[SetUp3]\r\nT0=5\r\n");
    }
    Type("Form31", "Edit48", "77");
    Trigger("LoadGeneratorSettings1", file);
    EXPECT_EQ(Edit("Form31", "LabeledEdit1")->text(), "5");
    EXPECT_EQ(Edit("Form31", "Edit48")->text(), "10000");
    EXPECT_EQ(Edit("Form31", "LabeledEdit17")->text(), "150.000");
}

TEST_F(PackagesAppTest, En61000BoxesRoundTripThroughATemFileWithTheWindowsCaptions) {
    ASSERT_TRUE(QDir().mkpath(Src()));
    for (const BoxCase& c : kTemBoxes) Type("Form22", c.box, c.saved);
    const QString file = Src() + "site.tem";
    Trigger("SaveEN61000Settings1", file);
    EXPECT_EQ(Window("Form22").windowTitle(), "EN 61000-4-20 Mode  [ site.tem]");

    const IniFile saved(file);
    for (const BoxCase& c : kTemBoxes)
        EXPECT_EQ(saved.ReadString(c.section, c.key, "<missing>"), QString::fromLatin1(c.saved)) << c.key;

    for (const BoxCase& c : kTemBoxes) Type("Form22", c.box, c.typedAfter);
    MainMessagePanel().ClearMessages();
    Trigger("LoadEN61000Settings1", file);
    for (const BoxCase& c : kTemBoxes)
        EXPECT_EQ(Edit("Form22", c.box)->text(), QString::fromLatin1(c.saved)) << c.box;
    EXPECT_EQ(Window("Form22").windowTitle(), "EN 61000-4-20 Mode [ site.tem]");
    QStringList lines;
    for (const MessageLine& line : MainMessagePanel().Lines()) lines << line.text;
    EXPECT_TRUE(lines.contains("Info: tem settings loaded")) << lines.join('|').toStdString();
}

TEST_F(PackagesAppTest, ProjectCoverageItemsDrawOnTheCoverageFramesChart) {
    ASSERT_TRUE(QDir().mkpath(Src()));
    {
        QFile f(Src() + "Cable1.cac");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(
            "[General]\r\nLevel_Interplot_Mode=lin\r\n[Data]\r\nFreq1=100.000\r\nLev1=1\r\n"
            "Freq2=200.000\r\nLev2=2\r\n");
    }
    auto* chart3 = Main().findChild<ChartWidget*>("Chart3");
    ASSERT_NE(chart3, nullptr);
    ValueListModel& rows = app_.projects->CoverageGrid();
    rows.SetValue(CoverageRow::Cable, "Cable1.cac");
    rows.SetValue(CoverageRow::High, "-20");
    app_.projects->ApplyProjectItem("CABLE_FF");
    app_.projects->ApplyProjectItem("High_dBm");
    EXPECT_EQ(&app_.projects->CoverageChart(), &chart3->Model());
    EXPECT_GT(chart3->Model().Series(CoverageSeries::Cable).Count(), 0);
    EXPECT_DOUBLE_EQ(chart3->Model().LeftAxis().Maximum(), -20);
}

namespace {

// The packages remembered in "emc_prj.ini" are there before the program starts.
class RememberedPackagesAppTest : public PackagesAppTest {
  protected:
    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(Src()));
        WriteText(Src() + "site.tem", "[Setup]\r\nDistEutAnt=10\r\n");
        WriteText(folder_.path() + "/emc_prj.ini", "[Files]\r\ntempackage=\r\ntem=site.tem\r\n");
        PackagesAppTest::SetUp();
    }
    static void WriteText(const QString& path, const QByteArray& text) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
};

}  // namespace

TEST_F(RememberedPackagesAppTest, TheStartUpLoadNamesTheTemFileInTheEn61000Caption) {
    EXPECT_EQ(Edit("Form22", "Edit3")->text(), "10");
    EXPECT_EQ(Window("Form22").windowTitle(), "EN 61000-4-20 Mode [ site.tem]");
    QStringList lines;
    for (const MessageLine& line : MainMessagePanel().Lines()) lines << line.text;
    EXPECT_FALSE(lines.contains("Info: tem settings loaded")) << lines.join('|').toStdString();
}

namespace {

// "emc_prj.ini" naming the project "Pr\u00FCfung-\u00E4.prj" with the "\u00FC" in UTF-8 and the
// "\u00E4" as one Windows-1252 byte (typed on Windows), an immunity package and no immpackage
// key: the immunity window's start-up load adds the key and so rewrites the file.
class MixedEncodingMemoryAppTest : public PackagesAppTest {
  protected:
    static constexpr char kProjLine[] =
        "\r\nproj=Pr\xC3\xBC"
        "fung-\xE4.prj\r\n";
    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(Src() + "Immunity"));
        QFile memory(folder_.path() + "/emc_prj.ini");
        ASSERT_TRUE(memory.open(QIODevice::WriteOnly));
        memory.write(QByteArray("[Files]\r\npackage=\r\nimm=i.imm") + kProjLine);
        memory.close();
        PackagesAppTest::SetUp();
    }
};

}  // namespace

TEST_F(MixedEncodingMemoryAppTest, TheStartKeepsTheBytesOfTheProjectLine) {
    QFile memory(folder_.path() + "/emc_prj.ini");
    ASSERT_TRUE(memory.open(QIODevice::ReadOnly));
    const QByteArray bytes = memory.readAll();
    EXPECT_TRUE(bytes.contains("\r\nimmpackage=")) << bytes.toStdString();  // the start rewrote it
    EXPECT_TRUE(bytes.contains(kProjLine)) << bytes.toStdString();
}

namespace {

// A mode window covers the main window's messages: a package of that mode that could not be
// saved is told in the window's own messages too.
struct CoveringMode {
    const char* entry;   // the Mode menu entry
    const char* window;  // the window that holds the messages
    const char* memo;
    const char* file;  // under src/
};

const CoveringMode kCoveringModes[] = {
    {"Power1", "Form1", "memo2", "Coverage/site.cov"},
    {"G1", "Form31", "Memo1", "Generator/bench.gen"},
    {"Immunity1", "Form26", "Memo1", "Immunity/bench.imm"},
};

class CoveringModeAppTest : public PackagesAppTest, public ::testing::WithParamInterface<CoveringMode> {};

}  // namespace

TEST_P(CoveringModeAppTest, SaveProjOverAFolderSaysWhyInTheModesWindow) {
    const CoveringMode& mode = GetParam();
    // A folder where the package should be: it cannot be written.
    const QString path = Src() + mode.file;
    ASSERT_TRUE(QDir().mkpath(path));
    Main().resize(1400, 900);
    Main().show();
    Main().MenuAction(QString::fromLatin1(mode.entry))->trigger();
    Trigger("updateexisting1", path);
    const QString line = "Error: project file not saved, the old file is kept: " + path +
                         " (not written, because it is not a regular file)";
    QWidget& window = QLatin1String(mode.window) == QLatin1String("Form1") ? static_cast<QWidget&>(Main())
                                                                           : Window(mode.window);
    auto* memo = window.findChild<QPlainTextEdit*>(QString::fromLatin1(mode.memo));
    ASSERT_NE(memo, nullptr);
    EXPECT_TRUE(memo->isVisible());  // where the user is
    EXPECT_EQ(memo->toPlainText().split('\n').filter("Error: ").join('|'), line);
    EXPECT_EQ(MainMessagePanel().Lines().back().text, line);
}

INSTANTIATE_TEST_SUITE_P(Modes, CoveringModeAppTest, ::testing::ValuesIn(kCoveringModes),
                         [](const ::testing::TestParamInfo<CoveringMode>& info) {
                             return std::string(info.param.entry);
                         });

namespace {

// A project or package file of each kind, what the user typed into its window before loading
// it, and where the window tells a refusal.
struct LoadedKind {
    const char* name;
    int mode;            // the work mode the load is made in (1 EMC, 2 RF coverage, 3 generator, 4 immunity)
    const char* entry;   // the menu entry that loads it
    const char* file;    // under src/
    const char* window;  // the window that holds the typed row ("Frame141": the RF coverage frame)
    const char* grid;    // the grid of the row; nullptr: `row` is a box
    const char* row;     // the grid row's key, or the box's name
    const char* typed;
    const char* memo;  // the window's messages that tell the refusal; nullptr: the main window's only
};

const LoadedKind kLoadedKinds[] = {
    {"project", 1, "load1", "lab.prj", "Form1", "ValueListEditor1", "Margin1[dB]", "3", nullptr},
    {"coverage", 2, "load1", "Coverage/lab.cov", "Frame141", "ValueListEditor2", "RBW [Hz]", "120000",
     "memo2"},
    {"generator", 3, "load1", "Generator/lab.gen", "Form31", nullptr, "LabeledEdit1", "25", "Memo1"},
    {"immunity", 4, "load1", "Immunity/lab.imm", "Form26", "ValueListEditor2", "Freq Step Sweep[%]", "5",
     "Memo1"},
    {"EN 61000-4-20", 1, "LoadEN61000Settings1", "Temcell/lab.tem", "Form22", nullptr, "Edit3", "10",
     nullptr},
};

// What is at the file's place: nothing the loader can read.
enum class Fault { Fifo, TooLarge, NoText };

struct FaultCase {
    const char* name;
    Fault fault;
    const char* why;
};

const FaultCase kFaults[] = {
    {"a FIFO", Fault::Fifo, "not a regular file"},
    {"larger than any package", Fault::TooLarge, "larger than 64 MB"},
    {"no text", Fault::NoText, "not text in UTF-8, Windows-1252 or UTF-16: a NUL character at byte offset 7"},
};

struct RefusedLoad {
    LoadedKind kind;
    FaultCase fault;
};

void PrintTo(const RefusedLoad& c, std::ostream* os) {
    *os << c.kind.name << ", " << c.fault.name;
}

std::vector<RefusedLoad> RefusedLoads() {
    std::vector<RefusedLoad> cases;
    for (const LoadedKind& kind : kLoadedKinds)
        for (const FaultCase& fault : kFaults) cases.push_back({kind, fault});
    return cases;
}

class RefusedLoadAppTest : public PackagesAppTest, public ::testing::WithParamInterface<RefusedLoad> {
  protected:
    QWidget& Holder(const char* window) {
        if (QLatin1String(window) == QLatin1String("Form1")) return Main();
        if (QLatin1String(window) == QLatin1String("Frame141")) return Main().Coverage();
        return Window(window);
    }
    // The row as the user sees it.
    QString RowText(const LoadedKind& k) {
        if (k.grid == nullptr) return Edit(k.window, k.row)->text();
        ValueListEditor* grid = Holder(k.window).findChild<ValueListEditor*>(QString::fromLatin1(k.grid));
        return grid->Rows().Value(grid->Rows().FindRow(QString::fromLatin1(k.row)));
    }
    // Typed as a user types: into the box, or into the grid's row and committed with Return.
    void TypeRow(const LoadedKind& k) {
        if (k.grid == nullptr) return Type(k.window, k.row, k.typed);
        ValueListEditor* grid = Holder(k.window).findChild<ValueListEditor*>(QString::fromLatin1(k.grid));
        ASSERT_NE(grid, nullptr);
        ASSERT_TRUE(grid->isVisible());
        const int row = grid->Rows().FindRow(QString::fromLatin1(k.row));
        ASSERT_GT(row, 0);
        QApplication::setActiveWindow(grid->window());
        grid->setFocus(Qt::TabFocusReason);
        grid->setCurrentIndex(grid->model()->index(ValueListEditor::ViewRow(row), 1));
        for (const char ch : std::string(k.typed)) QTest::keyClick(QApplication::focusWidget(), ch);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ProcessMessages();
    }
    static QByteArray Bytes(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
    }
};

}  // namespace

// A project or package that cannot be read is refused and changes nothing: the row the user typed,
// the captions and the remembered files stay as they were, and the refusal is told in the main
// window's messages and in the mode's own window.
TEST_P(RefusedLoadAppTest, ARefusedLoadKeepsWhatTheUserTyped) {
    const LoadedKind& kind = GetParam().kind;
    const FaultCase& fault = GetParam().fault;
    waits_.pump.SetDispatchQtEvents(true);  // Return's commit runs once the events do
    Main().resize(1400, 900);
    Main().show();
    QApplication::sendPostedEvents();
    Main().Frame().SwitchMode(kind.mode);
    TypeRow(kind);
    const QString typed = RowText(kind);
    ASSERT_FALSE(typed.isEmpty());

    const QString path = Src() + kind.file;
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    switch (fault.fault) {
        case Fault::Fifo:
            ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
            break;
        case Fault::TooLarge: {
            QFile big(path);  // sparse: no disk space taken
            ASSERT_TRUE(big.open(QIODevice::WriteOnly));
            ASSERT_TRUE(big.resize(qint64{64} * 1024 * 1024 + 1));
            break;
        }
        case Fault::NoText: {
            QFile binary(path);
            ASSERT_TRUE(binary.open(QIODevice::WriteOnly));
            binary.write(QByteArray("[SetUp]\0\r\nStart_Hz=1\r\n", 22));
            break;
        }
    }
    const QString memory = folder_.path() + "/emc_prj.ini";
    const QByteArray memoryBefore = Bytes(memory);
    const QString caption = Main().windowTitle();
    const QString temCaption = Window("Form22").windowTitle();
    MainMessagePanel().ClearMessages();
    Trigger(kind.entry, path);

    EXPECT_EQ(RowText(kind), typed);
    EXPECT_EQ(Main().windowTitle(), caption);
    EXPECT_EQ(Window("Form22").windowTitle(), temCaption);
    EXPECT_EQ(Bytes(memory), memoryBefore);
    const QString line = "Error: file not read, taken as missing: " + path + " (" + fault.why + ")";
    const QStringList red = test::RedLineTexts();
    EXPECT_EQ(red, QStringList{line});
    if (kind.memo != nullptr) {
        // The RF coverage frame's messages are the main window's memo2.
        QWidget& holder =
            QLatin1String(kind.window) == QLatin1String("Frame141") ? Main() : Holder(kind.window);
        auto* memo = holder.findChild<QPlainTextEdit*>(QString::fromLatin1(kind.memo));
        ASSERT_NE(memo, nullptr);
        EXPECT_TRUE(memo->toPlainText().split('\n').contains(line)) << memo->toPlainText().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(KindsAndFaults, RefusedLoadAppTest, ::testing::ValuesIn(RefusedLoads()),
                         [](const ::testing::TestParamInfo<RefusedLoad>& info) {
                             std::string name =
                                 std::string(info.param.kind.name) + "__" + info.param.fault.name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });
