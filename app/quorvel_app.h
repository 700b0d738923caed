#pragma once

// The composition root: the only code that knows every subsystem. It sets the data root, makes
// the instrument objects, sets every upward interface, and creates every window in the fixed
// start-up order behind the splash window. main() runs it with the real program folder; tests
// run it with a temporary one.

#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

#include "app/app_context.h"
#include "app/main_window_links.h"
#include "app/options_window_links.h"
#include "applications/generator_panel.h"
#include "applications/package_windows.h"
#include "applications/source_work_close.h"
#include "applications/ui/immunity_window.h"
#include "core/date_time_texts.h"
#include "core/ui/main_window_frame.h"
#include "core/ui/window_language_engine.h"
#include "core/wired.h"
#include "results/marker_links.h"

namespace quorvel {

class ConnectionWindow;
struct WindowBuild;
class CoverageFrameFactory;
class TableCoverageCorrections;
class GeneratorWindow;
class IsoChartWindow;
class MainChart;
class ChartMarksPanel;
class SnapCursorTool;
class ChartFiles;
class ChartFilesPanel;
class ChartPictures;
class CsvExportWindow;
class ResultExports;
class ResultExportsPanel;
class MainWindow;
class MessagePanel;
class ReportPrinter;
class ReceiverWindow;
class ReportWindow;
class MainWindowColourTargets;
class MeasurementWindow;
class PeakListWindow;
class OptionsWindow;
class ProjectGridBinding;
class RunStrip;
class MeasurementChartButtons;
class PeakListsPanel;
class ProjectGridStrip;
class ChartPanel;
class UserOpLogFilter;
class MainWindowEditorLinks;
class TableEditorWindow;
class TemWindow;

struct AppWindows : public FrameWindows, public LanguageWindows {
    explicit AppWindows(AppContext& app);
    ~AppWindows() override;

    // Made before the windows (the Logger works with it); set as the CoreContext's language.
    std::unique_ptr<WindowLanguageEngine> language;
    std::unique_ptr<MainWindow> mainWindow;
    // The strips of the main window's areas; their widgets belong to the main window, which goes
    // first.
    std::unique_ptr<RunStrip> runStrip;  // Play, Pause, Stop and the run boxes above the chart
    // "Clr Zero", "Displ. Peaks", "Clr Peaks" and "MaxFilter" in the chart's row, the fader page
    std::unique_ptr<MeasurementChartButtons> measurementButtons;
    std::unique_ptr<ChartPanel> chartPanel;     // Panel1: the chart, its read-outs, boxes and buttons
    std::unique_ptr<PeakListsPanel> peakLists;  // the peak and quasi-peak lists under the chart
    std::unique_ptr<ProjectGridStrip> projectGridStrip;  // ValueListEditor1 and the buttons under it
    ConnectionWindow* connectionWindow = nullptr;        // Form4, among the others
    TableEditorWindow* tableEditor = nullptr;            // Form3, among the others
    OptionsWindow* optionsWindow = nullptr;              // Form21, among the others
    TemWindow* temWindow = nullptr;                // Form22, among the others; the *.tem package's boxes
    ReceiverWindow* receiverWindow = nullptr;      // Form23, among the others
    GeneratorWindow* generatorWindow = nullptr;    // Form31, a child of the main window
    ImmunityWindow* immunityWindow = nullptr;      // Form26, a child of the main window
    IsoChartWindow* isoChartWindow = nullptr;      // Form30, among the others
    ReportWindow* reportWindow = nullptr;          // Form8, among the others; the report header
    std::unique_ptr<ReportPrinter> reportPrinter;  // "Print Report"
    MainChart* mainChart = nullptr;                // the main chart's behaviour (owned by the chart)
    ChartMarksPanel* chartMarks = nullptr;         // markers, labels and math (owned by the chart)
    SnapCursorTool* snapCursor = nullptr;          // "Snap" and the arrow keys' cursor (owned by the chart)
    // Chart files, reference traces, compensation and the file drop; the panel binds them to the
    // main window (which owns it).
    std::unique_ptr<ChartFiles> chartFiles;
    ChartFilesPanel* chartFilesPanel = nullptr;
    // The CSV export (Form10, among the others), the text reports, the chart pictures and the
    // clipboard; the panel binds them to the main window (which owns it).
    std::unique_ptr<ResultExports> resultExports;
    std::unique_ptr<ChartPictures> chartPictures;
    ResultExportsPanel* resultExportsPanel = nullptr;
    CsvExportWindow* csvExportWindow = nullptr;
    // The other windows in creation order. The generator panel and the immunity window live inside
    // the main window (it owns them); they are listed here all the same.
    std::vector<QWidget*> others;

