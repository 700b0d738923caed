// A VISA library whose resources are simulated analyzers. Loaded in place of a real VISA through
// QUORVEL_VISA_LIBRARY, so the program and its tests talk to SimInstrument through the same calls.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <regex>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "generator_profiles.h"
#include "platform/visa/entry_guard.h"
#include "platform/visa/status_texts.h"
#include "platform/visa/visa_api.h"
#include "qv_version.h"
#include "qvsim_api.h"
#include "sim_instrument.h"
#include "sim_profile.h"
#include "visa_sim_serial.h"

// C linkage and default visibility export the qvsim_ test hooks by their plain names, even when
// the build hides symbols by default.
#define QVSIM_EXPORT extern "C" __attribute__((visibility("default")))

namespace quorvel {

using visa::DescribeVisaStatus;
using visa::GuardedCall;
using visa::GuardedEntry;

namespace {

// Every handle in Registry::objects is one of these. Entry points check the kind before acting, so
// a find list cannot be read from and a session cannot start a search.
enum class ObjectKind { ResourceManager, Instrument, FindList };

// One VISA handle's state; each kind uses only its own fields. Sessions use instrument,
// resourceName, serial, interfaceType, attributes and serialDevice. Find lists use found and
// nextFound. A resource manager uses only kind.
struct SimObject {
    ObjectKind kind = ObjectKind::Instrument;
    ViSession manager = 0;  // the resource manager an instrument session or find list belongs to
    // All sessions whose resource resolves to the same key get this same object from
    // Registry::instruments.
    std::shared_ptr<SimInstrument> instrument;
    std::string resourceName;
    bool serial = false;
    ViUInt16 interfaceType = VI_INTF_TCPIP;
    // Stored as ViAttrState and narrowed to the VISA width by AttributeWidth when read back.
    std::map<ViAttr, ViAttrState> attributes;
    std::vector<std::string> found;
    // Index of the next name viFindNext hands out; viFindRsrc already returns found[0], so this
    // starts at 1.
    std::size_t nextFound = 0;
    std::shared_ptr<SerialEndpoint> serialDevice;  // a GPS module or relay box on this port
};

// A device set on a serial port, and the baud rate the port's configuration gives it.
struct SerialDeviceSlot {
    std::shared_ptr<SerialPeer> peer;
    // Starting VI_ATTR_ASRL_BAUD of sessions opened on this port: 9600 unless
    // qvsim_set_serial_peer gives another.
    ViUInt32 baud = 9600;
};

// All shared state of the library behind one mutex, which each entry point holds for the part of
// its call that touches it. Instruments outlive sessions: closing a session leaves its
// SimInstrument in instruments, so its state carries over to the next viOpen until qvsim_reset.
struct Registry {
    std::mutex mutex;
    std::map<ViSession, SimObject> objects;
    std::map<std::string, std::shared_ptr<SimInstrument>> instruments;  // by address key
    // The bench: every analyzer sees the output of the generator made last.
    std::weak_ptr<const SimInstrument> generator;
    // The names viFindRsrc searches. They are built from the profiles' USB ids at the first search
    // unless qvsim_set_usb_resources has set them.
    std::vector<std::string> usbResources;
    bool usbResourcesSet = false;
    // Handles start at 1 and only ever increase, even across qvsim_reset. An old handle therefore
    // never names a new object, and 0 stays the value written on failure.
    ViSession nextHandle = 1;
    // Instruments whose sessions throw inside the library (the "exception" fault).
    std::set<const SimInstrument*> throwing;
    // Instruments switched off: no new session opens, the open ones have lost their link.
    std::set<const SimInstrument*> switchedOff;
    // Instruments that take one session at a time (a port that holds one).
    std::set<const SimInstrument*> exclusive;
    // Serial devices by port ("asrl3"); read from QVSIM_SERIAL_PEERS when the registry starts.
    std::map<std::string, SerialDeviceSlot> serialDevices;
    bool serialDevicesRead = false;
};

// Caller holds registry.mutex. Reads the environment's serial device list once per registry
// lifetime, and again after qvsim_reset clears the flag. Specs that MakeSerialPeer rejects are
// skipped, a board named twice keeps its last accepted entry, and each starts at 9600 baud.
void ReadSerialDevicesLocked(Registry& registry) {
    if (registry.serialDevicesRead) return;
    registry.serialDevicesRead = true;
    const char* env = std::getenv(kSerialPeersEnv);
    if (!env) return;
    for (const auto& [board, spec] : ParseSerialPeerList(env))
        if (auto peer = MakeSerialPeer(spec)) registry.serialDevices[board] = {peer, 9600};
}

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

std::string Lower(std::string text) {
    // The unsigned char cast keeps tolower defined for bytes above 127.
    for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Splits on "::": "SIM::name::INSTR" → {"SIM", "name", "INSTR"}. A name without a separator gives
// one part, and empty parts are kept, so parts[0] and parts.back() always exist.
std::vector<std::string> SplitResource(const std::string& name) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = name.find("::", start);
        parts.push_back(name.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return parts;
        start = end + 2;
    }
}

// A peer on a serial port: logs what it is sent and answers nothing it is not scripted to.
SimProfile SerialPeerProfile(const std::string& key) {
    // A bare profile named by the port key, with only a "\n" terminator. It has 0 sweep points and
    // no identity, trace queries or fixed replies.
    SimProfile profile;
    profile.name = key;
    profile.terminator = "\n";
    profile.sweepPoints = 0;
    return profile;
}

// Result of Resolve. On success, key names the instrument slot. profile is set for every kind
// except serial ports, which are keyed by the lower-case board text.
struct ResolvedResource {
    ViStatus status = VI_SUCCESS;
    std::string key;  // instrument key: profile name, or "asrl<n>"
    const SimProfile* profile = nullptr;
    bool serial = false;
    ViUInt16 interfaceType = VI_INTF_TCPIP;
};

// Base 0 accepts both "0x10" and "16". ok requires nonempty text, fully consumed, with a value of
// at most 0xFFFF.
std::uint16_t ParseHex16(const std::string& text, bool& ok) {
    char* end = nullptr;
    const unsigned long value = std::strtoul(text.c_str(), &end, 0);
    ok = !text.empty() && end && *end == '\0' && value <= 0xFFFF;
    return static_cast<std::uint16_t>(value);
}

// LAN addresses answered by a profile's instrument (qvsim_set_address_profile), by lower-case
// address.
struct AddressProfiles {
    std::mutex mutex;
    // Lower-case address → lower-case profile name; both are lowered by qvsim_set_address_profile.
    std::map<std::string, std::string> profiles;
};

AddressProfiles& TheAddressProfiles() {
    static AddressProfiles addresses;
    return addresses;
}

// Takes only the address lock. Returns null when the address is unmapped or its profile name is no
// longer found.
const SimProfile* AddressProfile(const std::string& address) {
    auto& addresses = TheAddressProfiles();
    std::lock_guard lock(addresses.mutex);
    const auto found = addresses.profiles.find(address);
    return found == addresses.profiles.end() ? nullptr : FindSimProfile(found->second);
}

// Maps a resource name to an instrument key by its board prefix, case ignored. TCPIP with at least
// 3 parts ending INSTR or SOCKET looks up the host first in the address table, then as a profile
// name. SIM::<profile>::INSTR names a profile directly, and ASRL<x>::INSTR is a serial port.
// Malformed names give VI_ERROR_INV_RSRC_NAME, unknown ones VI_ERROR_RSRC_NFOUND. Every caller
// runs this before taking registry.mutex.
ResolvedResource Resolve(const char* resource) {
    ResolvedResource result;
    if (!resource || !*resource) {
        result.status = VI_ERROR_INV_RSRC_NAME;
        return result;
    }
    const auto parts = SplitResource(resource);
    const std::string board = Lower(parts[0]);
    const std::string last = Lower(parts.back());
    // rfind(prefix, 0) == 0 is a starts-with test, so "TCPIP0" and "TCPIP1" both match.
    if (board.rfind("tcpip", 0) == 0 && parts.size() >= 3 && (last == "instr" || last == "socket")) {
        result.profile = AddressProfile(Lower(parts[1]));
        if (!result.profile) result.profile = FindSimProfile(Lower(parts[1]));
    } else if (board.rfind("sim", 0) == 0 && parts.size() == 3 && last == "instr") {
        result.profile = FindSimProfile(Lower(parts[1]));
    } else if (board.rfind("usb", 0) == 0 && parts.size() >= 4 && last == "instr") {
        bool vendorOk = false, productOk = false;
        const auto vendor = ParseHex16(parts[1], vendorOk);
        const auto product = ParseHex16(parts[2], productOk);
        if (!vendorOk || !productOk) {
            result.status = VI_ERROR_INV_RSRC_NAME;
            return result;
        }
        // An exact vendor, product and serial match is preferred. The serial is compared as
        // written, case included, and the loop keeps going, so the last matching profile wins.
        for (const auto& profile : AllSimProfiles()) {
            if (profile.usbVendorId == vendor && profile.usbProductId == product &&
                profile.usbSerial == parts[3]) {
                result.profile = &profile;
            }
        }
        // An unknown serial number still reaches a profile with the same vendor and product ids.
        if (!result.profile) result.profile = FindSimProfileByUsb(vendor, product);
        result.interfaceType = VI_INTF_USB;
    } else if (board.rfind("asrl", 0) == 0 && parts.size() == 2 && last == "instr" && board.size() > 4) {
        result.serial = true;
        // Serial ports need no profile and return before the profile check, with keys such as
        // "asrl3" or "asrl/dev/ttyusb0".
        result.key = board;
        result.interfaceType = VI_INTF_ASRL;
        return result;
    } else {
        result.status = VI_ERROR_INV_RSRC_NAME;
        return result;
    }
    if (!result.profile) {
        result.status = VI_ERROR_RSRC_NFOUND;
        return result;
    }
    // The key is the profile name. A SIM name, a TCPIP host mapped to that profile and the
    // profile's USB ids therefore all reach one shared instrument.
    result.key = result.profile->name;
    return result;
}

// Caller holds registry.mutex; returns the instrument for the key, creating it on first use. A new
// generator becomes the bench generator and is linked into every existing non-generator
// instrument. Any other new instrument, serial peers included, is linked to the generator held at
// that moment.
std::shared_ptr<SimInstrument> InstrumentLocked(Registry& registry, const ResolvedResource& resolved) {
    // operator[] inserts an empty slot for a new key, which the branch below fills at once.
    auto& slot = registry.instruments[resolved.key];
    if (!slot) {
        slot = std::make_shared<SimInstrument>(resolved.serial ? SerialPeerProfile(resolved.key)
                                                               : *resolved.profile);
        if (slot->Profile().generator) {
            registry.generator = slot;
            for (auto& [key, instrument] : registry.instruments)
                if (instrument && !instrument->Profile().generator) instrument->LinkGenerator(slot);
        } else {
            slot->LinkGenerator(registry.generator);
        }
    }
    return slot;
}

// Example: vendor 0x1234, product 0x0005 and serial "S1" give "USB0::0x1234::0x0005::S1::INSTR".
// Resolve maps that name back to the same profile.
std::vector<std::string> DefaultUsbResources() {
    std::vector<std::string> names;
    char buffer[128];
    for (const auto& profile : AllSimProfiles()) {
        if (profile.usbVendorId == 0) continue;  // reachable over LAN only
        std::snprintf(buffer, sizeof buffer, "USB0::0x%04X::0x%04X::%s::INSTR", profile.usbVendorId,
                      profile.usbProductId, profile.usbSerial.c_str());
        names.emplace_back(buffer);
    }
    return names;
}

// VISA expressions: "?" is any one character, "*" repeats what precedes it; matching ignores case.
bool MatchesExpression(const std::string& expression, const std::string& name) {
    // Builds a std::regex from the expression. "?" becomes ".", "*" and brackets pass through as
    // regex operators, and other metacharacters are escaped. Example: "USB?*INSTR" becomes
    // "USB.*INSTR" and matches every USB instrument name.
    std::string pattern;
    for (char c : expression) {
        if (c == '?') {
            pattern += '.';
        } else if (c == '*' || c == '[' || c == ']') {
            pattern += c;
        } else if (std::strchr(".+()^${}|\\", c)) {
            pattern += '\\';
            pattern += c;
        } else {
            pattern += c;
        }
    }
    try {
        // regex_match needs the whole name to match; an expression std::regex rejects simply
        // matches nothing.
        return std::regex_match(name, std::regex(pattern, std::regex::icase));
    } catch (const std::regex_error&) {
        return false;
    }
}

// Copies at most VI_FIND_BUFLEN - 1 characters and always terminates, so desc must hold
// VI_FIND_BUFLEN chars; a null desc is skipped.
void CopyName(const std::string& name, ViChar desc[]) {
    if (!desc) return;
    const std::size_t length = std::min<std::size_t>(name.size(), VI_FIND_BUFLEN - 1);
    std::memcpy(desc, name.data(), length);
    desc[length] = '\0';
}

// Caller holds registry.mutex and passes a non-null handle; it never fails.
ViStatus NewObject(Registry& registry, SimObject object, ViSession* handle) {
    const ViSession id = registry.nextHandle++;
    registry.objects.emplace(id, std::move(object));
    *handle = id;
    return VI_SUCCESS;
}

// Looks up an open instrument session and applies the registry's switches in order. An "exception"
// instrument throws, with the lock_guard releasing the mutex as it leaves. A switched-off one
// gives VI_ERROR_CONN_LOST. The lock is released on return, so the instrument's Write and Read run
// without it and a slow reply does not hold up other sessions.
std::shared_ptr<SimInstrument> SessionInstrument(ViSession vi, int* timeoutMs, ViStatus* status) {
    auto& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    const auto found = registry.objects.find(vi);
    if (found == registry.objects.end() || found->second.kind != ObjectKind::Instrument) {
        *status = VI_ERROR_INV_OBJECT;
        return nullptr;
    }
    if (registry.throwing.count(found->second.instrument.get()))
        throw std::runtime_error("simulated failure inside the VISA library");
    if (registry.switchedOff.count(found->second.instrument.get())) {
        *status = VI_ERROR_CONN_LOST;
        return nullptr;
    }
    if (timeoutMs) {
        // viOpen always stores VI_ATTR_TMO_VALUE, so operator[] finds it. Values of 0x7FFFFFFF and
        // up, such as VI_TMO_INFINITE, are clamped to fit an int.
        const ViAttrState timeout = found->second.attributes[VI_ATTR_TMO_VALUE];
        *timeoutMs = timeout >= 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(timeout);
    }
    *status = VI_SUCCESS;
    return found->second.instrument;
}

// The device on a session's serial port, or nullptr (also for a plain session).
std::shared_ptr<SerialEndpoint> SessionSerialDevice(ViSession vi, int* timeoutMs) {
    auto& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    const auto found = registry.objects.find(vi);
    if (found == registry.objects.end() || !found->second.serialDevice) return nullptr;
    if (timeoutMs) {
        const ViAttrState timeout = found->second.attributes[VI_ATTR_TMO_VALUE];
        *timeoutMs = timeout >= 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(timeout);
    }
    return found->second.serialDevice;
}

// Resolves and creates the instrument without opening a session, so test hooks reach an instrument
// before or without viOpen; null for names Resolve rejects.
std::shared_ptr<SimInstrument> InstrumentForName(const char* resource) {
    const auto resolved = Resolve(resource);
    if (resolved.status != VI_SUCCESS) return nullptr;
    auto& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    return InstrumentLocked(registry, resolved);
}

// Width in bytes of each attribute's value, as VISA defines its type.
int AttributeWidth(ViAttr attribute) {
    switch (attribute) {
        case VI_ATTR_TMO_VALUE:
        case VI_ATTR_ASRL_BAUD:
            return 4;
        case VI_ATTR_TERMCHAR:
            return 1;
        case VI_ATTR_ASRL_DATA_BITS:
        case VI_ATTR_ASRL_PARITY:
        case VI_ATTR_ASRL_STOP_BITS:
        case VI_ATTR_ASRL_FLOW_CNTRL:
        case VI_ATTR_ASRL_END_IN:
        case VI_ATTR_ASRL_END_OUT:
        case VI_ATTR_TERMCHAR_EN:
        case VI_ATTR_SEND_END_EN:
        case VI_ATTR_SUPPRESS_END_EN:
        case VI_ATTR_INTF_TYPE:
        case VI_ATTR_INTF_NUM:
            return 2;
        default:
            return 0;
    }
}

// The attributes viSetAttribute accepts only on ASRL sessions; on a port with a device, each
// change is passed to its peer.
bool IsSerialAttribute(ViAttr attribute) {
    return attribute == VI_ATTR_ASRL_BAUD || attribute == VI_ATTR_ASRL_DATA_BITS ||
           attribute == VI_ATTR_ASRL_PARITY || attribute == VI_ATTR_ASRL_STOP_BITS ||
           attribute == VI_ATTR_ASRL_FLOW_CNTRL || attribute == VI_ATTR_ASRL_END_IN ||
           attribute == VI_ATTR_ASRL_END_OUT;
}

}  // namespace
}  // namespace quorvel

