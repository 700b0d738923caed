// Mail settings files (*.eml): an INI file whose one value holds the settings text enciphered
// with the installation's passphrase. Selector 0 reads the file as the mail window's "Load" does;
// 1 hands the rest to the settings text's reader directly, which the fuzzer would rarely reach
// through the cipher.

#include "core/message_panel.h"
#include "fuzz_support.h"
#include "results/mail_settings_file.h"
#include "results/mail_settings_text.h"
#include "results/mail_setup.h"

using namespace quorvel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::EnsureApp();
    fuzz::ResetMessages();
    const fuzz::Split in = fuzz::TakeSelector(data, size);
    MailServerSettings settings;
    if (in.selector & 1) {
        MessagePanel panel;
        ApplyMailSettingsText(QString::fromUtf8(fuzz::Bytes(in.data, in.size)), settings, panel);
    } else {
        ReadMailSettingsFile(fuzz::WriteInput(QStringLiteral("f.eml"), in.data, in.size),
                             QStringLiteral("fixture-passphrase"), settings);
    }
    return 0;
}
