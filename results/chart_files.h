#pragma once

// Chart files without the window: the writer SaveChartFile, the three readers (everything, raw
// traces only, one reference trace), the compensation and math files, and the handlers of the
// File > Utilities entries, the reference-trace entries, the trace labels and the file drop.
// Every reader reads and checks the whole file first; a file it refuses, or cannot read, changes
// nothing. Every writer writes through QSaveFile: a failed save keeps the old file.
// docs/chart-files.md describes the format and the rules.

#include <QColor>
#include <QSize>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "results/chart_file_format.h"

namespace quorvel {

class ChartModel;
class ChartSeries;
class Projects;
class LoadedPeakLines;
struct ChartMarks;
struct ChartViewState;
struct CoreContext;
struct MeasurementContext;

// Catalogue numbers of the chart files.
namespace ChartFileMessage {
inline constexpr int kPathNotFound = 17;          // "Path not found:"
inline constexpr int kChangeToDefault = 18;       // "Change to default directory?"
inline constexpr int kCopyToTrace1 = 33;          // 33 .. 35 "Copy chart to trace1" ..
inline constexpr int kNoCompensation = 130;       // "Info: no compensation found for set"
inline constexpr int kNoMath = 131;               // "Info: no math data found"
inline constexpr int kReloadProjectFiles = 162;   // "Info: reload proj files"
inline constexpr int kReloadDone = 163;           // "Info: reload proj files done"
inline constexpr int kDropToChart = 174;          // 174 .. 177 "Info: drag to chart:" ..
inline constexpr int kLoadReference1 = 262;       // 262 .. 264 "Load Reference File 1" ..
inline constexpr int kLoadChart = 265;            // "Load Chart File"
inline constexpr int kLoadRawChart = 266;         // "Load Chart File (raw data only)"
inline constexpr int kLoadCompensation = 267;     // "Load Compensation File"
inline constexpr int kSaveChartOnly = 278;        // "Save Chart File"
inline constexpr int kSaveChartTraces = 279;      // "Save Chart File"
inline constexpr int kSaveMathSet1 = 280;         // "Save Math to Set 1"
inline constexpr int kSaveMathSet2 = 281;         // "Save Math to Set 2"
inline constexpr int kSaveCompensation = 282;     // "Save Compensation File"
inline constexpr int kNotSaved = 372;             // "Error: file not saved, the old file is kept:"
inline constexpr int kNotOpened = 377;            // "Error: the file could not be opened:"
inline constexpr int kNotChartFile = 393;         // a file the chart readers refuse; nothing loaded
inline constexpr int kNotCompensationFile = 394;  // a compensation file holding non-finite values
}  // namespace ChartFileMessage

// The four file labels on the chart: Label1 "Chart:", Label7 "Trace1:", Label9, Label10.
enum class FileLabel { Chart = 0, Trace1 = 1, Trace2 = 2, Trace3 = 3 };

// What the chart files read and set on the main window. The chart panel implements it; the
// default keeps the texts in memory (tests, and before the window exists).
class ChartFilesView {
  public:
    virtual ~ChartFilesView() = default;
    virtual QString WindowCaption() = 0;
    virtual void SetWindowCaption(const QString& caption) = 0;
    virtual QString LabelCaption(FileLabel label) = 0;
    // The caption; with a hint, the hint too and hints shown.
    virtual void SetLabelCaption(FileLabel label, const QString& caption,
                                 const QString& hint = QString()) = 0;
    // The drop target's label bold, the others regular.
    virtual void SetLabelBold(FileLabel label) = 0;
    virtual void SetFaderCompensationEnabled(bool enabled) = 0;  // CheckBox37
    virtual void SetBusy(bool busy) = 0;
    // The size of a chart label's text in that font size.
    virtual QSize LabelTextSize(const QString& text, int fontSize) = 0;
    virtual void OpenMetaDataWindow() = 0;
    // After a load: the chart labels and marks drawn again.
    virtual void Repaint() = 0;
    // The folder a save or load remembered, in the Options window.
    virtual void ShowLastOutPath(const QString& folder) = 0;
};

class MemoryChartFilesView : public ChartFilesView {
  public:
    QString caption = QStringLiteral("Quorvel");
    std::array<QString, 4> labels = {QStringLiteral("Chart:"), QStringLiteral("Trace1:"),
                                     QStringLiteral("Trace2:"), QStringLiteral("Trace3:")};
    std::array<QString, 4> hints;
    int bold = -1;
    bool faderCompensationEnabled = false;
    int metaDataOpened = 0;