using namespace quorvel;

extern "C" {

// Each call makes a new manager handle rather than returning one shared default; all managers
// share the single registry.
ViStatus viOpenDefaultRM(ViPSession vi) {
    return GuardedEntry("viOpenDefaultRM", [&]() -> ViStatus {
        if (!vi) return VI_ERROR_INV_PARAMETER;
        auto& registry = TheRegistry();
        std::lock_guard lock(registry.mutex);
        SimObject manager;
        manager.kind = ObjectKind::ResourceManager;
        return NewObject(registry, std::move(manager), vi);
    });
}

// Mode and timeout are ignored. Resolve runs before the lock, but its error is returned only after
// the manager handle checks out, so a bad manager wins over a bad name. The instrument is created
// and linked to the bench before the switched-off and busy checks, so it exists even when the open
// fails.
ViStatus viOpen(ViSession sesn, ViConstRsrc name, ViAccessMode mode, ViUInt32 timeout, ViPSession vi) {
    return GuardedEntry("viOpen", [&]() -> ViStatus {
        (void)mode;
        (void)timeout;
        if (!vi) return VI_ERROR_INV_PARAMETER;
        *vi = 0;
        const auto resolved = Resolve(name);
        auto& registry = TheRegistry();
        std::lock_guard lock(registry.mutex);
        const auto manager = registry.objects.find(sesn);
        if (manager == registry.objects.end() || manager->second.kind != ObjectKind::ResourceManager) {
            return VI_ERROR_INV_OBJECT;
        }
        if (resolved.status != VI_SUCCESS) return resolved.status;
        SimObject session;
        session.kind = ObjectKind::Instrument;
        session.manager = sesn;
        session.instrument = InstrumentLocked(registry, resolved);
        if (registry.switchedOff.count(session.instrument.get())) {
            // Off the bus (USB), or no host answers (LAN).
            return resolved.interfaceType == VI_INTF_USB ? VI_ERROR_RSRC_NFOUND : VI_ERROR_TMO;
        }
        // With the exclusive switch, an open session to the same instrument from any manager makes
        // this open fail with VI_ERROR_RSRC_BUSY.
        if (registry.exclusive.count(session.instrument.get())) {
            for (const auto& [handle, object] : registry.objects)
                if (object.kind == ObjectKind::Instrument && object.instrument == session.instrument)
                    return VI_ERROR_RSRC_BUSY;
        }
        session.resourceName = name;
        session.serial = resolved.serial;
        session.interfaceType = resolved.interfaceType;
        // Defaults: a 2000 ms timeout, "\n" as termination character with read termination off,
        // END sent with writes, and the interface type from Resolve.
        session.attributes = {{VI_ATTR_TMO_VALUE, 2000},    {VI_ATTR_TERMCHAR, 0x0A},
                              {VI_ATTR_TERMCHAR_EN, 0},     {VI_ATTR_SEND_END_EN, 1},
                              {VI_ATTR_SUPPRESS_END_EN, 0}, {VI_ATTR_INTF_TYPE, resolved.interfaceType},
                              {VI_ATTR_INTF_NUM, 0}};
        if (resolved.serial) {
            ReadSerialDevicesLocked(registry);
            // A port named by its device ("ASRL/dev/ttyUSB0") is found only where a device was put
            // behind that name; otherwise nothing is there, as in a library that knows its ports
            // by number only, and the program names the port by number.
            const bool numbered =
                resolved.key.size() > 4 && std::all_of(resolved.key.begin() + 4, resolved.key.end(),
                                                       [](char c) { return c >= '0' && c <= '9'; });
            if (!numbered && registry.serialDevices.find(resolved.key) == registry.serialDevices.end())
                return VI_ERROR_RSRC_NFOUND;
            // A numbered port with no device behind it still opens without a serialDevice. Its
            // writes and reads then go to the bare instrument made from SerialPeerProfile.
            ViUInt32 baud = 9600;
            const auto device = registry.serialDevices.find(resolved.key);
            if (device != registry.serialDevices.end()) {
                // Each session gets its own endpoint around the port's shared peer, so the device
                // keeps its state across sessions.
                session.serialDevice = std::make_shared<SerialEndpoint>(device->second.peer);
                baud = device->second.baud;
            }
            // Serial defaults are 8 data bits, no parity, one stop bit and no flow control; reads
            // end on the termination character, and writes add no end.
            session.attributes.insert({{VI_ATTR_ASRL_BAUD, baud},
                                       {VI_ATTR_ASRL_DATA_BITS, 8},
                                       {VI_ATTR_ASRL_PARITY, VI_ASRL_PAR_NONE},
                                       {VI_ATTR_ASRL_STOP_BITS, VI_ASRL_STOP_ONE},
                                       {VI_ATTR_ASRL_FLOW_CNTRL, VI_ASRL_FLOW_NONE},
                                       {VI_ATTR_ASRL_END_IN, VI_ASRL_END_TERMCHAR},
                                       {VI_ATTR_ASRL_END_OUT, VI_ASRL_END_NONE}});
        }
        return NewObject(registry, std::move(session), vi);
    });
}

// Searches only the USB resource list, so LAN, SIM and serial names are never found, though viOpen
// accepts them. On a match, desc gets the first name, retCnt the count, and a find list handle is
// made for viFindNext. Both vi and retCnt may be null.
ViStatus viFindRsrc(ViSession sesn, ViConstString expr, ViPFindList vi, ViPUInt32 retCnt, ViChar desc[]) {
    return GuardedEntry("viFindRsrc", [&]() -> ViStatus {
        if (retCnt) *retCnt = 0;
        if (vi) *vi = 0;
        auto& registry = TheRegistry();
        std::lock_guard lock(registry.mutex);
        const auto manager = registry.objects.find(sesn);
        if (manager == registry.objects.end() || manager->second.kind != ObjectKind::ResourceManager) {
            return VI_ERROR_INV_OBJECT;
        }
        if (!expr) return VI_ERROR_INV_EXPR;
        // The default list is built at the first search unless qvsim_set_usb_resources has already
        // set one.
        if (!registry.usbResourcesSet) {
            registry.usbResources = DefaultUsbResources();
            registry.usbResourcesSet = true;
        }
        SimObject list;
        list.kind = ObjectKind::FindList;
        list.manager = sesn;
        for (const auto& name : registry.usbResources) {
            // A leading "!" marks an entry whose viFindNext fails (tests of the search loop).
            const bool failing = !name.empty() && name[0] == '!';
            // Matching uses the name without its "!", but the stored entry keeps it so viFindNext
            // can fail on it.
            if (MatchesExpression(expr, failing ? name.substr(1) : name)) list.found.push_back(name);
        }
        // No match returns VI_ERROR_RSRC_NFOUND and creates no find list.
        if (list.found.empty()) return VI_ERROR_RSRC_NFOUND;
        if (retCnt) *retCnt = static_cast<ViUInt32>(list.found.size());
        CopyName(list.found[0], desc);
        list.nextFound = 1;
        ViSession handle = 0;
        NewObject(registry, std::move(list), &handle);
        if (vi) *vi = handle;
        return VI_SUCCESS;
    });
}

// Moves past a "!" entry even as it fails, so the next call goes on to the following name. Past
// the end it keeps returning VI_ERROR_RSRC_NFOUND.
ViStatus viFindNext(ViFindList vi, ViChar desc[]) {
    return GuardedEntry("viFindNext", [&]() -> ViStatus {
        auto& registry = TheRegistry();
        std::lock_guard lock(registry.mutex);
        const auto found = registry.objects.find(vi);
        if (found == registry.objects.end() || found->second.kind != ObjectKind::FindList)
            return VI_ERROR_INV_OBJECT;
        auto& list = found->second;
        if (list.nextFound >= list.found.size()) return VI_ERROR_RSRC_NFOUND;
        const std::string& name = list.found[list.nextFound++];
        if (!name.empty() && name[0] == '!') return VI_ERROR_IO;
        CopyName(name, desc);
        return VI_SUCCESS;
    });
}

// Accepts any handle kind. Sessions and find lists are simply dropped, and the instrument stays in
// the registry with its state.
ViStatus viClose(ViObject vi) {
    return GuardedEntry("viClose", [&]() -> ViStatus {
        auto& registry = TheRegistry();
        std::lock_guard lock(registry.mutex);
        const auto found = registry.objects.find(vi);
        if (found == registry.objects.end()) return VI_ERROR_INV_OBJECT;
        if (found->second.kind == ObjectKind::ResourceManager) {
            // Closing a resource manager closes everything opened through it.
            for (auto it = registry.objects.begin(); it != registry.objects.end();) {
                // erase returns the next iterator, keeping the loop valid. The manager's own entry
                // has manager 0, so the erase after the loop removes it.
                it = it->second.manager == vi ? registry.objects.erase(it) : std::next(it);
            }
        }
        registry.objects.erase(vi);
        return VI_SUCCESS;
    });
}

// Checks the session before the buffer, so a closed handle reports VI_ERROR_INV_OBJECT even with a
// null buffer. On a port with a device the raw bytes go to it; otherwise they form one message to
// the instrument. A failed instrument write gives VI_ERROR_CONN_LOST when the link_closed fault is
// set, else VI_ERROR_IO, and retCnt stays 0.
ViStatus viWrite(ViSession vi, ViConstBuf buf, ViUInt32 cnt, ViPUInt32 retCnt) {
    return GuardedEntry("viWrite", [&]() -> ViStatus {
        if (retCnt) *retCnt = 0;
        ViStatus status = VI_SUCCESS;
        const auto instrument = SessionInstrument(vi, nullptr, &status);
        if (!instrument) return status;
        if (!buf && cnt > 0) return VI_ERROR_USER_BUF;
        if (const auto device = SessionSerialDevice(vi, nullptr)) {
            const ViStatus written = device->Write(reinterpret_cast<const char*>(buf), cnt);
            if (retCnt && written == VI_SUCCESS) *retCnt = cnt;
            return written;
        }
        const std::string message(reinterpret_cast<const char*>(buf), cnt);
        if (!instrument->Write(message))
            return instrument->Faults().linkClosed ? VI_ERROR_CONN_LOST : VI_ERROR_IO;
        if (retCnt) *retCnt = cnt;
        return VI_SUCCESS;
    });
}

// The session timeout in ms bounds the wait. A chunk without end means the reply goes on beyond
// cnt bytes, and VI_SUCCESS_MAX_CNT tells the caller to read again.
ViStatus viRead(ViSession vi, ViPBuf buf, ViUInt32 cnt, ViPUInt32 retCnt) {
    return GuardedEntry("viRead", [&]() -> ViStatus {
        if (retCnt) *retCnt = 0;
        ViStatus status = VI_SUCCESS;
        int timeoutMs = 0;
        const auto instrument = SessionInstrument(vi, &timeoutMs, &status);
        if (!instrument) return status;
        if (!buf && cnt > 0) return VI_ERROR_USER_BUF;
        if (const auto device = SessionSerialDevice(vi, &timeoutMs)) {
            std::size_t got = 0;
            const ViStatus read = device->Read(reinterpret_cast<char*>(buf), cnt, timeoutMs, &got);
            if (retCnt) *retCnt = static_cast<ViUInt32>(got);
            return read;
        }
        const auto chunk = instrument->Read(cnt, timeoutMs);
        if (chunk.status == SimInstrument::ReadStatus::Closed) return VI_ERROR_CONN_LOST;
        if (chunk.status == SimInstrument::ReadStatus::Timeout) return VI_ERROR_TMO;
        std::memcpy(buf, chunk.bytes.data(), chunk.bytes.size());
        if (retCnt) *retCnt = static_cast<ViUInt32>(chunk.bytes.size());
        return chunk.end ? VI_SUCCESS : VI_SUCCESS_MAX_CNT;
    });
}

// mask must be nonzero and fit in 8 bits, else VI_ERROR_INV_MASK. Only the read-side discard bits
// act; the other bits are accepted and ignored.
ViStatus viFlush(ViSession vi, ViUInt16 mask) {
    return GuardedEntry("viFlush", [&]() -> ViStatus {
        ViStatus status = VI_SUCCESS;
        const auto instrument = SessionInstrument(vi, nullptr, &status);
        if (!instrument) return status;
        if (mask == 0 || (mask & ~0xFF)) return VI_ERROR_INV_MASK;
        // Discarding the read buffer drops the replies the instrument still holds for this session.
        if (mask & (VI_READ_BUF_DISCARD | VI_IO_IN_BUF_DISCARD)) {
            if (const auto device = SessionSerialDevice(vi, nullptr))
                device->Flush();
            else
                instrument->Clear(true);
        }
        return VI_SUCCESS;
    });
}

// Unlike viFlush, this passes no argument to Clear and does not check for a serial device: on a
// serial session it reaches the instrument, not the device.
ViStatus viClear(ViSession vi) {
    return GuardedEntry("viClear", [&]() -> ViStatus {
        ViStatus status = VI_SUCCESS;
        const auto instrument = SessionInstrument(vi, nullptr, &status);
        if (!instrument) return status;
        instrument->Clear();
        return VI_SUCCESS;
    });
}

// Works on any handle kind, but only instrument sessions store attributes, so a manager or find
// list answers VI_ERROR_NSUP_ATTR. VI_ATTR_RSRC_NAME is copied as a string. Others are narrowed to
// their VISA width, for example VI_ATTR_TERMCHAR 0x0A written as one ViUInt8, so attrValue must
// point at storage of that width.
ViStatus viGetAttribute(ViObject vi, ViAttr attrName, void* attrValue) {
    return GuardedEntry("viGetAttribute", [&]() -> ViStatus {
        if (!attrValue) return VI_ERROR_INV_PARAMETER;
        auto& registry = TheRegistry();
        std::lock_guard lock(registry.mutex);
        const auto found = registry.objects.find(vi);
        if (found == registry.objects.end()) return VI_ERROR_INV_OBJECT;
        const auto& object = found->second;
        if (attrName == VI_ATTR_RSRC_NAME && object.kind == ObjectKind::Instrument) {
            CopyName(object.resourceName, static_cast<ViChar*>(attrValue));
            return VI_SUCCESS;
        }
        const auto value = object.attributes.find(attrName);
        if (value == object.attributes.end()) return VI_ERROR_NSUP_ATTR;
        switch (AttributeWidth(attrName)) {
            case 4:
                *static_cast<ViUInt32*>(attrValue) = static_cast<ViUInt32>(value->second);
                break;
            case 2:
                *static_cast<ViUInt16*>(attrValue) = static_cast<ViUInt16>(value->second);
                break;
            case 1:
                *static_cast<ViUInt8*>(attrValue) = static_cast<ViUInt8>(value->second);
                break;
            default:
                return VI_ERROR_NSUP_ATTR;
        }
        return VI_SUCCESS;
    });
}

// Accepts only instrument sessions and attributes with a known width. Serial attributes are
// accepted only on ASRL sessions, and the interface type and number are read-only. Values are
// stored as given, and on a port with a device each serial change is passed to its peer as the new
// line settings.
ViStatus viSetAttribute(ViObject vi, ViAttr attrName, ViAttrState attrValue) {
    return GuardedEntry("viSetAttribute", [&]() -> ViStatus {
        auto& registry = TheRegistry();
        std::lock_guard lock(registry.mutex);
        const auto found = registry.objects.find(vi);
        if (found == registry.objects.end()) return VI_ERROR_INV_OBJECT;
        auto& object = found->second;
        if (object.kind != ObjectKind::Instrument || AttributeWidth(attrName) == 0) return VI_ERROR_NSUP_ATTR;
        if (IsSerialAttribute(attrName) && !object.serial) return VI_ERROR_NSUP_ATTR;
        if (attrName == VI_ATTR_INTF_TYPE || attrName == VI_ATTR_INTF_NUM) return VI_ERROR_ATTR_READONLY;
        object.attributes[attrName] = attrValue;
        if (object.serialDevice && IsSerialAttribute(attrName))
            object.serialDevice->Peer().LineChanged(LineFromAttributes(object.attributes));
        return VI_SUCCESS;
    });
}

// The handle plays no part; the text depends only on the status code.
ViStatus viStatusDesc(ViObject vi, ViStatus status, ViChar desc[]) {
    (void)vi;
    return GuardedEntry("viStatusDesc", [&] { return DescribeVisaStatus(status, desc); });
}

// The version entry of our own VISA library: the simulation is built with the program.
const char* qvVisaVersion(void) {
    return QV_FILE_VERSION;
}

}  // extern "C"

