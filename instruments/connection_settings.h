#pragma once

// The two small settings files of the instrument connections and the serial port lists of the
// connection window.
//
// "emc_ip.ini": [ADR_DSA] IP and [ADR_SG] IP, the LAN addresses as typed.
// "aslr.ini": [ASLR] Com, Baud, Bit, Parity, Stop, Flow, each the item index in its list (not the
// text), so files written on another machine keep working. Both live under the data root.

#include <QString>
#include <QStringList>

#include <optional>

#include "instruments/sessions.h"

namespace quorvel {

inline constexpr const char* kAddressFileName = "emc_ip.ini";
inline constexpr const char* kSerialFileName = "aslr.ini";
inline constexpr const char* kAnalyzerAddressSection = "ADR_DSA";
inline constexpr const char* kGeneratorAddressSection = "ADR_SG";
inline constexpr const char* kNoAddressText = "xxx.xxx.xxx.xxx";

// The stored address, kNoAddressText when the file or the key is missing.
QString ReadLanAddress(const QString& path, const QString& section);
// False when the file could not be written; `why` (when given) then says why.
bool WriteLanAddress(const QString& path, const QString& section, const QString& address,
                     QString* why = nullptr);

// Item indexes of the six serial lists.
struct SerialListIndexes {
    int Com = 0;
    int Baud = 1;
    int Bit = 1;
    int Parity = 0;
    int Stop = 0;
    int Flow = 0;
    bool operator==(const SerialListIndexes&) const = default;
};
SerialListIndexes ReadSerialListIndexes(const QString& path);
// Replaces the file with the six keys (one atomic rewrite: the old file stays until the new one
// is complete). False when the file could not be written; `why` (when given) then says why.
bool WriteSerialListIndexes(const QString& path, const SerialListIndexes& indexes, QString* why = nullptr);

// The fixed lists of the window.
const QStringList& BaudItems();    // "4800" ... "57800"
const QStringList& BitItems();     // "7", "8"
const QStringList& ParityItems();  // "none", "even", "odd"
const QStringList& StopItems();    // "1", "1.5", "2"
const QStringList& FlowItems();    // "none", "XON-XOF", "RTS-CTS", "DTR-DSR"

// The port list: the serial devices present, numbered as our VISA library numbers ASRL<n>
// (on-board UARTs, then ttyUSB, then ttyACM): item i is "COM<i+1> (/dev/<tty>)", so the stored
// index i keeps naming the (i+1)-th port. The port is opened by its device name
// (SerialDeviceResourceName, "ASRL/dev/<tty>::INSTR"), by ASRL<i+1>::INSTR (SerialResourceName)
// only where the library refuses that form. The sysfs and /dev roots follow QV_VISA_SYSFS_ROOT
// and QV_VISA_DEV_ROOT as in the VISA library.
QStringList SerialPortItems();

// VISA attribute values of the list texts. Mapped by text: the parity list's order (none, even,
// odd) is not VISA's (none 0, odd 1, even 2). A text not in the list gives nothing, and the
// attribute is then left as it was.
std::optional<ViUInt32> BaudFromText(const QString& text);
std::optional<ViUInt16> DataBitsFromText(const QString& text);
std::optional<ViUInt16> ParityFromText(const QString& text);
std::optional<ViUInt16> StopBitsFromText(const QString& text);
std::optional<ViUInt16> FlowFromText(const QString& text);
// Applies the texts that map to a value onto `settings`.
void ApplySerialTexts(SerialSettings& settings, const QString& baud, const QString& bits,
                      const QString& parity, const QString& stop, const QString& flow);

}  // namespace quorvel
