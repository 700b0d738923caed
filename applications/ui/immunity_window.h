#pragma once

// The immunity window ("Form26", work mode 4), embedded in the main window: the calibration
// settings (ValueListEditor1) with "Calibrate", "Abort Calibration" and "Save Calibration File",
// the test settings (ValueListEditor2) with the run buttons, the messages, and the four set-up
// calculator pages (EN 61000-4-6 CDN and BCI, ISO 11452-4 SM and CL). Rows are found by their key
// texts as the language engine leaves them (CoreContext::rowKeys). It is the *.imm package's
// window and the host of the calibration run.

#include <QWidget>

#include <optional>

#include "applications/immunity_busy.h"
#include "applications/immunity_calibration.h"
#include "applications/immunity_measurement.h"
#include "applications/immunity_run.h"
#include "applications/immunity_run_rows.h"
#include "applications/immunity_tables.h"
#include "measurement/package_controls.h"
#include "platform/widgets/value_list_model.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;

namespace quorvel {

class ChartModel;
class IsoChartWindow;
class SignalSource;
class SpinEdit;
class ValueListEditor;
struct CoreContext;
struct DataFileEnv;

// What the window asks of the main window; the composition root implements it. (The Mode menu's
// entries follow the signal source's SourceWork, which the window's runs hold.)
class ImmunityWindowLinks {
  public:
    virtual ~ImmunityWindowLinks() = default;
    // The last *.imm package named in "emc_prj.ini", read without a dialog in work mode 4.
    virtual void LoadImmunityPackageSilently() = 0;
    // The text of the status bar's panel 6.
    virtual QString StatusPanel6Text() = 0;
};

class NoImmunityWindowLinks : public ImmunityWindowLinks {
  public:
    void LoadImmunityPackageSilently() override {}
    QString StatusPanel6Text() override { return {}; }
};

struct ImmunityWindowContext {
    CoreContext& core;
    ChartModel& mainChart;  // Series70 gets the current probe
    ImmunityTables& tables;
    SignalSource& source;  // GeneratorAmEnabled; its SourceWork, which the window's runs hold
    ImmunitySource& immunitySource;
    ImmunityMeasurements& measurements;
    ChartModel& isoChart;  // Form30's store
    // The readers' environment. The current-probe file is read into a table of the window's own,
    // never into the one the table editor shows.
    const DataFileEnv& env;
};

class ImmunityWindow : public QWidget,
                       public ImmunityPackageControls,
                       public ImmunityPointView,
                       private ImmunityCalibrationHost,
                       private ImmunityRunHost,
                       private ImmunityBusyView {
    Q_OBJECT
  public:
    // Creation steps 1 to 7; FinishCreation runs the package load and the restore (8 and 9) once
    // the links are set. `mainLogo`, when given, is copied each time the window is shown.
    ImmunityWindow(ImmunityWindowContext ctx, const QLabel* mainLogo = nullptr, QWidget* parent = nullptr);
    ~ImmunityWindow() override;

    void SetLinks(ImmunityWindowLinks* links);
    void SetIsoChartWindow(IsoChartWindow* window) { isoChart_ = window; }
    void FinishCreation();

    ValueListModel& CalibrationRows() { return list1_; }
    ValueListModel& TestRows() { return list2_; }
    ImmunityCalibration& Calibration() { return calibration_; }
    // One run at a time: the calibration, the forward-power run and the tests hold it.
    const ImmunityBusy& Busy() const { return busy_; }
    // The tests behind Run, Pause, Stop and Change Direction, and the forward-power run.
    ImmunityRun& Run() { return run_; }
    int Page() const override { return page_; }
    void SetPage(int page);
    bool CurrentMonitoring() const override { return currentMonitoring_; }
    bool IsoAmEnabled() const { return isoAmEnabled_; }
    QStringList MemoLines() const;

    // The frame's generator-link call: "AM SG" enabled while a signal generator is connected,
    // else unticked and disabled.
    void ApplyGeneratorLink(bool connected);
    // Redraws the ISO chart's target curve from the rows.
    void DrawIsoClTargetCurve();

    // ImmunityPackageControls: rows by their English key (the package's names), the set-ups.
    QString Text(const QString& name) const override;
    void SetText(const QString& name, const QString& value) override;
    // The file rows as the package stores them: relative to the row's usual folder (so a file
    // directly there is a bare name), else as the row holds it; read back into the row's form.
    QString PackageFileText(const QString& name) const override;
    void SetPackageFileText(const QString& name, const QString& value) override;
    // While a run holds the window its rows are locked: a package is not loaded into them.
    bool RowsLocked() const override { return busy_.Busy(); }
    void SetCaption(const QString& caption) override;
    int CurrentSetup() const override { return page_; }
    ImmunitySetup Setup(int n) const override;
    void SetSetup(int n, const ImmunitySetup& setup) override;
    void ClearMemo() override;
    void AddMemoLine(const QString& line) override;

    // ImmunityPointView: Label1 and Memo1 for the single-point measurement.
    void SetSourceLabel(const QString& text) override;
    void AddPointMessage(const QString& line) override { AddMemoLine(line); }

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // ImmunityCalibrationHost
    int MemoLineCount() const override;
    void RemoveMemoLine(int index) override;
    void SetSaveEnabled(bool enabled) override;
    // ImmunityBusyView: while a run holds the window, "Calibrate", the calculator pages (the page
    // change included), Run (but to resume a paused test) and the rows a run reads are locked;
    // inside a calibration or the forward-power run the test buttons are too.
    void BusyChanged(ImmunityWork work) override;
    void ApplyRunButtons();
    // ImmunityRunHost
    void SetLabel1(const QString& text) override;
    void SetLabel2(const QString& text) override;
    void SetRunButtons(const ImmunityButtonStates& states) override;
    void SetDirectionImage(int image) override;
    void SetProgressRange(int minimum, int maximum) override;
    void SetProgressPosition(int position) override;
    QString TestValue(int row) const override;
    int SmItem() const override;
    bool TgOnDuringPause() const override;
    QString CalibrationFolder() const override;
    void DrawIsoTargetCurve() override;

    QWidget* BuildCalibrationGroup();
    QWidget* BuildMeasurementGroup();
    QWidget* BuildMessagesGroup();
    QWidget* BuildCalculatorGroup();
    QWidget* BuildCdnPage(int page);
    QWidget* BuildSmPage();
    QWidget* BuildClPage();
    void AppendRows();
    void FillPickLists();

    // Rows by key text.
    int Row1(int row) const;  // list 1's row whose key is that row's key
    int Row2(int row) const;
    QString Key(int list, int row) const;
    QString Value1(int row) const;
    QString Value2(int row) const;
    void SetValue1(int row, const QString& value);
    void SetValue2(int row, const QString& value);

    void OnList1Committed(int row);
    void OnList2Committed(int row);
    void OnEllipsis(int list, int row);
    void StoreRanges(int page);
    void ShowPage(int page);
    void ApplyRowHeights();

    // File rows.
    // The folders of the data paths the start-up resolved, each ending with "/".
    QString SrcFolder() const;
    QString ImmunityFolder() const;
    QString AmplifierFolder() const;
    QString ProbeFolder() const;
    // A file row's folders: the one its value is relative to (the pick list's), and the one its
    // files usually lie in ("..." opens there; a package names files relative to it).
    struct FileRowFolders {
        QString row;
        QString usual;
    };
    // Nothing for a row that names no file.
    std::optional<FileRowFolders> FoldersOfFileRow(const QString& name) const;
    // The picked file's path relative to rowFolder (the folder the row's pick list names files
    // from); nothing when cancelled; refused (with a line) for a file outside rowFolder.
    struct PickedFile {
        bool cancelled = false;
        bool refused = false;
        QString value;
    };
    PickedFile PickDataFile(int title, const QString& extension, const QString& initialFolder,
                            const QString& rowFolder);
    // How a file row is loaded: silently at creation, with its lines after the user typed or
    // picked a value, or after a pick with only the missing-file line.
    enum class RowLoad { Restore, Validated, Picked };
    void LoadBridgeRow(RowLoad load);
    void LoadCalibrationRow(RowLoad load);
    void LoadProbeRow(const QString& separator);
    void MissingFileLine(const QString& name);
    void TruncatedLine(const QString& name);

    // Buttons.
    void OnCalibrate();
    void OnSaveCalibration();
    void SaveCalibrationFile(const QString& mode, bool forwardPower);
    void OnSaveMessages();
    void OnChart();

    // Calculators.
    void CalculateCdn();
    void CalculateBci();
    void CalculateSm();
    void CalculateCl();
    void OnSmModeChanged(int item);
    void OnSmListChanged(int item);

    ImmunityWindowContext ctx_;
    const QLabel* mainLogo_;
    NoImmunityWindowLinks noLinks_;
    ImmunityWindowLinks* links_ = &noLinks_;
    IsoChartWindow* isoChart_ = nullptr;
    ValueListModel list1_;
    ValueListModel list2_;
    ImmunityBusy busy_;
    ImmunityCalibration calibration_;
    SignalSourceRunCommands runCommands_;
    ImmunityRun run_;
    int page_ = 0;
    bool isoAmEnabled_ = false;
    bool currentMonitoring_ = false;
    QString pageCaption_;
    bool calculating_ = false;
    ImmunityButtonStates runButtons_;
    ImmunityRunRows runRows_;  // locked while busy

    QLabel* logo_ = nullptr;
    QGroupBox* groupBox1_ = nullptr;
    QGroupBox* groupBox2_ = nullptr;
    QGroupBox* groupBox3_ = nullptr;
    QGroupBox* groupBox4_ = nullptr;
    ValueListEditor* editor1_ = nullptr;
    ValueListEditor* editor2_ = nullptr;
    QPushButton* button1_ = nullptr;
    QPushButton* button2_ = nullptr;
    QPushButton* button3_ = nullptr;
    QPushButton* bitBtn_[4] = {};
    QCheckBox* checkBox1_ = nullptr;
    QCheckBox* checkBox3_ = nullptr;
    QCheckBox* checkBox4_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* label2_ = nullptr;
    QPlainTextEdit* memo_ = nullptr;
    QLabel* label1_ = nullptr;
    QPushButton* button9_ = nullptr;
    QTabWidget* pages_ = nullptr;

    // CDN (0) and BCI (1) pages.
    struct EnPage {
        QComboBox* level = nullptr;
        SpinEdit* ownLevel = nullptr;
        QLabel* ownLabel = nullptr;
        SpinEdit* inputAtt = nullptr;
        SpinEdit* loss = nullptr;
        SpinEdit* analyzerAtt = nullptr;
        QLineEdit* calibration = nullptr;
        QLineEdit* power = nullptr;
    } en_[2];
    // ISO SM.
    QComboBox* comboBox4_ = nullptr;
    SpinEdit* spinEdit6_ = nullptr;
    QLabel* spinEdit6Label_ = nullptr;
    SpinEdit* spinEdit10_ = nullptr;
    QCheckBox* checkBox2_ = nullptr;
    QLineEdit* edit7_ = nullptr;
    QLineEdit* edit4_ = nullptr;
    QComboBox* comboBox6_ = nullptr;
    QComboBox* comboBox1_ = nullptr;
    QLabel* smPicture_ = nullptr;
    // ISO CL.
    QComboBox* comboBox5_ = nullptr;
    SpinEdit* spinEdit13_ = nullptr;
    QLabel* spinEdit13Label_ = nullptr;
    QCheckBox* checkBox5_ = nullptr;
    QLineEdit* edit6_ = nullptr;
    QLineEdit* edit9_ = nullptr;
};

}  // namespace quorvel
