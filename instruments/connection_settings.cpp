/*
 * Reads and writes the two connection settings files through IniFile, supplies the fixed texts of
 * the serial lists, builds the port list from the tty class directory, and turns list texts into
 * VISA serial attribute values. The text mappers only accept exact list texts, so ApplySerialTexts
 * and any caller that sets attributes change nothing for a typed text outside the lists.
 */
#include "instruments/connection_settings.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>

#include "core/data_paths.h"
#include "platform/ini/ini_file.h"

namespace quorvel {
namespace {

// All six serial list indexes live under this one section of the serial file.
const QString kAslrSection = QStringLiteral("ASLR");

// An empty variable counts as unset, so the fallback root is used.
QString EnvOr(const char* name, const QString& fallback) {
    const QByteArray value = qgetenv(name);
    return value.isEmpty() ? fallback : QString::fromLocal8Bit(value);
}

}  // namespace

QString ReadLanAddress(const QString& path, const QString& section) {
    return IniFile(path, SettingsFileRules(path))
        .ReadString(section, QStringLiteral("IP"), QLatin1String(kNoAddressText));
}

bool WriteLanAddress(const QString& path, const QString& section, const QString& address, QString* why) {
    IniFile ini(path, SettingsFileRules(path));
    if (ini.WriteString(section, QStringLiteral("IP"), address)) return true;
    if (why != nullptr) *why = ini.LastErrorReason();
    return false;
}

// d holds the struct defaults: each missing or unreadable key keeps its default, so an absent file
// gives Com 0, Baud 1, Bit 1, Parity 0, Stop 0, Flow 0.
SerialListIndexes ReadSerialListIndexes(const QString& path) {
    const IniFile ini(path, SettingsFileRules(path));
    SerialListIndexes d;
    SerialListIndexes r;
    r.Com = ini.ReadInteger(kAslrSection, QStringLiteral("Com"), d.Com);
    r.Baud = ini.ReadInteger(kAslrSection, QStringLiteral("Baud"), d.Baud);
    r.Bit = ini.ReadInteger(kAslrSection, QStringLiteral("Bit"), d.Bit);
    r.Parity = ini.ReadInteger(kAslrSection, QStringLiteral("Parity"), d.Parity);
    r.Stop = ini.ReadInteger(kAslrSection, QStringLiteral("Stop"), d.Stop);
    r.Flow = ini.ReadInteger(kAslrSection, QStringLiteral("Flow"), d.Flow);
    return r;
}

// Auto flush is off so that Clear and the six writes reach the file only in the one Flush. Clear
// drops any other keys or sections first, so the file ends up holding just these six. Only Flush's
// result decides success.
bool WriteSerialListIndexes(const QString& path, const SerialListIndexes& x, QString* why) {
    IniFile ini(path, SettingsFileRules(path));
    ini.SetAutoFlush(false);
    ini.Clear();
    ini.WriteInteger(kAslrSection, QStringLiteral("Com"), x.Com);
    ini.WriteInteger(kAslrSection, QStringLiteral("Baud"), x.Baud);
    ini.WriteInteger(kAslrSection, QStringLiteral("Bit"), x.Bit);
    ini.WriteInteger(kAslrSection, QStringLiteral("Parity"), x.Parity);
    ini.WriteInteger(kAslrSection, QStringLiteral("Stop"), x.Stop);
    ini.WriteInteger(kAslrSection, QStringLiteral("Flow"), x.Flow);
    if (ini.Flush()) return true;
    if (why != nullptr) *why = ini.LastErrorReason();
    return false;
}

const QStringList& BaudItems() {
    static const QStringList items{"4800", "9600", "19200", "38400", "57800"};
    return items;
}
const QStringList& BitItems() {
    static const QStringList items{"7", "8"};
    return items;
}
const QStringList& ParityItems() {
    static const QStringList items{"none", "even", "odd"};
    return items;
}
const QStringList& StopItems() {
    static const QStringList items{"1", "1.5", "2"};
    return items;
}
const QStringList& FlowItems() {
    static const QStringList items{"none", "XON-XOF", "RTS-CTS", "DTR-DSR"};
    return items;
}

// Ports are numbered across the groups in the order ttyS, ttyUSB, ttyACM. For example, a real
// ttyS0 with ttyUSB0 and ttyACM0 gives COM1 (/dev/ttyS0), COM2 (/dev/ttyUSB0) and COM3
// (/dev/ttyACM0).
QStringList SerialPortItems() {
    const QString sysfs = EnvOr("QV_VISA_SYSFS_ROOT", QStringLiteral("/sys"));
    const QString dev = EnvOr("QV_VISA_DEV_ROOT", QStringLiteral("/dev"));
    const QStringList groups{QStringLiteral("ttyS"), QStringLiteral("ttyUSB"), QStringLiteral("ttyACM")};
    const QDir classDir(sysfs + QStringLiteral("/class/tty"));
    const QStringList names = classDir.entryList(QDir::Dirs | QDir::System | QDir::NoDotAndDotDot);
    QStringList ports;
    for (int g = 0; g < groups.size(); ++g) {
        static const QRegularExpression digits(QStringLiteral("^\\d+$"));
        std::vector<std::pair<int, QString>> found;
        for (const QString& name : names) {
            if (!name.startsWith(groups[g])) continue;
            const QString number = name.mid(groups[g].size());
            // The rest of the name must be digits only, so a name such as ttySAC0 is not taken
            // into the ttyS group.
            if (!digits.match(number).hasMatch()) continue;
            if (g == 0) {
                // Most kernels create ttyS0..ttyS31 whether or not a UART is there.
                QFile type(classDir.filePath(name) + QStringLiteral("/type"));
                // A type file that cannot be read, or that reads as 0, drops the entry. Only ttyS
                // ports with a nonzero UART type remain.
                if (!type.open(QIODevice::ReadOnly) || type.readAll().trimmed().toInt() == 0) continue;
            }
            found.emplace_back(number.toInt(), name);
        }
        // The pairs sort by their numeric number first, so ttyUSB2 comes before ttyUSB10, unlike
        // plain string order.
        std::sort(found.begin(), found.end());
        for (const auto& entry : found) ports << dev + QLatin1Char('/') + entry.second;
    }
    QStringList items;
    // Item i carries the number i+1, matching the ASRL<i+1> numbering that the stored Com index
    // relies on.
    for (int i = 0; i < ports.size(); ++i) items << QStringLiteral("COM%1 (%2)").arg(i + 1).arg(ports[i]);
    return items;
}

// The list check comes first, so only list texts convert, and toUInt then always parses.
std::optional<ViUInt32> BaudFromText(const QString& text) {
    if (!BaudItems().contains(text)) return std::nullopt;
    return text.toUInt();
}

std::optional<ViUInt16> DataBitsFromText(const QString& text) {
    if (!BitItems().contains(text)) return std::nullopt;
    return static_cast<ViUInt16>(text.toUInt());
}

// The text is compared and not the list index, because the VISA parity constants follow a
// different order than the list.
std::optional<ViUInt16> ParityFromText(const QString& text) {
    if (text == QLatin1String("none")) return VI_ASRL_PAR_NONE;
    if (text == QLatin1String("odd")) return VI_ASRL_PAR_ODD;
    if (text == QLatin1String("even")) return VI_ASRL_PAR_EVEN;
    return std::nullopt;
}

std::optional<ViUInt16> StopBitsFromText(const QString& text) {
    if (text == QLatin1String("1")) return VI_ASRL_STOP_ONE;
    if (text == QLatin1String("1.5")) return VI_ASRL_STOP_ONE5;
    if (text == QLatin1String("2")) return VI_ASRL_STOP_TWO;
    return std::nullopt;
}

std::optional<ViUInt16> FlowFromText(const QString& text) {
    if (text == QLatin1String("none")) return VI_ASRL_FLOW_NONE;
    if (text == QLatin1String("XON-XOF")) return VI_ASRL_FLOW_XON_XOFF;
    if (text == QLatin1String("RTS-CTS")) return VI_ASRL_FLOW_RTS_CTS;
    if (text == QLatin1String("DTR-DSR")) return VI_ASRL_FLOW_DTR_DSR;
    return std::nullopt;
}

// A field whose text maps to nothing keeps the value it already had in the settings.
void ApplySerialTexts(SerialSettings& s, const QString& baud, const QString& bits, const QString& parity,
                      const QString& stop, const QString& flow) {
    if (const auto v = BaudFromText(baud)) s.baud = *v;
    if (const auto v = DataBitsFromText(bits)) s.dataBits = *v;
    if (const auto v = ParityFromText(parity)) s.parity = *v;
    if (const auto v = StopBitsFromText(stop)) s.stopBits = *v;
    if (const auto v = FlowFromText(flow)) s.flowControl = *v;
}

}  // namespace quorvel
