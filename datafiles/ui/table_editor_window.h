#pragma once

// The table editor ("Form3", caption "Edit Lim"): made once at start-up, hidden, and only ever
// hidden again by its Close button and close box. The Setup menu's six editor entries open it
// for one kind of table (OpenEditor); the user loads a file from its list, edits the cells (pick
// lists in segment tables), checks and draws the table on the main chart (Verify&Show, the range
// edits, Autoscale), imports CSV and saves. It shows the DatafilesContext's editor table, which no
// other reader touches.

#include <QPointer>
#include <QWidget>
#include <array>
#include <utility>
#include <vector>

#include "datafiles/csv_import.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QShortcut;
class QSpinBox;
class QSplitter;

namespace quorvel {

class ChartModel;
class EditorGridView;
class GridCellDelegate;
class TableGridModel;
struct ChartDisplayState;
struct DatafilesContext;
struct EditorKindSetup;
struct Settings;

struct TableEditorContext {
    DatafilesContext& data;
    ChartModel& chart;           // the main chart's series store and axes
    ChartDisplayState& display;  // a limit read resets the level unit display
    const Settings& settings;    // Import_CSV, ENA_HIGH_RES_LIMFILE
};

class TableEditorWindow : public QWidget, private CsvImportProgress {
    Q_OBJECT
  public:
    explicit TableEditorWindow(TableEditorContext context, QWidget* parent = nullptr);
    ~TableEditorWindow() override;

    // The window whose top-left corner the editor opens beside (10 right, 70 down); none: the
    // screen's corner. Not owned.
    void SetPlacement(QWidget* window) { placement_ = window; }

    // The Setup menu's openers: N1 (1 limit), EditCable1 (2), EditLISN1 (3), EditSegments1 (4),
    // EditAmplifier1 (5), EditAntenna1 (6). Ignored while a CSV import runs.
    void OpenEditor(int kind);

    TableGridModel& GridModel() { return *model_; }

  signals:
    // The kind of the editor that opened (1 to 6), or 0 once it closed: the Setup menu ticks that
    // kind's entry.
    void OpenKindChanged(int kind);
    // The main chart's level unit boxes ("dBm", "dBpW", "dBuV") are of use, or not while a table
    // other than a segment table is open.
    void UnitBoxesVisibleChanged(bool visible);
    // A CSV import started or ended; while it runs the Setup menu's editor entries wait.
    void ImportRunningChanged(bool running);

  protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // CsvImportProgress
    void LinesRead(int rowsTaken) override;

    void BuildControls();
    void LayOut();
    void ApplyKindSetup(const EditorKindSetup& setup);
    // Beside the placement window, wide enough for the grid's columns, inside the screen.
    void PlaceOnScreen();
    void FillFileList();
    // The table's boxes and cells into the controls; replaced: the table was read, cleared or
    // reshaped (open cell editors close without writing).
    void ShowTable(bool replaced);
    void ShowCurrentCell();
    void UpdateEscape();
    void SetImportRunning(bool running);
    // The closing steps around the hide (Close button: hide first; close box: hide last).
    void RestoreMainWindow();
    void RestoreChart();

    void LoadSelectedTableFile();
    void OnSave();
    void OnClear();
    void OnAddLine();
    void OnVerifyShow();
    void OnImportCsv();
    void OnFormatCsv();
    void OnCancel();
    void OnFrequencyEdit(QLineEdit* edit, bool start);
    void OnLevelEdit(QLineEdit* edit, bool minimum);
    void OnAutoscaleClicked(bool ticked);
    void OnCurrentChanged(const QModelIndex& current);

    TableEditorContext ctx_;
    QPointer<QWidget> placement_;
    TableGridModel* model_ = nullptr;
    GridCellDelegate* delegate_ = nullptr;
    QShortcut* escape_ = nullptr;
    bool programMove_ = false;
    quint32 lastImportShow_ = 0;                           // tick of the last showing of an import's rows
    std::vector<std::pair<QWidget*, bool>> savedEnabled_;  // while an import runs
    int gridWidth_ = 0;

    QLabel* label1_ = nullptr;           // Label1 "Start Freq. Plot"
    QLabel* label2_ = nullptr;           // Label2 "Stop Freq. Plot"
    QLabel* label3_ = nullptr;           // Label3 "Files " + count
    QLabel* label4_ = nullptr;           // Label4 "Name"
    QLabel* label5_ = nullptr;           // Label5 "Hz"
    QLabel* label6_ = nullptr;           // Label6 level unit
    QLabel* label7_ = nullptr;           // Label7 "take every nth sample for saving"
    QLabel* label8_ = nullptr;           // Label8 "I2E L[m]"
    QLabel* label9_ = nullptr;           // Label9 "I2E r[m]"
    QLineEdit* edit1_ = nullptr;         // Edit1 plot start frequency (Hz)
    QLineEdit* edit2_ = nullptr;         // Edit2 plot stop frequency (Hz)
    QLineEdit* edit3_ = nullptr;         // Edit3 path of the table read last
    QLineEdit* edit4_ = nullptr;         // Edit4 level minimum
    QLineEdit* edit5_ = nullptr;         // Edit5 level maximum
    QLineEdit* edit6_ = nullptr;         // Edit6 I2E length
    QLineEdit* edit7_ = nullptr;         // Edit7 I2E distance
    QCheckBox* checkBox1_ = nullptr;     // CheckBox1 "Reduction"
    QCheckBox* checkBox2_ = nullptr;     // CheckBox2 "Level lin/log"
    QCheckBox* checkBox3_ = nullptr;     // CheckBox3 "Freq  lin/log"
    QCheckBox* checkBox4_ = nullptr;     // CheckBox4 "Import s1210", hidden
    QCheckBox* checkBox5_ = nullptr;     // CheckBox5 "Autoscale"
    QSpinBox* spinEdit1_ = nullptr;      // SpinEdit1 Reduction step
    QListWidget* fileList1_ = nullptr;   // FileListBox1
    QListWidget* fileList2_ = nullptr;   // FileListBox2, hidden
    QPushButton* button1_ = nullptr;     // Button1 "Close"
    QPushButton* button2_ = nullptr;     // Button2 "Verify&&Show"
    QPushButton* button3_ = nullptr;     // Button3 "Save File"
    QPushButton* button4_ = nullptr;     // Button4 "Clear"
    QPushButton* button5_ = nullptr;     // Button5 "Import CSV"
    QPushButton* button6_ = nullptr;     // Button6 "Cancel"
    QPushButton* button7_ = nullptr;     // Button7 "AddLine"
    QPushButton* button8_ = nullptr;     // Button8 "Format CSV"
    QWidget* panel1_ = nullptr;          // Panel1
    QSplitter* splitter1_ = nullptr;     // Splitter1
    EditorGridView* grid_ = nullptr;     // StringGrid1
    std::array<QComboBox*, 5> boxes_{};  // ComboBox1 .. ComboBox5
};

}  // namespace quorvel
