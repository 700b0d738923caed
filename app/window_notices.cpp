#include <QAction>
#include <QLabel>

#include "app/main_window_editor_links.h"
#include "app/window_build.h"
#include "applications/ui/generator_window.h"
#include "applications/ui/iso_chart_window.h"
#include "applications/ui/tem_window.h"
#include "core/ui/colours_window.h"
#include "core/ui/main_window.h"
#include "core/ui/options_window.h"
#include "datafiles/ui/table_editor_window.h"
#include "instruments/ui/connection_window.h"
#include "instruments/ui/receiver_window.h"
#include "measurement/ui/measurement_window.h"
#include "measurement/ui/project_grid_strip.h"
#include "measurement/ui/run_strip.h"
#include "results/ui/chart_files_panel.h"
#include "results/ui/chart_marks_panel.h"
#include "results/ui/main_chart.h"
#include "results/ui/report_printer.h"
#include "results/ui/report_window.h"

namespace quorvel {

namespace {

// The Device menu entries and the connection kind each opens the connection window for.
constexpr std::pair<const char*, int> kDeviceEntries[] = {
    {"Visa1", kAnalyzerUsb},     {"CP1", kAnalyzerLan},        {"GPS1", kGpsSerial},
    {"SASER1", kAnalyzerSerial}, {"RelaisSer1", kRelaySerial}, {"SGUSB1", kGeneratorUsb},
    {"SGTCP1", kGeneratorLan},
};

}  // namespace

// Every notice between the windows and every menu entry that opens one, connected once all the
// windows exist (no guard for a window not made yet) and before the immunity window finishes its
// creation: none of them is emitted while the windows are made (a box shown then leaves the
// hidden windows untouched). Qt drops each connection with the object at either end. What a
// window needs during its creation, or what a later window needs of an earlier one, is not a
// notice: it goes by constructor or setter in the maker (the colours window's targets, the
// generator link handed to the immunity window, the ISO 11452-4 chart the immunity window opens).
// The project grid's File and Utilities entries are connected with the grid's binding, before the
// windows.
void WindowBuild::ConnectWindowNotices() {
    AppWindows& w = windows;
    // The Device menu opens the connection window for its connection kind.
    for (const auto& [name, kind] : kDeviceEntries)
        if (QAction* entry = main.MenuAction(QString::fromLatin1(name)))
            QObject::connect(entry, &QAction::triggered, w.connectionWindow,
                             [c = w.connectionWindow, kind = kind] { c->OpenFor(kind); });
    // The Setup menu's six editor entries open the table editor for their kind.
    for (int kind = 1; kind <= 6; ++kind)
        if (QAction* entry = main.MenuAction(QString::fromLatin1(SetupEntryOfKind(kind))))
            QObject::connect(entry, &QAction::triggered, w.tableEditor,
                             [e = w.tableEditor, kind] { e->OpenEditor(kind); });
    // The table editor ticks the Setup menu's entry of the kind it shows, hides the chart's level
    // unit boxes while they are of no use, and holds the entries back while a CSV import runs.
    w.editorLinks_ = std::make_unique<MainWindowEditorLinks>(main, chartPanel, app.chartDisplay);
    MainWindowEditorLinks& editorLinks = *w.editorLinks_;
    QObject::connect(w.tableEditor, &TableEditorWindow::OpenKindChanged, &main,
                     [&editorLinks](int kind) { editorLinks.CheckSetupEntry(kind); });
    QObject::connect(w.tableEditor, &TableEditorWindow::UnitBoxesVisibleChanged, &main,
                     [&editorLinks](bool visible) { editorLinks.SetUnitBoxesVisible(visible); });
    QObject::connect(w.tableEditor, &TableEditorWindow::ImportRunningChanged, &main,
                     [&editorLinks](bool running) { editorLinks.SetSetupEntriesEnabled(!running); });
    // "Print Report".
    if (w.reportPrinter)
        if (QAction* entry = main.MenuAction(QStringLiteral("Chart2")))
            QObject::connect(entry, &QAction::triggered, w.reportWindow,
                             [p = w.reportPrinter.get()] { p->Chart2Click(); });
    // Another page of the right-hand panel ends the chart's click modes; "Calculate" on its
    // EN 61000-4-20 page puts the annotation on the chart; "Resize" under the project grid gives the
    // panel its width back.
    QObject::connect(&main, &MainWindow::ToolPageChanged, w.mainChart, &MainChart::EndClickModes);
    QObject::connect(&main, &MainWindow::En61000Calculated, w.mainChart, &MainChart::ShowEn61000Annotation);
    QObject::connect(w.projectGridStrip.get(), &ProjectGridStrip::ResizeClicked, &main,
                     &MainWindow::RestoreRightPanelWidth);
    // The receiver's remote window writes panels 0 and 3 of the main window's status bar.
    QObject::connect(w.receiverWindow, &ReceiverWindow::StatusPanelTextChanged, &main,
                     [&m = main](int panel, const QString& text) {
                         m.Controls().statusPanels[static_cast<size_t>(panel)]->setText(text);
                     });
    // The colours window's label colours reach the chart's labels.
    QObject::connect(colours, &ColoursWindow::LabelColoursChanged, w.chartMarks,
                     &ChartMarksPanel::RecolourChartLabels);
    // The Options window's "Draw labels transparent" reaches the chart labels and its read-out box
    // the trace readers; the run modes Shift+Play changed, the run buttons and the folders the
    // chart files and the ISO 11452-4 chart remembered reach its boxes and label.
    OptionsWindow& options = *w.optionsWindow;
    QObject::connect(&options, &OptionsWindow::LabelsTransparentChanged, w.chartMarks,
                     &ChartMarksPanel::SetLabelsTransparent);
    QObject::connect(&options, &OptionsWindow::ShowReadoutValuesChanged, &options,
                     [&traces = app.measurement->traces](bool on) { traces.ShowReadoutValues = on; });
    QObject::connect(w.measurementWindow_, &MeasurementWindow::RunModesChanged, &options,
                     &OptionsWindow::ShowRunModeBoxes);
    QObject::connect(w.chartFilesPanel, &ChartFilesPanel::LastOutPathChanged, &options,
                     &OptionsWindow::ShowLastOutPath);
    QObject::connect(&runStrip, &RunStrip::RunButtonsChanged, &options, &OptionsWindow::FollowRunButtons);
    // Closing the EN 61000-4-20 window gives the main window's Play button back and takes the
    // chart's "EN 61000-4-20" annotation away.
    QObject::connect(w.temWindow, &TemWindow::Closed, &main.Frame(), &MainWindowFrame::En61000WindowClosed);
    QObject::connect(w.temWindow, &TemWindow::Closed, w.mainChart, &MainChart::HideEn61000Annotation);
    QObject::connect(w.isoChartWindow, &IsoChartWindow::LastOutPathChanged, &options,
                     &OptionsWindow::ShowLastOutPath);
    // The generator panel's "%" box follows the Options window's sweep percent.
    QObject::connect(&options, &OptionsWindow::SweepPercentChanged, w.generatorWindow,
                     &GeneratorWindow::ShowPercentBox);
}

}  // namespace quorvel
