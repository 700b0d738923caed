/*
 * Saves and loads the mail server settings as one enciphered INI value, driving the file dialogs,
 * the installation passphrase and the message panel. Save asks for a path first, then makes or
 * reuses the passphrase, then writes MailSettingsText enciphered under the single key. Load asks
 * for a path, reads it through ReadDataFile, deciphers it with the stored passphrase and hands the
 * text to ApplyMailSettingsText. Failures end as red or black panel lines and empty or false
 * results.
 */
#include "results/mail_settings_file.h"

#include <QDir>
#include <QFileInfo>

#include "core/core_context.h"
#include "core/data_paths.h"
#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "core/settings_files.h"
#include "platform/dialogs/dialogs.h"
#include "platform/ini/ini_file.h"
#include "results/mail_cipher.h"
#include "results/mail_settings_text.h"

namespace quorvel {

namespace {

// 32 random bytes become a 44-character Base64 passphrase.
constexpr int kPassphraseBytes = 32;

// Both dialogs share the folder, filter, extension and default name; only the title differs, and
// Save adds the overwrite prompt.
FileDialogRequest EmlRequest(const CoreContext& core, int title) {
    FileDialogRequest request;
    request.title = MessageText(title);
    request.folder = core.paths.DataRoot;
    request.filter = QStringLiteral("eml|*.eml");
    request.filterIndex = 1;
    request.defaultExtension = QStringLiteral("eml");
    request.fileName = QStringLiteral("test");
    return request;
}

// A relative name from the dialog is resolved against the data root; an absolute one is kept as it
// is.
QString Absolute(const CoreContext& core, const QString& chosen) {
    return QDir(core.paths.DataRoot).absoluteFilePath(chosen);
}

}  // namespace

bool WriteMailSettingsFile(const QString& path, const MailServerSettings& settings,
                           const QString& passphrase) {
    // The enciphered value is empty only when no random salt could be had, hence this reason text.
    const QString value = EncipherMailSettings(MailSettingsText(settings), passphrase);
    QString why;
    if (value.isEmpty()) {
        why = QStringLiteral("no random bytes for the cipher");
    } else {
        IniFile ini(path);
        // With auto-flush off, Clear and WriteString change only memory and Flush writes the file
        // once. Clear drops any earlier keys, so this key stays the only one.
        ini.SetAutoFlush(false);
        ini.Clear();
        if (!ini.WriteString(QLatin1String(kMailSettingsSection), QLatin1String(kMailSettingsKey), value) ||
            !ini.Flush())
            why = ini.LastErrorReason();
    }
    // Both failure paths end here with one red line holding the native path and the reason.
    if (why.isEmpty()) return true;
    AddMessage(kMessageRed, MessageText(mail_text::kFileNotSaved) + QLatin1Char(' ') +
                                QDir::toNativeSeparators(path) + QStringLiteral(" (") + why +
                                QLatin1Char(')'));
    return false;
}

void ReadMailSettingsFile(const QString& path, const QString& passphrase, MailServerSettings& settings) {
    // Only the six text boxes are emptied; the security choice keeps its value unless the text
    // sets it.
    settings.mailTo.clear();
    settings.mailFrom.clear();
    settings.server.clear();
    settings.user.clear();
    settings.port.clear();
    settings.password.clear();
    const DataFileRead file = ReadDataFile(path);
    const IniFile& ini = file.file;
    // A file that is there but is read as empty (no regular file, too large, no text, a link to
    // nothing) says why.
    if (file.Refused()) {
        // A refused file leaves the boxes empty and shows the reason in red.
        AddMessage(kMessageRed, file.notRead);
        return;
    }
    const QString value =
        ini.ReadString(QLatin1String(kMailSettingsSection), QLatin1String(kMailSettingsKey), QString());
    // A missing key and a value that fails to decipher both end in the same black line.
    const QString text = value.isEmpty() ? QString() : DecipherMailSettings(value, passphrase);
    if (text.isEmpty()) {
        AddMessage(kMessageBlack, MessageText(mail_text::kSettingsCryptError));
        return;
    }
    ApplyMailSettingsText(text, settings, MainMessagePanel());
}

QString EnsureMailSettingsPassphrase(CoreContext& core) {
    QString& passphrase = core.settings.MailSettingsPassphrase;
    // An existing passphrase is returned unchanged and never remade, so files saved earlier stay
    // readable.
    if (!passphrase.isEmpty()) return passphrase;
    const QByteArray bytes = MailRandomBytes(kPassphraseBytes);
    if (bytes.size() != kPassphraseBytes) return {};
    passphrase = QString::fromLatin1(bytes.toBase64());
    // A passphrase that is not stored would leave the file unreadable after a restart.
    if (!SaveOption(core, QStringLiteral("MailSettingsPassphrase"))) {
        passphrase.clear();
        return {};
    }
    return passphrase;
}

bool SaveMailSettings(CoreContext& core, const MailServerSettings& settings) {
    FileDialogRequest request = EmlRequest(core, mail_text::kSaveFile);
    request.overwritePrompt = true;
    const std::optional<QString> chosen = AppDialogs().SaveFileName(request);
    // On cancel or an empty name nothing is created, not even the passphrase.
    if (!chosen || chosen->isEmpty()) return false;
    const QString passphrase = EnsureMailSettingsPassphrase(core);
    if (passphrase.isEmpty()) return false;
    return WriteMailSettingsFile(Absolute(core, *chosen), settings, passphrase);
}

std::optional<QString> LoadMailSettings(const CoreContext& core, MailServerSettings& settings) {
    const std::optional<QString> chosen =
        AppDialogs().OpenFileName(EmlRequest(core, mail_text::kLoadSettings));
    if (!chosen || chosen->isEmpty()) return std::nullopt;
    const QString path = Absolute(core, *chosen);
    // A name that is not a regular file returns with no message and leaves settings untouched.
    if (!QFileInfo(path).isFile()) return std::nullopt;
    // Deciphers with whatever passphrase is stored; no passphrase is made while loading.
    ReadMailSettingsFile(path, core.settings.MailSettingsPassphrase, settings);
    return QFileInfo(path).fileName();
}

}  // namespace quorvel