// Raw pointer to the instrument for tests; null for a name Resolve rejects. The registry holds an
// owning pointer until qvsim_reset.
QVSIM_EXPORT void* qvsim_instrument(const char* resource) {
    return GuardedCall("qvsim_instrument", static_cast<void*>(nullptr),
                       [&]() -> void* { return InstrumentForName(resource).get(); });
}

// Replaces the list viFindRsrc searches with names separated by "," or newline. Spaces and "\r"
// are dropped anywhere, and empty entries are skipped. Example: "USB0::0x1::0x2::A::INSTR,
// !USB0::0x1::0x2::B::INSTR" gives two names, the second failing in viFindNext. A null argument
// restores the default list at the next search; an empty string leaves an empty list, so every
// search fails.
QVSIM_EXPORT void qvsim_set_usb_resources(const char* names) {
    GuardedCall("qvsim_set_usb_resources", [&] {
        auto& registry = TheRegistry();
        std::lock_guard lock(registry.mutex);
        registry.usbResources.clear();
        registry.usbResourcesSet = names != nullptr;
        if (!names) return;
        std::string current;
        for (const char* p = names;; ++p) {
            if (*p == ',' || *p == '\n' || *p == '\0') {
                if (!current.empty()) registry.usbResources.push_back(current);
                current.clear();
                if (*p == '\0') break;
            } else if (*p != '\r' && *p != ' ') {
                current += *p;
            }
        }
    });
}

