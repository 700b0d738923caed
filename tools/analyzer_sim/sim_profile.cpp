#include "sim_profile.h"

namespace quorvel {

namespace {

// Settings every analyzer answers after "*RST"; the profiles add their own or override these.
std::vector<std::pair<std::string, std::string>> CommonDefaults(
    int points, std::vector<std::pair<std::string, std::string>> extra) {
    std::vector<std::pair<std::string, std::string>> all = {
        {"INST:SEL", "SA"},         {"SWE:POIN", std::to_string(points)},
        {"UNIT:POW", "DBM"},        {"SWE:TIME", "1"},
        {"FREQ:STAR", "0"},         {"FREQ:STOP", "1000000000"},
        {"DET:FUNC", "POS"},        {"BAND:EMIF:STAT", "OFF"},
        {"CALC:MARK1:Y", "-50.00"},
    };
    for (auto& [key, value] : extra) {
        bool replaced = false;
        for (auto& entry : all) {
            if (entry.first == key) {
                entry.second = value;
                replaced = true;
            }
        }
        if (!replaced) all.emplace_back(key, value);
    }
    return all;
}

std::vector<SimProfile> BuildProfiles() {
    std::vector<SimProfile> list;

    // Rigol DSA815 with firmware 00.01.19: sends its trace floats most significant byte first.
    SimProfile dsa815;
    dsa815.name = "rigol-dsa815";
    dsa815.description = "Rigol DSA815, binary block, big-endian floats";
    dsa815.identity = "Rigol Technologies,DSA815,DSA8A123456789,00.01.19.00.02";
    dsa815.terminator = "\n";
    dsa815.sweepPoints = 601;
    dsa815.trace = {SimTraceKind::BlockBigEndian, 9, "", 0, false, true};
    dsa815.traceQueries = {"TRAC:DATA? TRACE1", "TRAC:DATA? TRACE2"};
    dsa815.fixedReplies = {{"SYST:OPT", "0"}};
    dsa815.defaults = CommonDefaults(601, {});
    dsa815.usbVendorId = 0x1AB1;
    dsa815.usbProductId = 0x0960;
    dsa815.usbSerial = "DSA8A123456789";
    list.push_back(dsa815);

    // The same model with firmware 00.01.18, which still sends little-endian floats.
    SimProfile dsa815Le = dsa815;
    dsa815Le.name = "rigol-dsa815-fw118";
    dsa815Le.description = "Rigol DSA815 (older firmware), binary block, little-endian floats";
    dsa815Le.identity = "Rigol Technologies,DSA815,DSA8A118000001,00.01.18.00.02";
    dsa815Le.trace.kind = SimTraceKind::BlockLittleEndian;
    dsa815Le.usbSerial = "DSA8A118000001";
    list.push_back(dsa815Le);

    // Rigol RSA: big-endian block with a six-digit length field.
    SimProfile rsa;
    rsa.name = "rigol-rsa3030e";
    rsa.description = "Rigol RSA3030E, binary block (#6), big-endian floats";
    rsa.identity = "Rigol Technologies,RSA3030E,RSA3E123456789,00.01.05.00.00";
    rsa.terminator = "\n";
    rsa.sweepPoints = 801;
    rsa.trace = {SimTraceKind::BlockBigEndian, 6, "", 0, false, true};
    rsa.traceQueries = {"TRAC:DATA? TRACE1", "TRAC:DATA? TRACE2"};
    rsa.fixedReplies = {{"SYST:OPT", "0"}};
    rsa.defaults = CommonDefaults(801, {});
    rsa.usbVendorId = 0x1AB1;
    rsa.usbProductId = 0x0968;
    rsa.usbSerial = "RSA3E123456789";
    list.push_back(rsa);

    // Siglent SSA3000X: 16-character values, each followed by ",".
    SimProfile ssa;
    ssa.name = "siglent-ssa3021x";
    ssa.description = "Siglent SSA3021X, ASCII list of 16-character values with trailing \",\"";
    ssa.identity = "Siglent Technologies,SSA3021X,SSA3XAAQ123456,3.2.2.5.1R2";
    ssa.terminator = "\n";
    ssa.sweepPoints = 751;
    ssa.trace = {SimTraceKind::AsciiList, 0, "", 16, true, true};
    ssa.traceQueries = {"TRAC:DATA? 1", "TRAC:DATA? 2"};
    ssa.defaults = CommonDefaults(751, {{"SYST:PRES:TYPE", "DFT"},
                                        {"SYST:CONF:SYST", "SA"},
                                        {"DET:TRAC1", "POS"},
                                        {"QPD:DWEL:TIME", "0.1"}});
    ssa.aliases = {{"DET:TRAC1:FUNC", "DET:TRAC1"}};
    ssa.usbVendorId = 0xF4EC;
    ssa.usbProductId = 0x1300;
    ssa.usbSerial = "SSA3XAAQ123456";
    list.push_back(ssa);

    // Siglent SVA1000X: 13-character values without trailing ",", levels always in dBm.
    SimProfile sva = ssa;
    sva.name = "siglent-sva1032x";
    sva.description = "Siglent SVA1032X, ASCII list of 13-character values, dBm";
    sva.identity = "Siglent Technologies,SVA1032X,SVA1XEAX123456,2.2.1.2.5";
    sva.trace = {SimTraceKind::AsciiList, 0, "", 13, false, false};
    sva.usbProductId = 0x1301;
    sva.usbSerial = "SVA1XEAX123456";
    list.push_back(sva);

    SimProfile fpc;
    fpc.name = "rs-fpc1500";
    fpc.description = "R&S FPC1500, ASCII list";
    fpc.identity = "Rohde&Schwarz,FPC1500,1328.6660K02/101234,1.30";
    fpc.terminator = "\n";
    fpc.sweepPoints = 600;
    fpc.trace = {SimTraceKind::AsciiList, 0, "", 0, false, true};
    fpc.traceQueries = {"TRAC:DATA? TRACE1", "TRAC:DATA?", "TRAC:DATA? TRACE2"};
    fpc.fixedReplies = {{"*OPT", "0"}};
    fpc.defaults = CommonDefaults(600, {});
    fpc.usbVendorId = 0x0AAD;
    fpc.usbProductId = 0x01BD;
    fpc.usbSerial = "101234";
    list.push_back(fpc);

    // OWON XSA: an 11-character length header, CR LF, levels always in dBm.
    SimProfile owon;
    owon.name = "owon-xsa1036";
    owon.description = "OWON XSA1036, ASCII list behind an 11-character header, CR LF";
    owon.identity = "OWON,XSA1036-TG,2052004,V3.3.0";
    owon.terminator = "\r\n";
    owon.sweepPoints = 601;
    owon.trace = {SimTraceKind::AsciiList, 0, "#9", 0, false, false};
    owon.traceQueries = {"TRAC:DATA? TRACE1"};
    owon.defaults = CommonDefaults(601, {});
    owon.usbVendorId = 0x5345;
    owon.usbProductId = 0x1234;
    owon.usbSerial = "2052004";
    list.push_back(owon);

    // UNI-T UTS3000: EMI trace behind a 6-character header, CR LF, levels always in dBm.
    SimProfile unit;
    unit.name = "unit-uts3036b";
    unit.description = "UNI-T UTS3036B, ASCII list behind a 6-character header, CR LF";
    unit.identity = "UNI-T,UTS3036B,3036B2021001,V1.01.0001";
    unit.terminator = "\r\n";
    unit.sweepPoints = 601;
    unit.trace = {SimTraceKind::AsciiList, 0, "#4", 0, false, false};
    unit.traceQueries = {"FETC:EMI1?", "FETC:EMI2?"};
    unit.defaults = CommonDefaults(601, {});
    unit.usbVendorId = 0x5656;
    unit.usbProductId = 0x0834;
    unit.usbSerial = "3036B2021001";
    list.push_back(unit);

    return list;
}

}  // namespace

const std::vector<SimProfile>& SimProfiles() {
    static const std::vector<SimProfile> profiles = BuildProfiles();
    return profiles;
}

const SimProfile* FindSimProfile(const std::string& name) {
    for (const auto& profile : SimProfiles()) {
        if (profile.name == name) return &profile;
    }
    return nullptr;
}

const SimProfile* FindSimProfileByUsb(std::uint16_t vendorId, std::uint16_t productId) {
    for (const auto& profile : SimProfiles()) {
        if (profile.usbVendorId == vendorId && profile.usbProductId == productId) return &profile;
    }
    return nullptr;
}

}  // namespace quorvel
