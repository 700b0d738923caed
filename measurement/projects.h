#pragma once

// The EMC project: the project grid's behaviour (pick lists, items applied to the chart and the
// tables, the validation of an edit, the file button), the *.prj files with the last-project
// memory "emc_prj.ini", and the packages of the other work modes (*.cov, *.gen, *.imm, *.tem).
// Headless; the grid window (measurement/ui) shows the rows and calls in here. It implements what
// core asks of the project code (ProjectLoads, ProjectFilesLink) and what the table editor asks
// (ProjectPickLists). docs/projects.md describes it. GUI thread only.

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

#include "core/project_files_link.h"
#include "core/project_loads.h"
#include "core/wired.h"
#include "datafiles/editor_links.h"
#include "datafiles/table_document.h"
#include "measurement/package_controls.h"
#include "measurement/project_markers.h"
#include "measurement/project_state.h"
#include "platform/chart/chart_model.h"
#include "platform/ini/ini_file.h"
#include "platform/widgets/value_list_model.h"

namespace quorvel {

struct ChartDisplayState;
struct DataFileEnv;
struct MeasurementContext;
enum class PackageKind;

// The path with the folder removed: every occurrence of the folder is removed, both compared in
// lower case; when that made the text shorter, that many trailing characters of the path in its
// own case, else the path unchanged (a file outside the folder stays a full path).
QString RelativeToFolder(const QString& path, const QString& folder);

// The file name without folder: the text after the last "\", "/" or ":"; "none" stays "none".
QString NameWithoutFolder(const QString& value);

// The folder value "emc_prj.ini" keeps for a chosen file, by a save and a dialog's load alike: the
// file's folder with every occurrence of the src folder removed (compared exactly), then its first
// separator; written with "\" separators and in the folder's own letters, so that "src/Emc/" and
// "src/emc/" side by side stay two folders. Empty for a file directly in src, "Emc\" for one in
// src/Emc/.
QString PackageFolderValue(const QString& filePath, const QString& srcFolder);

// A DriftSpan text of a project: an integer 1 .. 100 as it is, another integer "3", anything
// else the value of its leading digits ("0" when there are none).
QString ProjectSpanText(const QString& text);

class Projects : public ProjectLoads, public ProjectFilesLink, public ProjectPickLists {
  public:
    Projects(MeasurementContext& m, ChartDisplayState& display, const DataFileEnv& env);
    Projects(const Projects&) = delete;
    Projects& operator=(const Projects&) = delete;

    ProjectState state;
    // The coverage chart's store (Chart3 of Frame141): its left axis and the correction series
    // 4 (cable), 5 (amplifier) and 6 (antenna). The items write into CoverageChart(): this store
    // until the root gives the one Chart3 draws (the RF coverage mode's).
    ChartModel coverageChart;
    ChartModel& CoverageChart() { return *coverageChart_; }
    void SetCoverageChart(ChartModel& chart) { coverageChart_ = &chart; }
    // The readers' own table: never the editor's.
    TableDocument readerTable;
    // The other windows, set by the root; the defaults (tests, or before the windows are made):
    // the report form does nothing, the packages' windows are in-memory stores.
    Wired<ReportTemplates, NoReportTemplates> reports;
    Wired<PackageControls, MemoryPackageControls> generator;
    Wired<PackageControls, MemoryPackageControls> tem;
    Wired<ImmunityPackageControls, MemoryImmunityControls> immunity;
    // The RF coverage frame's messages (memo2); its package's values are the coverage grid's.
    Wired<PackageLines, MemoryPackageLines> coverageLines;
    // The main chart's markers, which a project load clears.
    Wired<ProjectMarkers, NoProjectMarkers> markers;

    // The grids shown by the main window; until set, grids of the object's own with the start rows.
    void SetGrids(ValueListModel& project, ValueListModel& coverage);
    ValueListModel& Grid() { return *grid_; }
    ValueListModel& CoverageGrid() { return *coverageGrid_; }
    // The object's own grids, for when the window's grids go away first.
    ValueListModel& OwnGrid() { return ownGrid_; }
    ValueListModel& OwnCoverageGrid() { return ownCoverage_; }

    // ---- The project grid ------------------------------------------------------------------------
    // Rebuilds the file pick lists (FilePickLists) and gives them to the grids' file rows; the
    // real-time rows keep theirs.
    void FillProjectPickLists() override;
    // Applies one project item ("START_HZ", "LIM1", "SEG1_RT", "CABLE_FF", ...) from the grids'
    // current values; unknown words do nothing.
    void ApplyProjectItem(const QString& item);
    // A committed edit of a project row: the cell's new text (also written into the grid) after
    // the row's checks, with the analyzer commands sent when `connected`.
    QString ValidateEdit(int row, const QString& text, bool connected);
    // The "..." button of a file row (with Ena_FileDialog on).
    void EditButtonClick(int row);
    // The open dialog of a file row: "none" when cancelled, else the file relative to `folder`.
    QString ChooseProjectFile(const QString& title, const QString& extension, const QString& folder,
                              const QString& initialFolder);
    // After a cancelled dialog on a row that holds a file: Yes keeps the file, Cancel "none".
    QString ConfirmKeepFile(int row, const QString& chosen);
    // Every data file named like `name` under src, as full paths (the "Edit" pop-up).
    QStringList FindDataFiles(const QString& name) const;
    // The row's colour mark (file rows 6 to 19); invalid for others.
    QColor RowColour(int row) const;

