#include "instruments/commands_words.h"

#include <array>

#include "core/number_format.h"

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
constexpr VbwStep kVbwSteps[] = {
    {1, "3"},           {3, "10"},           {10, "30"},           {30, "100"},      {100, "300"},
    {300, "1000"},      {1000, "3000"},      {3000, "10000"},      {10000, "30000"}, {30000, "100000"},
    {120000, "300000"}, {300000, "1000000"}, {1000000, "3000000"},
};

constexpr std::array<const char*, 11> kDetectorWords = {"NEG",    "NORM",    "POS", "RMS", "SAMP", "VAV",
                                                        "AVGRMS", "AVGSCAL", "CAV", "RAV", "QPEAK"};

// Detector cell: the analyzer's name for the word, an optional command sent before it, and the
// prefix letter when the cell uses another prefix than its column's.
struct Cell {
    const char* name;
    const char* before = nullptr;
    char prefix = 0;  // 0: the column's prefix; 'F' or 'L'
};

// Rigol and UNI-T columns: Rigol n = 0 (A), n > 0 (B), n > 0 emi (F); UNI-T n = 0 (U),
// n > 0 (B), n > 0 emi (F). The Rigol A cells' first commands go to the RSA only.
struct RigolUniTRow {
    Cell rigolMain, rigolTrace, rigolEmi, uniTMain, uniTTrace, uniTEmi;
};
const RigolUniTRow kRigolUniT[] = {
    /* NEG */ {{"NEG"}, {"NEG"}, {"NEG"}, {"NEG"}, {"NEG"}, {"NEG"}},
    /* NORM */ {{"NORM"}, {"NORM"}, {"POS"}, {"NORM"}, {"NORM"}, {"POS"}},
    /* POS */ {{"POS"}, {"POS"}, {"POS"}, {"POS"}, {"POS"}, {"POS"}},
    /* RMS */ {{"RMS"}, {"RMS"}, {"RAV"}, {"AVER"}, {"AVER"}, {"AVER"}},
    /* SAMP */ {{"SAMP"}, {"SAMP"}, {"AVER"}, {"POS"}, {"SAMP"}, {"POS"}},
    /* VAV */ {{"VAV", ":SENS:AVERage:TYPE LOG"}, {"AVER"}, {"AVER"}, {"AVER"}, {"AVER"}, {"AVER"}},
    /* AVGRMS */
    {{"VAV", ":SENS:AVERage:TYPE RMS"},
     {"AVER", nullptr, 'F'},
     {"AVER"},
     {"AVER"},
     {"AVER", nullptr, 'F'},
     {"AVER"}},
    /* AVGSCAL */
    {{"VAV", ":SENS:AVERage:TYPE SCAL"},
     {"AVER", nullptr, 'F'},
     {"AVER"},
     {"AVER"},
     {"AVER", nullptr, 'F'},
     {"AVER"}},
    /* CAV */
    {{"VAV", ":SENS:AVERage:TYPE LOG"},
     {"AVER", nullptr, 'F'},
     {"CAV"},
     {"AVER"},
     {"AVER", nullptr, 'F'},
     {"CAV"}},
    /* RAV */
    {{"RMS"}, {"RMS", nullptr, 'F'}, {"RAV"}, {"AVER"}, {"AVER", nullptr, 'F'}, {"AVER", nullptr, 'L'}},
    /* QPEAK */ {{"QPE"}, {"QPE"}, {"QPE"}, {"POS"}, {"QPE"}, {"QPE", nullptr, 'L'}},
};

