// The table editor window offscreen, its controls found by objectName: opening, loading, closing
// with the chart restored, the kind set-ups, the file list, Save, the range edits, Verify&Show,
// the CSV import with its Cancel, and the cell editing of the segment grid.
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

#include "core/settings.h"
#include "core/utils_waits.h"
#include "core/virtual_clock.h"
#include "datafile_fixture.h"
#include "datafiles/datafiles_context.h"
#include "datafiles/ui/table_editor_window.h"
#include "datafiles/ui/table_grid_model.h"
#include "platform/chart/chart_display_state.h"
#include "platform/chart/chart_model.h"
#include "platform/ini/ini_file.h"

namespace quorvel {
namespace {

// The main window as the editor's notices reach it, and the window the editor opens beside.
struct FakeMainWindow {
    void Listen(TableEditorWindow& editor) {
        QObject::connect(&editor, &TableEditorWindow::OpenKindChanged, &editor,
                         [this](int kind) { checked = kind; });
        QObject::connect(&editor, &TableEditorWindow::UnitBoxesVisibleChanged, &editor,
                         [this](bool visible) { unitBoxes = visible; });
        QObject::connect(&editor, &TableEditorWindow::ImportRunningChanged, &editor,
                         [this](bool running) { entriesEnabled = !running; });
        window.move(100, 40);
        editor.SetPlacement(&window);
    }
    QWidget window;
    int checked = -1;
    bool unitBoxes = true;
    bool entriesEnabled = true;
};

struct CountingPickLists : ProjectPickLists {
    void FillProjectPickLists() override { ++calls; }
    int calls = 0;
};

// A dispatch lets one virtual millisecond pass (and Qt's own events through), so a scripted event
// at t = N runs while the CSV import reads line N.
class LinePump : public RecordingPump {
  public:
    explicit LinePump(VirtualClock& clock) : RecordingPump(clock), clock_(clock) {
        SetDispatchQtEvents(true);
    }
    void ProcessMessages() override {
        clock_.Advance(1);
        RecordingPump::ProcessMessages();
    }