// Installs the test's millisecond clock for the simulation; unlike the other hooks it is not
// wrapped in GuardedCall.
QVSIM_EXPORT void qvsim_set_clock(long long (*now_ms)(void)) {
    quorvel::SetSimClock(now_ms, true);
}

// Makes a LAN host answer as a profile. TCPIP resolution checks this table before trying the host
// as a profile name, and two hosts mapped to one profile reach the same instrument. A null or
// empty profile removes the mapping; an empty address or unknown profile returns -1.
QVSIM_EXPORT int qvsim_set_address_profile(const char* address, const char* profile) {
    return GuardedCall("qvsim_set_address_profile", -1, [&]() -> int {
        if (!address || !*address) return -1;
        auto& addresses = TheAddressProfiles();
        std::lock_guard lock(addresses.mutex);
        if (!profile || !*profile) {
            addresses.profiles.erase(Lower(address));
            return 0;
        }
        if (!FindSimProfile(Lower(profile))) return -1;
        addresses.profiles[Lower(address)] = Lower(profile);
        return 0;
    });
}

QVSIM_EXPORT unsigned long long qvsim_next_log_stamp(void) {
    return quorvel::SimInstrument::NextLogStamp();
}

// Drops every handle, instrument, switch set, serial device and address mapping, so the next test
// starts from the profiles alone. It holds the registry lock, then the address lock; no other hook
// holds both.
QVSIM_EXPORT void qvsim_reset(void) {
    GuardedCall("qvsim_reset", [&] {
        auto& registry = TheRegistry();
        std::lock_guard lock(registry.mutex);
        registry.objects.clear();
        registry.instruments.clear();
        registry.generator.reset();
        registry.usbResources.clear();
        registry.usbResourcesSet = false;
        registry.throwing.clear();
        registry.switchedOff.clear();
        registry.exclusive.clear();
        registry.serialDevices.clear();
        registry.serialDevicesRead = false;
        auto& addresses = TheAddressProfiles();
        std::lock_guard addressLock(addresses.mutex);
        addresses.profiles.clear();
    });
}

