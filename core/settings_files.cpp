/*
 * Reads and writes the two settings files from the key tables. Each SettingKey row names a
 * section, a key and a Settings member, and std::visit sends the row to the IniFile reader or
 * writer for that member's type. A read uses the member's current value as the default, so the
 * start-up order is fixed: ResetOutPath, the expert file, the user file, then ChooseOutPath.
 * SaveAllOptions rebuilds the user file in memory and flushes it once; SaveOption writes one row.
 */
#include "core/settings_files.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

#include "core/core_context.h"
#include "core/decimal_separator.h"
#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "core/path_rules.h"
#include "core/settings_keys.h"
#include "platform/ini/ini_file.h"

namespace quorvel {

namespace {

QString Sec(const SettingKey& row) {
    return QLatin1String(row.section);
}
QString Key(const SettingKey& row) {
    return QLatin1String(row.key);
}

// The message of a number the key's row refuses.
constexpr int kSettingOutOfRange = 411;

// Positive needs a finite number above 0, NotNegative needs 0 or more, and every kind then refuses
// anything above upTo. For SSA SweepMultiply (Positive, up to 100): 1.25 and 100 pass; 0, -1 and
// 100.5 are refused.
bool InRange(double value, const SettingKey& row) {
    switch (row.range) {
        case SettingRange::Positive:
            if (!(value > 0 && std::isfinite(value))) return false;
            break;
        case SettingRange::NotNegative:
            if (!(value >= 0)) return false;
            break;
        case SettingRange::Any:
            break;
    }
    return !(value > row.upTo);
}

// A red line with the key, the text the file holds and the numbers the key takes.
void ReportOutOfRange(const IniFile& ini, const SettingKey& row) {
    // Only Positive rows show ">0" as their lowest value. The text is read again from the file so
    // the line shows what the user wrote; 'g' with 15 digits prints 3600000 in full, not as
    // 3.6e+06.
    const QString lowest = row.range == SettingRange::Positive ? QStringLiteral(">0") : QStringLiteral("0");
    AddMessage(kMessageRed, MessageText(kSettingOutOfRange) +
                                QStringLiteral(" [%1] %2=%3 (%4 ... %5)")
                                    .arg(Sec(row), Key(row), ini.ReadString(Sec(row), Key(row), QString()),
                                         lowest, QString::number(row.upTo, 'g', 15)));
}

// Reads one row into its member; the member's current value is the default, and stays for a
// number outside the row's range. Returns false when the file holds such a number (a missing key
// reads as the default, which is no refusal).
bool ReadRow(const IniFile& ini, const SettingKey& row, Settings& s) {
    bool refused = false;
    // An out-of-range value equal to the member is no refusal: a missing key hands back the member
    // itself, since the member is passed as the default.
    const auto take = [&](auto& member, auto value) {
        if (InRange(value, row))
            member = value;
        else if (value != member)
            refused = true;
    };
    std::visit(
        [&](auto member) {
            using M = decltype(member);
            // Bools and strings bypass take, so no range applies to them; a Constant row matches
            // no branch and reads nothing.
            if constexpr (std::is_same_v<M, bool Settings::*>) {
                s.*member = ini.ReadBool(Sec(row), Key(row), s.*member);
            } else if constexpr (std::is_same_v<M, int Settings::*>) {
                take(s.*member, ini.ReadInteger(Sec(row), Key(row), s.*member));
            } else if constexpr (std::is_same_v<M, double Settings::*>) {
                // Parsed with "." whatever the locale, the same separator WriteRow writes.
                take(s.*member, ini.ReadFloat(Sec(row), Key(row), s.*member, QLatin1Char('.')));
            } else if constexpr (std::is_same_v<M, QString Settings::*>) {
                s.*member = ini.ReadString(Sec(row), Key(row), s.*member);
            }
        },
        row.member);
    return !refused;
}

// ReadRow, with the red line for a number outside the row's range.
void ReadRowAloud(const IniFile& ini, const SettingKey& row, Settings& s) {
    if (!ReadRow(ini, row, s)) ReportOutOfRange(ini, row);
}

bool WriteRow(IniFile& ini, const SettingKey& row, const Settings& s) {
    // Each row returns its writer's result. A Constant row has no member, so it writes its default
    // text; this is how the build stamp reaches the file.
    return std::visit(
        [&](auto member) -> bool {
            using M = decltype(member);
            if constexpr (std::is_same_v<M, bool Settings::*>)
                return ini.WriteBool(Sec(row), Key(row), s.*member);
            else if constexpr (std::is_same_v<M, int Settings::*>)
                return ini.WriteInteger(Sec(row), Key(row), s.*member);
            else if constexpr (std::is_same_v<M, double Settings::*>)
                return ini.WriteFloat(Sec(row), Key(row), s.*member, QLatin1Char('.'));
            else if constexpr (std::is_same_v<M, QString Settings::*>)
                return ini.WriteString(Sec(row), Key(row), s.*member);
            else
                return ini.WriteString(Sec(row), Key(row), QString::fromUtf8(std::get<const char*>(row.def)));
        },
        row.member);
}

// Folders stored on Windows: "\" becomes "/"; a drive-letter folder that does not exist here
// keeps the default, as a missing key would.
void MendStoredFolder(QString& value, const QString& before) {
    // Example: "C:\data\out" becomes "C:/data/out", and if no such folder exists here the value
    // reverts to before. A relative or non-drive folder is kept whether or not it exists.
    value = ToForwardSlashes(value);
    if (IsWindowsDrivePath(value) && !QFileInfo(value).isDir()) value = before;
}

}  // namespace

QString SettingsNotWrittenLine(const QString& path, const QString& why) {
    return MessageText(kSettingsNotWrittenText) + QLatin1Char(' ') + QDir::toNativeSeparators(path) +
           QStringLiteral(" (") + why + QLatin1Char(')');
}

void ReportSettingsNotWritten(const QString& path, const QString& why) {
    AddMessage(kMessageRed, SettingsNotWrittenLine(path, why));
}

void ReadUserSettings(Settings& settings, const QString& path) {
    const IniFile ini(path, SettingsFileRules(path));
    // These are the folder defaults from ResetOutPath, kept so MendStoredFolder can restore them
    // after the read has overwritten the members.
    const QString pathOut = settings.Path_Out;
    const QString pathOutLast = settings.Path_Out_Last;
    // Rows marked not read back (the Ver stamps and Fast_Measure) are skipped and keep their
    // values.
    for (const SettingKey& row : UserSettingKeys())
        if (row.readBack) ReadRowAloud(ini, row, settings);
    // The VOSK_MODE row has no range builder, so the value is clamped here: 0 or 7 in the file
    // both give 1.
    if (settings.VOSK_MODE < 1 || settings.VOSK_MODE > 4) settings.VOSK_MODE = 1;
    MendStoredFolder(settings.Path_Out, pathOut);
    MendStoredFolder(settings.Path_Out_Last, pathOutLast);
}

void ReadExpertSettings(Settings& settings, const QString& path) {
    const IniFile ini(path, SettingsFileRules(path));
    for (const SettingKey& row : ExpertSettingKeys()) {
        if (row.infoWhenChanged != 0) {
            // Compared with the built-in default before it is taken, so that a changed expert
            // value shows up in the log of the run.
            Settings builtIn;
            // Each comparison gets fresh Settings, so the file's value is checked against the
            // built-in default. A refused number leaves fromFile at that default, so no line is
            // shown.
            Settings fromFile;
            ReadRow(ini, row, fromFile);
            bool differs = false;
            std::visit(
                [&](auto member) {
                    if constexpr (!std::is_same_v<decltype(member), std::monostate>)
                        differs = !(fromFile.*member == builtIn.*member);
                },
                row.member);
            if (differs) AddMessage(kMessageBlack, MessageText(row.infoWhenChanged));
        }
        // These rows are read twice: once for the comparison above, then for real into settings,
        // with its red line when out of range.
        ReadRowAloud(ini, row, settings);
    }
}

bool SaveAllOptions(const Settings& settings, const QString& path,
                    const std::optional<OptionsWindowValues>& window) {
    SetDecimalSeparator(QLatin1Char('.'));
    // A copy, so the window's folder and style go to the file only; the caller's settings keep
    // their old Path_Out and Style.
    Settings toWrite = settings;
    if (window) {
        toWrite.Path_Out = window->outputFolderText;
        toWrite.Style = window->styleIndex;
    }
    // Built whole in memory and written in one replacement: a failure half-way never leaves a
    // truncated or empty settings file behind.
    IniFile ini(path, SettingsFileRules(path));
    ini.SetAutoFlush(false);
    // Clear drops every key of the old file, including keys the table does not know; the rows then
    // go in table order, and Flush writes them all at once.
    ini.Clear();
    for (const SettingKey& row : UserSettingKeys()) WriteRow(ini, row, toWrite);
    if (!ini.Flush()) {
        ReportSettingsNotWritten(path, ini.LastErrorReason());
        return false;
    }
    return true;
}

bool SaveOption(const Settings& settings, const QString& path, const QString& key) {
    // Searches the user table only, ignoring case. An expert key name is unknown here, while
    // "Build" or "Date" would rewrite a build stamp.
    const SettingKey* row = FindUserSettingKey(key);
    if (!row) {
        ReportSettingsNotWritten(path, QStringLiteral("unknown key ") + key);
        return false;
    }
    IniFile ini(path, SettingsFileRules(path));
    if (!WriteRow(ini, *row, settings)) {
        ReportSettingsNotWritten(path, ini.LastErrorReason());
        return false;
    }
    return true;
}

bool SaveOptionRefLevel(const Settings& s, const QString& path) {
    return SaveOption(s, path, QStringLiteral("RefLeveldBm"));
}
bool SaveOptionLanguage(const Settings& s, const QString& path) {
    return SaveOption(s, path, QStringLiteral("Language"));
}
bool SaveOptionMaxPeaks(const Settings& s, const QString& path) {
    return SaveOption(s, path, QStringLiteral("MaxPeaks"));
}
bool SaveOptionBeep(const Settings& s, const QString& path) {
    return SaveOption(s, path, QStringLiteral("Beep"));
}

bool SaveAllOptions(CoreContext& ctx) {
    return SaveAllOptions(ctx.settings, ctx.paths.UserSettingsPath, ctx.optionsWindow->WindowValues());
}
bool SaveOption(const CoreContext& ctx, const QString& key) {
    return SaveOption(ctx.settings, ctx.paths.UserSettingsPath, key);
}
bool SaveOptionRefLevel(const CoreContext& ctx) {
    return SaveOptionRefLevel(ctx.settings, ctx.paths.UserSettingsPath);
}
bool SaveOptionLanguage(const CoreContext& ctx) {
    return SaveOptionLanguage(ctx.settings, ctx.paths.UserSettingsPath);
}
bool SaveOptionMaxPeaks(const CoreContext& ctx) {
    return SaveOptionMaxPeaks(ctx.settings, ctx.paths.UserSettingsPath);
}
bool SaveOptionBeep(const CoreContext& ctx) {
    return SaveOptionBeep(ctx.settings, ctx.paths.UserSettingsPath);
}

// ResetOutPath must run before ReadUserSettings, whose defaults are the members' current values.
// ChooseOutPath must run after it, since it picks from the values read.
void ReadAppSettingsFiles(CoreContext& ctx) {
    DataPaths& paths = ctx.paths;
    Settings& settings = ctx.settings;
    ResetOutPath(paths, settings);
    SetDecimalSeparator(QLatin1Char('.'));
    ReadExpertSettings(settings, paths.ExpertSettingsPath);
    ReadUserSettings(settings, paths.UserSettingsPath);
    ChooseOutPath(paths, settings);
}

void ResetOutPath(DataPaths& paths, Settings& settings) {
    paths.OutPath = paths.DefaultOutPath;
    settings.Path_Out = paths.OutPath;
    settings.Path_Out_Last = paths.OutPath;
}

void ChooseOutPath(DataPaths& paths, const Settings& settings) {
    paths.OutPath = OutFolder(paths, settings.LoadLastOutPath ? settings.Path_Out_Last : settings.Path_Out);
}

QString OutFolder(const DataPaths& paths, const QString& folder) {
    // Not the current folder: exports and the event log would land where the program was
    // started from.
    if (QDir::isAbsolutePath(folder)) return folder;
    // Example: ProgramFolder "/opt/q" and folder "../out" give "/opt/out"; cleanPath also drops a
    // trailing "/".
    return QDir::cleanPath(QDir(paths.ProgramFolder).filePath(folder));
}

}  // namespace quorvel
