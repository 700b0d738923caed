/*
 * Holds the two key tables as constant arrays built from typed row builders. Each row ties a
 * section and key to a Settings member, its default and its flags: not read back, message when
 * changed, and range. The tables are the one source of defaults. The Settings constructor applies
 * them, and the settings readers and writers walk the spans in table order, which is also the key
 * order of a rewritten "quorvel.ini".
 */
#include "core/settings_keys.h"

#include <array>

#include "qv_version.h"

namespace quorvel {

namespace {

// Row builders: the member's type decides the default's type, so a mismatch does not compile.
constexpr SettingKey Bool(const char* section, const char* key, bool Settings::*m, bool def) {
    return {section, key, m, def};
}
constexpr SettingKey Int(const char* section, const char* key, int Settings::*m, int def) {
    return {section, key, m, def};
}
constexpr SettingKey Dbl(const char* section, const char* key, double Settings::*m, double def) {
    return {section, key, m, def};
}
constexpr SettingKey Text(const char* section, const char* key, QString Settings::*m, const char* def) {
    return {section, key, m, def};
}
// Has no member and is not read back: the value is written from def on every full save, never read
// into Settings, and skipped by ApplyDefaults.
constexpr SettingKey Constant(const char* section, const char* key, const char* value) {
    return {section, key, std::monostate{}, value, false};
}
// Such a row is still written by SaveAllOptions, but ReadUserSettings skips it, so the member
// starts at its default; Fast_Measure is the one such row.
constexpr SettingKey NotReadBack(SettingKey row) {
    row.readBack = false;
    return row;
}
// The expert reader adds catalogue text `number` when the file's value differs from the default.
constexpr SettingKey InfoWhenChanged(SettingKey row, int number) {
    row.infoWhenChanged = number;
    return row;
}
// The waits and polls of a sweep scale with these: a factor of 0 or below, or a negative delay,
// would end them before the sweep does and the trace would be read unfinished. The largest value
// keeps each wait a user would still sit through (a factor of 100 makes a 1 s sweep 100 s, the
// delay is at most an hour), and keeps every sum and product of them with a sweep time, a point
// count and a poll count far inside the numbers they are made in.
constexpr SettingKey Positive(SettingKey row, double upTo) {
    // The range check works on a double, so int rows such as Measure_Delay use it too, through
    // ReadRow's take.
    row.range = SettingRange::Positive;
    row.upTo = upTo;
    return row;
}
constexpr SettingKey NotNegative(SettingKey row, double upTo) {
    row.range = SettingRange::NotNegative;
    row.upTo = upTo;
    return row;
}
// With a limit of 100, the SSA default 1.25 and the RSA5000 default 2.0 pass; 0, -0.5 or 150 in
// the file are refused and the default stays.
constexpr double kLargestSweepFactor = 100;
// 3600000 ms is one hour; the SSA default delay of 8000 ms lies well inside it.
constexpr double kLargestMeasureDelayMs = 3600000;

// The build stamp written at the head of "quorvel.ini"; nothing reads it.
constexpr const char* kBuildNumber = kQuorvelBuildNumber;
// These reach the file only through the two Constant rows of the user table.
constexpr const char* kBuildDate = kQuorvelBuildDate;

constexpr auto kUserKeys = [] {
    using S = Settings;
    // The two Ver constants come first, so the stamp heads the file. Path_Out and Path_Out_Last
    // default to empty here, but ResetOutPath replaces both before the user file is read.
    return std::array{
        Constant("Ver", "Build", kBuildNumber),
        Constant("Ver", "Date", kBuildDate),
        Bool("Option", "TGBox", &S::TGBox, false),
        Bool("Option", "RefLevBox", &S::RefLevBox, false),
        Bool("Option", "ConfirmClose", &S::ConfirmClose, true),
        Bool("Option", "LoadLastProj", &S::LoadLastProj, true),
        Bool("Option", "SweepPercent", &S::SweepPercent, false),
        Bool("Option", "ShowLongFileNames", &S::ShowLongFileNames, false),
        Bool("Option", "Keep_Old_Segments", &S::Keep_Old_Segments, false),
        Bool("Option", "MaxHold", &S::MaxHold, false),
        Bool("Option", "Skip120kHz", &S::Skip120kHz, false),
        Bool("Option", "Remeasure_Add_107dB", &S::Remeasure_Add_107dB, false),
        Bool("Option", "Sweep_Add_107dB", &S::Sweep_Add_107dB, false),
        Bool("Option", "Ena_Trace2", &S::Ena_Trace2, false),
        Bool("Option", "Ena_RTSA", &S::Ena_RTSA, false),
        Text("Option", "Ena_RTSA_Type", &S::Ena_RTSA_Type, "R"),
        NotReadBack(Bool("Option", "Fast_Measure", &S::Fast_Measure, false)),
        Bool("Option", "Show_Both_Sets_Box", &S::Show_Both_Sets_Box, false),
        Bool("Option", "Check_Connection", &S::Check_Connection, false),
        Bool("Option", "Remeasure_All_Peaks", &S::Remeasure_All_Peaks, false),
        Bool("Option", "Show_Connection_Err_Box", &S::Show_Connection_Err_Box, false),
        Bool("Option", "Show_Seg_Info", &S::Show_Seg_Info, false),
        Int("Option", "Harmonics_Order", &S::Harmonics_Order, 7),
        Int("Option", "MarginLineWidth", &S::MarginLineWidth, 1),
        Int("Option", "CorLineWidth", &S::CorLineWidth, 1),
        Int("Option", "RawLineWidth", &S::RawLineWidth, 1),
        Int("Option", "LimLineWidth", &S::LimLineWidth, 2),
        Bool("Option", "Beep", &S::Beep, false),
        Bool("Option", "Split-61000-4-20", &S::Split_61000_4_20, false),
        Text("Option", "Language", &S::Language, "EN"),
        Bool("Option", "Ena_FileDialog", &S::Ena_FileDialog, false),
        Bool("Report", "PrintMarkedPeaksOnly", &S::PrintMarkedPeaksOnly, false),
        Int("Option", "HighDpi_Shift", &S::HighDpi_Shift, 0),
        Bool("Option", "LoadLastOutPath", &S::LoadLastOutPath, false),
        Int("Option", "VOSK_MODE", &S::VOSK_MODE, 1),
        Int("Option", "MaxPeaks", &S::MaxPeaks, 6),
        Text("Option", "MailSettingsPassphrase", &S::MailSettingsPassphrase, ""),
        Text("Path", "Path_Out", &S::Path_Out, ""),
        Text("Path", "Path_Out_Last", &S::Path_Out_Last, ""),
        Int("Style", "Style", &S::Style, 6),
        Bool("Labels", "Transparent", &S::Transparent, false),
        Int("Labels", "TextSize1", &S::TextSize1, 10),
        Int("Labels", "TextSize2", &S::TextSize2, 12),
        Bool("Labels", "UpdateStamp", &S::UpdateStamp, false),
        Int("DSA", "RefLeveldBm", &S::RefLeveldBm, -20),
    };
}();

constexpr auto kExpertKeys = [] {
    using S = Settings;
    return std::array{
        Bool("Option", "PreAmpBox", &S::PreAmpBox, false),
        Bool("Option", "VBWBox", &S::VBWBox, true),
        Bool("Option", "Chart1Legend", &S::Chart1Legend, false),
        Bool("Option", "HaltApp", &S::HaltApp, true),
        Bool("Option", "Import_CSV", &S::Import_CSV, false),
        Bool("Option", "ENA_MENU_IMPORT_CSV", &S::ENA_MENU_IMPORT_CSV, true),
        Bool("Option", "EN6000_Ignore_z", &S::EN6000_Ignore_z, false),
        Bool("Option", "TG_FieldValue", &S::TG_FieldValue, true),
        Int("FPC1000", "Samples", &S::FPC1000_Samples, 600),
        Int("FPH", "Samples", &S::FPH_Samples, 700),
        Bool("RSA", "RTSA_Density", &S::RTSA_Density, false),
        Int("RSA5000", "Samples", &S::RSA5000_Samples, 801),
        Positive(Dbl("RSA5000", "TimeOutMultiply", &S::TimeOutMultiply, 2.0), kLargestSweepFactor),
        Text("RSA5000", "ADD107", &S::ADD107, ""),
        Int("RIGOL", "Invert_IEEE", &S::Invert_IEEE, -1),
        InfoWhenChanged(
            Positive(Dbl("SSA", "SweepMultiply", &S::SSA_SweepMultiply, 1.25), kLargestSweepFactor), 66),
        Int("SSA", "Samples", &S::SSA_Samples, 751),
        Positive(Dbl("SSAPLUS", "SweepMultiply", &S::SSAPLUS_SweepMultiply, 1.0), kLargestSweepFactor),
        InfoWhenChanged(
            NotNegative(Int("SSA", "Measure_Delay", &S::Measure_Delay, 8000), kLargestMeasureDelayMs), 67),
        Bool("SSAPLUS", "ENA_OPC", &S::ENA_OPC, false),
        Bool("Option", "AddDelimiter", &S::AddDelimiter, true),
        Bool("Option", "EventLog", &S::EventLog, false),
        Bool("Option", "ENA_MEASURE_PLUS", &S::ENA_MEASURE_PLUS, false),
        Bool("Option", "ENA_ARROWS", &S::ENA_ARROWS, false),
        Bool("Option", "ENA_DELTABOXMOVE", &S::ENA_DELTABOXMOVE, false),
        Bool("Option", "ENA_HIGH_RES_KHZ", &S::ENA_HIGH_RES_KHZ, true),
        Bool("Option", "ENA_HIGH_RES_LIMFILE", &S::ENA_HIGH_RES_LIMFILE, false),
    };
}();

template <class T>
void SetDefault(Settings& s, T Settings::*member, const SettingDefault& def) {
    // The builders make def hold the member's own type (a const char* for text), so std::get finds
    // the alternative it asks for.
    if constexpr (std::is_same_v<T, QString>)
        s.*member = QString::fromUtf8(std::get<const char*>(def));
    else
        s.*member = std::get<T>(def);
}

}  // namespace

SettingType SettingKey::Type() const {
    // Index 1 to 4 map to bool, int, double and text member pointers; any other index, the
    // member-less row, reads as Constant. Reordering the member variant's alternatives would
    // change this mapping.
    switch (member.index()) {
        case 1:
            return SettingType::Bool;
        case 2:
            return SettingType::Integer;
        case 3:
            return SettingType::Double;
        case 4:
            return SettingType::Text;
        default:
            return SettingType::Constant;
    }
}

std::span<const SettingKey> UserSettingKeys() {
    // The spans view the static arrays, which stay valid for the whole run.
    return kUserKeys;
}
std::span<const SettingKey> ExpertSettingKeys() {
    return kExpertKeys;
}

const SettingKey* FindUserSettingKey(const QString& key) {
    // A linear, case-insensitive search of the user table where the first match wins; nullptr for
    // any other name, expert keys included.
    for (const SettingKey& row : kUserKeys)
        if (key.compare(QLatin1String(row.key), Qt::CaseInsensitive) == 0) return &row;
    return nullptr;
}

void ApplyDefaults(Settings& settings, std::span<const SettingKey> keys) {
    for (const SettingKey& row : keys) {
        std::visit(
            [&](auto member) {
                // Constant rows have no member and are skipped.
                if constexpr (!std::is_same_v<decltype(member), std::monostate>)
                    SetDefault(settings, member, row.def);
            },
            row.member);
    }
}

Settings::Settings() {
    // The two tables name different members, so the order of these calls changes nothing.
    ApplyDefaults(*this, UserSettingKeys());
    ApplyDefaults(*this, ExpertSettingKeys());
}

}  // namespace quorvel
