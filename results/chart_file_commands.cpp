// The handlers of the chart-file menu entries, the trace labels and the file drop: dialogs, the
// output folder, and what a load puts in line on the rest of the window.

#include <QDir>
#include <QFileInfo>

#include "core/core_context.h"
#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "core/path_rules.h"
#include "core/settings_files.h"
#include "measurement/measurement_context.h"
#include "measurement/projects.h"
#include "platform/chart/chart_model.h"
#include "platform/dialogs/dialogs.h"
#include "results/chart_files.h"
#include "results/chart_view.h"

namespace quorvel {

namespace {

// The output folder the dialogs start in and the existence check looks at. A relative one (typed
// into the Options window or stored so) lies under the program folder, wherever the program was
// started from; the current folder of the process is never changed for it.
QString OutFolder(const DataPaths& paths) {
    const QString folder = ToForwardSlashes(paths.OutPath);
    // An empty, absolute or unanchored path is returned as it is; "out" under a program folder
    // "app" becomes "app/out".
    if (folder.isEmpty() || !QDir::isRelativePath(folder) || paths.ProgramFolder.isEmpty()) return folder;
    return QDir(paths.ProgramFolder).filePath(folder);
}

}  // namespace

std::optional<QString> ChartFiles::ChooseFile(bool save, int title, const QString& ext, bool checkOutPath) {
    DataPaths& paths = ctx_.core.paths;
    FileDialogRequest request;
    request.title = MessageText(title);
    request.folder = OutFolder(paths);
    // The filter as name|pattern: ext drw gives "drw|*.drw".
    request.filter = ext + QStringLiteral("|*.") + ext;
    request.filterIndex = 1;
    request.defaultExtension = ext;
    request.fileName = QStringLiteral("test");
    // Only save dialogs ask before overwriting a file.
    request.overwritePrompt = save;
    // The check looks at the resolved folder, while the message shows the path as stored.
    if (checkOutPath && !QDir(request.folder).exists()) {
        const QString text = MessageText(ChartFileMessage::kPathNotFound) + QLatin1Char(' ') + paths.OutPath +
                             QLatin1Char('\n') + MessageText(ChartFileMessage::kChangeToDefault);
        // Any answer but Ok cancels the whole choice, with no file dialog shown.
        if (AppDialogs().MessageDlg(text, DialogKind::Error, {DialogButton::Ok, DialogButton::Abort}) !=
            DialogButton::Ok)
            return std::nullopt;
        // Ok switches to the default folder and stores it as the last one, so later dialogs start
        // there too.
        paths.OutPath = paths.DefaultOutPath;
        ctx_.core.settings.Path_Out_Last = paths.OutPath;
        view_->ShowLastOutPath(paths.OutPath);
        request.folder = paths.OutPath;
    }
    return save ? AppDialogs().SaveFileName(request) : AppDialogs().OpenFileName(request);
}

void ChartFiles::RememberFolder(const QString& path) {
    if (!ctx_.core.settings.LoadLastOutPath) return;
    // Only reached after a successful save or load; the file's absolute folder replaces the output
    // path, so OutFolder later returns it unchanged.
    const QString folder = QFileInfo(path).absolutePath();
    ctx_.core.paths.OutPath = folder;
    ctx_.core.settings.Path_Out_Last = folder;
    view_->ShowLastOutPath(folder);
    // All options are saved right away, not only the folder.
    SaveAllOptions(ctx_.core);
}

// ---- Window steps ----------------------------------------------------------------------------------

void ChartFiles::ClearSelectedSetFade() {
    // Any chosen set but 1 counts as set 2.
    const int set = ctx_.m.state.ChosenSet == 1 ? 1 : 2;
    ctx_.chart.Series(set == 1 ? ChartRole::FadeKept1 : ChartRole::FadeKept2).Clear();
    ctx_.chart.Series(set == 1 ? ChartRole::Compensation1 : ChartRole::Compensation2).Clear();
    FadeList& list = set == 1 ? ctx_.m.fades->Set1FadeList() : ctx_.m.fades->Set2FadeList();
    // Retired records stay in the list and still count toward kMaxFadeRecords, but OverlapsRecord
    // and the clear mode pass over them.
    for (FadeEntry& entry : list) entry.tag = -1;
}

void ChartFiles::ForgetCompensations() {
    // All four fade series of both sets are emptied, unlike ClearSelectedSetFade, but no fade
    // record is retired here.
    for (int n :
         {ChartRole::FadeKept1, ChartRole::Compensation1, ChartRole::FadeKept2, ChartRole::Compensation2})
        ctx_.chart.Series(n).Clear();
    ctx_.m.state.ZeroCompensationCaption.clear();
    ctx_.m.state.ZeroCompensationLoaded = false;
    view_->SetWindowCaption(MainCaption(false));
    view_->SetFaderCompensationEnabled(false);
}

bool ChartFiles::LoadAllData(const QString& path) {
    auto records = ReadRecords(path, ChartRecords::Kind::Chart, kChartPointTags, ChartRecords::Lines::Keep);
    // A failed read returns before anything in the window is cleared.
    if (!records) return false;
    ClearResultLists();
    // Only the chosen set's records are retired; the other set's kept and compensation series are
    // emptied later by ForgetCompensations.
    ClearSelectedSetFade();
    view_->SetBusy(true);
    view_->SetWindowCaption(MainCaption(false));
    ResetForLoad(false);
    ApplyChart(*records, false);
    view_->SetBusy(false);
    ctx_.m.peakLists.RebuildPrintGrid();
    const QString name = QFileInfo(path).fileName();
    view_->SetLabelCaption(FileLabel::Chart, QStringLiteral("Chart: ") + name, name);
    // Runs after ApplyChart, so the four fade series end up empty whatever the load put in them,
    // and the zero compensation is dropped.
    ForgetCompensations();
    view_->Repaint();
    return true;
}

bool ChartFiles::LoadRawData(const QString& path) {
    // A failed load changes no caption, list or compensation state.
    if (!LoadRawChartFile(path)) return false;
    const QString name = QFileInfo(path).fileName();
    view_->SetLabelCaption(FileLabel::Chart, QStringLiteral("Chart: ") + name, name);
    ClearResultLists();
    ClearSelectedSetFade();
    // Done inline instead of through ForgetCompensations: the other set's fade series stay, and
    // the caption is built with MainCaption(true).
    ctx_.m.state.ZeroCompensationCaption.clear();
    ctx_.m.state.ZeroCompensationLoaded = false;
    view_->SetWindowCaption(MainCaption(true));
    view_->SetFaderCompensationEnabled(false);
    view_->Repaint();
    return true;
}

bool ChartFiles::LoadReferenceTrace(int trace, const QString& path) {
    // Only traces 1 to 3 exist; the number is cast straight to its FileLabel, whose two series
    // SeriesOfLabel gives.
    if (trace < 1 || trace > 3) return false;
    const FileLabel label = FileLabel(trace);
    const LabelSeries pair = SeriesOfLabel(label);
    ChartModel& chart = ctx_.chart;
    const ChartColours& colours = chart.Colours();
    // Each set of a trace has its own colour from the chart's colour table.
    const QColor colour1 = trace == 1   ? colours.Trace1Set1
                           : trace == 2 ? colours.Trace2Set1
                                        : colours.Trace3Set1;
    const QColor colour2 = trace == 1   ? colours.Trace1Set2
                           : trace == 2 ? colours.Trace2Set2
                                        : colours.Trace3Set2;
    // On failure the labels and result lists are left untouched.
    if (!LoadReferenceTraceFile(path, chart.Series(pair.set1), chart.Series(pair.set2), colour1, colour2))
        return false;
    const QString name = QFileInfo(path).fileName();
    view_->SetLabelCaption(label, QStringLiteral("Trace%1: ").arg(trace) + name, name);
    ClearResultLists();
    view_->Repaint();
    return true;
}

bool ChartFiles::LoadCompensation(const QString& path) {
    if (!LoadCompensationFile(path)) return false;
    view_->SetFaderCompensationEnabled(true);
    ctx_.m.state.ZeroCompensationLoaded = true;
    // The bare file name in brackets: loading zero.cmp gives "[zero.cmp]".
    ctx_.m.state.ZeroCompensationCaption = QLatin1Char('[') + QFileInfo(path).fileName() + QLatin1Char(']');
    view_->SetWindowCaption(MainCaption(true));
    return true;
}

void ChartFiles::ReloadProjectFiles() {
    AddMessage(kMessageBlack, MessageText(ChartFileMessage::kReloadProjectFiles));
    ctx_.projects.FillProjectPickLists();
    // Master is emptied first, so it holds only what the ten items below put back, if anything.
    ctx_.chart.Series(ChartRole::Master).Clear();
    for (const char* item :
         {"CABLE", "AMPL", "ANT", "LISN", "SEG1", "SEG2", "SEG1_RT", "SEG2_RT", "LIM1", "LIM2"})
        ctx_.projects.ApplyProjectItem(QString::fromLatin1(item));
    // After all items, so the estimate sees the final project state.
    ctx_.m.run.UpdateEstimatedTime();
    AddMessage(kMessageBlack, MessageText(ChartFileMessage::kReloadDone));
}

// ---- Menu entries ----------------------------------------------------------------------------------

void ChartFiles::SaveChartClicked(int mode) {
    const auto path =
        ChooseFile(true, mode == 1 ? ChartFileMessage::kSaveChartOnly : ChartFileMessage::kSaveChartTraces,
                   QStringLiteral("drw"), true);
    if (!path) return;
    // The folder is remembered only when the save succeeded; mode 2 saves with traces, any other
    // mode as mode 1.
    if (SaveChartFile(*path, mode == 2 ? 2 : 1)) RememberFolder(*path);
}

void ChartFiles::LoadAllClicked() {
    const auto path = ChooseFile(false, ChartFileMessage::kLoadChart, QStringLiteral("drw"), true);
    // An open dialog can still return a name that does not exist, so it is checked before loading.
    if (!path || !QFileInfo::exists(*path)) return;
    if (LoadAllData(*path)) RememberFolder(*path);
}

void ChartFiles::LoadRawClicked() {
    const auto path = ChooseFile(false, ChartFileMessage::kLoadRawChart, QStringLiteral("drw"), true);
    if (!path || !QFileInfo::exists(*path)) return;
    if (LoadRawData(*path)) RememberFolder(*path);
}

void ChartFiles::LoadReferenceClicked(int trace) {
    if (trace < 1 || trace > 3) return;
    // The title numbers of the three traces follow kLoadReference1 in order; no output-folder
    // check here, and the folder is not remembered.
    const auto path =
        ChooseFile(false, ChartFileMessage::kLoadReference1 + trace - 1, QStringLiteral("drw"), false);
    if (!path || !QFileInfo::exists(*path)) return;
    LoadReferenceTrace(trace, *path);
}

void ChartFiles::SaveCompensationClicked() {
    const auto path = ChooseFile(true, ChartFileMessage::kSaveCompensation, QStringLiteral("cmp"), false);
    // Saving a compensation neither checks nor remembers the output folder.
    if (path) SaveCompensationFile(*path);
}

void ChartFiles::LoadCompensationClicked() {
    const auto path = ChooseFile(false, ChartFileMessage::kLoadCompensation, QStringLiteral("cmp"), false);
    if (!path || !QFileInfo::exists(*path)) return;
    LoadCompensation(*path);
}

void ChartFiles::SaveMathClicked(int set) {
    const auto path =
        ChooseFile(true, set == 1 ? ChartFileMessage::kSaveMathSet1 : ChartFileMessage::kSaveMathSet2,
                   QStringLiteral("drw"), false);
    // Any set but 1 saves set 2.
    if (path) SaveMathChartFile(*path, set == 1 ? 1 : 2);
}

// ---- Labels and drop -------------------------------------------------------------------------------

void ChartFiles::LabelClicked(FileLabel label) {
    // The clicked label becomes the drop target: 0 loads all data on a drop, any other value goes
    // to LoadReferenceTrace.
    dropTarget_ = int(label);
    view_->SetLabelBold(label);
    // The label's top flag takes part in the new order, which gives both the chart's draw order
    // and the front trace.
    const LabelOrder order = OrderAfterLabelClick(ctx_.chart.DrawOrder(), label, topFlags_[size_t(label)]);
    ctx_.chart.SetDrawOrder(order.order);
    ctx_.chartView.FrontTraceOrder = order.front;
    view_->Repaint();
}

void ChartFiles::TraceLabelDoubleClicked(int trace) {
    if (trace < 1 || trace > 3) return;
    if (AppDialogs().MessageDlg(MessageText(ChartFileMessage::kCopyToTrace1 + trace - 1),
                                DialogKind::Confirmation, buttons::kOkCancel) != DialogButton::Ok)
        return;
    const LabelSeries pair = SeriesOfLabel(FileLabel(trace));
    for (const auto& [from, to] :
         {std::pair{ChartRole::Set1, pair.set1}, std::pair{ChartRole::Set2, pair.set2}}) {
        const ChartSeries& source = ctx_.chart.Series(from);
        // An empty source leaves that target's old points in place.
        if (source.IsEmpty()) continue;
        ChartSeries& target = ctx_.chart.Series(to);
        // The copy takes the target's colour, not the source's.
        const QColor colour = SeriesColour(ctx_.chart, to);
        // Cleared first, so the copy replaces the target rather than adding to it.
        target.Clear();
        target.AddPoints(source.XValues(), source.YValues(), colour);
    }
}

bool ChartFiles::ChartLabelRightClicked() {
    // Opens nothing for a caption of six characters or fewer, or when the meta data has no version
    // text.
    if (view_->LabelCaption(FileLabel::Chart).size() <= 6 || ctx_.meta.ver.isEmpty()) return false;
    view_->OpenMetaDataWindow();
    return true;
}

bool ChartFiles::FilesDropped(const QStringList& localFiles) {
    const auto path = AcceptedDrop(localFiles);
    if (!path) return false;
    AddMessage(kMessageBlack,
               MessageText(ChartFileMessage::kDropToChart + dropTarget_) + QLatin1Char(' ') + *path);
    if (dropTarget_ == 0) return LoadAllData(*path);
    // Targets outside 1 to 3 are refused by LoadReferenceTrace; a drop never changes the
    // remembered folder.
    return LoadReferenceTrace(dropTarget_, *path);
}

}  // namespace quorvel