    QString WindowCaption() override { return caption; }
    void SetWindowCaption(const QString& c) override { caption = c; }
    QString LabelCaption(FileLabel l) override { return labels[size_t(l)]; }
    void SetLabelCaption(FileLabel l, const QString& c, const QString& hint) override {
        labels[size_t(l)] = c;
        if (!hint.isEmpty()) hints[size_t(l)] = hint;
    }
    void SetLabelBold(FileLabel l) override { bold = int(l); }
    void SetFaderCompensationEnabled(bool enabled) override { faderCompensationEnabled = enabled; }
    void SetBusy(bool) override {}
    QSize LabelTextSize(const QString& text, int fontSize) override {
        return QSize(int(text.size()) * fontSize, fontSize + 4);
    }
    void OpenMetaDataWindow() override { ++metaDataOpened; }
    void Repaint() override {}
    void ShowLastOutPath(const QString& folder) override { lastOutPath = folder; }
    QString lastOutPath;
};

// The colour a chart file's points take in series n: the role's colour setting; the margins in
// their limit's colour, Math in red.
QColor SeriesColour(const ChartModel& chart, int n);

// The series of each file label: Set1 and Set2.
struct LabelSeries {
    int set1;
    int set2;
};
LabelSeries SeriesOfLabel(FileLabel label);

// The drawing order after a click on a file label: the 25 series the labels order take the last
// 25 places of `current` (the others keep their order before them): Series24, 1 .. 6, 8, 10, 11,
// 14 .. 18, 23; then the slots A, B, C and top, by default trace 3, trace 2, trace 1 and the
// chart; the clicked pair moves to the top and the chart's pair into its slot; beneath the top
// each pair has Set2 below Set1; in the top slot `topFlag` chooses (set: Set2 on top, and it is
// cleared; clear: Set1 on top, and it is set); Series27 last.
struct LabelOrder {
    std::vector<int> order;
    std::array<int, 8> front{};  // places 17 .. 24 (FrontTraceOrder)
};
LabelOrder OrderAfterLabelClick(const std::vector<int>& current, FileLabel clicked, bool& topFlag);

// A drop the window takes: exactly one local file whose suffix is exactly ".drw".
std::optional<QString> AcceptedDrop(const QStringList& localFiles);

// The point tags a whole chart load and a raw load take, in the order they fill their series.
inline constexpr int kChartPointTags[] = {1, 7, 2, 3, 4, 5, 8, 9, 10, 11, 14, 15, 27, 12, 13, 19, 20, 21, 22};
inline constexpr int kRawPointTags[] = {1, 8};

// What the chart files work on.
struct ChartFilesContext {
    CoreContext& core;
    ChartModel& chart;
    ChartMarks& marks;
    ChartViewState& chartView;  // FrontTraceOrder
    MeasurementContext& m;
    Projects& projects;
    my_chart_meta& meta;
};

class ChartFiles {
  public:
    // Without a view, an in-memory one stands in until SetView.
    explicit ChartFiles(const ChartFilesContext& ctx, ChartFilesView* view = nullptr);
    ChartFiles(const ChartFiles&) = delete;
    ChartFiles& operator=(const ChartFiles&) = delete;

    void SetView(ChartFilesView* view) { view_ = view ? view : &ownView_; }
    ChartFilesView& View() { return *view_; }

    // ---- Files ---------------------------------------------------------------------------------
    // Mode 1 "Chart only", 2 "Chart && Traces". False (message 372, old file kept) on failure.
    bool SaveChartFile(const QString& path, int mode);
    // The bytes SaveChartFile writes.
    QByteArray ChartFileBytes(int mode);
    // False when the file could not be read or was refused (a message says which); then nothing
    // changed.
    bool LoadChartFile(const QString& path);
    bool LoadRawChartFile(const QString& path);
    bool LoadReferenceTraceFile(const QString& path, ChartSeries& set1, ChartSeries& set2,
                                const QColor& colour1, const QColor& colour2);
    bool SaveCompensationFile(const QString& path);
    bool LoadCompensationFile(const QString& path);
    bool SaveMathChartFile(const QString& path, int set);