    // ---- Project files ---------------------------------------------------------------------------
    void SaveProjectFile();
    void LoadProjectFile();
    void ReloadSegmentFiles() override;
    QString ResolveDataFile(const QString& name) const;
    QString ResolveReportFile(const QString& name) const;
    QString ResolveSegmentFile(const QString& name, const QString& package) const;
    void CheckProjectFileFound(const QString& name, bool realTime);
    // File > "Save Emc Proj" and "Load Emc Proj", by AppMode.
    void SaveForMode();
    void LoadForMode();

    // ---- Packages --------------------------------------------------------------------------------
    void SavePackage(PackageKind kind);
    void LoadPackage(PackageKind kind);
    // Whether the start may load the remembered package of that kind, which it reads on its own,
    // with no dialog: false when something is at its path that is not read so (a link the program
    // does not follow, a FIFO, a folder: DataFileListing::MayReadRememberedFile, which names it);
    // true otherwise, also when nothing is there (the load then takes the defaults).
    bool MayLoadRememberedPackage(PackageKind kind);

    // ---- ProjectLoads ----------------------------------------------------------------------------
    void LoadLastProject() override;
    void CopySegments(bool realTime) override;

    // ---- ProjectFilesLink ------------------------------------------------------------------------
    bool ProjectLoaded() override { return state.ProjectLoaded; }
    RealTimeFileNames RememberedRealTimeFiles(const QString& type) override;
    void UseFileDialogEditors(bool on) override;

  private:
    QString SrcFolder() const;
    QString RepFolder() const;
    QString DataPath(const QString& value) const;  // src + value, resolved
    bool Exists(const QString& path) const;
    void MissingBox(const QString& text, const QString& path);
    void ApplyLimit(int which, bool resetAxes);
    void ApplyCorrection(int row, int series, const QString& word, int kind);
    void ApplyLisn();
    void PublishPeakSettings();
    void ApplyReport();
    void ApplySweepSegments(int set);
    void ApplyRealTimeSegments(int set);
    void ApplyCoverageCorrection(int row, int series);
    void RedrawWorking(int set);
    void LoadSegmentsInto(int set, bool realTime, const QString& path);
    void RememberRealTime(int set, const QString& value);
    void ReloadLimitForMargin(int which);
    void SetCaption(int modeIndex, const QString& caption);
    // The last-project memory "emc_prj.ini" is read once for an operation (a project load with
    // the packages it loads, a package load or save) and written once, at its end, when a
    // remembered pair changed; operations called inside another share its reading. A package's
    // operation names its kind: a failed write is told in that mode's window as well.
    class MemoryHold {
      public:
        explicit MemoryHold(Projects& projects, std::optional<PackageKind> window = std::nullopt);
        ~MemoryHold();
        MemoryHold(const MemoryHold&) = delete;
        MemoryHold& operator=(const MemoryHold&) = delete;

      private:
        Projects& projects_;
    };
    // The memory while a hold is open.
    IniFile& Memory();
    void WriteMemory(const QString& folderKey, const QString& fileKey, const QString& folder,
                     const QString& file);
    // False after the red line of a file not written, with its reason; for a package also in its
    // mode's window.
    bool FinishSave(IniFile& ini, std::optional<PackageKind> window = std::nullopt);
    // A package's red line, also in the window of its mode where that window has messages of its
    // own (coverage, generator, immunity; the EN 61000-4-20 window has none).
    void TellPackageWindow(PackageKind kind, const QString& line);
    void ReadProjectRows(const IniFile& ini, const QString& package);
    // Every load of a project or package reads its file here, whole, before it changes anything.
    // A file that is there but is not read (no regular file, too large, not readable, no text) is
    // refused: its red line goes to the main window's messages and, for a package, to its mode's
    // window (TellPackageWindow), and nothing is returned, so the load ends with the rows, the
    // captions and the memory as they were. A missing file reads as empty: every default.
    std::optional<IniFile> ReadForLoad(const QString& path, std::optional<PackageKind> window);

    MeasurementContext& m_;
    ChartDisplayState& display_;
    const DataFileEnv& env_;
    ValueListModel ownGrid_;
    ValueListModel ownCoverage_;
    ValueListModel* grid_;
    ValueListModel* coverageGrid_;
    ChartModel* coverageChart_ = &coverageChart;
    std::unique_ptr<IniFile> memory_;
    int memoryHolds_ = 0;
    std::optional<PackageKind> memoryWindow_;  // the package kind of the outermost hold
};

}  // namespace quorvel
