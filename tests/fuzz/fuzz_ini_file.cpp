// INI files through the platform IniFile, as the settings ("quorvel.ini", "emc_set.ini") and the
// connection files ("aslr.ini", the LAN addresses) read them; then one key written and read back,
// which must give the value written while every other line stays.

#include "core/settings.h"
#include "core/settings_files.h"
#include "fuzz_support.h"
#include "instruments/connection_settings.h"
#include "platform/ini/ini_file.h"

using namespace quorvel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::EnsureApp();
    fuzz::ResetMessages();
    const QString path = fuzz::WriteInput(QStringLiteral("fuzz.ini"), data, size);

    {
        const IniFile ini(path);
        for (const QString& section : ini.ReadSections()) {
            for (const QString& key : ini.ReadSection(section)) {
                ini.ReadString(section, key, QString());
                ini.ReadInteger(section, key, -1);
                ini.ReadFloat(section, key, -1.0);
                ini.ReadFloat(section, key, -1.0, QLatin1Char(','));
                ini.ReadBool(section, key, false);
                ini.ValueExists(section, key);
            }
            ini.ReadSectionValues(section);
        }
    }

    Settings settings;
    ReadUserSettings(settings, path);
    ReadExpertSettings(settings, path);
    ReadLanAddress(path, QString::fromLatin1(kAnalyzerAddressSection));
    ReadSerialListIndexes(path);

    // A write changes that key only; reading it back gives what was written.
    IniFile ini(path);
    const QString value = QStringLiteral("fuzz value \u00B5");
    if (ini.WriteString(QStringLiteral("Option"), QStringLiteral("FuzzKey"), value)) {
        const IniFile again(path);
        if (again.ReadString(QStringLiteral("option"), QStringLiteral("fuzzkey"), QString()) != value)
            abort();
    }
    return 0;
}