    // ---- Window steps --------------------------------------------------------------------------
    // The chosen set's kept and compensation series emptied and its fade records marked undone.
    void ClearSelectedSetFade();
    // "All Data" after the dialog (also a drop on the chart): steps 1 .. 6.
    bool LoadAllData(const QString& path);
    bool LoadRawData(const QString& path);
    // A reference trace (1 .. 3) from a chosen or dropped file.
    bool LoadReferenceTrace(int trace, const QString& path);
    // The compensation's load after its dialog: series, box, captions.
    bool LoadCompensation(const QString& path);
    // "Reload Project Files" (Button18).
    void ReloadProjectFiles();
    // A CSV file's trace columns into the chart, then what a chart load clears (results/csv_export.h).
    bool ImportCsv(const QString& path);

    // ---- Menu entries (each with its dialog) -----------------------------------------------------
    void SaveChartClicked(int mode);       // chartonly1Click (1), chartonly2Click (2)
    void LoadAllClicked();                 // all1Click
    void LoadRawClicked();                 // rawdata1Click
    void LoadReferenceClicked(int trace);  // race11Click .. race31Click
    void SaveCompensationClicked();        // SaveasZero1Click
    void LoadCompensationClicked();        // LoadCompensation1Click
    void SaveMathClicked(int set);         // oSet11Click, oSet21Click
    void ImportCsvClicked();               // ImportCSV1Click

    // ---- Labels and drop ------------------------------------------------------------------------
    void LabelClicked(FileLabel label);
    void TraceLabelDoubleClicked(int trace);
    // Right button on Label1: the meta data window when a chart file was loaded. True when opened.
    bool ChartLabelRightClicked();
    // The files of a drop; returns whether one was loaded.
    bool FilesDropped(const QStringList& localFiles);
    int DropTarget() const { return dropTarget_; }

  private:
    QString MainCaption(bool withProject) const;
    std::optional<QString> ChooseFile(bool save, int title, const QString& ext, bool checkOutPath);
    void RememberFolder(const QString& path);
    // The file's records with the points of these tags; nothing (and a message) when it cannot be
    // read or is refused.
    std::optional<ChartRecords> ReadRecords(const QString& path, ChartRecords::Kind kind,
                                            std::span<const int> points,
                                            ChartRecords::Lines lines = ChartRecords::Lines::Skip);
    bool WriteFile(const QString& path, const std::function<void(ChartRecordWriter&)>& body);
    void WriteChart(ChartRecordWriter& w, int mode);
    void ApplyChart(ChartRecords& records, bool raw);
    void ResetForLoad(bool raw);
    void ApplyAxis(const ChartFileRecord& r, bool meta);
    // Line `k` of the file into its set's lists; a peak line's texts are made from the stored
    // line when read (`loaded`: each set's peak lines of this load). A quasi-peak line marks its
    // set in `quasiPeakSets` (its marks are drawn after the whole file).
    void ApplyLine(const std::shared_ptr<const ChartFileLines>& lines, qsizetype k,
                   std::array<std::shared_ptr<LoadedPeakLines>, 2>& loaded,
                   std::array<bool, 2>& quasiPeakSets);
    void ClearResultLists();
    // After a whole chart is in: both sets' kept and compensation series and the zero compensation
    // gone, the main caption without the compensation, its fader box off.
    void ForgetCompensations();
    // The points of this tag into `target`, in file order.
    void AddPointsOfTag(ChartRecords& records, int tag, ChartSeries& target, const QColor& colour);

    ChartFilesContext ctx_;
    // The storage the series of the last load gave back and the read buffer, for the next load.
    ChartLoadStorage loadStorage_;
    MemoryChartFilesView ownView_;
    ChartFilesView* view_;
    int dropTarget_ = 0;
    std::array<bool, 4> topFlags_{true, true, true, true};
};

}  // namespace quorvel
