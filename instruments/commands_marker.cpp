#include <optional>

#include "core/decimal_separator.h"
#include "core/delimited_field.h"
#include "core/number_format.h"
#include "core/utils_numbers.h"
#include "core/utils_waits.h"
#include "instruments/analyzer_io.h"
#include "instruments/commands_analyzer.h"
#include "instruments/commands_words.h"
#include "instruments/families.h"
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
    return model == kModelDsa700 || model == kModelDsa815 || model == kModelDsa832 || model == kModelDsa875;
}

}  // namespace

double PlacedMarkerDbuvOffset(const InstrumentState& state) {
    switch (state.InstrumentFamily) {
        case kFamilyRigol:
            return state.InstrumentModel == kModelRsa ? kDbmToDbuv : 0;
        case kFamilySiglent:
            // Older SSA3000X firmware answers in dBm.
            return state.SiglentSubModel == kSiglentSsa &&
                           state.FirmwareVersion < VersionToInt(QStringLiteral("1.3.9.5")).value_or(0)
                       ? kDbmToDbuv
                       : 0;
        case kFamilyOwonXsa:
        case kFamilyOwonHsa:
            return kDbmToDbuv;
        default:
            return 0;
    }
}

void AnalyzerCommands::ClearAnalyzerMarkers() {
    static const FamilyTable<const char*> kCommands = {
        {{kFamilyRigol, kFamilySiglent}, ":CALC:MARK1:STAT OFF"},
        {{kFamilyHameg}, ":MARK1:STAT OFF"},
        {{kFamilyRsFpc, kFamilyRsFph}, ":CALC:MARK1:AOFF"},
        {{kFamilyOwonXsa, kFamilyOwonHsa}, ":CALC:MARK:AOFF"},
    };
    if (const auto* command = kCommands.Find(Family())) Analyzer(QLatin1String(*command));
}

void AnalyzerCommands::SetAnalyzerMarker1(const QString& f) {
    static const FamilyTable<QStringList> kRows = {
        {{kFamilyRigol}, {":CALC:MARK1:STAT OFF", ":CALC:MARK1:STAT ON"}},
        {{kFamilySiglent}, {":CALC:MARK1:STAT ON", ":CALC:MARK1:MODE POS", ":CALC:MARK1:TRAC 1"}},
        {{kFamilyHameg}, {":MARK1:STAT ON", ":MARK1:MAX:PEAK"}},
        {{kFamilyOwonXsa, kFamilyOwonHsa}, {":CALC:MARK1:MODE NORM"}},
    };
    if (IsRsFamily(Family())) {
        Analyzer(QStringLiteral(":CALC:MARK1:X ") + f + QStringLiteral(" Hz"));
        return;
    }
    if (const auto* commands = kRows.Find(Family())) {
        for (const QString& command : *commands) Analyzer(command);
    }
}

QString AnalyzerCommands::Reading(const QString& tag) {
    const QString reply = Read(tag);
    // A reading that never came is no level: the reader's "0" would pass for a measured 0.
    return io_.LastAnalyzerReadFailed() ? QString() : reply;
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
        case kFamilyRigol: {
            const int model = state_.InstrumentModel;
            if (placeMarker) {
                Analyzer(QStringLiteral(":CALCulate:MARK1:STAT ON"));
                if (f == kPeakSearch)
                    Analyzer(model == kModelRsa ? QStringLiteral(":CALC:MARK1:MAX")
                                                : QStringLiteral(":CALC:MARK1:MAX:MAX"));
                else if (f >= 0)
                    Analyzer(QStringLiteral(":CALCulate:MARK1:X ") + fText);
            }
            Analyzer(QStringLiteral(":CALC:MARK1:Y?"));
            if (IsDsaWithPlainReply(model)) {
                level = Reading(QString());
            } else if (model == kModelDsa1030) {
                return take(Reformat(Reading(QString())));
            } else if (model == kModelRsa) {
                DelayMs(100, false);
                return take(
                    Reformat(Reading(kReplyTagWhole), placeMarker ? PlacedMarkerDbuvOffset(state_) : 0));
            }
            return true;
        }
        case kFamilySiglent: {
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
            if (!IsSiglentModel(sub)) return true;
            return take(Reformat(Reading(QString()), placeMarker ? PlacedMarkerDbuvOffset(state_) : 0));
        }
        case kFamilyHameg:
            Analyzer(QStringLiteral(":MARK1:LEV?"));
            return take(Reformat(Reading(QString())));
        case kFamilyRsFpc:
            if (placeMarker) {
                if (f != kPeakSearch) Analyzer(QStringLiteral(":INIT;*WAI"));
                DelayMs(200, false);
                Analyzer(QStringLiteral(":CALC:MARK1:Y?"));
                DelayMs(800, false);
            } else {
                Analyzer(QStringLiteral(":INIT;*WAI"));
                Analyzer(QStringLiteral(":CALC:MARK1:Y?"));
            }
            level = Reading(QString());
            return true;
        case kFamilyRsFph:
            Analyzer(QStringLiteral(":INIT;*WAI"));
            Analyzer(QStringLiteral(":TRACE:DATA?"));
            level = Reading(QString());
            return true;
        case kFamilyOwonXsa:
        case kFamilyOwonHsa:
            if (placeMarker && Family() == kFamilyOwonHsa) return true;
            Analyzer(QStringLiteral(":CALC:MARK1:Y?"));
            DelayMs(500, false);
            return take(
                Reformat(io_.ReadAnalyzerReplyChecked(), placeMarker ? PlacedMarkerDbuvOffset(state_) : 0));
        case kFamilyUnit:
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
        case kFamilyRigol:
            Analyzer(QStringLiteral(":SENS:SWE:TIME?"));
            reply = Read(state_.InstrumentModel == kModelRsa ? QString(kReplyTagWhole) : QString());
            break;
        case kFamilySiglent:
        case kFamilyRsFpc:
        case kFamilyRsFph:
            Analyzer(QStringLiteral(":SENS:SWE:TIME?"));
            reply = Read(QString());
            break;
        case kFamilyHameg:
            Analyzer(QStringLiteral(":SWE:TIME?"));
            reply = Read(QString());
            break;
        case kFamilyOwonXsa:
        case kFamilyOwonHsa:
            Analyzer(QStringLiteral(":SWE:TIME?"));
            DelayMs(500, false);
            reply = io_.ReadAnalyzerReplyChecked();
            break;
        case kFamilyUnit:
        case kFamilyVoskReceiver:
            reply.clear();
            break;
    }
}

void AnalyzerCommands::ReadAnalyzerMeterLevel(int field, QString& level) {
    if (Family() != kFamilyUnit) return;
    SetDecimalSeparator(QLatin1Char('.'));
    QString reply = Read(QString());
    // The last character (the line end) becomes a field separator, so the last field counts too.
    if (!reply.isEmpty()) reply[reply.size() - 1] = QLatin1Char(',');
    QString text = QStringLiteral("0");
    if (field >= 1 && field <= 3) text = GetDelimitedField(reply, QLatin1Char(','), 0);
    level = Reformat(text, kDbmToDbuv).value_or(QStringLiteral("0"));
}

}  // namespace quorvel
