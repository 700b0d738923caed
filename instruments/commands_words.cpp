/*
 * Turns analyzer settings into the exact words and commands the instruments take. EMI bandwidth
 * texts are matched against fixed lists. The video bandwidth comes from the resolution bandwidth,
 * either by a step table or by a 3 × rule. Preamplifier words are folded to ON or OFF. Detector
 * words are parsed to DetectorWord and then looked up by that index in a family profile's column
 * to build the command text.
 */
#include "instruments/commands_words.h"

#include <array>

#include "core/number_format.h"
#include "core/utils_numbers.h"
#include "instruments/analyzer_profile.h"

namespace quorvel {

namespace {

const QStringList& ShortEmiWords() {
    static const QStringList words{"9000", "9kHz", "120000", "120kHz", "200"};
    return words;
}

const QStringList& LongEmiWords() {
    static const QStringList words{"9000", "9kHz", "120000", "120kHz", "200", "1000000", "1Mhz"};
    return words;
}

// Upper bounds of the 1-3-10 rule and the video bandwidth each gives; 120000, not 100000, is the
// bound of the 300 kHz step so that the CISPR 120 kHz filter gets it.
struct VbwStep {
    double upTo;
    const char* vbw;
};
// Scanned in order for the first bound at or above the RBW. 250 passes the bounds up to 100 and
// stops at 300, giving "1000"; 120000 gives "300000"; 0 or a negative value gives "3".
constexpr VbwStep kVbwSteps[] = {
    {1, "3"},           {3, "10"},           {10, "30"},           {30, "100"},      {100, "300"},
    {300, "1000"},      {1000, "3000"},      {3000, "10000"},      {10000, "30000"}, {30000, "100000"},
    {120000, "300000"}, {300000, "1000000"}, {1000000, "3000000"},
};

// Position i must be DetectorWord value i, because ParseDetectorWord casts the position to the
// enum and DetectorCommands indexes the profile column with that enum.
constexpr std::array<const char*, 11> kDetectorWords = {"NEG",    "NORM",    "POS", "RMS", "SAMP", "VAV",
                                                        "AVGRMS", "AVGSCAL", "CAV", "RAV", "QPEAK"};

}  // namespace

bool IsEmiBandwidthWord(const QString& rbw, EmiWordSet set) {
    return (set == EmiWordSet::Long ? LongEmiWords() : ShortEmiWords()).contains(rbw, Qt::CaseSensitive);
}

void VbwForRbw(const QString& rbw, QString& vbw) {
    const auto value = ParsePlainReal(rbw);
    if (!value) {
        vbw = QStringLiteral("100000");
        return;
    }
    // There is no step above 1000000, so a larger RBW leaves vbw untouched; VbwFor passes an empty
    // string in and so returns empty.
    for (const auto& step : kVbwSteps) {
        if (*value <= step.upTo) {
            vbw = QLatin1String(step.vbw);
            return;
        }
    }
}

QString VbwFor(const QString& rbw, VbwScale scale) {
    if (scale == VbwScale::OneThreeTen) {
        QString vbw;
        VbwForRbw(rbw, vbw);
        return vbw;
    }
    if (scale == VbwScale::ThreeTimesNarrow200 && rbw == QLatin1String("200")) return QStringLiteral("1000");
    // Stays 0 when the text does not parse, so the 3 × rules give 0 instead of failing; "1000"
    // with ThreeTimes gives 3 × 1000 = 3000 before formatting.
    double value = 0;
    (void)TryStrToFloatDotComma(rbw, value);
    return FormatGeneral(3 * value, 15, QLatin1Char('.'));
}

QString NormalisePreampWord(const QString& word) {
    QString w = word;
    // Each test looks at the word as replaced so far; an empty word is part of nothing.
    const auto partOf = [&w](const char* whole) {
        return !w.isEmpty() && QLatin1String(whole).contains(w.toUpper());
    };
    // The tests run in order on the updated word. "o" is part of "ON" and becomes "ON", which is
    // then no part of "OFF". "f" skips the ON tests and becomes "OFF". "2" matches only "ON2" and
    // becomes "ON".
    for (const char* on : {"ON", "ON1", "ON2", "ON3"}) {
        if (partOf(on)) w = QStringLiteral("ON");
    }
    if (partOf("OFF")) w = QStringLiteral("OFF");
    return w;
}

bool ParseDetectorWord(const QString& word, DetectorWord& out) {
    const QString upper = word.toUpper();
    for (size_t i = 0; i < kDetectorWords.size(); ++i) {
        if (upper == QLatin1String(kDetectorWords[i])) {
            out = static_cast<DetectorWord>(i);
            return true;
        }
    }
    return false;
}

QStringList DetectorCommands(const DetectorTarget& target, DetectorWord word, int trace, bool emiMode) {
    const DetectorForms& forms = ProfileFor(target.family).detectors;
    // Checked before the form is chosen, since the EMI form serves traces 1 and 2 only.
    if (emiMode && trace == 0) return {};
    const DetectorForm& form = emiMode ? forms.emiTrace : trace == 0 ? forms.main : forms.trace;
    if (!form.column) return {};
    const DetectorCell& cell = (*form.column)[static_cast<size_t>(word)];
    const bool withBefore =
        form.withBefore && (form.beforeOnlyForModel == 0 || target.model == form.beforeOnlyForModel);
    QStringList out;
    if (withBefore && cell.before) out << QLatin1String(cell.before);
    // A cell's own prefix wins over the form's; with a prefix such as "T%1:" and trace 2 the
    // command starts "T2:".
    QString prefix = QLatin1String(cell.prefix ? cell.prefix : form.prefix);
    prefix.replace(QLatin1String("%1"), QString::number(trace));
    out << prefix + QLatin1String(cell.name);
    return out;
}

// NORM, POS and QPEAK share POS; each word the switch does not name (RMS, VAV, AVGRMS, AVGSCAL,
// CAV, RAV) falls to AVER.
QString RealtimeDetectorName(DetectorWord word) {
    switch (word) {
        case DetectorWord::NEG:
            return QStringLiteral("NEG");
        case DetectorWord::SAMP:
            return QStringLiteral("SAMP");
        case DetectorWord::NORM:
        case DetectorWord::POS:
        case DetectorWord::QPEAK:
            return QStringLiteral("POS");
        default:
            return QStringLiteral("AVER");
    }
}

}  // namespace quorvel
