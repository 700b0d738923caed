/*
 * Builds the fixed catalogue of simulated analyzer dialects and serves lookups into it.
 * BuildProfiles fills in each built-in profile by hand: identity, terminator, sweep points, trace
 * format and queries, settings after "*RST" and USB IDs. It then appends the identity variants,
 * which copy a built-in, and patches the FPH point count and the later Siglent list forms. The
 * order matters: every base must be in the list before its variants are copied, and the patches
 * must come last because they target variant names. SimProfiles builds the list once, and
 * FindSimProfile and FindSimProfileByUsb search by name or by USB ID pair.
 */
#include "sim_profile.h"

#include "generator_profiles.h"

namespace quorvel {

namespace {

// Settings every analyzer answers after "*RST"; the profiles add their own or override these.
std::vector<std::pair<std::string, std::string>> CommonDefaults(
    int points, std::vector<std::pair<std::string, std::string>> extra) {
    // The ten common keys are distinct, so each key of extra replaces at most one entry, and any
    // key not among them is appended in extra's order. For example, dsa815's
    // {"BAND:EMIF:STAT","0"} turns "OFF" into "0", and its "SYST:PRES:TYPE" becomes the eleventh
    // entry. Values are text, so std::to_string(601) stores "601".
    std::vector<std::pair<std::string, std::string>> all = {
        {"INST:SEL", "SA"},         {"SWE:POIN", std::to_string(points)},
        {"UNIT:POW", "DBM"},        {"SWE:TIME", "1"},
        {"FREQ:STAR", "0"},         {"FREQ:STOP", "1000000000"},
        {"DET:FUNC", "POS"},        {"BAND:EMIF:STAT", "OFF"},
        {"CALC:MARK1:Y", "-50.00"}, {"MARK1:LEV", "-50.00"},
    };
    for (auto& [key, value] : extra) {
        bool replaced = false;
        for (auto& entry : all) {
            // Keys are compared as exact strings with no header normalisation, so
            // "DISP:WIN:TRAC:Y:RLEV" and "DISP:WIND:TRAC:Y:RLEV" are separate entries.
            if (entry.first == key) {
                entry.second = value;
                replaced = true;
            }
        }
        if (!replaced) all.emplace_back(key, value);
    }
    return all;
}

// Further models that differ from a built-in profile only in their identity reply: one per
// model the program tells apart. Reachable as TCPIP0::<name>::INSTR (no USB name of their own).
// The DSA1030 and DSA700 send their floats least significant byte first whatever their firmware,
// as the DSA815 did before 00.01.19; the DSA832 and DSA875 send them big-endian from 00.01.06 on.
void AddIdentityVariants(std::vector<SimProfile>& list) {
    struct Variant {
        const char* base;
        const char* name;
        const char* identity;
    };
    // Each base names a built-in profile from BuildProfiles, never another variant, so the order
    // of these rows does not affect which profile gets copied.
    static const Variant variants[] = {
        {"rigol-dsa815", "rigol-dsa832", "Rigol Technologies,DSA832,DSA8B123456789,00.01.06.00.01"},
        {"rigol-dsa815", "rigol-dsa875", "Rigol Technologies,DSA875,DSA8C123456789,00.01.06.00.01"},
        {"rigol-dsa815-fw118", "rigol-dsa1030", "Rigol Technologies,DSA1030,DSA1A123456789,00.01.00.00.01"},
        {"rigol-dsa815-fw118", "rigol-dsa1030a", "Rigol Technologies,DSA1030A,DSA1B123456789,00.01.00.00.01"},
        {"rigol-dsa815-fw118", "rigol-dsa705", "Rigol Technologies,DSA705,DSA7A123456789,00.01.02.00.01"},
        {"rigol-dsa815-fw118", "rigol-dsa710", "Rigol Technologies,DSA710,DSA7B123456789,00.01.02.00.01"},
        {"rigol-rsa3030e", "rigol-rsa3015e", "Rigol Technologies,RSA3015E,RSA3A123456789,00.01.05.00.00"},
        {"rigol-rsa3030e", "rigol-rsa3015n", "Rigol Technologies,RSA3015N,RSA3B123456789,00.01.05.00.00"},
        {"rigol-rsa3030e", "rigol-rsa3030", "Rigol Technologies,RSA3030,RSA3C123456789,0.2.9"},
        {"rigol-rsa3030e", "rigol-rsa3030n", "Rigol Technologies,RSA3030N,RSA3D123456789,00.01.05.00.00"},
        {"rigol-rsa3030e", "rigol-rsa3045", "Rigol Technologies,RSA3045,RSA3F123456789,0.3.1"},
        {"rigol-rsa3030e", "rigol-rsa3045e", "Rigol Technologies,RSA3045E,RSA3G123456789,00.01.05.00.00"},
        {"rigol-rsa3030e", "rigol-rsa3045n", "Rigol Technologies,RSA3045N,RSA3H123456789,00.01.05.00.00"},
        {"rigol-rsa3030e", "rigol-rsa5032", "Rigol Technologies,RSA5032,RSA5A123456789,00.01.05.00.00"},
        {"rigol-rsa3030e", "rigol-rsa5065", "Rigol Technologies,RSA5065,RSA5B123456789,00.01.05.00.00"},
        {"siglent-ssa3021x", "siglent-ssa3032x", "Siglent Technologies,SSA3032X,SSA3XCAQ123456,2.1.1.2"},
        {"siglent-ssa3021x", "siglent-ssa3075x", "Siglent Technologies,SSA3075X,SSA3XDAQ123456,3.2.2.5.1R2"},
        {"siglent-ssa3021x", "bk-2682", "B&K Precision,2682,BK26820001,3.2.2.5"},
        {"siglent-ssa3021x", "bk-2683", "B&K Precision,2683,BK26830001,3.2.2.5"},
        {"siglent-ssa3021x", "lecroy-t3sa3100", "Teledyne LeCroy,T3SA3100,T3SA31000001,3.2.2.5"},
        {"siglent-ssa3021x", "lecroy-t3sa3200", "Teledyne LeCroy,T3SA3200,T3SA32000001,3.2.2.5"},
        {"siglent-ssa3021x", "vendor-spa921", "Vendor,SPA921X,SPA9210001,3.2.2.5"},
        {"siglent-ssa3021x", "vendor-spa932", "Vendor,SPA932X,SPA9320001,3.2.2.5"},
        {"siglent-sva1032x", "siglent-sva1015x", "Siglent Technologies,SVA1015X,SVA1XDAX123456,2.2.1.2.5"},
        {"siglent-sva1032x", "siglent-sva1075x", "Siglent Technologies,SVA1075X,SVA1XFAX123456,2.2.1.2.4"},
        {"siglent-sva1032x", "siglent-sha851a", "Siglent Technologies,SHA851A,SHA8XAAX123456,2.2.1.2.5"},
        {"siglent-sva1032x", "siglent-sha852a", "Siglent Technologies,SHA852A,SHA8XBAX123456,2.2.1.2.5"},
        {"siglent-sva1032x", "siglent-sha862a", "Siglent Technologies,SHA862A,SHA8XCAX123456,2.2.1.2.5"},
        {"siglent-ssa3021x", "siglent-ssa3015x-plus",
         "Siglent Technologies,SSA3015X Plus,SSA3PAAQ123456,3.2.2.5.1"},
        {"siglent-ssa3021x", "siglent-ssa3021x-plus",
         "Siglent Technologies,SSA3021X Plus,SSA3PBAQ123456,3.2.2.5.1"},
        {"siglent-ssa3021x", "siglent-ssa3032x-plus",
         "Siglent Technologies,SSA3032X Plus,SSA3PCAQ123456,3.2.2.5.1"},
        {"siglent-ssa3021x", "siglent-ssa3075x-plus",
         "Siglent Technologies,SSA3075X Plus,SSA3PDAQ123456,3.2.2.5.1"},
        {"siglent-ssa3021x", "siglent-ssa3032x-r",
         "Siglent Technologies,SSA3032X-R,SSA3RAAQ123456,3.2.2.5.1"},
        {"siglent-ssa3021x", "siglent-ssa3050x-r",
         "Siglent Technologies,SSA3050X-R,SSA3RBAQ123456,3.2.2.5.1"},
        {"siglent-ssa3021x", "siglent-ssa3075x-r",
         "Siglent Technologies,SSA3075X-R,SSA3RCAQ123456,3.2.2.5.1"},
        {"siglent-ssa3021x", "siglent-ssa5083a", "Siglent Technologies,SSA5083A,SSA5XAAQ123456,1.2.1.3.1"},
        {"siglent-ssa3021x", "siglent-ssa5085a", "Siglent Technologies,SSA5085A,SSA5XBAQ123456,1.2.1.3.1"},
        {"siglent-ssa3021x", "siglent-esa3g", "Siglent Technologies,ESA3G,ESA3XAAQ123456,3.2.2.5.1"},
        {"siglent-ssa3021x", "siglent-esa5g", "Siglent Technologies,ESA5G,ESA5XAAQ123456,3.2.2.5.1"},
        {"siglent-ssa3021x", "siglent-esa7g", "Siglent Technologies,ESA7G,ESA7XAAQ123456,3.2.2.5.1"},
        {"siglent-ssa3021x", "siglent-resa3g", "Siglent Technologies,RESA3G,RES3XAAQ123456,3.2.2.5.1"},
        {"siglent-ssa3021x", "siglent-resa5g", "Siglent Technologies,RESA5G,RES5XAAQ123456,3.2.2.5.1"},
        {"siglent-ssa3021x", "siglent-resa7g", "Siglent Technologies,RESA7G,RES7XAAQ123456,3.2.2.5.1"},
        // One identity per firmware row of the Siglent sequences.
        {"siglent-ssa3021x", "siglent-ssa3021x-fw1293",
         "Siglent Technologies,SSA3021X,SSA3XAAQ100001,1.2.9.3"},
        {"siglent-ssa3021x", "siglent-ssa3021x-fw1294",
         "Siglent Technologies,SSA3021X,SSA3XAAQ100002,1.2.9.4"},
        {"siglent-ssa3021x", "siglent-ssa3021x-fw1395",
         "Siglent Technologies,SSA3021X,SSA3XAAQ100003,1.3.9.5"},
        {"siglent-ssa3021x", "siglent-ssa3021x-fw2111",
         "Siglent Technologies,SSA3021X,SSA3XAAQ100004,2.1.1.1"},
        {"siglent-sva1032x", "siglent-sva1032x-fw22121",
         "Siglent Technologies,SVA1032X,SVA1XEAX100001,2.2.1.2.1"},
        {"siglent-sva1032x", "siglent-sva1032x-fw22127",
         "Siglent Technologies,SVA1032X,SVA1XEAX100002,2.2.1.2.7"},
        {"siglent-ssa3021x", "siglent-ssa3021x-plus-fw22123",
         "Siglent Technologies,SSA3021X Plus,SSA3PBAQ100001,2.2.1.2.3"},
        {"siglent-ssa3021x", "siglent-ssa3021x-plus-fw22125",
         "Siglent Technologies,SSA3021X Plus,SSA3PBAQ100002,2.2.1.2.5"},
        {"siglent-ssa3021x", "siglent-ssa3032x-r-fw32260r7",
         "Siglent Technologies,SSA3032X-R,SSA3RAAQ100001,3.2.2.6.0R7"},
        {"rs-fpc1500", "rs-fpc1000", "Rohde&Schwarz,FPC1000,1328.6660K02/102345,1.30"},
        {"rs-fpc1500", "rs-fpc1500-fw140", "Rohde&Schwarz,FPC1500,1328.6660K02/101235,1.40"},
        {"rs-fpc1500", "rs-fph", "Rohde&Schwarz,FPH,1321.1111K13/100001,1.60"},
        {"rs-fpc1500", "hameg-hms3010", "Hameg Instruments,HMS3010,012345678,1.5"},
        {"owon-xsa1036", "owon-xsa815", "OWON,XSA815-TG,2052005,V3.3.0"},
        {"owon-xsa1036", "owon-nsa1015", "OWON,NSA1015-TG,2052006,V3.3.0"},
        {"owon-xsa1036", "owon-hsa1016", "OWON,HSA1016-TG,2052007,V3.3.0"},
        {"owon-xsa1036", "label-mp700022", "Multicomp Pro,MP700022,2052008,V3.3.0"},
        {"owon-xsa1036", "label-mp700852", "Multicomp Pro,MP700852,2052009,V3.3.0"},
        {"owon-xsa1036", "label-mp700506", "Multicomp Pro,MP700506,2052010,V3.3.0"},
        {"unit-uts3036b", "unit-uts3021b", "UNI-T,UTS3021B,3021B2021001,V1.01.0001"},
        {"unit-uts3036b", "unit-uts1032", "UNI-T,UTS1032,1032A2021001,V1.01.0001"},
        {"unit-uts3036b", "unit-uts1015", "UNI-T,UTS1015,1015A2021001,V1.01.0001"},
        {"unit-uts3036b", "unit-uts5000", "UNI-T,UTS5000,5000A2021001,V1.01.0001"},
    };
    for (const auto& v : variants) {
        SimProfile profile;
        // The base is searched among the profiles already pushed. With no break, the last profile
        // of that name wins. If no base is found, the variant is a default-constructed SimProfile
        // that carries only the three fields set below.
        for (const auto& existing : list) {
            if (existing.name == v.base) profile = existing;
        }
        profile.name = v.name;
        profile.identity = v.identity;
        // For example: "identity of rigol-dsa832 on the rigol-dsa815 dialect".
        profile.description = std::string("identity of ") + v.name + " on the " + v.base + " dialect";
        // Clearing the USB IDs and serial keeps a variant from matching a USB lookup by its base's
        // vendor and product pair. Every other field of the base, including terminator, trace
        // format and defaults, is copied as it stands and may still be patched by BuildProfiles
        // afterwards.
        profile.usbVendorId = 0;
        profile.usbProductId = 0;
        profile.usbSerial.clear();
        list.push_back(profile);
    }
}

// Each built-in profile is pushed before AddIdentityVariants, which copies from them, and the
// patch passes follow it.
std::vector<SimProfile> BuildProfiles() {
    std::vector<SimProfile> list;

    // Rigol DSA815 with firmware 00.01.19: sends its trace floats most significant byte first.
    SimProfile dsa815;
    dsa815.name = "rigol-dsa815";
    dsa815.description = "Rigol DSA815, binary block, big-endian floats";
    dsa815.identity = "Rigol Technologies,DSA815,DSA8A123456789,00.01.19.00.02";
    dsa815.terminator = "\n";
    dsa815.sweepPoints = 601;
    // The trace fields are positional. The 9 is the block header's count of length digits, as the
    // RSA's 6 is for its "#6" header, and the final true lets the levels follow the unit setting.
    dsa815.trace = {SimTraceKind::BlockBigEndian, 9, "", 0, false, true};
    // Both trace numbers are answered with the trace reply.
    dsa815.traceQueries = {"TRAC:DATA? TRACE1", "TRAC:DATA? TRACE2"};
    dsa815.fixedReplies = {{"SYST:OPT", "0"}};
    // The reference level in dBm, as the family's level query names it.
    dsa815.defaults = CommonDefaults(
        601, {{"BAND:EMIF:STAT", "0"}, {"SYST:PRES:TYPE", "FACT"}, {"DISP:WIN:TRAC:Y:RLEV", "-20"}});
    dsa815.booleanSettings = {"BAND:EMIF:STAT"};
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
    // The RSA gives its reference level under the "DISP:WIND" spelling and under the FSC view's
    // header, both as exact keys.
    rsa.defaults = CommonDefaults(801, {{"BAND:EMIF:STAT", "0"},
                                        {"SYST:PRES:TYPE", "FACT"},
                                        {"DISP:WIND:TRAC:Y:RLEV", "-20"},
                                        {"DISP:FSC:VIEW:WIND:TRAC:Y:RLEV", "-20"}});
    rsa.booleanSettings = {"BAND:EMIF:STAT"};
    rsa.realtimeSpanHz = 40e6;
    // The real-time and EMI modes answer with ASCII lists.
    rsa.modeTraces = {{"RTSA", {SimTraceKind::AsciiList, 0, "", 0, false, true}},
                      {"EMI", {SimTraceKind::AsciiList, 0, "", 0, true, true}}};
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
    // Each value is 16 characters wide with a trailing ",", and the levels follow the unit
    // setting.
    ssa.trace = {SimTraceKind::AsciiList, 0, "", 16, true, true};
    ssa.traceQueries = {"TRAC:DATA? 1", "TRAC:DATA? 2", "TRAC1:DATA? TRACE1"};
    ssa.defaults = CommonDefaults(751, {{"SYST:PRES:TYPE", "DFT"},
                                        {"SYST:CONF:SYST", "SA"},
                                        {"DET:TRAC1", "POS"},
                                        {"QPD:DWEL:TIME", "0.1"},
                                        {"DISP:WIND:TRAC:Y:RLEV", "-20"}});
    ssa.levelSettings = {"DISP:WIND:TRAC:Y:RLEV"};
    ssa.realtimeSpanHz = 25e6;
    // "1.25s" reads back as "1.25", "150000 Hz" as "150000".
    ssa.valuesInBaseUnits = true;  // the real-time models (SSA3000X-R, SSA5000) analyse 25 MHz
    // The alias pairs the longer detector header with DET:TRAC1, the key that has a "POS" default
    // above.
    ssa.aliases = {{"DET:TRAC1:FUNC", "DET:TRAC1"}};
    // Real time: 800 values of 13 characters, 11200 bytes with the terminator.
    ssa.modeTraces = {{"RTSA", {SimTraceKind::AsciiList, 0, "", 13, false, true, 800}}};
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
    // The scan loop asks " trace1:data?" and " trace2:data?".
    fpc.traceQueries = {"TRAC:DATA? TRACE1", "TRAC:DATA?", "TRAC:DATA? TRACE2", "TRAC1:DATA?", "TRAC2:DATA?"};
    // This family answers the option query under "*OPT", where the Rigol profiles use "SYST:OPT".
    fpc.fixedReplies = {{"*OPT", "0"}};
    fpc.defaults = CommonDefaults(600, {{"DISP:WIND:TRAC:Y:RLEV", "-20"}});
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
    // "#9" followed by nine length digits gives the 11-character header. The final false keeps the
    // levels in dBm.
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
    // "#4" plus four digits gives the 6-character header.
    unit.trace = {SimTraceKind::AsciiList, 0, "#4", 0, false, false};
    unit.traceQueries = {"FETC:EMI1?", "FETC:EMI2?"};
    unit.defaults = CommonDefaults(601, {});
    unit.usbVendorId = 0x5656;
    unit.usbProductId = 0x0834;
    unit.usbSerial = "3036B2021001";
    list.push_back(unit);

    // Must run after every built-in is pushed, since it copies from them, and before the two
    // passes below, which look for variant names.
    AddIdentityVariants(list);

    // The FPH sweeps 700 points where the FPC sweeps 600.
    for (SimProfile& profile : list) {
        // "rs-fph" exists only as a variant of rs-fpc1500, so this pass cannot run before
        // AddIdentityVariants. Both the point count and the "*RST" default change so they agree.
        if (profile.name != "rs-fph") continue;
        profile.sweepPoints = 700;
        for (auto& [key, value] : profile.defaults)
            if (key == "SWE:POIN") value = "700";
    }

    // The later Siglent models send the SVA list form; from firmware 2.2.1.2.7 on (and on every
    // SSA3000X-R and SSA5000) in the unit set with ":UNIT:POW", before that always in dBm.
    for (SimProfile& profile : list) {
        const std::string& n = profile.name;
        const auto has = [&n](const char* part) { return n.find(part) != std::string::npos; };
        // This is a prefix test. The B&K, LeCroy and "vendor-" variants on the SSA dialect fail it
        // and keep the 16-character form.
        if (n.rfind("siglent-", 0) != 0) continue;
        // "-r" matches the "-r" models and also "siglent-resa...", and "ssa508" covers both
        // SSA5000 variants. A plain "siglent-ssa3021x" or "siglent-ssa3032x" matches none of these
        // and keeps the SSA form.
        const bool svaForm = has("-plus") || has("-r") || has("ssa508") || has("siglent-esa") ||
                             has("siglent-resa") || has("siglent-sva") || has("siglent-sha");
        if (!svaForm) continue;
        // sva.trace still holds the SVA form with levels in dBm; followsUnit is then decided per
        // profile.
        profile.trace = sva.trace;
        const bool older = has("fw22121") || has("fw22123") || has("fw22125");
        // "siglent-ssa3021x-plus-fw22125" takes the SVA form through "-plus" but is older, so its
        // levels stay in dBm. "siglent-sva1032x-fw22127" follows the unit. Plain
        // "siglent-sva1032x" and the SHA models match no part and stay in dBm. "esa" matches both
        // the ESA and RESA names.
        profile.trace.followsUnit =
            !older && (has("-plus") || has("-r") || has("ssa508") || has("esa") || has("fw22127"));
    }

    return list;
}

}  // namespace

const std::vector<SimProfile>& SimProfiles() {
    // The function-local static is built on the first call, initialised once even if first calls
    // race (C++11), and never modified afterwards, so references to it stay valid until exit.
    static const std::vector<SimProfile> profiles = BuildProfiles();
    return profiles;
}

const SimProfile* FindSimProfile(const std::string& name) {
    // Linear search with an exact, case-sensitive comparison. It returns a pointer into
    // AllSimProfiles' collection for the first profile of that name, or nullptr if there is none.
    for (const auto& profile : AllSimProfiles()) {
        if (profile.name == name) return &profile;
    }
    return nullptr;
}

const SimProfile* FindSimProfileByUsb(std::uint16_t vendorId, std::uint16_t productId) {
    // Both IDs must match, and the first match wins. Identity variants carry 0 for both IDs, so
    // they only match a lookup of 0 and 0.
    for (const auto& profile : AllSimProfiles()) {
        if (profile.usbVendorId == vendorId && profile.usbProductId == productId) return &profile;
    }
    return nullptr;
}

}  // namespace quorvel