// Puts a device spec behind a serial port for later viOpen calls; sessions already open keep their
// endpoint. The environment list is read first, so its later first read cannot overwrite this
// entry. Baud 0 means 9600, and an empty device removes the port's device. Non-serial names or
// specs MakeSerialPeer rejects return -1.
QVSIM_EXPORT int qvsim_set_serial_peer(const char* resource, const char* device, unsigned long baud) {
    return GuardedCall("qvsim_set_serial_peer", -1, [&]() -> int {
        const auto resolved = Resolve(resource);
        if (resolved.status != VI_SUCCESS || !resolved.serial) return -1;
        auto& registry = TheRegistry();
        std::lock_guard lock(registry.mutex);
        ReadSerialDevicesLocked(registry);
        if (!device || !*device) {
            registry.serialDevices.erase(resolved.key);
            return 0;
        }
        auto peer = MakeSerialPeer(device);
        if (!peer) return -1;
        registry.serialDevices[resolved.key] = {peer, baud == 0 ? 9600u : static_cast<ViUInt32>(baud)};
        return 0;
    });
}

// Borrowed pointer to the port's peer for test scripting, null when the port has none; the
// registry keeps ownership.
QVSIM_EXPORT void* qvsim_serial_peer(const char* resource) {
    return GuardedCall("qvsim_serial_peer", static_cast<void*>(nullptr), [&]() -> void* {
        const auto resolved = Resolve(resource);
        if (resolved.status != VI_SUCCESS || !resolved.serial) return nullptr;
        auto& registry = TheRegistry();
        std::lock_guard lock(registry.mutex);
        ReadSerialDevicesLocked(registry);
        const auto found = registry.serialDevices.find(resolved.key);
        return found == registry.serialDevices.end() ? nullptr : found->second.peer.get();
    });
}