// Siglent (the same cell for trace 0 and traces 1, 2), R&S FPC/FPH (likewise), OWON and the
// receiver (trace 0 only).
struct OtherRow {
    Cell siglent, rs, owon, receiver;
};
constexpr const char* kVolt = ":SENS:AVER:TYPE VOLT";
constexpr const char* kPow = ":SENS:AVER:TYPE POW";
const OtherRow kOther[] = {
    /* NEG */ {{"NEG"}, {"NEG"}, {"NEG"}, {"NEG"}},
    /* NORM */ {{"NORMAL"}, {"POS"}, {"NORM"}, {"POS"}},
    /* POS */ {{"POS"}, {"POS"}, {"POS"}, {"POS"}},
    /* RMS */ {{"AVER", kVolt}, {"RMS"}, {"RMS"}, {"RMS"}},
    /* SAMP */ {{"SAMP"}, {"SAMP"}, {"SAMP"}, {"POS"}},
    /* VAV */ {{"AVER", kVolt}, {"AVER"}, {"VAV"}, {"AVER"}},
    /* AVGRMS */ {{"AVER", kPow}, {"RMS"}, {"RMS"}, {"RMS"}},
    /* AVGSCAL */ {{"AVER", kVolt}, {"AVER"}, {"VAV"}, {"AVER"}},
    /* CAV */ {{"AVER", kVolt}, {"AVER"}, {"VAV"}, {"AVEMI"}},
    /* RAV */ {{"AVER", kPow}, {"RMS"}, {"RMS"}, {"RMS"}},
    /* QPEAK */ {{"QUAS"}, {"QPE"}, {"QPE"}, {"QUAS"}},
};

QString TracePrefix(const char* head, int trace, const char* tail) {
    return QLatin1String(head) + QString::number(trace) + QLatin1String(tail);
}

QString LetterPrefix(char letter, int trace) {
    switch (letter) {
        case 'A':
            return QStringLiteral(":SENS:DET:FUNC ");
        case 'B':
            return TracePrefix(":SENS:DET:TRAC", trace, " ");
        case 'F':
            return TracePrefix(":SENS:FSC:DET:TRAC", trace, " ");
        case 'L':
            return TracePrefix(":SENS:FSC:FINAL:DET", trace, " ");
        case 'U':
            return QStringLiteral(":SENS:DET:TRAC1 ");
    }
    return {};
}

QStringList Build(const Cell& cell, const QString& prefix, bool withBefore) {
    QStringList out;
    if (withBefore && cell.before) out << QLatin1String(cell.before);
    out << prefix + QLatin1String(cell.name);
    return out;
}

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
    for (const auto& step : kVbwSteps) {
        if (*value <= step.upTo) {
            vbw = QLatin1String(step.vbw);
            return;
        }
    }
}

QString NormalisePreampWord(const QString& word) {
    QString w = word;
    // Each test looks at the word as replaced so far; an empty word is part of nothing.
    const auto partOf = [&w](const char* whole) {
        return !w.isEmpty() && QLatin1String(whole).contains(w.toUpper());
    };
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
    const auto index = static_cast<size_t>(word);
    const RigolUniTRow& ru = kRigolUniT[index];
    const OtherRow& other = kOther[index];
    const auto cellWith = [trace](const Cell& cell, char columnLetter, bool withBefore) {
        return Build(cell, LetterPrefix(cell.prefix ? cell.prefix : columnLetter, trace), withBefore);
    };
    switch (target.family) {
        case kFamilyRigol:
            if (emiMode) return trace > 0 ? cellWith(ru.rigolEmi, 'F', false) : QStringList();
            return trace == 0 ? cellWith(ru.rigolMain, 'A', target.model == kModelRsa)
                              : cellWith(ru.rigolTrace, 'B', false);
        case kFamilyUniT:
            if (emiMode) return trace > 0 ? cellWith(ru.uniTEmi, 'F', false) : QStringList();
            return trace == 0 ? cellWith(ru.uniTMain, 'U', false) : cellWith(ru.uniTTrace, 'B', false);
        case kFamilySiglent:
            if (emiMode) return {};
            return Build(other.siglent, TracePrefix(":SENS:DET:TRAC", trace == 0 ? 1 : trace, " "), true);
        case kFamilyRsFpc:
        case kFamilyRsFph:
            if (trace > 0 && (target.family == kFamilyRsFpc || !emiMode))
                return Build(other.rs, TracePrefix(":SENS:DET", trace, ":FUNC "), false);
            if (emiMode || trace > 0) return {};
            return Build(other.rs, QStringLiteral(":SENS:DET:FUNC "), false);
        case kFamilyOwonXsa:
        case kFamilyOwonHsa:
            if (emiMode || trace > 0) return {};
            return Build(other.owon, QStringLiteral(":DET "), false);
        case kFamilyVoskReceiver:
            if (emiMode || trace > 0) return {};
            return Build(other.receiver, QStringLiteral(":SENS:DET:FUNC "), false);
    }
    return {};
}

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
