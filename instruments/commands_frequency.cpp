/*
 * Sends frequency, span, scan-range, resolution-bandwidth and video-bandwidth settings in the
 * words of the current profile. Most setters store their value in Last() before sending, so the
 * stored value changes even when the profile has no form for it. Start, stop, centre and span go
 * through Send with the unit the form gives. Scan start, stop and step go to the analyzer session
 * with "Hz". SetAnalyzerRbwVbw sets the RBW and then, when the setup's VBW box is checked and not
 * overridden, derives a video bandwidth from the same text.
 */
#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "core/number_format.h"
#include "core/settings.h"
#include "core/utils_numbers.h"
#include "instruments/analyzer_profile.h"
#include "instruments/commands_analyzer.h"
#include "instruments/instrument_state.h"

#include <cmath>

namespace quorvel {

namespace {

// Concatenates with no added spaces, so any separator must already be part of `words`.
QString Join(const char* words, const QString& value, const char* unit) {
    return QLatin1String(words) + value + QLatin1String(unit);
}

}  // namespace

// ---- Frequencies --------------------------------------------------------------------------------

void AnalyzerCommands::SetAnalyzerStartFrequency(const QString& f) {
    // Last() keeps the start with thousand dots inserted, while the raw text goes to the
    // instrument; the centre and span are stored as given.
    Last().start = InsertThousandDots(f);
    if (const FrequencyForm* form = Profile().frequency) Send(Join(form->start, f, form->startUnit));
}

void AnalyzerCommands::SetAnalyzerStopFrequency(const QString& f) {
    Last().stop = InsertThousandDots(f);
    if (const FrequencyForm* form = Profile().frequency) Send(Join(form->stop, f, form->stopUnit));
}

void AnalyzerCommands::SetAnalyzerCenterFrequency(const QString& f) {
    Last().center = f;
    if (const FrequencyForm* form = Profile().frequency) Send(Join(form->center, f, form->centerUnit));
}

void AnalyzerCommands::SetAnalyzerSpan(const QString& s) {
    Last().span = s;
    if (const SpanForm* form = Profile().span) {
        // Only the exact text "0" uses the zeroSpan command, and only when the form has one; "0.0"
        // goes through Join.
        Send(form->zeroSpan && s == QLatin1String("0") ? QString(QLatin1String(form->zeroSpan))
                                                       : Join(form->words, s, form->unit));
    }
    // The model's span words are sent in addition to the profile's span command, not instead of
    // it.
    if (const char* words = port_.State().modelTraits.spanWords) Analyzer(QLatin1String(words) + s);
}

void AnalyzerCommands::SetAnalyzerScanStart(const QString& f) {
    Last().start = f;
    if (const ScanRangeForm* form = Profile().scanRange) Analyzer(Join(form->start, f, "Hz"));
}

void AnalyzerCommands::SetAnalyzerScanStop(const QString& f) {
    Last().stop = f;
    if (const ScanRangeForm* form = Profile().scanRange) Analyzer(Join(form->stop, f, "Hz"));
}

void AnalyzerCommands::SetAnalyzerScanStep(const QString& f) {
    // The step is not recorded in Last().
    if (const ScanRangeForm* form = Profile().scanRange) Analyzer(Join(form->step, f, "Hz"));
}

// ---- Resolution bandwidth -----------------------------------------------------------------------

void AnalyzerCommands::SetAnalyzerRbw(const QString& b) {
    Last().bw = b;
    SendRbw(b, false);
}

void AnalyzerCommands::SetAnalyzerRbwEmi(const QString& b, const QString& mode) {
    Last().bw = b;
    SendRbw(b, mode == QLatin1String("emi"));
}

// Without an rbw hook nothing is sent, although the callers have already stored Last().bw.
void AnalyzerCommands::SendRbw(const QString& b, bool emiMode) {
    if (const auto rbw = Profile().rbw) rbw(port_, b, emiMode);
}

// ---- Video bandwidth ----------------------------------------------------------------------------

void AnalyzerCommands::SetAnalyzerRbwVbw(const QString& b) {
    const RbwVbwForm* form = Profile().rbwVbw;
    // Without an rbwVbw form, neither RBW nor VBW is set.
    if (!form) return;
    SetAnalyzerRbw(b);
    if (port_.Setup().VBWBox && !port_.Switches().VbwAutoOverride) {
        double parsed = 0;
        // An unreadable bandwidth logs message 79 with the text and leaves VBW as it was; the RBW
        // has already been sent by then.
        if (!TryStrToFloatDotComma(b, parsed)) {
            AddMessage(kMessageRed, MessageText(79) + QLatin1Char(' ') + b);
            return;
        }
        // Automatic VBW is turned off before a value is sent.
        SetAnalyzerVbwAuto(QStringLiteral("OFF"));
        // Halves go to the even neighbour here (the default rounding mode).
        const double rounded = std::nearbyint(parsed);
        QString vbw;
        // Four bandwidths map to fixed values: 200 to 1000, 9000 to 30000, 120000 to the form's
        // vbwAt120k, and 1000000 to 3000000. They are compared after rounding, so "9000.4" also
        // gives 30000.
        if (rounded == 200) {
            vbw = QStringLiteral("1000");
        } else if (rounded == 9000) {
            vbw = QStringLiteral("30000");
        } else if (rounded == 120000) {
            vbw = QLatin1String(form->vbwAt120k);
        } else if (rounded == 1000000) {
            vbw = QStringLiteral("3000000");
        } else {
            // Three times the value in the program's number format; a text only the other decimal
            // mark reads is taken as the number test read it.
            const auto value = ParseFormatReal(b);
            // Any other value is tripled, so "10000" gives 30000 before the unit is added.
            vbw = FormatGeneral(3 * (value ? *value : parsed));
        }
        // The unit is appended in every case, including the fixed values.
        vbw += QLatin1String(form->vbwUnit);
        SetAnalyzerVbw(vbw);
    } else if (form->autoWhenBoxOff) {
        SetAnalyzerVbwAuto(QStringLiteral("ON"));
    }
}

void AnalyzerCommands::SetAnalyzerVbwAuto(const QString& state) {
    if (const VbwForm* form = Profile().vbw) Send(QLatin1String(form->automatic) + state);
}

void AnalyzerCommands::SetAnalyzerVbw(const QString& v) {
    if (const VbwForm* form = Profile().vbw) Send(QLatin1String(form->value) + v);
}

}  // namespace quorvel
