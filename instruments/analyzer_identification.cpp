/*
 * Turns an analyzer's identification reply into an IdentificationResult: the instrument state, the
 * split reply fields, panel text, memo and panel lines, and message boxes. IdentifyAnalyzer builds
 * an Identification, which walks every family's identity rows in IdentityRowOrder and applies each
 * one that matches, so a later matching row overrides an earlier one's family, points and limits.
 * The chosen family's model rows, its profile-wide values and the firmware complaint follow in
 * that order, and the serial, model text and traits are written last. WordTest, LimitsRow and
 * SplitIdentity are the matching, limit and splitting helpers the rows use.
 */
#include "instruments/analyzer_identification.h"

#include "core/message_catalogue.h"
#include "core/settings.h"
#include "core/utils_numbers.h"
#include "instruments/analyzer_profile.h"
#include "instruments/family_codes.h"
#include "instruments/identity_rows.h"

namespace quorvel {
namespace {

// The Rigol DSA's firmware number: characters 4, 5, 7 and 8 of "00.01.19.00.02", 119.
std::optional<int> DsaFirmwareNumber(const QString& firmware) {
    // Under 8 characters, or a non-digit among the four taken, gives no number rather than 0, so
    // each caller picks its own fallback.
    if (firmware.size() < 8) return std::nullopt;
    bool ok = false;
    const int number = (firmware.mid(3, 2) + firmware.mid(6, 2)).toInt(&ok);
    if (!ok) return std::nullopt;
    return number;
}

// Reads one reply; the rows come from the families' files (identity_rows.h says in which order
// they are walked).
class Identification {
  public:
    Identification(const QString& reply, const Settings& settings, const InstrumentState& previous)
        : reply_(reply), settings_(settings) {
        // Only the external generator's values stay. A value the rows set for one analyzer and
        // leave alone for another (the DSA's big-endian blocks, the generator limits a row does
        // not name, the RSA's firmware number) would otherwise be taken for the next analyzer's.
        r_.state = previous;
        // The cast assigns only the AnalyzerIdentity base subobject, so the fields outside it keep
        // what was copied from previous.
        static_cast<AnalyzerIdentity&>(r_.state) = AnalyzerIdentity{};
    }

    IdentificationResult Run();

  private:
    InstrumentState& S() { return r_.state; }
    void ApplyIdentityRow(const AnalyzerProfile& family, const IdentityRow& row);
    // The family's model rows; false when none matched.
    bool ApplyModelRows(const AnalyzerProfile& family);
    void ApplyModelRow(const AnalyzerProfile& family, const ModelRow& row);
    void Refine(const AnalyzerProfile& family, std::span<const Refinement> refinements, const QString& text);
    void ReadFirmware(FirmwareReading reading);
    QString PanelTailText(PanelTail tail) const;
    void Warn(const RowWarning* warning, FirmwareReading reading);
    // What the family's profile says of every analyzer of the family.
    void CompleteFamily(const AnalyzerProfile& family);