  private:
    VirtualClock& clock_;
};

class TableEditorWindowTest : public DataFileTest {
  protected:
    TableEditorWindowTest() : pump(clock), lineWaits(clock, pump), data(env) {
        previousWaits = SetAppWaits(&lineWaits);
        chart.BottomAxis().SetMinMax(9, 30000);
        chart.LeftAxis().SetMinMax(-11, 120);
    }
    ~TableEditorWindowTest() override {
        window.reset();
        SetAppWaits(previousWaits);
    }
    void Make(bool importCsv = false, bool receiver = false) {
        settings.Import_CSV = importCsv;
        data.env.ReceiverEdition = receiver;
        window = std::make_unique<TableEditorWindow>(TableEditorContext{data, chart, display, settings});
        main.Listen(*window);
        data.projectPickLists.Set(&pickLists);
    }
    // Opens an editor and makes its window the active one, as a user's click would.
    void Open(int kind) {
        window->OpenEditor(kind);
        Activate();
    }
    void Activate() {
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
        ProcessMessages();
    }
    template <class T>
    T* Find(const char* name) const {
        T* control = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    QTableView* Grid() const { return Find<QTableView>("StringGrid1"); }
    QAbstractItemModel* Model() const { return Grid()->model(); }
    QString Cell(int col, int row) const { return Model()->index(row - 1, col).data().toString(); }
    int GridRows() const { return Model()->rowCount() + 1; }  // the title row counted, as the table does
    QString Header(int col) const { return Model()->headerData(col, Qt::Horizontal).toString(); }
    void SetCell(int col, int row, const QString& text) {
        Model()->setData(Model()->index(row - 1, col), text);
    }
    void Click(const char* button) { Find<QPushButton>(button)->click(); }
    // A mouse click on a grid cell, as the user makes it.
    void ClickCell(int col, int row) {
        const QModelIndex index = Model()->index(row - 1, col);
        Grid()->scrollTo(index);
        QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, Grid()->visualRect(index).center());
    }
    QComboBox* Box(int n) const {
        return Find<QComboBox>(QStringLiteral("ComboBox%1").arg(n).toLatin1().constData());
    }
    void DoubleClickFile(const QString& entry) {
        auto* list = Find<QListWidget>("FileListBox1");
        const QList<QListWidgetItem*> items = list->findItems(entry, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << entry.toStdString();
        DoubleClickAt(list->viewport(), list->visualItemRect(items[0]).center());
    }
    // A double click as the platform delivers it: press, release, press, double click, release.
    static void DoubleClickAt(QWidget* widget, QPoint at) {
        QTest::mouseClick(widget, Qt::LeftButton, {}, at);
        QTest::mousePress(widget, Qt::LeftButton, {}, at);
        QMouseEvent dbl(QEvent::MouseButtonDblClick, at, widget->mapToGlobal(at), Qt::LeftButton,
                        Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &dbl);
        QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
    }
    QStringList FileList() const {
        QStringList entries;
        auto* list = Find<QListWidget>("FileListBox1");
        for (int i = 0; i < list->count(); ++i) entries << list->item(i)->text();
        return entries;
    }
    static QColor FontColour(const QLineEdit* edit) { return edit->palette().color(QPalette::Text); }
    void PutCable(const QString& relative, std::initializer_list<std::pair<const char*, const char*>> rows) {
        QByteArray bytes = "[General]\r\nLevel_Interplot_Mode=lin\r\n[Data]\r\n";
        int n = 1;
        for (const auto& [f, l] : rows) {
            bytes += "Freq" + QByteArray::number(n) + "=" + f + "\r\nLev" + QByteArray::number(n) + "=" + l +
                     "\r\n";
            ++n;
        }
        Put(relative, bytes);
    }

    VirtualClock clock;
    LinePump pump;
    Waits lineWaits;
    Waits* previousWaits = nullptr;
    DatafilesContext data;
    ChartModel chart;
    ChartDisplayState display;
    Settings settings;
    FakeMainWindow main;
    CountingPickLists pickLists;
    std::unique_ptr<TableEditorWindow> window;
};

const QColor kRed = ColourFromPlatformValue(kCellRed);
const QColor kGreen = ColourFromPlatformValue(kCellGreen);

// The editor opens 10 px right of and 70 px below the window it is placed by, wide enough for
// every column of its grid, and wholly inside the screen with its frame: pulled in from the
// screen's right and bottom edges; the segment table's 13 columns (1074 px) widen it, as far as
// the screen's width.
TEST_F(TableEditorWindowTest, OpensBesideItsPlacementWindowInsideTheScreen) {
    Make();
    const QRect room = window->screen()->availableGeometry();
    ASSERT_EQ(room.topLeft(), QPoint(0, 0));
    ASSERT_GE(room.width(), 700);
    ASSERT_LT(room.width(), 1074);
    ASSERT_GE(room.height(), 700);
    const struct {
        QPoint placement;
        int kind;
        QRect (*frame)(QRect room, QSize margins);  // where the window stands with its frame
    } cases[] = {
        {{20, 30}, 1, [](QRect, QSize m) { return QRect(QPoint(30, 100), QSize(600, 400) + m); }},
        {{room.width() - 300, room.height() - 200},
         2,
         [](QRect r, QSize m) {
             const QSize outer = QSize(600, 400) + m;
             return QRect(QPoint(r.width() - outer.width(), r.height() - outer.height()), outer);
         }},
        {{20, 30}, 4, [](QRect r, QSize m) { return QRect(0, 100, r.width(), 400 + m.height()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        main.window.move(c.placement);
        window->resize(600, 400);
        Open(c.kind);
        const QSize margins = window->frameGeometry().size() - window->size();
        EXPECT_EQ(window->frameGeometry(), c.frame(room, margins));
        window->close();
    }
}

TEST_F(TableEditorWindowTest, CreationMakesAHiddenToolWindowWithItsControls) {
    Make();
    EXPECT_EQ(window->objectName(), "Form3");
    EXPECT_EQ(window->windowTitle(), "Edit Lim");
    EXPECT_TRUE(window->isWindow());
    EXPECT_EQ(window->windowType(), Qt::Tool);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(Model()->rowCount(), 499);  // 500 rows, the first the titles
    EXPECT_EQ(Model()->columnCount(), 8);
    for (const char* hidden :
         {"FileListBox2", "Button5", "Button6", "CheckBox1", "SpinEdit1", "Label7", "Button8", "CheckBox4"})
        EXPECT_FALSE(Find<QWidget>(hidden)->isVisibleTo(window.get())) << hidden;
    EXPECT_FALSE(Find<QCheckBox>("CheckBox4")->isChecked());
    EXPECT_TRUE(Find<QCheckBox>("CheckBox5")->isChecked());
    EXPECT_FALSE(Find<QCheckBox>("CheckBox2")->isChecked());
    EXPECT_FALSE(Find<QCheckBox>("CheckBox3")->isEnabled());
    EXPECT_FALSE(Find<QSpinBox>("SpinEdit1")->isEnabled());
    EXPECT_EQ(Find<QPushButton>("Button2")->text(), "Verify&&Show");
    EXPECT_FALSE(Find<QPushButton>("Button3")->isEnabled());
    EXPECT_EQ(Find<QLineEdit>("Edit3")->text(), "Cisperxxx");
    // The range edits hold the chart's range, in Hz for the frequencies.
    EXPECT_EQ(Find<QLineEdit>("Edit1")->text(), "9000");
    EXPECT_EQ(Find<QLineEdit>("Edit2")->text(), "30000000");
    EXPECT_EQ(Find<QLineEdit>("Edit4")->text(), "-11");
    EXPECT_EQ(Find<QLineEdit>("Edit5")->text(), "120");
    const int counts[] = {12, 6, 12, 6, 6};
    for (int n = 1; n <= 5; ++n) {
        EXPECT_EQ(Box(n)->count(), counts[n - 1]) << n;
        EXPECT_EQ(Box(n)->currentIndex(), 0) << n;
        EXPECT_FALSE(Box(n)->isVisibleTo(window.get())) << n;
        EXPECT_FALSE(Box(n)->isEditable()) << n;
    }
    EXPECT_EQ(data.editor.EditorKind, 0);
    EXPECT_FALSE(data.editor.EditorOpen);
    EXPECT_EQ(data.editor.EditorUnitText, "dB");
}

// ---- Opening, loading, closing --------------------------------------------------------------------

struct Step {
    enum What { Open, Load, Close, CloseBox } what;
    int kind = 0;
};

struct Sequence {
    const char* name;
    std::vector<Step> steps;
    int rows;  // grid rows at the end, the title row counted
    const char* header2;
    const char* unitText;
};

TEST_F(TableEditorWindowTest, OpenLoadCloseSequences) {
    Put(QStringLiteral("src/a.lim"),
        "[Data]\r\nFreq1=150000\r\nLev1=66\r\nFreq2=500000\r\nLev2=56\r\nFreq3=5000000\r\nLev3=56\r\n");
    PutCable(QStringLiteral("src/comp/others/c.cac"), {{"150000", "1"}, {"30000000", "3"}});
    const Sequence cases[] = {
        {"limit kept after closing",
         {{Step::Open, 1}, {Step::Load}, {Step::Close}, {Step::Open, 1}},
         4,
         "dBuV",
         "dBuV"},
        {"kept after the close box",
         {{Step::Open, 1}, {Step::Load}, {Step::CloseBox}, {Step::Open, 1}},
         4,
         "dBuV",
         "dBuV"},
        {"another kind empties",
         {{Step::Open, 1}, {Step::Load}, {Step::Close}, {Step::Open, 2}},
         2,
         "dB",
         "dB"},
        {"same kind twice while open keeps", {{Step::Open, 2}, {Step::Load}, {Step::Open, 2}}, 3, "dB", "dB"},
        {"switch and back empties",
         {{Step::Open, 2}, {Step::Load}, {Step::Open, 1}, {Step::Open, 2}},
         2,
         "dB",
         "dB"},
        {"segments leave the unit of the limit", {{Step::Open, 1}, {Step::Open, 4}}, 2, "Stop[Hz]", "dBuV"},
    };
    for (const Sequence& c : cases) {
        SCOPED_TRACE(c.name);
        data.editor = EditorState{};
        data.editorTable = TableDocument{};
        Make();
        for (const Step& s : c.steps) {
            switch (s.what) {
                case Step::Open:
                    Open(s.kind);
                    break;
                case Step::Load:
                    DoubleClickFile(data.editor.EditorKind == 1 ? "a.lim" : "comp/others/c.cac");
                    break;
                case Step::Close:
                    Click("Button1");
                    break;
                case Step::CloseBox:
                    window->close();
                    break;
            }
        }
        EXPECT_EQ(GridRows(), c.rows);
        EXPECT_EQ(Header(2), c.header2);
        EXPECT_EQ(data.editor.EditorUnitText, c.unitText);
        EXPECT_TRUE(window->isVisible());
    }
}

TEST_F(TableEditorWindowTest, SegmentEditorFirstLeavesTheUnitTextAtItsStart) {
    Make();
    Open(4);
    EXPECT_EQ(data.editor.EditorUnitText, "dB");
    EXPECT_EQ(Header(1), "Start[Hz]");
}

TEST_F(TableEditorWindowTest, ClosingRestoresTheChartOfTheFirstShowing) {
    Make();
    chart.Series(ChartRole::Raw1).SetActive(true);
    chart.Series(ChartRole::Cable).SetActive(false);
    chart.Series(ChartRole::Lim2).SetActive(false);
    std::vector<bool> before;
    for (int n = 1; n <= chart.SeriesCount(); ++n) before.push_back(chart.Series(n).Active());
    window->resize(600, 522);  // room beside the main window on the test's 800 px screen
    Open(1);
    EXPECT_TRUE(data.editor.EditorOpen);
    EXPECT_EQ(main.checked, 1);
    EXPECT_FALSE(main.unitBoxes);
    EXPECT_FALSE(chart.LeftAxis().TitleVisible());
    EXPECT_EQ(window->pos(), QPoint(110, 110));
    for (int n = 1; n <= chart.SeriesCount(); ++n)
        EXPECT_EQ(chart.Series(n).Active(), n == ChartRole::Edit) << n;
    // Zooms and a switch of kind while open store nothing again.
    chart.BottomAxis().SetMinMax(100, 200);
    chart.LeftAxis().SetMinMax(10, 20);
    chart.Series(ChartRole::Raw1).SetActive(true);
    Open(2);
    EXPECT_EQ(main.checked, 2);
    chart.BottomAxis().SetMinMax(40000, 50000);
    Click("Button1");
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(data.editor.EditorOpen);
    EXPECT_EQ(data.editor.EditorKind, 2);
    EXPECT_EQ(main.checked, 0);
    EXPECT_TRUE(main.unitBoxes);
    EXPECT_TRUE(chart.LeftAxis().TitleVisible());
    EXPECT_EQ(chart.BottomAxis().Minimum(), 9);
    EXPECT_EQ(chart.BottomAxis().Maximum(), 30000);
    EXPECT_EQ(chart.LeftAxis().Minimum(), -11);
    EXPECT_EQ(chart.LeftAxis().Maximum(), 120);
    before[ChartRole::Edit - 1] = false;
    for (int n = 1; n <= chart.SeriesCount(); ++n) EXPECT_EQ(chart.Series(n).Active(), before[n - 1]) << n;
    EXPECT_EQ(pickLists.calls, 1);
    // The close box does the same.
    chart.BottomAxis().SetMinMax(1, 2);
    Open(6);
    chart.BottomAxis().SetMinMax(3, 4);
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(data.editor.EditorOpen);
    EXPECT_EQ(chart.BottomAxis().Minimum(), 1);
    EXPECT_EQ(chart.BottomAxis().Maximum(), 2);
    EXPECT_EQ(pickLists.calls, 2);
}

TEST_F(TableEditorWindowTest, SegmentEditorKeepsTheUnitDisplayAndTheEditSeriesOff) {
    Make();
    Open(4);
    EXPECT_TRUE(main.unitBoxes);
    EXPECT_TRUE(chart.LeftAxis().TitleVisible());
    EXPECT_FALSE(chart.Series(ChartRole::Edit).Active());
}

TEST_F(TableEditorWindowTest, KindSetUpInEveryEditionWithAndWithoutCsvImport) {
    const char* const csv[] = {"Button5", "Button8", "Button6", "CheckBox1", "SpinEdit1", "Label7"};
    const char* const i2e[] = {"Label8", "Edit6", "Label9", "Edit7"};
    const char* const plot[] = {"Edit1",  "Edit2",  "Edit4",     "Edit5",     "Label1", "Label2",
                                "Label5", "Label6", "CheckBox2", "CheckBox5", "Button2"};
    const char* const captions[] = {"",
                                    "Edit limit factor",
                                    "Edit cable factor",
                                    "Edit lisn factor",
                                    "Edit segments",
                                    "Edit gain factor",
                                    "Edit antenna factor"};
    for (bool importCsv : {false, true}) {
        for (bool receiver : {false, true}) {
            window.reset();
            data.editor = EditorState{};
            Make(importCsv, receiver);
            for (int kind : {3, 1, 2, 4, 5, 6, 3}) {
                SCOPED_TRACE(testing::Message()
                             << "kind " << kind << " csv " << importCsv << " rx " << receiver);
                Open(kind);
                const EditorKindSetup s = EditorSetupFor(kind, importCsv, receiver);
                EXPECT_EQ(window->windowTitle(), captions[kind]);
                for (const char* name : csv) EXPECT_EQ(Find<QWidget>(name)->isVisible(), s.CsvGroup) << name;
                for (const char* name : i2e) EXPECT_EQ(Find<QWidget>(name)->isVisible(), s.I2EGroup) << name;
                for (const char* name : plot)
                    EXPECT_EQ(Find<QWidget>(name)->isVisible(), s.PlotGroup) << name;
                for (const char* name : {"Button1", "Button3", "Edit3", "Label3", "Label4", "FileListBox1"})
                    EXPECT_TRUE(Find<QWidget>(name)->isVisible()) << name;
                EXPECT_FALSE(Find<QWidget>("CheckBox3")->isVisible());
                EXPECT_TRUE(Find<QPushButton>("Button3")->isEnabled());
                EXPECT_EQ(Find<QLabel>("Label6")->text(), s.Label6);
                ASSERT_EQ(Model()->columnCount(), s.ColCount());
                for (int c = 0; c < s.ColCount(); ++c) {
                    EXPECT_EQ(Header(c), s.Headers[c]) << c;
                    EXPECT_EQ(Grid()->columnWidth(c), s.ColumnWidths[static_cast<size_t>(c)]) << c;
                }
                EXPECT_EQ(Grid()->horizontalHeader()->height(), 20);
                EXPECT_EQ(Cell(0, 1), s.FirstRowLabel);
                EXPECT_EQ(GridRows(), 2);
                EXPECT_TRUE(Find<QLineEdit>("Edit3")->text().isEmpty());
                if (kind == 3) {
                    EXPECT_EQ(Find<QLineEdit>("Edit6")->text(), "none");
                    EXPECT_EQ(Find<QLineEdit>("Edit7")->text(), "none");
                }
                if (kind == 4) {
                    EXPECT_EQ(Header(8), receiver ? "FLT_BW" : "RT_BW");
                    EXPECT_EQ(Header(12), receiver ? "-" : "SCPI_B");
                }
            }
        }
    }
}

TEST_F(TableEditorWindowTest, ClearLeavesTheTitlesTheFirstLabelAndTwoRows) {
    Make();
    Open(4);
    Click("Button7");
    Click("Button7");
    SetCell(1, 1, "150000");
    SetCell(7, 2, "QPEAK");
    Click("Button4");
    EXPECT_EQ(GridRows(), 2);
    EXPECT_EQ(Cell(0, 1), "SEG1");
    EXPECT_TRUE(Cell(1, 1).isEmpty());
    EXPECT_EQ(Header(1), "Start[Hz]");
}

TEST_F(TableEditorWindowTest, FileListOfAFixtureDataRoot) {
    PutCable(QStringLiteral("src/comp/others/c.cac"), {{"150000", "1"}});
    Put(QStringLiteral("src/EN55032.seg"), "[Data]\r\nFRQa__1=150.000\r\nFRQb__1=30000000\r\n");
    Put(QStringLiteral("src/rt/fast.seg_rtr10"), "[Data]\r\nFRQa__1=9000\r\nFRQb__1=150000\r\n");
    Put(QStringLiteral("src/.backup/old.seg"), "[Data]\r\n");
    Make();
    Open(4);
    EXPECT_EQ(FileList(), (QStringList{"EN55032.seg", "rt/fast.seg_rtr10"}));
    EXPECT_EQ(Find<QLabel>("Label3")->text(), "Files 2");
    // An entry in a sub-folder loads from there (after the question, answered Yes).
    DoubleClickFile("rt/fast.seg_rtr10");
    EXPECT_EQ(Cell(1, 1), "9000");
    EXPECT_EQ(Cell(2, 1), "150000");
    EXPECT_EQ(Find<QLineEdit>("Edit3")->text(), Path("src/rt/fast.seg_rtr10"));
    DoubleClickFile("EN55032.seg");
    EXPECT_EQ(Cell(1, 1), "150000");
    Open(2);
    EXPECT_EQ(FileList(), QStringList{"comp/others/c.cac"});
    EXPECT_EQ(Find<QLabel>("Label3")->text(), "Files 1");
}

TEST_F(TableEditorWindowTest, AbortedLoadLeavesTheGridEmptied) {
    PutCable(QStringLiteral("src/comp/others/c.cac"), {{"150000", "1"}, {"300000", "2"}});
    Make();
    Open(2);
    DoubleClickFile("comp/others/c.cac");
    EXPECT_EQ(GridRows(), 3);
    boxes.QueueAnswer(DialogButton::Abort);
    DoubleClickFile("comp/others/c.cac");
    EXPECT_EQ(GridRows(), 2);
    EXPECT_TRUE(Cell(1, 1).isEmpty());
}

// ---- Save ---------------------------------------------------------------------------------------------

TEST_F(TableEditorWindowTest, SaveKeepsThousandsDotsAndRefusesADecimalFrequency) {
    Make();
    Open(2);
    Click("Button7");
    SetCell(1, 1, "150.000");
    SetCell(2, 1, "1.5");
    SetCell(1, 2, "1.000.000");
    SetCell(2, 2, "2");
    const QString path = Path(QStringLiteral("src/comp/others/new.cac"));
    boxes.QueueFileName(path);
    Click("Button3");
    const QByteArray saved = Get(QStringLiteral("src/comp/others/new.cac"));
    EXPECT_TRUE(saved.contains("Freq1=150.000\r\nLev1=1.5\r\nFreq2=1.000.000\r\nLev2=2\r\n"))
        << saved.toStdString();
    EXPECT_EQ(FileList(), QStringList{"comp/others/new.cac"});
    EXPECT_EQ(Find<QLabel>("Label3")->text(), "Files 1");  // the count follows the list

    SetCell(1, 2, "12.5");
    boxes.ClearRecords();
    panel.ClearMessages();
    Click("Button3");
    EXPECT_TRUE(boxes.Records().isEmpty());  // no dialog
    EXPECT_EQ(Lines(),
              QStringList{"255:Error: file not saved, a frequency holds a decimal point (whole Hz only): "
                          "Freq2: 12.5"});
    EXPECT_EQ(Get(QStringLiteral("src/comp/others/new.cac")), saved);
}

TEST_F(TableEditorWindowTest, SegmentSaveLooksAtStartAndStop) {
    Make();
    Open(4);
    SetCell(1, 1, "150000");
    SetCell(2, 1, "30000000.5");
    Click("Button3");
    EXPECT_TRUE(boxes.Records().isEmpty());
    EXPECT_EQ(
        Lines().value(0),
        "255:Error: file not saved, a frequency holds a decimal point (whole Hz only): SEG1: 30000000.5");
}

// ---- Range edits, Autoscale, Verify&Show -------------------------------------------------------------

TEST_F(TableEditorWindowTest, FrequencyEditsMoveTheBottomAxis) {
    Make();
    Open(2);
    chart.BottomAxis().SetMinMax(0, 1000);
    struct Case {
        const char* edit;
        const char* text;
        bool green;
        double min, max;
    };
    const Case cases[] = {
        {"Edit1", "150000", true, 150, 1000},   {"Edit1", "1000000", false, 150, 1000},
        {"Edit1", "150.000", true, 0.15, 1000}, {"Edit1", "150,000", false, 0.15, 1000},
        {"Edit1", "  200000", true, 200, 1000}, {"Edit1", "300000 ", false, 200, 1000},
        {"Edit1", "1E6", false, 200, 1000},     {"Edit2", "1E6", true, 200, 1000},
        {"Edit2", "2E6", true, 200, 2000},      {"Edit2", "100000", false, 200, 2000},
        {"Edit2", "200000", false, 200, 2000},  // equal to the minimum: refused
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.edit) + " " + c.text);
        auto* edit = Find<QLineEdit>(c.edit);
        edit->setText(QString::fromLatin1(c.text));
        EXPECT_EQ(FontColour(edit), c.green ? kGreen : kRed);
        EXPECT_EQ(chart.BottomAxis().Minimum(), c.min);
        EXPECT_EQ(chart.BottomAxis().Maximum(), c.max);
    }
    // An empty edit changes neither its colour nor the axis.
    Find<QLineEdit>("Edit2")->clear();
    EXPECT_EQ(FontColour(Find<QLineEdit>("Edit2")), kRed);
    EXPECT_EQ(chart.BottomAxis().Maximum(), 2000);
}

TEST_F(TableEditorWindowTest, LevelEditsTakeWholeNumbersAndDropDots) {
    Make();
    Open(1);
    chart.LeftAxis().SetMinMax(-11, 120);
    auto* minimum = Find<QLineEdit>("Edit4");
    auto* maximum = Find<QLineEdit>("Edit5");
    minimum->setText("-20.5");
    EXPECT_EQ(minimum->text(), "-205");
    EXPECT_EQ(minimum->cursorPosition(), 4);
    EXPECT_EQ(FontColour(minimum), kGreen);
    EXPECT_EQ(chart.LeftAxis().Minimum(), -205);
    minimum->setText("-20,5");
    EXPECT_EQ(FontColour(minimum), kRed);
    EXPECT_EQ(chart.LeftAxis().Minimum(), -205);
    minimum->setText("120");  // equal to the maximum
    EXPECT_EQ(FontColour(minimum), kRed);
    maximum->setText("1.50");
    EXPECT_EQ(maximum->text(), "150");
    EXPECT_EQ(chart.LeftAxis().Maximum(), 150);
    // Writing the text an edit already holds runs nothing.
    chart.LeftAxis().SetMaximum(170);
    maximum->setText("150");
    EXPECT_EQ(chart.LeftAxis().Maximum(), 170);
}

TEST_F(TableEditorWindowTest, AutoscaleClickLocksTheEditsAndNothingElse) {
    Make();
    Open(2);
    auto* box = Find<QCheckBox>("CheckBox5");
    // Ticked from creation, yet the edits stay usable until the first click.
    for (const char* e : {"Edit1", "Edit2", "Edit4", "Edit5"}) EXPECT_TRUE(Find<QLineEdit>(e)->isEnabled());
    box->click();
    EXPECT_FALSE(box->isChecked());
    for (const char* e : {"Edit1", "Edit2", "Edit4", "Edit5"}) EXPECT_TRUE(Find<QLineEdit>(e)->isEnabled());
    box->click();
    for (const char* e : {"Edit1", "Edit2", "Edit4", "Edit5"}) EXPECT_FALSE(Find<QLineEdit>(e)->isEnabled());
    EXPECT_EQ(chart.BottomAxis().Minimum(), 9);
    EXPECT_TRUE(chart.Series(ChartRole::Edit).IsEmpty());
}

TEST_F(TableEditorWindowTest, VerifyShowMarksDrawsAndFitsTheChart) {
    PutCable(QStringLiteral("src/comp/others/c.cac"), {{"150000", "1"}, {"1000000", "2"}, {"30000000", "3"}});
    Make();
    Open(2);
    DoubleClickFile("comp/others/c.cac");
    Click("Button2");
    EXPECT_EQ(Find<QLineEdit>("Edit1")->text(), "150000");
    EXPECT_EQ(Find<QLineEdit>("Edit2")->text(), "30000000");
    EXPECT_EQ(Find<QLineEdit>("Edit4")->text(), "1");
    EXPECT_EQ(Find<QLineEdit>("Edit5")->text(), "3");
    EXPECT_EQ(chart.BottomAxis().Minimum(), 150);
    EXPECT_EQ(chart.BottomAxis().Maximum(), 30000);
    EXPECT_EQ(chart.LeftAxis().Minimum(), 1);
    EXPECT_EQ(chart.LeftAxis().Maximum(), 3);
    const ChartSeries& edit = chart.Series(ChartRole::Edit);
    EXPECT_EQ(edit.XValue(0), 150);
    EXPECT_EQ(edit.XValue(edit.Count() - 1), 30000);
    EXPECT_EQ(edit.PointColour(), chart.Colours().Edit);
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 2; ++c)
            EXPECT_EQ(Model()->index(r - 1, c).data(TableGridModel::kCellColourRole).toInt(), kCellGreen);
    // Without Autoscale the axes stay where the user put them.
    Find<QCheckBox>("CheckBox5")->click();
    chart.BottomAxis().SetMinMax(100, 200);
    Click("Button2");
    EXPECT_EQ(chart.BottomAxis().Minimum(), 100);
}

TEST_F(TableEditorWindowTest, VerifyShowInTheSegmentEditorChangesNothing) {
    Make();
    Open(4);
    SetCell(1, 1, "abc");
    Click("Button2");
    EXPECT_EQ(Model()->index(0, 1).data(TableGridModel::kCellColourRole).toInt(), kCellBlack);
    EXPECT_TRUE(chart.Series(ChartRole::Edit).IsEmpty());
}

TEST_F(TableEditorWindowTest, MarksAreDrawnInTheirColourInEveryFrequencyTable) {
    Make();
    for (int kind : {2, 5}) {
        SCOPED_TRACE(kind);
        Open(kind);
        window->resize(834, 522);
        SetCell(1, 1, "150000");
        SetCell(2, 1, "4x4x4x4x");
        Click("Button2");
        const QImage picture = Grid()->viewport()->grab().toImage();
        const QRect cell = Grid()->visualRect(Model()->index(0, 2));
        int red = 0;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x) {
                const QColor p = picture.pixelColor(x, y);
                if (p.red() > 150 && p.green() < 80 && p.blue() < 80) ++red;
            }
        EXPECT_GT(red, 10);
    }
}

// ---- CSV import ---------------------------------------------------------------------------------------

TEST_F(TableEditorWindowTest, CsvImportCancelledAfterNLinesWithEverythingElseWaiting) {
    QByteArray body = "freq;value\r\n";
    for (int i = 1; i <= 400; ++i) body += QByteArray::number(1000 * i) + ";1\r\n";
    Put(QStringLiteral("out/long.csv"), body);
    Make(true);
    Open(2);
    boxes.QueueFileName(Path(QStringLiteral("out/long.csv")));
    bool checked = false;
    pump.At(clock.TickMs() + 251, [&] {
        EXPECT_FALSE(main.entriesEnabled);
        EXPECT_TRUE(data.editor.ImportRunning);
        for (const char* name : {"Button1", "Button2", "Button3", "Button4", "Button5", "Button7", "Button8",
                                 "FileListBox1", "Panel1", "CheckBox1"})
            EXPECT_FALSE(Find<QWidget>(name)->isEnabled()) << name;
        EXPECT_TRUE(Find<QPushButton>("Button6")->isEnabled());
        // An opener would empty the grid the import writes into: refused meanwhile.
        window->OpenEditor(1);
        EXPECT_EQ(data.editor.EditorKind, 2);
        // Escape clicks Cancel.
        QTest::keyClick(window.get(), Qt::Key_Escape);
        checked = true;
    });
    Click("Button5");
    EXPECT_TRUE(checked);
    EXPECT_EQ(GridRows(), 251);
    EXPECT_EQ(Lines().mid(1), (QStringList{"0:Csv: abort reading", "0:Csv: imported lines:250"}));
    EXPECT_TRUE(main.entriesEnabled);
    EXPECT_FALSE(data.editor.ImportRunning);
    for (const char* name : {"Button1", "Button4", "Button5", "Panel1", "CheckBox1"})
        EXPECT_TRUE(Find<QWidget>(name)->isEnabled()) << name;
    // The presets reached the boxes.
    EXPECT_TRUE(Find<QCheckBox>("CheckBox1")->isChecked());
    EXPECT_TRUE(Find<QSpinBox>("SpinEdit1")->isEnabled());
    EXPECT_EQ(Find<QSpinBox>("SpinEdit1")->value(), 3);
}

TEST_F(TableEditorWindowTest, EscapeClicksCancelOnlyWhileItIsShown) {
    PutCable(QStringLiteral("src/comp/others/c.cac"), {{"150000", "1"}, {"300000", "2"}, {"450000", "3"}});
    Make(true);
    Open(1);  // no CSV group for limits
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_TRUE(Lines().isEmpty());
    Open(2);
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_EQ(Lines(), QStringList{"0:Csv: abort reading"});
    EXPECT_TRUE(data.editorTable.ImportCancelRequested);
    // A cancel with no import running is gone at the next read.
    DoubleClickFile("comp/others/c.cac");
    EXPECT_EQ(GridRows(), 4);
}

TEST_F(TableEditorWindowTest, FormatCsvRewritesTheCells) {
    Make(true);
    Open(2);
    Click("Button7");
    SetCell(1, 1, "1.5E6");
    SetCell(2, 1, "20.50");
    SetCell(1, 2, "abc");
    Click("Button8");
    EXPECT_EQ(Cell(1, 1), "1500000");
    EXPECT_EQ(Cell(2, 1), "20.5");
    EXPECT_EQ(Cell(1, 2), "abc");
    EXPECT_EQ(Cell(2, 2), "0");
}

TEST_F(TableEditorWindowTest, ReductionBoxEnablesItsStep) {
    Make(true);
    Open(2);
    Find<QCheckBox>("CheckBox1")->click();
    EXPECT_TRUE(Find<QSpinBox>("SpinEdit1")->isEnabled());
    EXPECT_TRUE(data.editorTable.CheckBox1);
    Find<QSpinBox>("SpinEdit1")->setValue(5);
    EXPECT_EQ(data.editorTable.ReductionStep(), 5);
    Find<QCheckBox>("CheckBox1")->click();
    EXPECT_FALSE(Find<QSpinBox>("SpinEdit1")->isEnabled());
    EXPECT_EQ(data.editorTable.ReductionStep(), 1);
}

// ---- Cell editing ---------------------------------------------------------------------------------------

class SegmentGridTest : public TableEditorWindowTest {
  protected:
    void SetUp() override {
        Make();
        Open(4);
        Click("Button7");
        Click("Button7");
        const char* rows[3][8] = {{"", "150000", "30000000", "9000", "500", "auto", "off", "POS"},
                                  {"", "30000000", "300000000", "120000", "500", "10", "on", "NEG"},
                                  {"", "300000000", "1000000000", "120000", "500", "10", "on", "QPEAK"}};
        for (int r = 1; r <= 3; ++r)
            for (int c = 1; c < 8; ++c) SetCell(c, r, QString::fromLatin1(rows[r - 1][c]));
        SetCell(8, 1, "RBW2");
    }
};

TEST_F(SegmentGridTest, ClickingThroughAPickListCellWritesNothing) {
    ClickCell(7, 3);
    QComboBox* detector = Box(1);
    ASSERT_TRUE(detector->isVisible());
    EXPECT_EQ(detector->currentText(), "QPEAK");  // the box starts from the cell's word
    EXPECT_EQ(detector->geometry(), Grid()->visualRect(Model()->index(2, 7)));
    ClickCell(1, 1);
    EXPECT_FALSE(detector->isVisible());
    EXPECT_EQ(Cell(7, 3), "QPEAK");
    // A word the list does not hold survives a click through as well.
    SetCell(7, 2, "normal");
    ClickCell(7, 2);
    EXPECT_TRUE(detector->isVisible());
    ClickCell(2, 2);
    EXPECT_EQ(Cell(7, 2), "normal");
}

TEST_F(SegmentGridTest, PickWritesAtOnceAndClosesTheBox) {
    ClickCell(6, 2);
    QComboBox* preamp = Box(2);
    ASSERT_TRUE(preamp->isVisible());
    EXPECT_EQ(preamp->currentText(), "on");
    QTest::keyClick(preamp, Qt::Key_Down);
    EXPECT_EQ(Cell(6, 2), "on1");
    EXPECT_FALSE(preamp->isVisible());
    // The last entry of the detector list is empty: picking it empties the cell.
    ClickCell(7, 1);
    QTest::keyClick(Box(1), Qt::Key_End);
    EXPECT_EQ(Cell(7, 1), "");
}

TEST_F(SegmentGridTest, BandwidthBoxWritesWhenItLosesTheFocus) {
    ClickCell(8, 1);
    QComboBox* bandwidth = Box(4);
    ASSERT_TRUE(bandwidth->isVisible());
    EXPECT_EQ(bandwidth->currentText(), "RBW2");
    QTest::keyClick(bandwidth, Qt::Key_Down);
    EXPECT_TRUE(bandwidth->isVisible());
    EXPECT_EQ(Cell(8, 1), "RBW2");
    ClickCell(1, 2);
    EXPECT_FALSE(bandwidth->isVisible());
    EXPECT_EQ(Cell(8, 1), "RBW3");
}

TEST_F(SegmentGridTest, AWordNotInTheListShowsNoEntry) {
    SetCell(5, 2, "12");
    ClickCell(5, 2);
    EXPECT_EQ(Box(3)->currentIndex(), -1);
    ClickCell(1, 1);
    EXPECT_EQ(Cell(5, 2), "12");
}

TEST_F(SegmentGridTest, TypingReachesNoPreampOrDetectorCellButTheOthers) {
    ClickCell(6, 1);
    QTest::keyClicks(Box(2), "o");  // no search in the list either
    EXPECT_EQ(Box(2)->currentText(), "off");
    QTest::keyClick(Box(2), Qt::Key_Escape);
    EXPECT_FALSE(Box(2)->isVisible());
    Grid()->setFocus();
    QTest::keyClicks(Grid(), "xyz");
    EXPECT_EQ(Cell(6, 1), "off");
    // The attenuation cell takes typed text when the grid has the focus.
    ClickCell(5, 1);
    QTest::keyClick(Box(3), Qt::Key_Escape);
    Grid()->setFocus();
    for (char c : {'1', '2'}) QTest::keyClick(QApplication::focusWidget(), c);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ProcessMessages();  // the grid takes an edit at Return once the event loop runs
    EXPECT_EQ(Cell(5, 1), "12");
}

// Keys typed after Tab moved into a pick-list cell: the whole typed text picks the entry, which
// is written when Tab leaves the cell; a text that spells no entry leaves the cell alone.
struct TypedPick {
    int col;
    const char* before;  // the cell's word before
    const char* keys;    // typed after the Tab that makes the cell current
    const char* stored;  // the cell's word after the next Tab
};
constexpr TypedPick kTypedPicks[] = {
    {5, "0", "10", "10"},         {5, "0", "25", "25"},        {5, "10", "auto", "auto"},
    {5, "auto", "5", "5"},        {6, "on", "off", "off"},     {6, "off", "on1", "on1"},
    {7, "POS", "QPEAK", "QPEAK"}, {7, "POS", "xyz", "POS"},    {7, "POS", "qpeak", "QPEAK"},
    {7, "NEG", "RMSx", "NEG"},    {8, "RBW1", "rbw3", "RBW3"}, {10, "GAUS", "HANN", "HANN"},
};

// Collects Qt's warnings while it lives.
class QtWarnings {
  public:
    QtWarnings() { previous_ = qInstallMessageHandler(&QtWarnings::Handle); }
    ~QtWarnings() { qInstallMessageHandler(previous_); }
    static QStringList& Texts() {
        static QStringList texts;
        return texts;
    }

