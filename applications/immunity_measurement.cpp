/*
 * Measures one immunity point over the analyzer command layer. It applies a level to the source,
 * reads the analyzer at the frequency through the re-measurement, turns the reading into dBm, and
 * proposes the level that would meet the target, clamped to the source's limits. callKind steers
 * each call: -1 only switches the source off, 0 first sets up the analyzer (and a connected
 * generator), and any other value measures straight away. SwitchSourceOff, SetUpAnalyzer and
 * SetUpGenerator are reached only from MeasureImmunityPoint, and every command goes out through
 * links_.commands.
 */
#include "applications/immunity_measurement.h"

#include <cmath>
#include <optional>

#include "applications/signal_source.h"
#include "core/message_catalogue.h"
#include "core/number_format.h"
#include "core/utils_waits.h"
#include "instruments/analyzer_profile.h"
#include "instruments/commands_analyzer.h"
#include "instruments/instrument_state.h"
#include "measurement/remeasure.h"
#include "platform/dialogs/dialogs.h"

namespace quorvel {

namespace {

// Wait in milliseconds after the spectrum-mode set-up and after every level change, before the
// reading.
constexpr quint32 kSettleMs = 400;

// Numbers on the wire always carry ".", whatever the program's separator.
QString Wire(double value) {
    return FormatGeneral(value, 15, QLatin1Char('.'));
}
QString WireFixed2(double value) {
    return FormatFixed(value, 2, 10, QLatin1Char('.'));
}

// The reading's number; nothing for a text that is no finite number.
std::optional<double> ReadingValue(const QString& text) {
    // The instrument's text is trimmed first, so surrounding blanks or a line end do not make a
    // number unreadable. Infinities and NaN are refused too, so the deviation arithmetic below
    // only ever sees finite values.
    const std::optional<double> value = ParsePlainReal(text.trimmed());
    if (!value || !std::isfinite(*value)) return std::nullopt;
    return value;
}

}  // namespace

// Lowers the source to its minimum before switching it off, so the level left set on the
// instrument is the lowest one. The generator's level command gets 0, which does not switch its
// output on.
void CommandImmunityMeasurements::SwitchSourceOff(bool generator, int minLevel) {
    AnalyzerCommands& c = links_.commands;
    if (generator) {
        c.SetGeneratorLevel(QString::number(minLevel), 0);
        c.SetGeneratorOutputOff();
    } else {
        c.SetTrackingGeneratorLevel(QString::number(minLevel));
        c.SetTrackingGeneratorOff();
    }
}

void CommandImmunityMeasurements::SetUpAnalyzer(double target, int minLevel) {
    AnalyzerCommands& c = links_.commands;
    // The reference level is the target minus the source's minimum: a target of -10 dBm with a
    // minimum of -40 dBm sends "30".
    const QString reference = Wire(target - minLevel);
    // Where the reading is polled, the analyzer stays in its spectrum mode.
    if (ProfileFor(links_.state).polledLevelReading) {
        // The polled branch returns early, so the measurement-mode commands below never reach
        // those analyzers. Its attenuation is Auto, where the other branch takes the model's
        // immunity attenuation.
        c.PresetAnalyzer(QStringLiteral("SA"));
        c.InitAnalyzerSpectrum();
        c.SetAnalyzerPreamp(QStringLiteral("0"));
        c.SetAnalyzerAttenuation(QStringLiteral("Auto"));
        // The settle wait sits between the attenuation and the zero-span command.
        DelayMs(kSettleMs, false);
        c.SetAnalyzerSpan(QStringLiteral("0"));
        (void)c.SetAnalyzerSweepTime(QStringLiteral("2"));
        c.SetAnalyzerUnitDbm();
        c.SetAnalyzerReferenceLevelDbm(reference);
        return;
    }
    c.PresetAnalyzer(QStringLiteral("SA"));
    c.InitAnalyzerMeasurement(1);
    c.SetAnalyzerPreamp(QStringLiteral("0"));
    c.SetAnalyzerAttenuation(QLatin1String(links_.state.modelTraits.immunityAttenuation));
    c.SetAnalyzerUnitDbm();
    c.SetAnalyzerReferenceLevelDbm(reference);
}

// Leaves the generator reset, with AM as configured, at the minimum level and with its output off.
// A later measuring call then sends frequency and level with the output on.
void CommandImmunityMeasurements::SetUpGenerator(int minLevel) {
    AnalyzerCommands& c = links_.commands;
    c.ResetGenerator();
    if (links_.source.GeneratorAmEnabled)
        c.SetGeneratorAmOn();
    else
        c.SetGeneratorAmOff();
    c.SetGeneratorLevel(QString::number(minLevel), 0);
    c.SetGeneratorOutputOff();
}

frepow CommandImmunityMeasurements::MeasureImmunityPoint(int variant, qint64 frequencyHz, int callKind,
                                                         double target, double level, const StopToken& stop) {
    SignalSource& source = links_.source;
    const int minLevel = source.MinLevel();
    const int maxLevel = source.MaxLevel();
    frepow r;
    // Nothing measured: the point must not look good to the caller.
    const auto unmeasured = [&] {
        // Failed results carry e = 1 and the minimum level, and leave di, dv and mark at their
        // defaults.
        r.f = QString::number(frequencyHz);
        r.e = 1;
        r.p = QString::number(minLevel);
        return r;
    };
    // Stopped: the source gets nothing but an off.
    if (callKind != -1 && stop.Stopped()) return unmeasured();
    // A call of kind -1 passes the stop test above, so a stopped run can still switch the source
    // off. Without analyzer or receiver, every kind fails with the error box.
    if (!source.AnalyzerConnected() && !source.ReceiverConnected()) {
        links_.dialogs.MessageDlg(MessageText(9), DialogKind::Error, buttons::kOk);
        return unmeasured();
    }
    // The source in use is decided now: a generator linked or dropped between calls counts.
    const bool generator = source.GeneratorConnected();
    AnalyzerCommands& c = links_.commands;

    // The off call returns r untouched: f, e and p keep their defaults.
    if (callKind == -1) {
        SwitchSourceOff(generator, minLevel);
        view_->SetSourceLabel(QStringLiteral("TG: off"));
        return r;
    }
    view_->SetSourceLabel(QStringLiteral("TG: ") + FormatFixed(level, 2) + QStringLiteral("dBm"));

    if (callKind == 0) {
        SetUpAnalyzer(target, minLevel);
        if (generator) SetUpGenerator(minLevel);
    }

    // e is set to 1 before the event pump, so a stop caught there leaves the point failed.
    r.e = 1;
    r.s = FormatFixed(level, 2);
    // Events run here, after any set-up and before the first level is sent; a Stop clicked while
    // the set-up blocked the window is met at this point.
    if (ProcessMessages(stop) == WaitEnd::Stopped) return unmeasured();

    // The tracking generator follows the centre frequency the reading sets.
    if (generator) {
        c.SetGeneratorFrequency(QString::number(frequencyHz));
        c.SetGeneratorLevel(WireFixed2(level), 1);
    } else {
        // The tracking generator takes whole dB, rounded half to even: -10.5 becomes -10, and
        // -11.5 becomes -12.
        c.SetTrackingGeneratorLevel(QString::number(RoundHalfEven(level)));
    }
    DelayMs(kSettleMs, false);

    // Variant 1 averages and any other variant takes the peak. Polled profiles use the polled
    // methods, the others the zero-span ones.
    const bool average = variant == 1;
    const int method = ProfileFor(links_.state).polledLevelReading
                           ? (average ? kRemeasurePolledAverage : kRemeasurePolledPeak)
                           : (average ? kRemeasureZeroSpanAverage : kRemeasureZeroSpanPeak);
    frepow reading;
    links_.remeasure.RemeasurePeak(1, method, reading, frequencyHz);
    QString readingText = reading.p;
    std::optional<double> value = ReadingValue(readingText);
    // The marker read delivers dBuV on some analyzers; the regulation works in dBm.
    const double dbuvOffset = ProfileFor(links_.state).PlacedMarkerDbuvOffset(links_.state);
    // After the offset the text is rebuilt from the number, so mark shows the dBm value the
    // regulation works with.
    if (value && dbuvOffset != 0) {
        *value -= dbuvOffset;
        readingText = FormatGeneral(*value);
    }
    // This pump passes no stop token, and its result is not checked.
    ProcessMessages();
    r.mark = readingText;
    r.f = QString::number(frequencyHz);
    if (!value) {
        // A reading that is no number fails the point; the caller goes on at the minimum.
        r.e = 1;
        r.p = QString::number(minLevel);
        view_->AddPointMessage(MessageText(immunity_text::kReadingNotNumber) + QStringLiteral(" \"") +
                               readingText + QStringLiteral("\" ") + r.f + QStringLiteral("Hz"));
        return r;
    }

    // The deviation is reading minus target. Target -20 dBm and reading -18.5 give d = 1.5, di "--
    // 1.500", dv 2 (half to even) and dvf 1.5. The proposal is level - 1.5 with a generator, or
    // level - 2 with the tracking generator.
    const double d = *value - target;
    r.di = (d >= 0 ? QStringLiteral("-- ") : QStringLiteral("++ ")) + FormatFixed(d, 3);
    double corrected = level;
    if (d != 0) corrected = generator ? level - d : level - RoundHalfEven(d);
    r.dv = RoundHalfEven(d);
    r.dvf = static_cast<float>(d);
    // e = -1 means the proposal fell below the minimum (the reading is too high even there), and e
    // = 1 that it rose above the maximum. Only e = 0 carries the corrected level itself, with two
    // decimals.
    if (corrected < minLevel) {
        r.e = -1;
        r.p = QString::number(minLevel);
    } else if (corrected > maxLevel) {
        r.e = 1;
        r.p = QString::number(maxLevel);
    } else {
        r.e = 0;
        r.p = FormatFixed(corrected, 2);
    }
    return r;
}

}  // namespace quorvel
