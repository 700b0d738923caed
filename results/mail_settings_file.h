#pragma once

// The mail settings file (*.eml): an INI file with one key, [Mail] Set, holding the settings
// text enciphered with the installation's passphrase ([Option] MailSettingsPassphrase of
// "quorvel.ini", made at the first save). The window's "Save" and "Load" buttons.

#include <QString>

#include <optional>

#include "results/mail_setup.h"

namespace quorvel {

struct CoreContext;

inline constexpr char kMailSettingsSection[] = "Mail";
inline constexpr char kMailSettingsKey[] = "Set";

// Writes the settings enciphered as the only key of the file, replacing a file there in one step.
// A failed write keeps the old file, adds a red line (text 372, the path and the reason) and
// gives false.
bool WriteMailSettingsFile(const QString& path, const MailServerSettings& settings,
                           const QString& passphrase);

// Empties the six boxes and reads the file into them: text 206 when [Mail] Set is missing or does
// not decipher (the boxes stay empty), else as ApplyMailSettingsText.
void ReadMailSettingsFile(const QString& path, const QString& passphrase, MailServerSettings& settings);

// The installation's passphrase: the setting, or, while it is empty, 32 random bytes in Base64
// stored in the user settings file first. Empty when it could not be made or stored.
QString EnsureMailSettingsPassphrase(CoreContext& core);

// "Save": the save dialog (title 285, the data root, "eml" files, name "test", asking before an
// existing file is replaced), then the file. False when cancelled or not written.
bool SaveMailSettings(CoreContext& core, const MailServerSettings& settings);

// "Load": the open dialog (title 286, the data root, "eml" files, name "test"). Cancelled or no
// such file: nothing happens and nothing comes back. Otherwise the file is read into settings and
// its name without the folder comes back (for the window's caption).
std::optional<QString> LoadMailSettings(const CoreContext& core, MailServerSettings& settings);

}  // namespace quorvel
