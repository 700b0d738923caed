/*
 * Links a project grid of file names and analyzer settings to the chart, the segment tables, the
 * analyzer commands and the peak-results record. A grid edit enters through ValidateEdit and a
 * file-button click through EditButtonClick. Named items are applied through ApplyProjectItem.
 * Each path resolves the cell value against the data-file or report folder, loads the file into
 * the shared readerTable and plots it into a chart series. Both grid pointers start at owned
 * models until SetGrids redirects them. After every ValidateEdit or ApplyProjectItem call, the
 * margins and current-probe geometry kept in state are copied to the peak results.
 */
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

#include <algorithm>

#include "core/core_context.h"
#include "core/data_paths.h"
#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "core/number_format.h"
#include "core/path_rules.h"
#include "core/startup.h"
#include "core/utils_freq.h"
#include "core/utils_numbers.h"
#include "core/utils_os.h"
#include "core/utils_waits.h"
#include "datafiles/data_file_env.h"
#include "datafiles/limit_files.h"
#include "datafiles/lsc_files.h"
#include "datafiles/table_files.h"
#include "datafiles/table_plotting.h"
#include "instruments/instrument_context.h"
#include "measurement/measurement_context.h"
#include "measurement/project_grid_rows.h"
#include "measurement/projects.h"
#include "platform/chart/chart_display_state.h"
#include "platform/dialogs/dialogs.h"

