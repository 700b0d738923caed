#pragma once

// Reading and writing the settings files. "quorvel.ini" is read once at start-up, rewritten whole
// by SaveAllOptions and changed key by key by the single-key writers; "emc_set.ini" is only read.
// A missing or unreadable file gives the defaults (the start has named one that is there but is
// not read, data_paths.h); a value that does not parse gives the default. A file that cannot be
// written, or is there but could not be read, keeps its content and adds a red line to the main
// message panel; the writers' result says whether the file was written.

#include <QString>

#include <optional>

#include "core/data_paths.h"
#include "core/options_window_link.h"
#include "core/settings.h"

namespace quorvel {

struct CoreContext;

// The red line of a settings file that was not written: this text, the path and why.
inline constexpr int kSettingsNotWrittenText = 413;  // "Error: settings file not written:"
// That line.
QString SettingsNotWrittenLine(const QString& path, const QString& why);
// Adds that line to the main message panel.
void ReportSettingsNotWritten(const QString& path, const QString& why);

// Reads every user key into settings. Each key's default is the member's current value, so the
// caller sets Path_Out/Path_Out_Last (ResetOutPath) first. VOSK_MODE outside 1..4 becomes 1. A
// stored folder with "\" separators is taken with "/"; a "C:\..." folder that does not exist here
// is treated like a missing key.
void ReadUserSettings(Settings& settings, const QString& path);

// Reads every expert key into settings. A [SSA] SweepMultiply or Measure_Delay that differs from
// its built-in default adds the black catalogue line 66 or 67 to the main message panel. A number
// outside its key's range (a sweep factor of 0 or below, a negative delay) counts as one that
// does not parse: the default stays and no line is added.
void ReadExpertSettings(Settings& settings, const QString& path);

// Rewrites the whole user settings file from settings, in the fixed key order, in one atomic
// replacement: a key of the old file that is not in the table is gone; a failed write leaves the
// old file as it was. With window values given, Path_Out and Style come from the Options window.
// Sets the process-wide decimal separator to ".".
bool SaveAllOptions(const Settings& settings, const QString& path,
                    const std::optional<OptionsWindowValues>& window = std::nullopt);

// Writes one user key (any key of "quorvel.ini", names regardless of case) from settings; the
// file and the section are created when missing, no other line changes. An unknown key writes
// nothing and gives false.
bool SaveOption(const Settings& settings, const QString& path, const QString& key);

bool SaveOptionRefLevel(const Settings& settings, const QString& path);  // [DSA] RefLeveldBm
bool SaveOptionLanguage(const Settings& settings, const QString& path);  // [Option] Language
bool SaveOptionMaxPeaks(const Settings& settings, const QString& path);  // [Option] MaxPeaks
bool SaveOptionBeep(const Settings& settings, const QString& path);      // [Option] Beep

// The same on the context's settings and user settings path. SaveAllOptions takes the Options
// window's values from the context's OptionsWindowLink, when there is a window.
bool SaveAllOptions(CoreContext& ctx);
bool SaveOption(const CoreContext& ctx, const QString& key);
bool SaveOptionRefLevel(const CoreContext& ctx);
bool SaveOptionLanguage(const CoreContext& ctx);
bool SaveOptionMaxPeaks(const CoreContext& ctx);
bool SaveOptionBeep(const CoreContext& ctx);

// The start-up reading into the context, after its data paths are set: the path defaults
// (ResetOutPath), the decimal separator ".", "emc_set.ini", "quorvel.ini", then ChooseOutPath.
// What the values change in the windows is the caller's to apply afterwards.
void ReadAppSettingsFiles(CoreContext& ctx);

// OutPath and the defaults of Path_Out and Path_Out_Last := DefaultOutPath (before reading).
void ResetOutPath(DataPaths& paths, Settings& settings);
// OutPath := Path_Out, or Path_Out_Last when LoadLastOutPath is set (after reading), through
// OutFolder.
void ChooseOutPath(DataPaths& paths, const Settings& settings);
// The output folder a stored or typed folder names: an absolute one as it is, a relative one
// (empty included) under the program folder, as a relative data root is; no trailing "/".
QString OutFolder(const DataPaths& paths, const QString& folder);

}  // namespace quorvel
