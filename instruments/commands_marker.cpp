#include <QHash>

#include <optional>

#include "core/decimal_separator.h"
#include "core/number_format.h"
#include "core/utils_numbers.h"
#include "core/utils_waits.h"
#include "instruments/analyzer_io.h"
#include "instruments/commands_analyzer.h"
#include "instruments/commands_words.h"
#include "instruments/instrument_state.h"

namespace quorvel {

namespace {

// dBm to dBuV at 50 ohm.
constexpr double kDbmToDbuv = 106.9897;
constexpr qint64 kPeakSearch = -1;

// The reply as a number written back with the program's conversion, plus `add`; nothing when it is
// not a number. Surrounding white space (an RSA reply keeps its line feed) is ignored.
std::optional<QString> Reformat(const QString& reply, double add = 0) {
    const auto value = ParseFormatReal(reply.trimmed(), QLatin1Char('.'));
    if (!value) return std::nullopt;
    return FormatGeneral(*value + add);
}

bool IsDsaWithPlainReply(int model) {
    return model == 700 || model == 815 || model == 832 || model == 875;
}

}  // namespace

void AnalyzerCommands::ClearAnalyzerMarkers() {
    switch (Family()) {
        case 1:
        case 2:
            Analyzer(QStringLiteral(":CALC:MARK1:STAT OFF"));
            break;
        case 3:
            Analyzer(QStringLiteral(":MARK1:STAT OFF"));
            break;
        case 4:
        case 5:
            Analyzer(QStringLiteral(":CALC:MARK1:AOFF"));
            break;
        case 6:
        case 7:
            Analyzer(QStringLiteral(":CALC:MARK:AOFF"));
            break;
    }
}

void AnalyzerCommands::SetAnalyzerMarker1(const QString& f) {
    static const QHash<int, QStringList> kRows = {
        {1, {":CALC:MARK1:STAT OFF", ":CALC:MARK1:STAT ON"}},
        {2, {":CALC:MARK1:STAT ON", ":CALC:MARK1:MODE POS", ":CALC:MARK1:TRAC 1"}},
        {3, {":MARK1:STAT ON", ":MARK1:MAX:PEAK"}},
        {6, {":CALC:MARK1:MODE NORM"}},
        {7, {":CALC:MARK1:MODE NORM"}},
    };
    if (FamilyIn(Family(), {4, 5})) {
        Analyzer(QStringLiteral(":CALC:MARK1:X ") + f + QStringLiteral(" Hz"));
        return;
    }
    for (const QString& command : kRows.value(Family())) Analyzer(command);
}

bool AnalyzerCommands::ReadAnalyzerMarkerLevelAt(qint64 f, QString& level) {
    return ReadLevel(f, true, level);
}

bool AnalyzerCommands::ReadAnalyzerMarkerLevel(QString& level) {
    return ReadLevel(kPeakSearch, false, level);
}

// Both level readers: with placeMarker the marker is first put at f (or on the peak) and the
// reading is converted to dBuV where the model reads dBm; without, the marker is read where it
// stands in the analyzer's own unit.
bool AnalyzerCommands::ReadLevel(qint64 f, bool placeMarker, QString& level) {
    SetDecimalSeparator(QLatin1Char('.'));
    level.clear();
    const QString fText = QString::number(f);
    // Takes a converted reading; false when it was not a number.
    const auto take = [&level](const std::optional<QString>& converted) {
        if (!converted) return false;
        level = *converted;
        return true;
    };
    switch (Family()) {
        case 1: {
            const int model = state_.InstrumentModel;
            if (placeMarker) {
                Analyzer(QStringLiteral(":CALCulate:MARK1:STAT ON"));
                if (f == kPeakSearch)
                    Analyzer(model == 5000 ? QStringLiteral(":CALC:MARK1:MAX")
                                           : QStringLiteral(":CALC:MARK1:MAX:MAX"));
                else if (f >= 0)
                    Analyzer(QStringLiteral(":CALCulate:MARK1:X ") + fText);
            }
            Analyzer(QStringLiteral(":CALC:MARK1:Y?"));
            if (IsDsaWithPlainReply(model)) {
                level = Read(QString());
            } else if (model == 1030) {
                return take(Reformat(Read(QString())));
            } else if (model == 5000) {
                DelayMs(100, false);
                return take(Reformat(Read(QStringLiteral("5000")), placeMarker ? kDbmToDbuv : 0));
            }
            return true;
        }
        case 2: {
            const int sub = state_.SiglentSubModel;
            if (placeMarker) {
                if (f == kPeakSearch) {
                    Analyzer(QStringLiteral(":CALC:MARK:PEAK:SEAR:MODE MAX"));
                    Analyzer(QStringLiteral(":CALC:MARK1:CPE ON"));
                } else if (f >= 0) {
                    Analyzer(QStringLiteral(":CALC:MARK1:CPE OFF"));
                    Analyzer(QStringLiteral(":CALC:MARK1:X ") + fText);
                }
            }
            Analyzer(QStringLiteral(":CALC:MARK1:Y?"));
            if (sub < 1 || sub > 5) return true;
            // Older SSA3000X firmware answers in dBm.
            const bool addDbuv = placeMarker && sub == 1 &&
                                 state_.FirmwareVersion < VersionToInt(QStringLiteral("1.3.9.5")).value_or(0);
            return take(Reformat(Read(QString()), addDbuv ? kDbmToDbuv : 0));
        }
        case 3:
            Analyzer(QStringLiteral(":MARK1:LEV?"));
            return take(Reformat(Read(QString())));
        case 4:
            if (placeMarker) {
                if (f != kPeakSearch) Analyzer(QStringLiteral(":INIT;*WAI"));
                DelayMs(200, false);
                Analyzer(QStringLiteral(":CALC:MARK1:Y?"));
                DelayMs(800, false);
            } else {
                Analyzer(QStringLiteral(":INIT;*WAI"));
                Analyzer(QStringLiteral(":CALC:MARK1:Y?"));
            }
            level = Read(QString());
            return true;
        case 5:
            Analyzer(QStringLiteral(":INIT;*WAI"));
            Analyzer(QStringLiteral(":TRACE:DATA?"));
            level = Read(QString());
            return true;
        case 6:
        case 7:
            if (placeMarker && Family() == 7) return true;
            Analyzer(QStringLiteral(":CALC:MARK1:Y?"));
            DelayMs(500, false);
            return take(Reformat(io_.ReadAnalyzerReplyChecked(), placeMarker ? kDbmToDbuv : 0));
        case 9:
            if (!placeMarker) return true;
            if (f < kPeakSearch) return true;
            Analyzer(QStringLiteral(":CALC:MARK1:TRAC 1"));
            // ":CALC:MARK1:2" is what this analyzer is sent to place the marker; it carries no
            // frequency.
            Analyzer(f == kPeakSearch ? QStringLiteral(":CALC:MARK1:MAX") : QStringLiteral(":CALC:MARK1:2"));
            Analyzer(QStringLiteral(":CALC:MARK1:Y?"));
            DelayMs(500, false);
            return take(Reformat(io_.ReadAnalyzerReplyChecked()));
    }
    return true;
}

void AnalyzerCommands::QueryAnalyzerSweepTime(QString& reply) {
    switch (Family()) {
        case 1:
            Analyzer(QStringLiteral(":SENS:SWE:TIME?"));
            reply = Read(state_.InstrumentModel == 5000 ? QStringLiteral("5000") : QString());
            break;
        case 2:
        case 4:
        case 5:
            Analyzer(QStringLiteral(":SENS:SWE:TIME?"));
            reply = Read(QString());
            break;
        case 3:
            Analyzer(QStringLiteral(":SWE:TIME?"));
            reply = Read(QString());
            break;
        case 6:
        case 7:
            Analyzer(QStringLiteral(":SWE:TIME?"));
            DelayMs(500, false);
            reply = io_.ReadAnalyzerReplyChecked();
            break;
        case 9:
        case 20:
            reply.clear();
            break;
    }
}

void AnalyzerCommands::ReadAnalyzerMeterLevel(int field, QString& level) {
    if (Family() != 9) return;
    SetDecimalSeparator(QLatin1Char('.'));
    QString reply = Read(QString());
    // The last character (the line end) becomes a field separator, so the last field counts too.
    if (!reply.isEmpty()) reply[reply.size() - 1] = QLatin1Char(',');
    QString text = QStringLiteral("0");
    if (field >= 1 && field <= 3) text = DelimitedField(reply, QLatin1Char(','), 0);
    level = Reformat(text, kDbmToDbuv).value_or(QStringLiteral("0"));
}

}  // namespace quorvel