namespace quorvel {

namespace {

// Grid value meaning "no file": apply paths clear their series and stop, and a cancelled file
// dialog returns it.
const QString kNone = QStringLiteral("none");

// Case-insensitive order of the work list the searches fill.
void SortIgnoringCase(QStringList& list) {
    // A stable sort keeps names that differ only in case in the order the listing produced them.
    std::stable_sort(list.begin(), list.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
}

std::optional<int> ParseInt(const QString& text) {
    return ParsePlainInt(text);
}

// The file rows, the dialog each opens and the item it applies. The folders are those of the
// data paths.
struct FileRowChoice {
    int row;
    int title;                    // catalogue number
    const char* extension;        // filter word
    QString DataPaths::*folder;   // the value is relative to it
    QString DataPaths::*initial;  // where the dialog opens
    const char* item;             // empty: nothing applied
};
constexpr QString DataPaths::*kSrc = &DataPaths::DataFileFolder;
// One entry per file row; each item word matches a branch of ApplyProjectItem, and the report
// row's empty item means a chosen report is not applied from the button. Every value except a
// report's is relative to the data-file folder.
constexpr FileRowChoice kFileRows[] = {
    {ProjectRow::Limit1, 337, "Lim", kSrc, kSrc, "LIM1"},
    {ProjectRow::Limit2, 338, "Lim", kSrc, kSrc, "LIM2"},
    {ProjectRow::Cable, 339, "cac", kSrc, &DataPaths::CableFolder, "CABLE"},
    {ProjectRow::Lisn, 340, "Lsc", kSrc, &DataPaths::LisnFolder, "LISN"},
    {ProjectRow::Amp, 341, "Amp", kSrc, &DataPaths::AmplifierFolder, "AMPL"},
    {ProjectRow::Ant, 342, "Ant", kSrc, &DataPaths::AntennaFolder, "ANT"},
    {ProjectRow::Seg1Sweep, 343, "Seg", kSrc, kSrc, "SEG1"},
    {ProjectRow::Seg2Sweep, 344, "Seg", kSrc, kSrc, "SEG2"},
    {ProjectRow::Seg1RealTime, 345, "Seg_rt*", kSrc, kSrc, "SEG1_RT"},
    {ProjectRow::Seg2RealTime, 346, "Seg_rt*", kSrc, kSrc, "SEG2_RT"},
    {ProjectRow::Report, 347, "rep*", &DataPaths::ReportFolder, &DataPaths::ReportFolder, ""},
};

}  // namespace

// Strips the folder by removing every case-insensitive occurrence of it from a lowered copy, then
// takes that many characters from the end of the original so the name keeps its case. For example,
// "C:/Data/x.LIM" with folder "c:/data/" lowers and strips to "x.lim" (5 chars), giving "x.LIM".
// An empty folder, or one not found, returns the path unchanged.
QString RelativeToFolder(const QString& path, const QString& folder) {
    QString lower = path.toLower();
    const QString lowerFolder = folder.toLower();
    if (!lowerFolder.isEmpty()) lower.remove(lowerFolder);
    if (lower.size() < path.size()) return path.right(lower.size());
    return path;
}

QString NameWithoutFolder(const QString& value) {
    // The cut is the last of any backslash, slash or drive colon. If none is present the cut is
    // -1, so mid(0) returns the whole value; "C:sub\a.lim" gives "a.lim".
    const qsizetype cut = std::max({value.lastIndexOf(QLatin1Char('\\')), value.lastIndexOf(QLatin1Char('/')),
                                    value.lastIndexOf(QLatin1Char(':'))});
    return value.mid(cut + 1);
}

Projects::Projects(MeasurementContext& m, ChartDisplayState& display, const DataFileEnv& env)
    : m_(m), display_(display), env_(env), grid_(&ownGrid_), coverageGrid_(&ownCoverage_) {
    FillProjectGrid(ownGrid_, m.core.state.Files);
    FillCoverageGrid(ownCoverage_, m.core.state.Files);
    // The coverage chart's level axis starts at -120..-10 until the High_dBm/Low_dBm items change
    // it.
    coverageChart.LeftAxis().SetMinMax(-120, -10);
}

// Redirects both grids to caller-owned models; only pointers are kept, so those models must stay
// alive while this object uses them.
void Projects::SetGrids(ValueListModel& project, ValueListModel& coverage) {
    grid_ = &project;
    coverageGrid_ = &coverage;
}

QString Projects::SrcFolder() const {
    return WithTrailingSlash(m_.core.paths.DataFileFolder);
}

QString Projects::RepFolder() const {
    return WithTrailingSlash(m_.core.paths.ReportFolder);
}

QString Projects::DataPath(const QString& value) const {
    // A grid value is relative to the data-file folder; the environment resolves the joined path.
    return env_.ResolvePath(SrcFolder() + value);
}

bool Projects::Exists(const QString& path) const {
    // Only a regular file counts, so a folder of that name is reported as missing.
    return QFileInfo(path).isFile();
}

void Projects::MissingBox(const QString& text, const QString& path) {
    AppDialogs().ShowMessage(text + path);
}

// The sweep and real-time rows of a segment set share one colour; rows without a chart series give
// an invalid QColor.
QColor Projects::RowColour(int row) const {
    const ChartColours& c = m_.chart.Colours();
    switch (row) {
        case ProjectRow::Limit1:
            return c.Lim1;
        case ProjectRow::Limit2:
            return c.Lim2;
        case ProjectRow::Cable:
            return c.Cable;
        case ProjectRow::Lisn:
            return c.Lisn;
        case ProjectRow::Amp:
            return c.Amp;
        case ProjectRow::Ant:
            return c.Ant;
        case ProjectRow::Seg1Sweep:
        case ProjectRow::Seg1RealTime:
            return c.Set1;
        case ProjectRow::Seg2Sweep:
        case ProjectRow::Seg2RealTime:
            return c.Set2;
        default:
            return {};
    }
}

// ---- Pick lists --------------------------------------------------------------------------------

void Projects::FillProjectPickLists() {
    // Each pick list is rebuilt into the shared state lists and then handed to the grid rows that
    // choose from it. Both limit rows share the .lim list, and both sweep-segment rows share the
    // .seg list.
    FilePickLists& files = m_.core.state.Files;
    const struct {
        const char* mask;
        QStringList* list;
        std::vector<int> rows;
    } kinds[] = {
        {"*.lim", &files.LimFileList, {ProjectRow::Limit1, ProjectRow::Limit2}},
        {"*.cac", &files.CacFileList, {ProjectRow::Cable}},
        {"*.amp", &files.AmpFileList, {ProjectRow::Amp}},
        {"*.lsc", &files.LscFileList, {ProjectRow::Lisn}},
        {"*.seg", &files.SegFileList, {ProjectRow::Seg1Sweep, ProjectRow::Seg2Sweep}},
        {"*.rep", &files.RepFileList, {ProjectRow::Report}},
        {"*.ant", &files.AntFileList, {ProjectRow::Ant}},
    };
    // A rebuild walks afresh (files were saved since), once for all the lists.
    const ListingHold hold(m_.core.files);
    // The hold spans the whole loop so one listing session serves every mask.
    for (const auto& kind : kinds) {
        *kind.list = BuildFilePickList(m_.core.paths, QString::fromLatin1(kind.mask), m_.core.files);
        for (int row : kind.rows) grid_->SetPickList(row, *kind.list);
    }
    // The coverage grid's correction rows share the lists.
    coverageGrid_->SetPickList(CoverageRow::Cable, files.CacFileList);
    coverageGrid_->SetPickList(CoverageRow::Amp, files.AmpFileList);
    coverageGrid_->SetPickList(CoverageRow::Ant, files.AntFileList);
}

// ---- Items -------------------------------------------------------------------------------------

void Projects::ApplyLimit(int which, bool resetAxes) {
    // Clears the limit, its margin and any extra limit series first, so a "none" value or a failed
    // load leaves no stale curve.
    ChartModel& chart = m_.chart;
    const int row = which == 1 ? ProjectRow::Limit1 : ProjectRow::Limit2;
    ChartSeries& limit = chart.Series(which == 1 ? ChartRole::Lim1 : ChartRole::Lim2);
    ChartSeries& margin = chart.Series(which == 1 ? ChartRole::Margin1 : ChartRole::Margin2);
    limit.Clear();
    // A limit taken away takes its margin line with it.
    margin.Clear();
    ClearExtraLimitSeries(chart, which);
    const QString value = grid_->Value(row);
    if (value == kNone) return;
    const QString path = DataPath(value);
    // Only the item path resets axes; a grid edit calls with false, skipping the existence box and
    // leaving the axes as they are.
    if (resetAxes) {
        if (!Exists(path)) {
            MissingBox(which == 1 ? QStringLiteral("LIM1 File not found: ")
                                  : QStringLiteral("LIM2 File not found: "),
                       SrcFolder() + value);
            return;
        }
        // The bottom axis is collapsed before the new range is set. High/Low set the level axis
        // when they parse as integers, and any unparsable bound keeps its current value.
        chart.BottomAxis().SetMinMax(0, 0);
        ChartAxis& left = chart.LeftAxis();
        const auto high = ParseInt(grid_->Value(ProjectRow::High));
        const auto low = ParseInt(grid_->Value(ProjectRow::Low));
        left.SetMinMax(low ? *low : left.Minimum(), high ? *high : left.Maximum());
        ChartAxis& bottom = chart.BottomAxis();
        const auto stop = ParsePlainReal(grid_->Value(ProjectRow::ChartStop));
        const auto start = ParsePlainReal(grid_->Value(ProjectRow::ChartStart));
        // Grid frequencies are in Hz and the axis in kHz: "150000" becomes 150.
        bottom.SetMinMax(start ? *start / 1000 : bottom.Minimum(), stop ? *stop / 1000 : bottom.Maximum());
    }
    // The load fills the shared readerTable; a failure returns with the series already cleared.
    if (!LoadLimFile(readerTable, env_, chart, display_, which, path, QLatin1Char('n'))) return;
    TablePlotEnv plot;
    plot.Chart = &chart;
    plot.HighResLimFile = m_.core.settings.ENA_HIGH_RES_LIMFILE;
    // The margin line is drawn in its limit's colour.
    const QColor colour = which == 1 ? chart.Colours().Lim1 : chart.Colours().Lim2;
    // The margin is drawn offset from the limit by the set's gap as stored in state at the time of
    // the call.
    PlotLimitWithMargin(readerTable, plot, limit, margin, colour, colour, 0,
                        which == 1 ? state.Gap1 : state.Gap2);
}

// The kind selects the reader: 0 cable, 1 amplifier, 2 antenna. Any other kind reads nothing and
// leaves the series cleared. An empty word skips the existence check and its message box, as grid
// edits pass.
void Projects::ApplyCorrection(int row, int series, const QString& word, int kind) {
    ChartSeries& target = m_.chart.Series(series);
    target.Clear();
    const QString value = grid_->Value(row);
    if (value == kNone) return;
    const QString path = DataPath(value);
    if (!word.isEmpty() && !Exists(path)) {
        MissingBox(word + QStringLiteral(" File not found: "), SrcFolder() + value);
        return;
    }
    bool read = false;
    if (kind == 0) read = LoadCableFile(readerTable, env_, path, QLatin1Char('n'));
    if (kind == 1) read = LoadAmpFile(readerTable, env_, path, QLatin1Char('n'));
    if (kind == 2) read = LoadAntFile(readerTable, env_, path, QLatin1Char('n'));
    if (!read) return;
    TablePlotEnv plot;
    plot.Chart = &m_.chart;
    // The role's current colour: the colours window changes it without the series' own colour.
    const ChartColours& colours = m_.chart.Colours();
    const QColor colour = series == ChartRole::Cable ? colours.Cable
                          : series == ChartRole::Amp ? colours.Amp
                                                     : colours.Ant;
    PlotGridTable(readerTable, plot, target, colour, 0);
}

// The peak evaluation and re-measurement read the margins and the current-probe geometry from
// their own results record; the grid's values reach it after every change.
void Projects::PublishPeakSettings() {
    // Called from the scope guards in ApplyProjectItem and ValidateEdit, so every exit path,
    // including early returns, publishes.
    m_.peakResults.Gap1 = state.Gap1;
    m_.peakResults.Gap2 = state.Gap2;
    m_.peakResults.I2ELength = state.I2ELength;
    m_.peakResults.I2EDistance = state.I2EDistance;
}

void Projects::ApplyLisn() {
    ChartSeries& target = m_.chart.Series(ChartRole::Lisn);
    target.Clear();
    // The length is zeroed before any early return, so "none", a missing file or an unreadable
    // file leaves no length from an earlier LISN. The distance is not reset here.
    state.I2ELength = 0;
    const QString value = grid_->Value(ProjectRow::Lisn);
    if (value == kNone) return;
    const QString path = DataPath(value);
    if (!Exists(path)) {
        MissingBox(QStringLiteral("LISN File not found: "), SrcFolder() + value);
        return;
    }
    // The reader's fields are reset so a file without probe geometry does not inherit values from
    // the previous load.
    readerTable.I2ELength = 0;
    readerTable.I2EDistance = 0;
    if (!LoadLscFile(readerTable, env_, path, QLatin1Char('n'))) return;
    state.I2ELength = readerTable.I2ELength;
    state.I2EDistance = readerTable.I2EDistance;
    TablePlotEnv plot;
    plot.Chart = &m_.chart;
    PlotGridTable(readerTable, plot, target, m_.chart.Colours().Lisn, 0);
}

void Projects::ApplyReport() {
    const QString value = grid_->Value(ProjectRow::Report);
    if (value == kNone) return;
    const QString rep = RepFolder();
    // Lists report-folder files matching the bare name, sorted case-insensitively; only exactly
    // one match sets the path.
    QStringList found;
    m_.core.files.ListFiles(rep, rep + NameWithoutFolder(ToForwardSlashes(value)), found);
    SortIgnoringCase(found);
    QString path;
    // With zero or several matches a dialog is shown and path stays empty. The template load below
    // still runs, with that empty path.
    if (found.isEmpty()) {
        AppDialogs().MessageDlg(MessageText(project_text::kFileNotFound) + QLatin1Char(' ') + value,
                                DialogKind::Error, buttons::kOk);
    } else if (found.size() == 1) {
        path = rep + found.front();
    } else {
        AppDialogs().MessageDlg(MessageText(project_text::kMoreThanOneFile) + QLatin1Char(' ') + value,
                                DialogKind::Warning, buttons::kOk);
    }
    reports->LoadReportTemplate(path, QLatin1Char('n'));
}

void Projects::LoadSegmentsInto(int set, bool realTime, const QString& path) {
    SegmentTables& t = m_.tables;
    // Real-time loads go into the real-time table and sweep loads into the working table. The same
    // SegSet series is drawn in both cases.
    SegTable& table = realTime ? t.Realtime(set) : t.Working(set);
    const QColor colour = set == 1 ? m_.chart.Colours().Set1 : m_.chart.Colours().Set2;
    LoadSegmentFile(table, path, m_.chart.Series(set == 1 ? ChartRole::SegSet1 : ChartRole::SegSet2),
                    m_.CheckList(set), colour, m_.segmentOps.BorderLevel(), *m_.view,
                    m_.core.paths.ProgramFolder);
}

// Redraws the working table's borders into the set's series, for instance after the working table
// was replaced by a copy.
void Projects::RedrawWorking(int set) {
    SegmentTables& t = m_.tables;
    SegTable& working = t.Working(set);
    // Each set's borders are drawn in its own colour.
    const QColor colour = set == 1 ? m_.chart.Colours().Set1 : m_.chart.Colours().Set2;
    DrawSegmentBorders(working, m_.chart.Series(set == 1 ? ChartRole::SegSet1 : ChartRole::SegSet2), colour,
                       m_.CheckList(set), m_.segmentOps.BorderLevel());
}

void Projects::ApplySweepSegments(int set) {
    SegmentTables& t = m_.tables;
    // Emptied first so a "none" value or a missing file leaves the set with no working segments
    // and no time estimate.
    t.Working(set).Count = 0;
    m_.view->SetEstimatedTimeText(QString());
    const int row = set == 1 ? ProjectRow::Seg1Sweep : ProjectRow::Seg2Sweep;
    const QString value = grid_->Value(row);
    if (value == kNone) return;
    const QString path = DataPath(value);
    if (!Exists(path)) {
        MissingBox(
            set == 1 ? QStringLiteral("SEG1 File not found: ") : QStringLiteral("SEG2 File not found: "),
            SrcFolder() + value);
        return;
    }
    LoadSegmentsInto(set, false, path);
    // The sweep table is emptied before the build, so if BuildPrescanSegments fails it stays empty
    // instead of keeping older segments.
    t.Sweep(set).Count = 0;
    if (BuildPrescanSegments(t.Working(set), t.Prescan(set)))
        quorvel::CopySegments(t.Working(set), t.Sweep(set));
}

void Projects::ApplyRealTimeSegments(int set) {
    SegmentTables& t = m_.tables;
    // The same pattern for real-time segments: empty the table, then load it.
    t.Realtime(set).Count = 0;
    m_.view->SetEstimatedTimeText(QString());
    const int row = set == 1 ? ProjectRow::Seg1RealTime : ProjectRow::Seg2RealTime;
    const QString value = grid_->Value(row);
    if (value == kNone) return;
    const QString path = DataPath(value);
    if (!Exists(path)) {
        MissingBox(set == 1 ? QStringLiteral("SEG1_RT File not found: ")
                            : QStringLiteral("SEG2_RT File not found: "),
                   SrcFolder() + value);
        return;
    }
    LoadSegmentsInto(set, true, path);
    t.Working(set).Count = 0;
    // The working table becomes the real-time segments when Ena_RTSA is set, otherwise the sweep
    // segments, and is then redrawn.
    quorvel::CopySegments(m_.core.settings.Ena_RTSA ? t.Realtime(set) : t.Sweep(set), t.Working(set));
    RedrawWorking(set);
}

void Projects::ApplyCoverageCorrection(int row, int series) {
    // A "none" value returns before the series is cleared.
    const QString value = coverageGrid_->Value(row);
    if (value == kNone) return;
    const QString path = DataPath(value);
    ChartSeries& target = CoverageChart().Series(series);
    target.Clear();
    if (!Exists(path)) {
        MissingBox(QStringLiteral("Cable File not found: "), SrcFolder() + value);
        return;
    }
    // The three coverage corrections share the cable file's format.
    if (!LoadCableFile(readerTable, env_, path, QLatin1Char('n'))) return;
    TablePlotEnv plot;
    plot.Chart = &CoverageChart();
    // Coverage corrections are always plotted in white, whichever row they come from.
    PlotGridTable(readerTable, plot, target, QColor(Qt::white), 0);
}

void Projects::ApplyProjectItem(const QString& item) {
    // The guard publishes the peak settings on leaving, whichever branch ran or returned early.
    const auto publish = qScopeGuard([this] { PublishPeakSettings(); });
    ChartModel& chart = m_.chart;
    if (item == QLatin1String("START_HZ") || item == QLatin1String("STOP_HZ")) {
        const auto start = ParsePlainReal(RemoveDots(grid_->Value(ProjectRow::ChartStart)));
        const auto stop = ParsePlainReal(RemoveDots(grid_->Value(ProjectRow::ChartStop)));
        // Both bounds must parse after removing dots, and stop must exceed start; otherwise the
        // axis is left alone. For example, 150000 and 30000000 Hz become 150..30000 kHz after
        // rounding half away from zero.
        if (!start || !stop || *stop <= *start) return;
        chart.BottomAxis().SetMinMax(0, 0);
        chart.BottomAxis().SetMinMax(RoundHalfAway(*start / 1000), RoundHalfAway(*stop / 1000));
        m_.view->RepaintChart();
    } else if (item == QLatin1String("HIGH_PEGEL") || item == QLatin1String("LOW_PEGEL")) {
        const auto high = ParsePlainReal(RemoveDots(grid_->Value(ProjectRow::High)));
        const auto low = ParsePlainReal(RemoveDots(grid_->Value(ProjectRow::Low)));
        // The level pair is likewise accepted only when high exceeds low.
        if (!high || !low || *high <= *low) return;
        chart.LeftAxis().SetMinMax(RoundHalfAway(*low), RoundHalfAway(*high));
        m_.view->RepaintChart();
    } else if (item == QLatin1String("LIM1")) {
        ApplyLimit(1, true);
    } else if (item == QLatin1String("LIM2")) {
        ApplyLimit(2, true);
    } else if (item == QLatin1String("CABLE")) {
        ApplyCorrection(ProjectRow::Cable, ChartRole::Cable, QStringLiteral("CABLE"), 0);
    } else if (item == QLatin1String("AMPL")) {
        ApplyCorrection(ProjectRow::Amp, ChartRole::Amp, QStringLiteral("AMP"), 1);
    } else if (item == QLatin1String("AMPL_TRACK")) {
        // This item clears its series and loads nothing.
        chart.Series(ChartRole::Spare23).Clear();
    } else if (item == QLatin1String("ANT")) {
        ApplyCorrection(ProjectRow::Ant, ChartRole::Ant, QStringLiteral("ANT"), 2);
    } else if (item == QLatin1String("REP")) {
        ApplyReport();
    } else if (item == QLatin1String("LISN")) {
        ApplyLisn();
    } else if (item == QLatin1String("SEG1")) {
        ApplySweepSegments(1);
    } else if (item == QLatin1String("SEG2")) {
        ApplySweepSegments(2);
    } else if (item == QLatin1String("SEG1_RT")) {
        ApplyRealTimeSegments(1);
    } else if (item == QLatin1String("SEG2_RT")) {
        ApplyRealTimeSegments(2);
    } else if (item == QLatin1String("GAP1") || item == QLatin1String("GAP2")) {
        // Margins are reals ("." or ","), as the grid's validation takes them.
        const bool first = item == QLatin1String("GAP1");
        double value = 0;
        // A margin that does not parse leaves the stored gap unchanged and does not replot the
        // limit.
        if (TryStrToFloatDotComma(grid_->Value(first ? ProjectRow::Margin1 : ProjectRow::Margin2), value))
            (first ? state.Gap1 : state.Gap2) = value;
    } else if (item == QLatin1String("High_dBm")) {
        const auto high = ParseInt(coverageGrid_->Value(CoverageRow::High));
        // A new coverage maximum is taken only above the current minimum, and a new minimum only
        // below the current maximum, so the axis never inverts.
        if (high && *high > CoverageChart().LeftAxis().Minimum())
            CoverageChart().LeftAxis().SetMaximum(*high);
    } else if (item == QLatin1String("Low_dBm")) {
        const auto low = ParseInt(coverageGrid_->Value(CoverageRow::Low));
        if (low && *low < CoverageChart().LeftAxis().Maximum()) CoverageChart().LeftAxis().SetMinimum(*low);
    } else if (item == QLatin1String("CABLE_FF")) {
        ApplyCoverageCorrection(CoverageRow::Cable, CoverageSeries::Cable);
    } else if (item == QLatin1String("AMP_FF")) {
        ApplyCoverageCorrection(CoverageRow::Amp, CoverageSeries::Amp);
    } else if (item == QLatin1String("ANT_FF")) {
        ApplyCoverageCorrection(CoverageRow::Ant, CoverageSeries::Ant);
    }
}

// ---- Validation --------------------------------------------------------------------------------

void Projects::RememberRealTime(int set, const QString& value) {
    // The set number 1 or 2 maps to index 0 or 1 of each two-entry array.
    const size_t i = static_cast<size_t>(set - 1);
    const QString type = m_.core.settings.Ena_RTSA_Type;
    // Names are kept per analyzer type "R" or "S"; any other type stores nothing. Both the bare
    // file name and the value as entered are kept.
    if (type == QLatin1String("R")) {
        state.RtSegFileNamesR[i] = NameWithoutFolder(value);
        state.RtSegPathsR[i] = value;
    } else if (type == QLatin1String("S")) {
        state.RtSegFileNamesS[i] = NameWithoutFolder(value);
        state.RtSegPathsS[i] = value;
    }
}

void Projects::ReloadLimitForMargin(int which) {
    ChartModel& chart = m_.chart;
    const QString path = DataPath(grid_->Value(which == 1 ? ProjectRow::Limit1 : ProjectRow::Limit2));
    // Reloads the limit with a which argument of 0, unlike ApplyLimit. It then replots the limit
    // and margin so the margin line follows the gap just stored.
    if (!LoadLimFile(readerTable, env_, chart, display_, 0, path, QLatin1Char('n'))) return;
    TablePlotEnv plot;
    plot.Chart = &chart;
    plot.HighResLimFile = m_.core.settings.ENA_HIGH_RES_LIMFILE;
    ChartSeries& limit = chart.Series(which == 1 ? ChartRole::Lim1 : ChartRole::Lim2);
    ChartSeries& margin = chart.Series(which == 1 ? ChartRole::Margin1 : ChartRole::Margin2);
    const QColor colour = which == 1 ? chart.Colours().Lim1 : chart.Colours().Lim2;
    PlotLimitWithMargin(readerTable, plot, limit, margin, colour, colour, 0,
                        which == 1 ? state.Gap1 : state.Gap2);
}

// Checks and normalises one edited cell, sends the matching analyzer command only when connected,
// and returns the text the cell should show. Most branches store the cell at the end. File rows
// store it before applying, because the apply code reads the value back from the grid, and then
// return early.
QString Projects::ValidateEdit(int row, const QString& text, bool connected) {
    const auto publish = qScopeGuard([this] { PublishPeakSettings(); });
    AnalyzerCommands& commands = m_.instruments.commands;
    ChartModel& chart = m_.chart;
    QString cell = text;
    const QString kAuto = QStringLiteral("auto");
    switch (row) {
        case ProjectRow::Detector: {
            // Only these detector words are sent; any other text stays in the cell unsent.
            static const QStringList kWords = {"NEG", "NORM", "POS", "RMS", "SAMP", "VAV", "QPEAK"};
            if (kWords.contains(text) && connected)
                commands.SetAnalyzerDetector(text, 0, QStringLiteral("notemi"));
            break;
        }
        case ProjectRow::Sweep: {
            // "auto" sends AUTO when connected. Other text has its dots removed, and empty text
            // leaves the cell as typed.
            if (text != kAuto) {
                const QString digits = RemoveDots(text);
                if (!digits.isEmpty()) {
                    const auto n = ParseInt(digits);
                    // 1..2999999 is accepted and sent divided by 1000: "1.500" becomes 1500 and is
                    // sent as "1.5". Anything else shows "auto" without sending it.
                    if (!n || *n < 1 || *n > 2999999) {
                        cell = kAuto;
                    } else {
                        cell = digits;
                        if (connected)
                            commands.SetAnalyzerSweepTimeText(
                                FormatGeneral(*n / 1000.0, 15, QLatin1Char('.')));
                    }
                }
            } else if (connected) {
                commands.SetAnalyzerSweepTimeText(QStringLiteral("AUTO"));
            }
            break;
        }
        case ProjectRow::Rbw: {
            const QString hz = FreqTextToHz(RemoveDots(text));
            const auto n = ParseInt(hz);
            // RBW is accepted in 1..1000000 Hz after unit conversion and sent as both RBW and VBW;
            // invalid input falls back to 9000 without a command.
            if (!n || *n < 1 || *n > 1000000) {
                cell = QStringLiteral("9000");
            } else {
                cell = hz;
                if (connected) commands.SetAnalyzerRbwVbw(hz);
            }
            break;
        }
        case ProjectRow::DriftSpan: {
            const QString hz = FreqTextToHz(RemoveDots(text));
            const auto n = ParseInt(hz);
            // The drift span is only stored, not sent: 1..100 Hz, otherwise "3".
            cell = (!n || *n < 1 || *n > 100) ? QStringLiteral("3") : hz;
            break;
        }
        case ProjectRow::QpDwell:
            ValidatedNumberText(RemoveDots(text), cell, 1, 100, 2);
            break;
        case ProjectRow::Attenuator: {
            if (text != kAuto) {
                // The same text-to-number conversion as the frequency rows; valid values 0..50 are
                // sent, and invalid ones show "0" without a command.
                const QString db = FreqTextToHz(RemoveDots(text));
                const auto n = ParseInt(db);
                if (!n || *n < 0 || *n > 50) {
                    cell = QStringLiteral("0");
                } else {
                    cell = db;
                    if (connected) commands.SetAnalyzerAttenuation(db);
                }
            } else if (connected) {
                commands.SetAnalyzerAttenuation(QStringLiteral("AUTO"));
            }
            break;
        }
        case ProjectRow::PreAmp:
            // Only the exact words "on" and "off" send a command.
            if (connected && text == QLatin1String("on")) commands.SetAnalyzerPreamp(QStringLiteral("ON"));
            if (connected && text == QLatin1String("off")) commands.SetAnalyzerPreamp(QStringLiteral("OFF"));
            break;
        case ProjectRow::ChartStart:
        case ProjectRow::ChartStop: {
            const QString hz = FreqTextToHz(text);
            std::optional<double> v;
            if (!hz.isEmpty()) v = ParsePlainReal(hz);
            ChartAxis& bottom = chart.BottomAxis();
            const bool start = row == ProjectRow::ChartStart;
            // A start is accepted only below the current axis maximum, and a stop only above the
            // current minimum, both compared in kHz. Empty or unparsable text, or a value that
            // would invert the axis, shows "not valid".
            if (v && (start ? bottom.Maximum() > *v / 1000 : bottom.Minimum() < *v / 1000)) {
                cell = hz;
                if (start)
                    bottom.SetMinimum(*v / 1000);
                else
                    bottom.SetMaximum(*v / 1000);
                m_.view->RepaintChart();
            } else {
                cell = QStringLiteral("not valid");
            }
            break;
        }
        case ProjectRow::Low:
        case ProjectRow::High: {
            const auto v = ParseInt(RemoveDots(text));
            ChartAxis& left = chart.LeftAxis();
            const bool low = row == ProjectRow::Low;
            // The same rule for the level axis on integer values, without a repaint here.
            if (v && (low ? left.Maximum() > *v : left.Minimum() < *v)) {
                cell = RemoveDots(text);
                if (low)
                    left.SetMinimum(*v);
                else
                    left.SetMaximum(*v);
            } else {
                cell = QStringLiteral("not valid");
            }
            break;
        }
        case ProjectRow::Limit1:
        case ProjectRow::Limit2:
            // The value is stored first because ApplyLimit reads the cell; resetAxes false keeps
            // the axes and skips the missing-file box.
            grid_->SetValue(row, cell);
            ApplyLimit(row == ProjectRow::Limit1 ? 1 : 2, false);
            return cell;
        case ProjectRow::Cable:
            grid_->SetValue(row, cell);
            // The empty word disables the existence check and its box, so a missing file just
            // clears the series.
            ApplyCorrection(row, ChartRole::Cable, QString(), 0);
            return cell;
        case ProjectRow::Amp:
            grid_->SetValue(row, cell);
            ApplyCorrection(row, ChartRole::Amp, QString(), 1);
            return cell;
        case ProjectRow::Ant:
            grid_->SetValue(row, cell);
            ApplyCorrection(row, ChartRole::Ant, QString(), 2);
            return cell;
        case ProjectRow::Report:
            // The template path is the report folder plus the text as typed, with no search for
            // matches as in ApplyReport.
            reports->LoadReportTemplate(env_.ResolvePath(RepFolder() + text), QLatin1Char('n'));
            break;
        case ProjectRow::Lisn: {
            grid_->SetValue(row, cell);
            chart.Series(ChartRole::Lisn).Clear();
            // A LISN edit also clears the master series, which the item path does not.
            chart.Series(ChartRole::Master).Clear();
            state.I2ELength = 0;
            readerTable.I2ELength = 0;
            readerTable.I2EDistance = 0;
            // A failed load leaves the length at 0 and the LISN series empty; the cell keeps the
            // typed text either way.
            if (LoadLscFile(readerTable, env_, DataPath(text), QLatin1Char('n'))) {
                state.I2ELength = readerTable.I2ELength;
                state.I2EDistance = readerTable.I2EDistance;
                TablePlotEnv plot;
                plot.Chart = &chart;
                PlotGridTable(readerTable, plot, chart.Series(ChartRole::Lisn), chart.Colours().Lisn, 0);
            }
            return cell;
        }
        case ProjectRow::Seg1Sweep:
        case ProjectRow::Seg2Sweep: {
            const int set = row == ProjectRow::Seg1Sweep ? 1 : 2;
            SegmentTables& t = m_.tables;
            // As in ApplySweepSegments, but the working table is afterwards replaced by the
            // real-time or sweep segments, as chosen by Ena_RTSA, and redrawn.
            LoadSegmentsInto(set, false, DataPath(text));
            t.Sweep(set).Count = 0;
            if (BuildPrescanSegments(t.Working(set), t.Prescan(set)))
                quorvel::CopySegments(t.Working(set), t.Sweep(set));
            quorvel::CopySegments(m_.core.settings.Ena_RTSA ? t.Realtime(set) : t.Sweep(set), t.Working(set));
            RedrawWorking(set);
            break;
        }
        case ProjectRow::Seg1RealTime:
        case ProjectRow::Seg2RealTime: {
            const int set = row == ProjectRow::Seg1RealTime ? 1 : 2;
            SegmentTables& t = m_.tables;
            // The real-time table is emptied before loading so a failed load cannot leave older
            // segments.
            t.Realtime(set).Count = 0;
            LoadSegmentsInto(set, true, DataPath(text));
            if (!m_.core.settings.Ena_RTSA) {
                quorvel::CopySegments(t.Sweep(set), t.Working(set));
            } else {
                quorvel::CopySegments(t.Realtime(set), t.Working(set));
                // With real-time enabled but no real-time segments loaded, the set falls back to
                // its sweep segments and a red message is logged.
                if (t.Realtime(set).Empty()) {
                    quorvel::CopySegments(t.Sweep(set), t.Working(set));
                    AddMessage(kMessageRed, MessageText(set == 1 ? project_text::kNoRtSegSet1
                                                                 : project_text::kNoRtSegSet2));
                }
            }
            RedrawWorking(set);
            // The name is remembered even when the load left the table empty.
            RememberRealTime(set, text);
            break;
        }
        case ProjectRow::Margin1:
        case ProjectRow::Margin2: {
            const bool first = row == ProjectRow::Margin1;
            double value = 0;
            // Margins outside -100..100, or text that does not parse with "." or ",", reset both
            // the cell and the gap to 0.
            if (!TryStrToFloatDotComma(text, value) || value < -100 || value > 100) {
                cell = QStringLiteral("0");
                value = 0;
            }
            (first ? state.Gap1 : state.Gap2) = value;
            grid_->SetValue(row, cell);
            // The gap is stored before the replot, because ReloadLimitForMargin reads it from
            // state.
            ReloadLimitForMargin(first ? 1 : 2);
            return cell;
        }
        default:
            break;
    }
    grid_->SetValue(row, cell);
    return cell;
}

// ---- The file button ---------------------------------------------------------------------------

QString Projects::ChooseProjectFile(const QString& title, const QString& extension, const QString& folder,
                                    const QString& initialFolder) {
    FileDialogRequest request;
    request.title = title;
    request.folder = initialFolder;
    // The filter takes the form "Lim|*.Lim", and the same word serves as the default extension.
    request.filter = extension + QStringLiteral("|*.") + extension;
    request.defaultExtension = extension;
    const std::optional<QString> chosen = AppDialogs().OpenFileName(request);
    // A cancelled dialog, or an empty choice, yields "none".
    if (!chosen || chosen->isEmpty()) return kNone;
    // Slashes are normalised on both sides so the folder strip in RelativeToFolder can match; a
    // file outside the folder keeps its full path.
    return RelativeToFolder(ToForwardSlashes(*chosen), WithTrailingSlash(ToForwardSlashes(folder)));
}

// Asks only when the dialog gave "none" while the row holds a file. Yes keeps the current file,
// and Cancel returns "none".
QString Projects::ConfirmKeepFile(int row, const QString& chosen) {
    if (chosen != kNone) return chosen;
    const QString current = grid_->Value(row);
    if (current == kNone) return chosen;
    const QString text = MessageText(project_text::kKeepFile) + QLatin1Char('\r') + current +
                         QLatin1Char('\r') + MessageText(project_text::kCancelSetToNone);
    const DialogButton answer =
        AppDialogs().MessageDlg(text, DialogKind::Confirmation, {DialogButton::Yes, DialogButton::Cancel});
    return answer == DialogButton::Yes ? current : chosen;
}

void Projects::EditButtonClick(int row) {
    if (!grid_->IsRow(row)) return;
    // The cell's value is recorded before the dialog check, so it is kept even when file dialogs
    // are disabled.
    state.SelectedGridFile = grid_->Value(row);
    if (!m_.core.settings.Ena_FileDialog) return;
    // Rows without an entry in kFileRows do nothing further.
    for (const FileRowChoice& choice : kFileRows) {
        if (choice.row != row) continue;
        const DataPaths& paths = m_.core.paths;
        const QString chosen =
            ChooseProjectFile(MessageText(choice.title), QString::fromLatin1(choice.extension),
                              paths.*choice.folder, paths.*choice.initial);
        const QString value = ConfirmKeepFile(row, chosen);
        grid_->SetValue(row, value);
        // The report row's empty item skips applying; every other row applies its item right after
        // the cell is set.
        if (*choice.item != '\0') ApplyProjectItem(QString::fromLatin1(choice.item));
        // The project file names the real-time files it was given, as a typed name is.
        if (row == ProjectRow::Seg1RealTime || row == ProjectRow::Seg2RealTime)
            RememberRealTime(row == ProjectRow::Seg1RealTime ? 1 : 2, value);
        return;
    }
}

// Same listing and ordering as ApplyReport, but in the data-file folder, with each match returned
// as a full path.
QStringList Projects::FindDataFiles(const QString& name) const {
    const QString src = SrcFolder();
    QStringList found;
    m_.core.files.ListFiles(src, src + NameWithoutFolder(ToForwardSlashes(name)), found);
    SortIgnoringCase(found);
    for (QString& file : found) file.prepend(src);
    return found;
}

void Projects::UseFileDialogEditors(bool on) {
    // Switches all eleven file rows together between the ellipsis button and the pick list.
    for (const FileRowChoice& choice : kFileRows)
        grid_->SetStyle(choice.row, on ? EditStyle::Ellipsis : EditStyle::PickList);
}

RealTimeFileNames Projects::RememberedRealTimeFiles(const QString& type) {
    // "S" selects the S names; any other type, not only "R", selects the R names.
    const auto& names = type == QLatin1String("S") ? state.RtSegFileNamesS : state.RtSegFileNamesR;
    return {names[0], names[1]};
}

}  // namespace quorvel
