#include "applications/immunity_calibration.h"

#include <cmath>

#include "applications/immunity_rules.h"
#include "applications/signal_source.h"
#include "core/message_catalogue.h"
#include "core/number_format.h"
#include "core/utils_numbers.h"
#include "core/utils_waits.h"
#include "platform/dialogs/dialogs.h"

namespace quorvel {

namespace {

constexpr int kMaxCorrections = 10;

QString PointPrefix(int i, int n, qint64 f) {
    return QString::number(i) + QLatin1Char('/') + QString::number(n) + QStringLiteral(" Freq: ") +
           InsertThousandDots(QString::number(f)) + QStringLiteral("Hz");
}

}  // namespace

frepow NoImmunityMeasurements::MeasureImmunityPoint(int, qint64 frequencyHz, int, double, double level,
                                                    const StopToken&) {
    frepow r;
    r.f = QString::number(frequencyHz);
    r.e = 1;
    r.p = QString::number(minLevel);
    r.s = FormatFixed(level, 2);
    return r;
}

bool SignalSourceImmunity::AnalyzerOrReceiverConnected() const {
    return source_.AnalyzerConnected() || source_.ReceiverConnected();
}
bool SignalSourceImmunity::GeneratorConnected() const {
    return source_.GeneratorConnected();
}
void SignalSourceImmunity::CopyLimits() {
    source_.CopyLimits();
}
int SignalSourceImmunity::MinLevel() const {
    return source_.MinLevel();
}
int SignalSourceImmunity::MaxLevel() const {
    return source_.MaxLevel();
}

void ImmunityCalibration::Abort() {
    if (!source_.AnalyzerOrReceiverConnected()) return;
    host_.AddMemoLine(MessageText(225));
    // The run ends at its next wait or check and gives the window (and with it the Mode entries)
    // back then: the source is still on until that point, at the level it had.
    CalibrationAbortRequested.Stop();
}

void ImmunityCalibration::SourceOff() {
    measurements_.MeasureImmunityPoint(0, 0, -1, 0, source_.MinLevel(), CalibrationAbortRequested);
}

void ImmunityCalibration::RunCalibration(const QString& ramp, const CalibrationInputs& inputs) {
    // No run starts inside another one's event dispatch, nor while the generator panel drives the
    // source.
    if (!busy_.CanStart()) return;
    if (!source_.AnalyzerOrReceiverConnected()) {
        dialogs_.MessageDlg(MessageText(9), DialogKind::Error, buttons::kOk);
        return;
    }
    const bool rampOn = ramp == QLatin1String("ramp=on");
    const ImmunityBusy::Guard busy(busy_, ImmunityWork::Calibration);

    host_.SetSaveEnabled(false);
    bool errors = false;
    const StopToken& aborted = CalibrationAbortRequested;
    CalibrationAbortRequested.Clear();
    table_[0].f = QStringLiteral("0");
    table_[0].p = QStringLiteral("0");

    const std::optional<int> step = ParsePlainInt(inputs.step.trimmed());
    // A step below 1 % would never reach the stop frequency in a usable number of points.
    if (!step || *step < 1) {
        host_.AddMemoLine(MessageText(246));
        return;
    }
    double level = 0;
    if (!TryStrToFloatDotComma(inputs.level, level)) level = 0;
    std::optional<qint64> start = ParsePlainInt64(inputs.start.trimmed());
    std::optional<qint64> stop = ParsePlainInt64(inputs.stop.trimmed());
    if (!start || !stop) start = stop = 0;
    if (*stop <= *start) {
        host_.AddMemoLine(MessageText(248));
        return;
    }
    const int count = CountCalibrationPoints(*start, *stop, *step);
    if (count >= kImmunityTablePoints) {
        host_.AddMemoLine(MessageText(249) + QLatin1Char(' ') + QString::number(count) +
                          QStringLiteral(" >") + QStringLiteral("1000"));
        return;
    }
    std::vector<qint64> freqs;
    for (qint64 f = *start; f < *stop; f = NextCalibrationFrequency(f, *step)) freqs.push_back(f);
    freqs.push_back(*stop);
    const int n = static_cast<int>(freqs.size());
    for (int i = 1; i <= n; ++i) table_[i].f = QString::number(freqs[static_cast<size_t>(i - 1)]);
    // The count follows the points measured, so a run ended early leaves a consistent table.
    table_[0].f = QStringLiteral("0");

    host_.ClearMemo();
    host_.AddMemoLine(MessageText(250) + QLatin1Char(' ') + QString::number(n) + QStringLiteral(" points ") +
                      FormatFixed(level, 2) + QStringLiteral(" dBm  "));

    source_.CopyLimits();
    const bool generator = source_.GeneratorConnected();
    const int minLevel = source_.MinLevel();
    const int maxLevel = source_.MaxLevel();
    // The level for a measurement: this point's result unless it lies above the maximum.
    auto nextLevel = [&](const frepow& point) {
        double p = 0;
        if (!TryStrToFloatDotComma(point.p, p) || p > maxLevel) return static_cast<float>(minLevel);
        return static_cast<float>(p);
    };
    float tg = static_cast<float>(minLevel);
    int firstCall = 0;

    for (int i = 1; i <= n; ++i) {
        if (ProcessMessages(aborted) == WaitEnd::Stopped) {
            // The abort button has written its line.
            if (firstCall != 0) SourceOff();
            return;
        }
        const qint64 f = freqs[static_cast<size_t>(i - 1)];
        double target = level;
        QString suffix;
        if (rampOn) {
            target = RampTargetDbm(level, f);
            suffix = QStringLiteral(" Target value ") + FormatFixed(target, 2) + QStringLiteral(" dBm");
        }
        // The progress line is replaced by the point's result; an abort line written meanwhile stays.
        const int progressLine = host_.MemoLineCount();
        host_.AddMemoLine(PointPrefix(i, n, f) + suffix);

        table_[i] = measurements_.MeasureImmunityPoint(0, f, firstCall, target, tg, aborted);
        firstCall = 1;
        auto deviation = [&] {
            return generator ? std::fabs(static_cast<double>(table_[i].dvf)) : std::abs(table_[i].dv);
        };
        // Whole-dB deviations of the tracking generator get 2 dB at the first check, 1 dB later.
        double tolerance = generator ? 0.5 : 2.0;
        double d = deviation();
        // An abort taken in during a reading ends the regulation before its corrected level: the
        // off is the next thing the source gets.
        for (int k = 1; d > tolerance && !aborted.Stopped();) {
            tg = nextLevel(table_[i]);
            table_[i] = measurements_.MeasureImmunityPoint(0, f, 1, target, tg, aborted);
            if (!generator) tolerance = 1.0;
            d = deviation();
            ++k;
            if (k > kMaxCorrections) break;
        }
        // Ended by the abort: the regulation cut short, or a measurement stopped before its level.
        // A point measured within the tolerance is kept; the run ends at the next point's pass.
        if (aborted.Stopped() && (d > tolerance || !PointMeasured(table_[i]))) {
            SourceOff();
            return;
        }
        tg = nextLevel(table_[i]);

        host_.RemoveMemoLine(progressLine);
        const QString head = PointPrefix(i, n, f) + QStringLiteral(" ") + QStringLiteral(" TG: ");
        if (table_[i].e == -1) {
            host_.AddMemoLine(head + QStringLiteral("received power too high, set TG=") + table_[i].p);
            errors = true;
        } else if (table_[i].e == 1) {
            host_.AddMemoLine(head + QStringLiteral("received power too low, set TG=") + table_[i].p);
            errors = true;
        } else {
            host_.AddMemoLine(head + table_[i].p);
        }
        table_[0].f = QString::number(i);
        table_[0].p = inputs.level;
    }
    SourceOff();
    host_.AddMemoLine(MessageText(errors ? 251 : 252));
    host_.SetCaption(kCalibrationCaption);
    host_.SetSaveEnabled(true);
}

}  // namespace quorvel
