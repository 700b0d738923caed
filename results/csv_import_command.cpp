// "Import CSV": the chart's trace columns from a CSV file, and what a chart load leaves in line on
// the rest of the window (the file label, the peak lists, the fade and the compensation).

#include <QFileInfo>

#include "core/core_context.h"
#include "core/message_catalogue.h"
#include "measurement/measurement_context.h"
#include "platform/chart/chart_model.h"
#include "platform/dialogs/dialogs.h"
#include "results/chart_files.h"
#include "results/csv_export.h"

namespace quorvel {

void ChartFiles::ImportCsvClicked() {
    const auto path = ChooseFile(false, CsvMessage::kLoadCsv, QStringLiteral("csv"), false);
    if (path && QFileInfo::exists(*path)) ImportCsv(*path);
}

bool ChartFiles::ImportCsv(const QString& path) {
    view_->SetBusy(true);
    const CsvImportResult result = ImportCsvFile(path, ctx_.chart);
    view_->SetBusy(false);
    if (!result.opened) {
        QString text = MessageText(CsvMessage::kNotOpened) + QLatin1Char(' ') + path;
        if (!result.refusal.isEmpty()) text += QStringLiteral(" (") + result.refusal + QLatin1Char(')');
        AppDialogs().MessageDlg(text, DialogKind::Error, buttons::kOk);
        return false;
    }
    // Bytes that are no text are refused as a file that cannot be opened is: nothing changes.
    if (result.notText) {
        AppDialogs().MessageDlg(result.errorText, DialogKind::Error, buttons::kOk);
        return false;
    }
    if (!result.pairFound) AppDialogs().MessageDlg(result.errorText, DialogKind::Error, buttons::kOk);

    const QString name = QFileInfo(path).fileName();
    view_->SetLabelCaption(FileLabel::Chart, QStringLiteral("Chart: ") + name, name);
    ClearResultLists();
    for (int set : {1, 2}) ctx_.m.peakView->ShowPeakResults(set);
    ClearSelectedSetFade();
    ForgetCompensations();
    ClearChartMetaData(ctx_.meta);
    view_->Repaint();
    return true;
}

}  // namespace quorvel