// Creates the instrument if needed, so switches can be set before viOpen. exception, switched_off
// and exclusive are registry sets read by the entry points. The other faults are copied from the
// instrument, one field changed and written back, so the rest persist. Counts below 0 become 0,
// esr_incomplete_polls below -1 becomes -1, and unknown names return -1.
QVSIM_EXPORT int qvsim_set_fault(const char* resource, const char* fault, long value) {
    return GuardedCall("qvsim_set_fault", -1, [&]() -> int {
        const auto instrument = InstrumentForName(resource);
        if (!instrument || !fault) return -1;
        SimFaults faults = instrument->Faults();
        const std::string name = fault;
        if (name == "exception" || name == "switched_off" || name == "exclusive") {
            auto& registry = TheRegistry();
            // The registry lock is taken only here, since InstrumentForName has already released
            // it.
            std::lock_guard lock(registry.mutex);
            std::set<const SimInstrument*>& set = name == "exception"      ? registry.throwing
                                                  : name == "switched_off" ? registry.switchedOff
                                                                           : registry.exclusive;
            if (value != 0)
                set.insert(instrument.get());
            else
                set.erase(instrument.get());
            return 0;
        }
        if (name == "no_reply")
            faults.noReply = value != 0;
        else if (name == "write_failure")
            faults.writeFailure = value != 0;
        else if (name == "truncated_block")
            faults.truncatedBlock = value != 0;
        else if (name == "link_closed")
            faults.linkClosed = value != 0;
        else if (name == "nan_value")
            faults.nanValue = value != 0;
        else if (name == "bad_value")
            faults.badValue = value != 0;
        else if (name == "reply_delay_ms")
            faults.replyDelayMs = static_cast<int>(std::max(0L, value));
        else if (name == "repeat_frame")
            faults.repeatFrame = value != 0;
        else if (name == "overlong_reply")
            faults.overlongReply = static_cast<std::size_t>(std::max(0L, value));
        else if (name == "close_after_commands")
            faults.closeAfterCommands = static_cast<int>(std::max(0L, value));
        else if (name == "garbage_reply")
            faults.garbageReply = value != 0;
        else if (name == "esr_incomplete_polls")
            faults.esrIncompletePolls = static_cast<int>(std::max(-1L, value));
        else
            return -1;
        instrument->SetFaults(faults);
        return 0;
    });
}

// Returns the log's full length in bytes, one "\n"-ended line per entry, even when the buffer is
// too small. The copy is cut to size - 1 bytes and terminated, so a call with size 0 and clear 0
// finds the length first. A nonzero clear takes the entries so they are not returned again.
QVSIM_EXPORT long qvsim_command_log(const char* resource, char* buffer, size_t size, int clear) {
    return GuardedCall("qvsim_command_log", -1L, [&]() -> long {
        const auto instrument = InstrumentForName(resource);
        if (!instrument) return -1;
        const auto log = clear ? instrument->TakeCommandLog() : instrument->CommandLog();
        std::string text;
        for (const auto& line : log) text += line + "\n";
        if (buffer && size > 0) {
            const std::size_t length = std::min(text.size(), size - 1);
            std::memcpy(buffer, text.data(), length);
            buffer[length] = '\0';
        }
        return static_cast<long>(text.size());
    });
}
