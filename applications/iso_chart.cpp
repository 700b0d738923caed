/*
 * Builds and exports the ISO closed-loop chart. SetUpIsoChart styles the axes and both series, and
 * DrawIsoClTargetCurve fills the target series from the row texts. IsoChartCsv and
 * WriteIsoChartCsv turn the measured points into a semicolon table, reading the target series at
 * each measured x. CheckOutPath keeps the output folder valid before an export, and
 * RememberOutFolder follows the user's folder after a save.
 */
#include "applications/iso_chart.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include "applications/immunity_rules.h"
#include "core/core_context.h"
#include "core/message_catalogue.h"
#include "core/number_format.h"
#include "core/settings_files.h"
#include "core/utils_numbers.h"
#include "core/utils_waits.h"
#include "measurement/series_value.h"
#include "platform/chart/chart_model.h"
#include "platform/chart/chart_series.h"
#include "platform/dialogs/dialogs.h"

namespace quorvel {

void SetUpIsoChart(ChartModel& chart) {
    chart.BottomAxis().SetLogarithmic(true);
    chart.BottomAxis().SetTitle(QStringLiteral("Hz"));
    chart.LeftAxis().SetTitle(QStringLiteral("mA"));
    chart.SetBackColour(Qt::white);
    ChartSeries& target = chart.Series(kIsoTargetSeries);
    target.SetTitle(QStringLiteral("Set Current"));
    target.SetColour(Qt::red);
    target.SetPenWidth(3);
    ChartSeries& measured = chart.Series(kIsoMeasuredSeries);
    measured.SetTitle(QStringLiteral("Get Current"));
    measured.SetColour(Qt::blue);
}

bool DrawIsoClTargetCurve(ChartSeries& target, const QString& start, const QString& stop,
                          const QString& level) {
    target.Clear();
    const std::optional<qint64> from = ParsePlainInt64(start.trimmed());
    const std::optional<qint64> to = ParsePlainInt64(stop.trimmed());
    double current = 0;
    // Start and stop must be plain whole numbers and the level must parse, else false is returned
    // with the series already cleared.
    if (!from || !to || !TryStrToFloatDotComma(level, current)) return false;
    // Example: start 1000000 and stop 400000000 give 399000000 / 10000 = 39900 Hz per step. Since
    // the step is rounded to a whole Hz, the last point can miss stop by up to 10000 × 0.5 = 5000
    // Hz.
    const qint64 step = RoundHalfAway64(static_cast<double>(*to - *from) / kIsoCurveSteps);
    std::vector<double> xs, ys;
    xs.reserve(kIsoCurveSteps + 1);
    ys.reserve(kIsoCurveSteps + 1);
    for (int k = 0; k <= kIsoCurveSteps; ++k) {
        const qint64 x = *from + k * step;
        xs.push_back(static_cast<double>(x));
        ys.push_back(IsoCurrentProfile(current, x));
    }
    target.AddPoints(xs, ys, QColor(Qt::red));
    return true;
}

QString IsoChartCsv(const ChartSeries& target, const ChartSeries& measured, QChar separator) {
    const QString end = QStringLiteral("\r\n");
    QString csv =
        QStringLiteral("Freq;Set Current;Get Current;") + end + QStringLiteral("[Hz];[mA];[mA];") + end;
    for (int i = 0; i < measured.Count(); ++i) {
        const double x = measured.XValue(i);
        // The target is read at x rounded to a whole Hz, matching the frequency printed with 0
        // decimals.
        const double set = SeriesValueAt(target, RoundHalfAway64(x));
        csv += FormatFixed(x, 0, 15, separator) + QLatin1Char(';') + FormatFixed(set, 2, 15, separator) +
               QLatin1Char(';') + FormatFixed(measured.YValue(i), 2, 15, separator) + QLatin1Char(';') + end;
    }
    return csv;
}

bool WriteIsoChartCsv(const QString& path, const ChartSeries& target, const ChartSeries& measured,
                      QChar separator, QString* error) {
    QSaveFile file(path);
    const QByteArray bytes = IsoChartCsv(target, measured, separator).toUtf8();
    // The chain stops at the first failed step. QSaveFile writes elsewhere and replaces path only
    // on commit, so on any failure the old file stays and the file's error text is reported.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush() ||
        !file.commit()) {
        if (error != nullptr) *error = file.errorString();
        return false;
    }
    return true;
}

bool CheckOutPath(CoreContext& core, Dialogs& dialogs) {
    // An existing folder passes without a dialog.
    if (QFileInfo(core.paths.OutPath).isDir()) return true;
    const QString text =
        MessageText(17) + QLatin1Char(' ') + core.paths.OutPath + QLatin1Char('\n') + MessageText(18);
    const QList<DialogButton> okAbort{DialogButton::Ok, DialogButton::Abort};
    if (dialogs.MessageDlg(text, DialogKind::Error, okAbort) != DialogButton::Ok) return false;
    // Only OK switches to the default folder; Path_Out_Last is set here but the settings file is
    // not rewritten.
    core.paths.OutPath = core.paths.DefaultOutPath;
    core.settings.Path_Out_Last = core.paths.OutPath;
    return true;
}

void RememberOutFolder(CoreContext& core, const QString& savedFile) {
    // With LoadLastOutPath off, the output folder is left alone and nothing is saved.
    if (!core.settings.LoadLastOutPath) return;
    const QString folder = QFileInfo(savedFile).absolutePath();
    core.paths.OutPath = folder;
    core.settings.Path_Out_Last = folder;
    SaveAllOptions(core);
}

}  // namespace quorvel