    // Every window in creation order, the main window first.
    QList<QWidget*> InOrder() const;
    // FrameWindows: the window of that objectName; nullptr when there is none.
    QWidget* Window(const QString& name) override;
    // LanguageWindows: InOrder().
    QList<QWidget*> WindowsInOrder() override { return InOrder(); }

  private:
    // The slots of the contexts, which outlive the windows, that the start-up points at a window or
    // at an adapter of one: each is registered where it is set, and the destructor unsets them
    // before the windows go. IfStill: only while the slot still holds `implementation` (a test may
    // have put its own there).
    template <class Interface, class Default>
    void UnsetAtClose(Wired<Interface, Default>& slot);
    template <class Interface, class Default>
    void UnsetAtCloseIfStill(Wired<Interface, Default>& slot, Interface* implementation);
    // For a slot behind a setter: `unset` calls it with nullptr.
    void AtClose(std::function<void()> unset);

    AppContext& app_;
    std::vector<std::function<void()>> unsets_;
    std::vector<std::unique_ptr<QWidget>> owned_;
    std::unique_ptr<MainWindowConnectionEvents> connectionEvents_;
    std::unique_ptr<MainWindowColourTargets> colourTargets_;  // the colours window's view of the main window
    MeasurementWindow* measurementWindow_ = nullptr;          // a child of the main window
    PeakListWindow* peakListWindow_ = nullptr;                // a child of the main window
    std::unique_ptr<UserOpLogFilter> userOpLog_;
    std::unique_ptr<CoverageFrameFactory> coverageFrames_;  // makes Frame141 inside the main window
    std::unique_ptr<MainWindowCoverageTimer> coverageTimer_;
    std::unique_ptr<TableCoverageCorrections> coverageCorrections_;
    std::unique_ptr<MainWindowEditorLinks> editorLinks_;
    std::unique_ptr<OptionsWindowIoEvents> optionsIoEvents_;
    std::unique_ptr<OptionsWindowCommandHost> optionsCommandHost_;
    std::unique_ptr<MainWindowModeEntries> modeEntries_;  // what the signal source's SourceWork sets
    // The generator panel's and the EN 61000-4-20 window's boxes as the *.gen and *.tem packages see them.
    std::unique_ptr<GeneratorPackageWindow> generatorPackage_;
    std::unique_ptr<TemPackageWindow> temPackage_;
    // "Copy Markers" into the peak lists; a project load clearing the markers.
    std::unique_ptr<PeakListMarkerDisplay> markerPeakDisplay_;
    std::unique_ptr<ChartProjectMarkers> projectMarkers_;
    std::unique_ptr<MainWindowImmunityLinks> immunityLinks_;
    std::unique_ptr<GeneratorLinkFanOut> generatorLinks_;
    // The work on the signal source in the running work the close asks (CoreContext::work).
    std::unique_ptr<SourceWorkClose> sourceWorkClose_;
    ProjectGridBinding* projectGrid_ = nullptr;  // owned by the grid widget
    SystemDateTimeTexts reportClock_;            // the report's dates and times
    friend std::unique_ptr<AppWindows> CreateAppWindows(AppContext&, const QString&, const QStringList&);
    friend struct WindowBuild;
    friend void PlaceStrips(AppContext&, AppWindows&, CoverageFrameFactory&);
    friend void BindStrips(AppContext&, AppWindows&, MessagePanel&);
};

// Shows the splash window and sets the title; runs the headless start-up steps (PrepareStartup:
// checks, command line, data root) into app.core; makes app.instruments and sets the interfaces
// between the layers; creates the windows in order (each window's own construction runs during
// its creation); then frees the splash window. The main window stays hidden until its one-second
// timer's first tick. programFolder: the folder of the program (the data root unless a
// "p2src.cfg" there names another); arguments: the command line after the program name. `app`
// must outlive the windows.
std::unique_ptr<AppWindows> CreateAppWindows(AppContext& app, const QString& programFolder,
                                             const QStringList& arguments);

// For the start-up benchmark (QUORVEL_EXIT_AFTER_SHOW): writes "created" to `report` now, and
// "shown" when the first tick has shown the main window; then it ends the event loop. The close
// sequence does not run (no question, no shut-down steps); the caller destroys the windows.
// `report` must outlive the windows.
void EndAfterFirstShown(AppWindows& windows, QIODevice& report);
// The developers' start switch (environment variable QV_START_MODE, read by main()): a work mode
// 1 to 5 to switch to right after the start-up, as its Mode entry would, without showing any
// menu entry (the click-rate mode, 5, has none). Any other text does nothing.
inline constexpr const char* kStartModeVariable = "QV_START_MODE";
void ApplyStartMode(AppWindows& windows, const QString& mode);

}  // namespace quorvel