  private:
    static void Handle(QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type != QtDebugMsg && type != QtInfoMsg) Texts() << text;
    }
    QtMessageHandler previous_ = nullptr;
};

TEST_F(SegmentGridTest, KeysTypedAfterTabPickByTheWholeText) {
    QtWarnings warnings;
    QtWarnings::Texts().clear();
    for (const TypedPick& c : kTypedPicks) {
        SCOPED_TRACE(std::string(c.keys) + " in column " + std::to_string(c.col));
        SetCell(c.col, 1, QString::fromLatin1(c.before));
        ClickCell(c.col - 1, 1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QComboBox* box = qobject_cast<QComboBox*>(QApplication::focusWidget());
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(box->isVisible());
        QTest::keyClicks(box, QString::fromLatin1(c.keys));
        EXPECT_EQ(Cell(c.col, 1), QString::fromLatin1(c.before));  // written when the cell is left
        QTest::keyClick(box, Qt::Key_Tab);
        EXPECT_FALSE(box->isVisible());
        EXPECT_EQ(Cell(c.col, 1), QString::fromLatin1(c.stored));
        EXPECT_EQ(Grid()->currentIndex(), Model()->index(0, c.col + 1));
    }
    // Moving from cell to cell with Tab opens each box once, without Qt's complaint.
    EXPECT_TRUE(QtWarnings::Texts().isEmpty()) << QtWarnings::Texts().join('\n').toStdString();
}

TEST_F(SegmentGridTest, ReturnWritesTheTypedPickAndBackspaceTakesItBack) {
    ClickCell(4, 2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QComboBox* attenuation = Box(3);
    ASSERT_TRUE(attenuation->hasFocus());
    QTest::keyClicks(attenuation, "50");
    EXPECT_EQ(attenuation->currentText(), "50");
    QTest::keyClick(attenuation, Qt::Key_Backspace);
    EXPECT_EQ(attenuation->currentText(), "5");
    QTest::keyClick(attenuation, Qt::Key_Backspace);
    EXPECT_EQ(attenuation->currentText(), "10");  // the cell's word again: nothing typed
    QTest::keyClicks(attenuation, "45");
    QTest::keyClick(attenuation, Qt::Key_Return);
    ProcessMessages();  // Return closes the box once the event loop runs
    EXPECT_FALSE(attenuation->isVisible());
    EXPECT_EQ(Cell(5, 2), "45");

    // Escape drops what was typed.
    ClickCell(4, 3);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClicks(Box(3), "auto");
    QTest::keyClick(Box(3), Qt::Key_Escape);
    EXPECT_EQ(Cell(5, 3), "10");
}

// Tab goes from cell to cell but does not go round: on the grid's last cell it leaves for the
// window's next control, on the first cell Shift+Tab leaves for the previous one; a value typed
// into that cell is the table's.
TEST_F(SegmentGridTest, TabLeavesTheGridAtItsEnds) {
    const int lastRow = GridRows() - 1;
    const int lastCol = Model()->columnCount() - 1;
    const struct {
        int col, row;
        const char* typed;  // nullptr: nothing typed
        Qt::Key key;
        const char* focus;  // where the focus goes: "grid" for a cell or its editor
        const char* cell;   // the cell's text afterwards
    } cases[] = {
        {lastCol - 1, lastRow, nullptr, Qt::Key_Tab, "grid", nullptr},
        {lastCol, lastRow, nullptr, Qt::Key_Tab, "Button4", nullptr},
        {lastCol, lastRow, "42", Qt::Key_Tab, "Button4", "42"},
        {2, 1, nullptr, Qt::Key_Backtab, "grid", nullptr},
        {1, 1, nullptr, Qt::Key_Backtab, "FileListBox1", nullptr},
        {0, 1, nullptr, Qt::Key_Backtab, "FileListBox1", nullptr},
        {1, 1, "150001", Qt::Key_Tab, "grid", "150001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.col) + "/" + std::to_string(c.row) + " " + c.focus);
        ClickCell(c.col, c.row);
        if (c.typed != nullptr)
            for (const char ch : std::string(c.typed)) QTest::keyClick(QApplication::focusWidget(), ch);
        QTest::keyClick(QApplication::focusWidget(), c.key,
                        c.key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        const bool inGrid = focus == Grid() || Grid()->isAncestorOf(focus);
        EXPECT_EQ(inGrid ? QStringLiteral("grid") : focus->objectName(), c.focus);
        if (c.cell != nullptr) EXPECT_EQ(Cell(c.col, c.row), c.cell);
    }
    // Ctrl+End reaches the last cell at once, and Tab leaves from there.
    ClickCell(1, 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(Grid()->currentIndex(), Model()->index(lastRow - 1, lastCol));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "Button4");
}

TEST_F(SegmentGridTest, ATypedPickIsWhatTheSavedFileHolds) {
    ClickCell(4, 1);
    for (const char* keys : {"10", "off", "QPEAK"}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), keys);
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    boxes.QueueFileName(Path(QStringLiteral("src/typed.seg")));
    Click("Button3");
    const QByteArray saved = Get(QStringLiteral("src/typed.seg"));
    EXPECT_TRUE(saved.contains("Att___1=10\r\nPreAmp1=off\r\nDetector1=QPEAK\r\n")) << saved.toStdString();
}

// What each kind of cell makes of typed text, Delete, Backspace and F2, with a pick-list cell's
// box open (the cell just clicked) or closed (Escape after the click). A pick-list cell takes
// only what its list allows (the attenuation also a whole number); the preamplifier and detector
// cells take no typing at all; Delete and Backspace empty every data cell, also of a word no list
// holds; F2 opens a pick-list cell's box and a text cell's editor with the text kept.
struct CellKeys {
    int col;
    const char* before;
    bool boxOpen;                   // a pick-list cell's box is shown when the keys come
    std::vector<const char*> keys;  // "Del", "BS", "F2" or text typed key by key
    const char* after;              // the cell once Tab has left it
};

TEST_F(SegmentGridTest, PickListCellsTakeTheirListsAndEveryCellCanBeCleared) {
    const CellKeys cases[] = {
        // typed text
        {8, "RBW2", false, {"my30-200"}, "RBW2"},
        {8, "RBW2", true, {"my30-200"}, "RBW2"},
        {8, "RBW2", false, {"rbw5"}, "RBW5"},
        {10, "GAUS", false, {"xyz"}, "GAUS"},
        {10, "GAUS", false, {"hann"}, "HANN"},
        {5, "10", false, {"abc"}, "10"},
        {5, "10", false, {"-3"}, "10"},
        {5, "10", false, {"12"}, "12"},
        {5, "10", true, {"12"}, "12"},
        {5, "10", false, {"AUTO"}, "auto"},
        {6, "on", false, {"off"}, "on"},
        {7, "POS", false, {"RMS"}, "POS"},
        {1, "150000", false, {"9000"}, "9000"},
        {11, "/$FF", false, {"/d10"}, "/d10"},
        // Delete
        {8, "my30-200", false, {"Del"}, ""},
        {8, "my30-200", true, {"Del"}, ""},
        {5, "x1", false, {"Del"}, ""},
        {5, "x1", true, {"Del"}, ""},
        {6, "ON", false, {"Del"}, ""},
        {7, "normal", true, {"Del"}, ""},
        {10, "hann1", true, {"Del"}, ""},
        {1, "150000", false, {"Del"}, ""},
        {11, "/$FF", false, {"Del"}, ""},
        // Backspace
        {8, "my30-200", false, {"BS"}, ""},
        {8, "my30-200", true, {"BS"}, ""},
        {5, "x1", true, {"BS"}, ""},
        {6, "ON", true, {"BS"}, ""},
        {7, "normal", false, {"BS"}, ""},
        {10, "hann1", false, {"BS"}, ""},
        {1, "150000", false, {"BS"}, ""},
        {11, "/$00", false, {"BS"}, ""},
        // F2
        {8, "my30-200", false, {"F2", "Del"}, ""},
        {8, "RBW2", false, {"F2", "rbw4"}, "RBW4"},
        {5, "x1", false, {"F2", "BS"}, ""},
        {10, "hann1", false, {"F2", "Del"}, ""},
        {7, "normal", false, {"F2", "Del"}, ""},
        {1, "150000", false, {"F2", "5"}, "1500005"},
        {11, "/$FF", false, {"F2", "/d1"}, "/$FF/d1"},
    };
    for (const CellKeys& c : cases) {
        std::string keys;
        for (const char* k : c.keys) keys += std::string(k) + " ";
        SCOPED_TRACE("column " + std::to_string(c.col) + " \"" + c.before + "\" box " +
                     (c.boxOpen ? "open" : "closed") + ": " + keys);
        SetCell(c.col, 1, QString::fromLatin1(c.before));
        ClickCell(c.col, 1);
        QComboBox* box = qobject_cast<QComboBox*>(QApplication::focusWidget());
        if (box != nullptr && !c.boxOpen) {
            QTest::keyClick(box, Qt::Key_Escape);
            ASSERT_EQ(QApplication::focusWidget(), Grid());
        }
        for (const char* k : c.keys) {
            const std::string key(k);
            if (key == "Del")
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
            else if (key == "BS")
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
            else if (key == "F2")
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
            else
                for (const char ch : key) QTest::keyClick(QApplication::focusWidget(), ch);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ProcessMessages();
        EXPECT_EQ(Cell(c.col, 1), QString::fromLatin1(c.after));
        EXPECT_EQ(Grid()->currentIndex(), Model()->index(0, c.col + 1));
    }
}

// F2 opens a pick-list cell's box, showing a word its list does not hold greyed, and a text cell's
// editor with the text kept and the cursor after it.
TEST_F(SegmentGridTest, F2OpensTheCellsOwnEditorWithItsValue) {
    SetCell(8, 2, "my30-200");
    ClickCell(8, 2);
    QTest::keyClick(Box(4), Qt::Key_Escape);
    ASSERT_FALSE(Box(4)->isVisible());
    QTest::keyClick(Grid(), Qt::Key_F2);
    EXPECT_TRUE(Box(4)->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), Box(4));
    EXPECT_EQ(Box(4)->currentIndex(), -1);
    EXPECT_EQ(Box(4)->placeholderText(), "my30-200");
    QTest::keyClick(Box(4), Qt::Key_Escape);
    // An empty cell's box shows no entry either.
    ClickCell(8, 3);
    EXPECT_EQ(Box(4)->currentIndex(), -1);
    QTest::keyClick(Box(4), Qt::Key_Escape);
    ClickCell(1, 2);
    QTest::keyClick(Grid(), Qt::Key_F2);
    auto* text = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "30000000");
    EXPECT_FALSE(text->hasSelectedText());
    EXPECT_EQ(text->cursorPosition(), 8);
}

// Text typed into a bandwidth or window cell that its list does not hold never reaches the file.
TEST_F(SegmentGridTest, TextNoListHoldsIsNotSaved) {
    SetCell(10, 1, "GAUS");
    for (const int col : {8, 10}) {
        ClickCell(col, 1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTest::keyClicks(Grid(), "my30-200");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ProcessMessages();
    }
    boxes.QueueFileName(Path(QStringLiteral("src/typed.seg")));
    Click("Button3");
    const QByteArray saved = Get(QStringLiteral("src/typed.seg"));
    EXPECT_TRUE(saved.contains("RT__BW1=RBW2\r\n")) << saved.toStdString();
    EXPECT_TRUE(saved.contains("RT_WIN1=GAUS\r\n")) << saved.toStdString();
    EXPECT_FALSE(saved.contains("my30")) << saved.toStdString();
}

// The name box shows the path of the table read last; it takes no typing, and a click on it
// takes the keys from the grid, so a name typed there fills no cell.
TEST_F(SegmentGridTest, TheNameBoxTakesTheKeysButNoTyping) {
    auto* name = Find<QLineEdit>("Edit3");
    ClickCell(1, 2);
    ASSERT_EQ(QApplication::focusWidget(), Grid());
    const QString before = name->text();
    QTest::mouseClick(name, Qt::LeftButton, {}, name->rect().center());
    EXPECT_EQ(QApplication::focusWidget(), name);
    QTest::keyClicks(QApplication::focusWidget(), "my30-200");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ProcessMessages();
    EXPECT_EQ(name->text(), before);
    EXPECT_EQ(Cell(1, 2), "30000000");
    EXPECT_FALSE(name->focusPolicy() & Qt::TabFocus);  // Tab passes it by
}

TEST_F(SegmentGridTest, ABoxClosesWithoutWritingWhenTheTableIsReplaced) {
    ClickCell(7, 3);
    ASSERT_TRUE(Box(1)->isVisible());
    window->OpenEditor(1);  // a kind switch empties the grid
    EXPECT_FALSE(Box(1)->isVisible());
    window->OpenEditor(4);
    Activate();
    EXPECT_EQ(GridRows(), 2);
    ClickCell(1, 1);
    EXPECT_TRUE(Cell(7, 1).isEmpty());
}

TEST_F(SegmentGridTest, AddLineLabelsTheNewRowAndMakesTheOldLastRowCurrent) {
    EXPECT_EQ(GridRows(), 4);
    Click("Button7");
    EXPECT_EQ(GridRows(), 5);
    EXPECT_EQ(Cell(0, 4), "SEG4");
    EXPECT_EQ(Grid()->currentIndex(), Model()->index(2, 0));
    Open(1);
    Click("Button7");
    EXPECT_EQ(Cell(0, 2), "Freq2");
}

TEST_F(SegmentGridTest, SidewaysScrollingSnapsBack) {
    Grid()->setColumnWidth(12, 900);  // wider than the grid shows
    ProcessMessages();
    ASSERT_GT(Grid()->horizontalScrollBar()->maximum(), 0);
    Grid()->horizontalScrollBar()->setValue(3);
    EXPECT_EQ(Grid()->horizontalScrollBar()->value(), 0);
}

TEST_F(TableEditorWindowTest, ReceiverEditionOffersFilterBandwidthsAndNoWindowBox) {
    Make(false, true);
    Open(4);
    EXPECT_EQ(Box(4)->count(), 2);
    EXPECT_EQ(Box(4)->itemText(0), "3dB");
    EXPECT_EQ(Box(4)->itemText(1), "6dB");
    EXPECT_EQ(Box(5)->count(), 0);
    ClickCell(10, 1);
    for (int n = 1; n <= 5; ++n) EXPECT_FALSE(Box(n)->isVisible()) << n;
    ClickCell(8, 1);
    EXPECT_TRUE(Box(4)->isVisible());
}

TEST_F(TableEditorWindowTest, FrequencyTablesShowNoBox) {
    Make();
    Open(2);
    Click("Button7");
    for (int c = 0; c < 3; ++c) ClickCell(c, 1);
    for (int n = 1; n <= 5; ++n) EXPECT_FALSE(Box(n)->isVisible()) << n;
}

// ---- The editor by keyboard ------------------------------------------------------------------------

// Where the keys go now: a control by its name, a grid cell as "StringGrid1 column/row".
QString FocusStop(const QTableView* grid) {
    const QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr) return QStringLiteral("(none)");
    if (focus == grid || grid->isAncestorOf(focus)) {
        const QModelIndex current = grid->currentIndex();
        return QStringLiteral("StringGrid1 %1/%2").arg(current.column()).arg(current.row() + 1);
    }
    return focus->objectName();
}

// Tab on the focused control, as a user presses it, `presses` times: the stops reached.
QStringList Press(const QTableView* grid, Qt::Key key, int presses) {
    QStringList reached;
    for (int i = 0; i < presses; ++i) {
        QTest::keyClick(QApplication::focusWidget(), key,
                        key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        reached << FocusStop(grid);
    }
    return reached;
}

// Tab goes through the controls in the order they are laid out: the plot block on the left, the
// file list with the CSV row under it, the grid cell by cell, the bottom row from left to right,
// and round to the first; Shift+Tab goes back the same way.
TEST_F(TableEditorWindowTest, TabFollowsTheLayoutOfTheControls) {
    QStringList segmentStops{"FileListBox1"};
    for (int c = 1; c <= 12; ++c) segmentStops << QStringLiteral("StringGrid1 %1/1").arg(c);
    segmentStops << QStringList{"Button4", "Button7", "Button3", "Button1"};
    const struct {
        const char* name;
        int kind;
        bool importCsv;
        QStringList stops;
    } cases[] = {
        {"cable with the CSV import",
         2,
         true,
         {"Edit1", "Edit2", "Edit4", "Edit5", "CheckBox2", "CheckBox5", "FileListBox1", "Button5", "Button8",
          "Button6", "CheckBox1", "StringGrid1 1/1", "StringGrid1 2/1", "Button4", "Button7", "Button2",
          "Button3", "Button1"}},
        {"LISN",
         3,
         false,
         {"Edit1", "Edit2", "Edit4", "Edit5", "CheckBox2", "CheckBox5", "Edit6", "Edit7", "FileListBox1",
          "StringGrid1 1/1", "StringGrid1 2/1", "Button4", "Button7", "Button2", "Button3", "Button1"}},
        {"segments", 4, false, segmentStops},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window.reset();
        Make(c.importCsv);
        Open(c.kind);
        // The user clicks into the first control, then walks on with the keys.
        QWidget* first = Find<QWidget>(c.stops.first().toLatin1().constData());
        QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(4, 4));
        ASSERT_EQ(FocusStop(Grid()), c.stops.first());
        const QStringList forward = c.stops.mid(1) << c.stops.first();
        EXPECT_EQ(Press(Grid(), Qt::Key_Tab, int(c.stops.size())), forward);
        QStringList backward;
        for (auto it = c.stops.rbegin(); it != c.stops.rend(); ++it) backward << *it;
        backward = backward.mid(0, backward.size() - 1) << c.stops.first();
        EXPECT_EQ(Press(Grid(), Qt::Key_Backtab, int(c.stops.size())), backward);
    }
}

// The row labels ("Freq1") name the rows: Tab and Shift+Tab pass them by, and a key typed on a
// label clicked (or F2, or a double click) changes nothing.
TEST_F(TableEditorWindowTest, RowLabelsTakeNoTypingAndTabPassesThemBy) {
    Make();
    Open(2);
    Click("Button7");
    SetCell(1, 1, "150000");
    SetCell(2, 1, "1");
    SetCell(1, 2, "300000");
    SetCell(2, 2, "2");
    ClickCell(1, 2);
    EXPECT_EQ(Press(Grid(), Qt::Key_Backtab, 2), (QStringList{"StringGrid1 2/1", "StringGrid1 1/1"}));
    // Shift+Tab on the first cell leaves the grid, as Tab on the last does.
    EXPECT_EQ(Press(Grid(), Qt::Key_Backtab, 1), QStringList{"FileListBox1"});
    ClickCell(2, 1);
    EXPECT_EQ(Press(Grid(), Qt::Key_Tab, 1), QStringList{"StringGrid1 1/2"});

    ClickCell(0, 2);
    ASSERT_EQ(FocusStop(Grid()), "StringGrid1 0/2");
    QTest::keyClicks(QApplication::focusWidget(), "F7");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    QTest::keyClicks(QApplication::focusWidget(), "9");
    const QModelIndex label = Model()->index(1, 0);
    DoubleClickAt(Grid()->viewport(), Grid()->visualRect(label).center());
    QTest::keyClicks(QApplication::focusWidget(), "8");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(Grid()->indexWidget(label), nullptr);  // no cell editor opened
    EXPECT_EQ(Cell(0, 2), "Freq2");
    EXPECT_EQ(Cell(0, 1), "Freq1");
    EXPECT_EQ(FocusStop(Grid()), "StringGrid1 0/2");
    // From the label Tab goes on to the row's first value.
    EXPECT_EQ(Press(Grid(), Qt::Key_Tab, 1), QStringList{"StringGrid1 1/2"});
}

// Return on a file of the list loads it, as a double click does: the question first, then the
// table in the grid, which takes the keys.
TEST_F(TableEditorWindowTest, ReturnOnAFileLoadsItAsADoubleClickDoes) {
    PutCable(QStringLiteral("src/comp/others/a.cac"), {{"150000", "1"}});
    PutCable(QStringLiteral("src/comp/others/b.cac"), {{"200000", "5"}, {"300000", "6"}});
    Make();
    Open(2);
    // Into the list with the keys, from the first control.
    QTest::mouseClick(Find<QLineEdit>("Edit1"), Qt::LeftButton, {}, QPoint(4, 4));
    for (int i = 0; i < 10 && FocusStop(Grid()) != "FileListBox1"; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(FocusStop(Grid()), "FileListBox1");
    auto* list = Find<QListWidget>("FileListBox1");
    QTest::keyClick(list, Qt::Key_Home);
    QTest::keyClick(list, Qt::Key_Down);
    ASSERT_EQ(list->currentItem()->text(), "comp/others/b.cac");
    boxes.ClearRecords();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(boxes.Records().size(), 1);
    EXPECT_EQ(boxes.Records()[0].text, "Load cable file: " + Path("src/comp/others/b.cac"));
    EXPECT_EQ(GridRows(), 3);
    EXPECT_EQ(Cell(1, 1), "200000");
    EXPECT_EQ(Cell(2, 2), "6");
    EXPECT_EQ(Find<QLineEdit>("Edit3")->text(), Path("src/comp/others/b.cac"));
    EXPECT_EQ(FocusStop(Grid()), "StringGrid1 1/2");
    // Abort at the question leaves the emptied grid, as after a double click.
    list->setFocus();
    boxes.QueueAnswer(DialogButton::Abort);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
    EXPECT_EQ(GridRows(), 2);
    EXPECT_TRUE(Cell(1, 1).isEmpty());
}

// Delete on row 5's frequency of a ten-row cable table, then "Save File": the rows a reader would
// not read are named before anything is written; Cancel writes nothing, Yes writes the rows up to
// the gap, and the count line says how many points that is.
TEST_F(TableEditorWindowTest, SaveAfterDeletingARowsFrequencyAsksAndCountsWhatIsWritten) {
    QByteArray bytes = "[General]\r\nLevel_Interplot_Mode=lin\r\n[Data]\r\n";
    for (int n = 1; n <= 10; ++n)
        bytes += "Freq" + QByteArray::number(n) + "=" + QByteArray::number(n * 100000) + "\r\nLev" +
                 QByteArray::number(n) + "=" + QByteArray::number(n) + "\r\n";
    Put(QStringLiteral("src/comp/others/ten.cac"), bytes);
    Make();
    Open(2);
    DoubleClickFile("comp/others/ten.cac");
    ASSERT_EQ(GridRows(), 11);
    ClickCell(1, 5);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    ASSERT_TRUE(Cell(1, 5).isEmpty());
    ASSERT_EQ(Cell(2, 5), "5");

    const QString path = Path(QStringLiteral("src/comp/others/ten.cac"));
    const QByteArray before = Get(QStringLiteral("src/comp/others/ten.cac"));
    const QString question =
        "Warning: reading stops at the first row without a frequency, these rows would not be read "
        "back:\nFreq5 - Freq10\nSave anyway?";
    boxes.ClearRecords();
    panel.ClearMessages();
    QTest::mouseClick(Find<QPushButton>("Button3"), Qt::LeftButton);
    ASSERT_EQ(boxes.Records().size(), 1);  // the question, answered Cancel (its default): no dialog
    EXPECT_EQ(boxes.Records()[0].text, question);
    EXPECT_EQ(Get(QStringLiteral("src/comp/others/ten.cac")), before);
    EXPECT_TRUE(Lines().isEmpty());

    boxes.ClearRecords();
    boxes.QueueAnswer(DialogButton::Yes);
    boxes.QueueFileName(path);
    QTest::mouseClick(Find<QPushButton>("Button3"), Qt::LeftButton);
    ASSERT_EQ(boxes.Records().size(), 2);
    EXPECT_EQ(boxes.Records()[0].text, question);
    EXPECT_EQ(boxes.Records()[1].file.fileName, "ten.cac");
    EXPECT_EQ(Lines(), QStringList{"0:Saving cable file: 4 Points"});
    const IniFile saved(path);
    EXPECT_EQ(saved.ReadString("Data", "Freq4", ""), "400000");
    EXPECT_FALSE(saved.ValueExists("Data", "Freq5"));
    EXPECT_FALSE(saved.ValueExists("Data", "Lev5"));
    // The grid keeps every row the user typed.
    EXPECT_EQ(GridRows(), 11);
    EXPECT_EQ(Cell(1, 10), "1000000");
}

}  // namespace
}  // namespace quorvel
