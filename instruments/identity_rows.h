#pragma once

// The rows by which the identification reads an analyzer's "*IDN?" reply. Each family's file lists
// its own (AnalyzerProfile::identityRows and ::modelRows); IdentifyAnalyzer walks them:
//   1. the identity rows of every family, families in IdentityRowOrder(), rows in their order, on
//      the whole reply: every row that matches applies, so a later match overrides an earlier one;
//   2. the model rows of the family the reply named, in their order, on the reply or its model
//      field: again every match applies, a later one overriding an earlier one;
//   3. what the family's profile says of all its analyzers (sweepDelayMs, panelText).
// Within a row its own values apply first, then its refinements in their order.

#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>
#include <span>

namespace quorvel {

struct Settings;
struct TrackingGeneratorLimitsRec;

// The firmware field's default when the reply has none: the OWON, Rigol and UNI-T rows', and the
// Siglent, FPC and FPH rows'.
inline constexpr const char* kRigolFirmwareDefault = "00.00.00.00.00";
inline constexpr const char* kSiglentFirmwareDefault = "0.0.0.0";

// A test on a text (case-sensitive substrings): one of the words of `anyOf` ("|" between them) is
// in it, and `also` too when given, and none of the words of `noneOf`.
struct WordTest {
    const char* anyOf = "";
    const char* also = nullptr;
    const char* noneOf = nullptr;
    bool Matches(const QString& text) const;
};

// The tracking generator's limits a row names; a limit it leaves out keeps its value.
struct LimitsRow {
    std::optional<int> minLevelDbm{};
    std::optional<int> maxLevelDbm{};
    std::optional<qint64> minFreqHz{};
    std::optional<qint64> maxFreqHz{};
    void ApplyTo(TrackingGeneratorLimitsRec& limits) const;
};

// A further test of a row on the same text, applied after the row's own values when it matches.
struct Refinement {
    const char* anyOf = "";  // as WordTest::anyOf
    LimitsRow limits{};
    std::optional<int> code{};    // the family's model code (AnalyzerProfile::modelCode)
    std::optional<int> points{};  // SweepPoints
};

// A warning a row gives when it applies: the reply holds `replyHolds`, or the firmware the row
// read (FirmwareReading, the versions below read the same way) is one of `firmwareIs` or below
// `firmwareBelow`.
struct RowWarning {
    const char* replyHolds = nullptr;
    std::array<const char*, 2> firmwareIs{};
    const char* firmwareBelow = nullptr;
    const char* box = nullptr;  // a plain message box
    // Messages 178 and 179 in the connection window's memo, an empty red line and 178 in red in the
    // main message panel.
    bool firmwareNotSupported = false;
};

// A vendor row: words of the whole reply that name the family.
struct IdentityRow {
    WordTest words{};
    // The fields are split with this firmware default (IdentityFields); nullptr: not split.
    const char* firmwareDefault = nullptr;
    int points = 601;                        // SweepPoints
    int Settings::*pointsSetting = nullptr;  // instead: the count of this expert setting
    // Every vendor row sets the generator's minimum level, to -20 dBm unless it names another.
    LimitsRow limits{.minLevelDbm = -20};
    std::optional<int> code{};  // the family's model code
    std::span<const Refinement> refinements{};
    const RowWarning* warning = nullptr;
};

// How a model row reads the firmware field.
enum class FirmwareReading {
    None,
    Version,   // FirmwareVersion by VersionToInt (a field that is no version gives 0 and a red line)
    Version5,  // FirmwareVersion by VersionToInt5
    Digits,    // RigolFirmwareNumber: its digits as one number (0 when they are none)
};

// What follows a model row's panel text in the main status bar.
enum class PanelTail {
    None,
    Firmware,        // the firmware field as received
    DsaNumber,       // the firmware field's characters 4, 5, 7 and 8 as a number (0 when none)
    FirmwareNumber,  // RigolFirmwareNumber
};

// A model row of the family the reply named.
struct ModelRow {
    WordTest words{};
    int code = 0;                       // the family's model code
    std::optional<int> sweepDelayMs{};  // ModelSweepDelayMs
    FirmwareReading firmware = FirmwareReading::None;
    const char* panel = nullptr;  // main status-bar panel 3 (nullptr: left as it was)
    PanelTail panelTail = PanelTail::None;
    LimitsRow limits{};
    int Settings::*pointsSetting = nullptr;  // SweepPoints from this expert setting
    bool realTime = false;                   // sets RealTimeCapable
    std::span<const Refinement> refinements{};
    const RowWarning* warning = nullptr;
    // The Rigol's: RigolBigEndianBlock when the DSA firmware number is above this; RigolModelText;
    // RsaReadingsInDbm (rows reading the digits) when RigolFirmwareNumber is at most this (0: never).
    std::optional<int> bigEndianAbove{};
    const char* modelText = nullptr;
    int dbmUpToFirmwareNumber = 0;
};

// A family's model rows and where they look.
struct ModelRows {
    std::span<const ModelRow> rows{};
    bool onModelField = false;          // the rows test the model field, not the whole reply
    int minSerialLength = 0;            // shorter serial-number fields: no row is tested
    const char* panelBefore = nullptr;  // panel 3 before the rows (kept when none matches)
    bool required = false;              // no matching row: the family is not supported
};

}  // namespace quorvel