    // Held by reference, so the reply must outlive the Identification; IdentifyAnalyzer ensures
    // this by running it within one expression.
    const QString& reply_;
    const Settings& settings_;
    IdentificationResult r_;
    // A firmware field that is no version gives 0; reported once at the end, so that a later row
    // reading it successfully clears the complaint.
    bool firmwareUnreadable_ = false;
};

IdentificationResult Identification::Run() {
    // Fields before any row split them.
    r_.fields = IdentityFields{};

    // Every row of every family is tested, not just the first match, so when rows of several
    // families match, the one last in IdentityRowOrder decides the family.
    for (const int family : IdentityRowOrder()) {
        const AnalyzerProfile& profile = ProfileFor(family);
        for (const IdentityRow& row : profile.identityRows) {
            if (row.words.Matches(reply_)) ApplyIdentityRow(profile, row);
        }
    }
    // The family the identity rows left decides which model rows and which profile apply.
    const AnalyzerProfile& family = ProfileFor(S().InstrumentFamily);
    const bool modelFound = ApplyModelRows(family);
    CompleteFamily(family);

    if (firmwareUnreadable_) {
        r_.panelLines.push_back(
            {QStringLiteral("Firmware version not readable: \"%1\", taken as 0").arg(r_.fields.firmware),
             kMessageRed});
    }
    // A family whose model rows are required loses its identification when none matched, and the
    // unsupported-device box follows; CompleteFamily has already run for it by then.
    if (family.modelRows.required && !modelFound) S().InstrumentFamily = kFamilyNone;
    if (S().InstrumentFamily == kFamilyNone) r_.messageBoxes << UnsupportedDeviceText(reply_);
    S().AnalyzerSerialNumber = r_.fields.serial;
    // A panel text set by model rows or by the profile wins over the model field split from the
    // reply.
    S().AnalyzerModelText = r_.panelText.value_or(r_.fields.model);
    // Traits are derived last, from the state as all the rows left it.
    S().modelTraits = ModelTraitsFor(S());
    return r_;
}

void Identification::ApplyIdentityRow(const AnalyzerProfile& family, const IdentityRow& row) {
    S().InstrumentFamily = family.family;
    // A row naming a setting takes the sweep points from the user's settings through a pointer to
    // member; otherwise the row's fixed count is used.
    S().SweepPoints = row.pointsSetting ? settings_.*row.pointsSetting : row.points;
    row.limits.ApplyTo(S().TrackingGeneratorLimits);
    // Only rows with a firmware default split the reply; a reply without a fourth field then keeps
    // that default as its firmware.
    if (row.firmwareDefault) r_.fields = SplitIdentity(reply_, QLatin1String(row.firmwareDefault));
    // The profile names which state field holds the family's model code, as a pointer to member;
    // families without one skip the code.
    if (row.code && family.modelCode) S().*family.modelCode = *row.code;
    Refine(family, row.refinements, reply_);
    Warn(row.warning, FirmwareReading::None);
}

bool Identification::ApplyModelRows(const AnalyzerProfile& family) {
    const ModelRows& table = family.modelRows;
    // Without model rows this returns false before any panel text is set, so a required table with
    // no rows always drops the family in Run.
    if (table.rows.empty()) return false;
    // The panel text is set before the serial check, so it stays even when a short serial then
    // stops the row walk.
    if (table.panelBefore) r_.panelText = QLatin1String(table.panelBefore);
    // A serial shorter than minSerialLength matches no model row; for example, a reply with no
    // third field has an empty serial.
    if (r_.fields.serial.size() < table.minSerialLength) return false;
    const QString& text = table.onModelField ? r_.fields.model : reply_;
    bool found = false;
    // Every matching row applies, not only the first, so later rows overwrite the code, limits and
    // panel text of earlier ones.
    for (const ModelRow& row : table.rows) {
        if (!row.words.Matches(text)) continue;
        ApplyModelRow(family, row);
        Refine(family, row.refinements, text);
        Warn(row.warning, row.firmware);
        found = true;
    }
    return found;
}

void Identification::ApplyModelRow(const AnalyzerProfile& family, const ModelRow& row) {
    if (family.modelCode) S().*family.modelCode = row.code;
    if (row.sweepDelayMs) S().ModelSweepDelayMs = *row.sweepDelayMs;
    ReadFirmware(row.firmware);
    // This is true only when the row sets a positive threshold and the digits read are at or below
    // it; for example, threshold 120 with firmware 119 gives dBm, and a threshold of 0 never does.
    if (row.firmware == FirmwareReading::Digits)
        S().RsaReadingsInDbm =
            row.dbmUpToFirmwareNumber > 0 && S().RigolFirmwareNumber <= row.dbmUpToFirmwareNumber;
    row.limits.ApplyTo(S().TrackingGeneratorLimits);
    if (row.pointsSetting) S().SweepPoints = settings_.*row.pointsSetting;
    if (row.realTime) S().RealTimeCapable = true;
    // The DSA number must be strictly above the row's bound; an unreadable firmware field leaves
    // RigolBigEndianBlock as it was.
    if (row.bigEndianAbove) {
        const std::optional<int> number = DsaFirmwareNumber(r_.fields.firmware);
        if (number && *number > *row.bigEndianAbove) S().RigolBigEndianBlock = true;
    }
    if (row.modelText) S().RigolModelText = QLatin1String(row.modelText);
    // This runs after ReadFirmware, so a FirmwareNumber tail shows the number this row just read.
    if (row.panel) r_.panelText = QLatin1String(row.panel) + PanelTailText(row.panelTail);
}

void Identification::Refine(const AnalyzerProfile& family, std::span<const Refinement> refinements,
                            const QString& text) {
    for (const Refinement& refinement : refinements) {
        // Only the refinement's anyOf words are set in this test, so any one of its bar-separated
        // words is enough.
        if (!WordTest{refinement.anyOf}.Matches(text)) continue;
        refinement.limits.ApplyTo(S().TrackingGeneratorLimits);
        if (refinement.code && family.modelCode) S().*family.modelCode = *refinement.code;
        if (refinement.points) S().SweepPoints = *refinement.points;
    }
}

void Identification::ReadFirmware(FirmwareReading reading) {
    const QString& fw = r_.fields.firmware;
    switch (reading) {
        case FirmwareReading::None:
            return;
        case FirmwareReading::Version:
        case FirmwareReading::Version5: {
            // An unparsable field stores 0 and raises the flag; a later row that parses the field
            // clears the flag again.
            const auto value = reading == FirmwareReading::Version5 ? VersionToInt5(fw) : VersionToInt(fw);
            S().FirmwareVersion = value.value_or(0);
            firmwareUnreadable_ = !value.has_value();
            return;
        }
        case FirmwareReading::Digits: {
            bool ok = false;
            const int number = KeepDigits(fw).toInt(&ok);
            // KeepDigits drops the other characters; if no number remains, the RigolFirmwareNumber
            // already in the state stays.
            if (ok) S().RigolFirmwareNumber = number;
            return;
        }
    }
}

QString Identification::PanelTailText(PanelTail tail) const {
    switch (tail) {
        case PanelTail::None:
            return {};
        case PanelTail::Firmware:
            return r_.fields.firmware;
        case PanelTail::DsaNumber:
            return QString::number(DsaFirmwareNumber(r_.fields.firmware).value_or(0));
        case PanelTail::FirmwareNumber:
            // Reads the state, so it shows the number left by the latest Digits reading.
            return QString::number(r_.state.RigolFirmwareNumber);
    }
    return {};
}

void Identification::Warn(const RowWarning* warning, FirmwareReading reading) {
    if (!warning) return;
    const auto version = [reading](const char* text) {
        const QString v = QLatin1String(text);
        return reading == FirmwareReading::Version5 ? VersionToInt5(v) : VersionToInt(v);
    };
    // A warning applies if any of three tests holds: the reply contains the given text, the
    // firmware equals one of the listed versions, or the firmware is below a bound.
    bool applies = warning->replyHolds && reply_.contains(QLatin1String(warning->replyHolds));
    for (const char* text : warning->firmwareIs) {
        // Listed versions are parsed with the same parser as the row's reading, so the comparison
        // is like for like; an unparsable listed version never equals the stored int.
        if (text && S().FirmwareVersion == version(text)) applies = true;
    }
    // An unparsable bound counts as 0, so it fires only for a stored version below 0.
    if (warning->firmwareBelow && S().FirmwareVersion < version(warning->firmwareBelow).value_or(0))
        applies = true;
    if (!applies) return;
    if (warning->box) r_.messageBoxes << QLatin1String(warning->box);
    if (warning->firmwareNotSupported) {
        r_.memoLines << MessageText(178) << MessageText(179);
        r_.panelLines.push_back({QString(), kMessageRed});
        r_.panelLines.push_back({MessageText(178), kMessageRed});
    }
}

void Identification::CompleteFamily(const AnalyzerProfile& profile) {
    if (S().InstrumentFamily == kFamilyNone) return;
    // A profile sweep delay other than the marker overrides any delay a model row set; the marker
    // keeps the model rows' value.
    if (profile.sweepDelayMs != kSweepDelayOfModelRows) S().ModelSweepDelayMs = profile.sweepDelayMs;
    if (profile.panelText) {
        r_.panelText = QLatin1String(profile.panelText);
        // The raw firmware field is appended directly, with no separator.
        if (profile.panelWithFirmware) *r_.panelText += r_.fields.firmware;
    }
    if (profile.zeroSpanOptions) {
        // When the options function returns nothing, r_.zeroSpan keeps its default.
        if (const auto options = profile.zeroSpanOptions(S())) r_.zeroSpan = *options;
    }
}

}  // namespace

bool WordTest::Matches(const QString& text) const {
    const auto holdsAny = [&text](const char* words) {
        // Walks the words split at '|' without building a list; for example, "AB|CD" tests "AB"
        // and then "CD", stopping at the first hit.
        for (QLatin1String rest(words); !rest.isEmpty();) {
            const qsizetype bar = rest.indexOf(QLatin1Char('|'));
            const QLatin1String word = bar < 0 ? rest : rest.left(bar);
            if (text.contains(word)) return true;
            rest = bar < 0 ? QLatin1String() : rest.mid(bar + 1);
        }
        return false;
    };
    // True when at least one anyOf word appears, the also text appears if it is set, and no noneOf
    // word appears.
    return holdsAny(anyOf) && (!also || text.contains(QLatin1String(also))) && (!noneOf || !holdsAny(noneOf));
}

void LimitsRow::ApplyTo(TrackingGeneratorLimitsRec& limits) const {
    // Only the limits the row sets are overwritten; unset ones keep what earlier rows left, which
    // is how later rows layer onto earlier ones.
    if (minLevelDbm) limits.MinLevelDbm = *minLevelDbm;
    if (maxLevelDbm) limits.MaxLevelDbm = *maxLevelDbm;
    if (minFreqHz) limits.MinFreqHz = *minFreqHz;
    if (maxFreqHz) limits.MaxFreqHz = *maxFreqHz;
}

IdentityFields SplitIdentity(const QString& reply, const QString& firmwareDefault) {
    IdentityFields f;
    f.firmware = firmwareDefault;
    QString text = reply;
    // Every space is removed, including those inside fields, before the reply is split at commas.
    text.remove(QLatin1Char(' '));
    while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r'))) text.chop(1);
    const QStringList parts = text.split(QLatin1Char(','));
    // A reply without a comma keeps only the firmware default, with empty maker, model and serial.
    if (parts.size() < 2) return f;
    f.maker = parts[0];
    f.model = parts[1];
    if (parts.size() > 2) f.serial = parts[2];
    // Fields past the fourth are ignored; for example, "A,B,C,D,E" gives firmware "D".
    if (parts.size() > 3) f.firmware = parts[3];
    return f;
}

IdentificationResult IdentifyAnalyzer(const QString& reply, const Settings& settings,
                                      const InstrumentState& previous) {
    return Identification(reply, settings, previous).Run();
}

QString UnsupportedDeviceText(const QString& reply) {
    // The parts are joined with "\n\r", in that order.
    const QString br = QStringLiteral("\n\r");
    return MessageText(306) + br + QLatin1String(kQuorvelVersionText) + br + reply + br + br +
           MessageText(307);
}

}  // namespace quorvel
