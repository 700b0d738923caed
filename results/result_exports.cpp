/*
 * Runs the main window's export commands. Each one asks for a file through ChooseFile, writes it,
 * shows ShowNotSaved when the write fails, and returns Cancelled, Failed or Written. The CSV and
 * picture exports first check that OutPath exists and can fall back to DefaultOutPath; the three
 * text reports skip that check. After a successful CSV or picture write, RememberFolder may move
 * OutPath to the written file's folder; the text reports leave the folder as it is. Pictures go
 * through the writer given to SetPictureWriter, and the default writer writes nothing, so those
 * exports end as Failed until a real writer is set.
 */
#include "results/result_exports.h"

#include <QDir>
#include <QFileInfo>

#include "core/core_context.h"
#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "core/settings_files.h"
#include "measurement/peak_results.h"
#include "platform/dialogs/dialogs.h"
#include "results/chart_files.h"
#include "results/text_reports.h"

namespace quorvel {

// ctx_ keeps the context's references, so the objects it names must outlive this one.
ResultExports::ResultExports(const ResultExportsContext& ctx) : ctx_(ctx) {}

// clock_ is the system clock unless SetDateTimeTexts put another in its place.
QString ResultExports::NowText() {
    return DateTimeText(*clock_, clock_->Now());
}

std::optional<QString> ResultExports::ChooseFile(const QString& title, const QString& ext,
                                                 const QString& name, const QString& missingFolderText) {
    DataPaths& paths = ctx_.core.paths;
    FileDialogRequest request;
    request.title = title;
    request.folder = paths.OutPath;
    // For ext "csv" the filter reads "csv|*.csv".
    request.filter = ext + QStringLiteral("|*.") + ext;
    request.filterIndex = 1;
    request.defaultExtension = ext;
    request.fileName = name;
    request.overwritePrompt = true;
    // An empty text skips the check, so the dialog may open at an OutPath that does not exist.
    if (!missingFolderText.isEmpty() && !QDir(paths.OutPath).exists()) {
        // Any answer but OK ends the export as cancelled and leaves the paths untouched.
        if (AppDialogs().MessageDlg(missingFolderText, DialogKind::Error,
                                    {DialogButton::Ok, DialogButton::Abort}) != DialogButton::Ok)
            return std::nullopt;
        // The one fallback output folder of every export.
        paths.OutPath = paths.DefaultOutPath;
        // The fallback goes into the settings and the Options view but is not saved to disk here;
        // SaveAllOptions runs only in RememberFolder.
        ctx_.core.settings.Path_Out_Last = paths.OutPath;
        ctx_.view.ShowLastOutPath(paths.OutPath);
        request.folder = paths.OutPath;
    }
    // The dialog returns nullopt when the user cancels, and that becomes Cancelled.
    return AppDialogs().SaveFileName(request);
}

void ResultExports::RememberFolder(const QString& path) {
    // Without LoadLastOutPath the output folder stays the same after every write.
    if (!ctx_.core.settings.LoadLastOutPath) return;
    const QString folder = QFileInfo(path).absolutePath();
    ctx_.core.paths.OutPath = folder;
    ctx_.core.settings.Path_Out_Last = folder;
    ctx_.view.ShowLastOutPath(folder);
    SaveAllOptions(ctx_.core);
}

void ResultExports::ShowNotSaved(const QString& path) {
    AppDialogs().MessageDlg(MessageText(ReportMessage::kNotSaved) + QLatin1Char(' ') + path,
                            DialogKind::Error, buttons::kOk);
}

ExportOutcome ResultExports::SaveCsvClicked(const CsvChoices& choices) {
    // An empty choice is caught before any dialog opens, so no file is asked for.
    if (!choices.AnyChosen()) {
        AppDialogs().MessageDlg(MessageText(CsvMessage::kNoDataSelected), DialogKind::Error, buttons::kOk);
        return ExportOutcome::Cancelled;
    }
    const QString missing =
        MessageText(CsvMessage::kPathNotFound) + QStringLiteral(": ") + ctx_.core.paths.OutPath;
    const auto path =
        ChooseFile(QStringLiteral("Save CSV File"), QStringLiteral("csv"), QStringLiteral("test"), missing);
    if (!path) return ExportOutcome::Cancelled;
    ctx_.view.SetBusy(true);
    const bool written = WriteCsvExport(*path, ctx_.chart, ctx_.peaks, choices);
    // Busy ends as soon as the write returns, before any error box.
    ctx_.view.SetBusy(false);
    if (!written) {
        ShowNotSaved(*path);
        return ExportOutcome::Failed;
    }
    RememberFolder(*path);
    return ExportOutcome::Written;
}

ExportOutcome ResultExports::SaveReport(int title, const QString& name, const QStringList& lines) {
    const auto path = ChooseFile(MessageText(title), QStringLiteral("txt"), name, QString());
    if (!path) return ExportOutcome::Cancelled;
    // The lines are written as one block; a report write never calls RememberFolder.
    if (!WriteWholeFile(*path, ReportBytes(lines))) {
        ShowNotSaved(*path);
        return ExportOutcome::Failed;
    }
    return ExportOutcome::Written;
}

ExportOutcome ResultExports::SavePeaksClicked() {
    return SaveReport(ReportMessage::kSavePeaks, QStringLiteral("peaks"),
                      PeaksReportLines(ctx_.peaks, NowText()));
}

ExportOutcome ResultExports::SaveQPeaksClicked() {
    return SaveReport(ReportMessage::kSaveQPeaks, QStringLiteral("q-peaks"),
                      QPeaksReportLines(ctx_.peaks, NowText()));
}

ExportOutcome ResultExports::SaveMessagesClicked() {
    // The report's first line is built beside the panel's lines, so the panel never shows it.
    return SaveReport(ReportMessage::kSaveMessages, QStringLiteral("messages"),
                      MessagesReportLines(ctx_.messages, NowText()));
}

ExportOutcome ResultExports::Picture(bool svg) {
    const QString missing = MessageText(ChartFileMessage::kPathNotFound) + QLatin1Char(' ') +
                            ctx_.core.paths.OutPath + QLatin1Char('\n') +
                            MessageText(ChartFileMessage::kChangeToDefault);
    const QString ext = svg ? QStringLiteral("svg") : QStringLiteral("png");
    const auto path = ChooseFile(MessageText(svg ? ReportMessage::kSaveSvg : ReportMessage::kSavePng), ext,
                                 QStringLiteral("test"), missing);
    if (!path) return ExportOutcome::Cancelled;
    // With the default writer this is false, so the user sees the not-saved box.
    const bool written = svg ? pictures_->WriteSvg(*path) : pictures_->WritePng(*path);
    if (!written) {
        ShowNotSaved(*path);
        return ExportOutcome::Failed;
    }
    RememberFolder(*path);
    return ExportOutcome::Written;
}

ExportOutcome ResultExports::PngClicked() {
    return Picture(false);
}

ExportOutcome ResultExports::SvgClicked() {
    return Picture(true);
}

}  // namespace quorvel
