/*
 * Defines the simulated signal generators and a combined list of all simulated profiles. Generator
 * fills one SimProfile with what every generator shares (newline terminator, no sweep points, the
 * generator flag, values in base units, the *RST defaults, alias spellings and on/off settings),
 * and takes the identity and USB data from its arguments. BuildGenerators lists the models.
 * SimGeneratorProfiles and AllSimProfiles each build their vector once, as a function-local static
 * on first call, and return a reference that stays valid for the rest of the program.
 */
#include "generator_profiles.h"

namespace quorvel {

namespace {

constexpr std::uint16_t kSiglentVendorId = 0xF4EC;

// A productId of 0 leaves the USB fields unset and the serial unused; the sdg1032x entry passes 0
// and "", so it has no USB identity.
SimProfile Generator(const char* name, const char* identity, std::uint16_t productId, const char* serial,
                     const char* description) {
    SimProfile p;
    p.name = name;
    p.description = description;
    p.identity = identity;
    p.terminator = "\n";
    // Zero sweep points, since a generator has no trace to sweep.
    p.sweepPoints = 0;
    p.generator = true;
    p.valuesInBaseUnits = true;
    // What "*RST" leaves: output and modulation off.
    p.defaults = {
        {"SOUR:FREQ", "1000000000"},
        {"SOUR:POW", "-20"},
        {"OUTP", "0"},
        {"MOD", "0"},
        {"AM:STAT", "0"},
        {"AM:FREQ", "1000"},
        {"AM:DEPT", "30"},
        {"AM:SOUR", "INT"},
        {"AM:WAVE", "SINE"},
    };
    // Other spellings of the same settings (the short ":AM:FRE" the program sends among them).
    p.aliases = {
        {"FREQ", "SOUR:FREQ"},        {"POW", "SOUR:POW"},         {"POW:LEV", "SOUR:POW"},
        {"SOUR:POW:LEV", "SOUR:POW"}, {"OUTP:STAT", "OUTP"},       {"AM:FRE", "AM:FREQ"},
        {"SOUR:AM:FREQ", "AM:FREQ"},  {"SOUR:AM:FRE", "AM:FREQ"},  {"SOUR:AM:DEPT", "AM:DEPT"},
        {"SOUR:AM:SOUR", "AM:SOUR"},  {"SOUR:AM:WAVE", "AM:WAVE"}, {"SOUR:AM:STAT", "AM:STAT"},
        {"SOUR:MOD", "MOD"},          {"MOD:STAT", "MOD"},         {"SOUR:MOD:STAT", "MOD"},
    };
    // These settings hold on/off states, and their defaults above are "0".
    p.booleanSettings = {"OUTP", "MOD", "AM:STAT"};
    if (productId != 0) {
        p.usbVendorId = kSiglentVendorId;
        p.usbProductId = productId;
        p.usbSerial = serial;
    }
    return p;
}

std::vector<SimProfile> BuildGenerators() {
    return {
        Generator("ssg3021", "Siglent Technologies,SSG3021X,SSG3XBBX1R0001,1.2.1.7", 0x1101, "SSG3XBBX1R0001",
                  "Siglent SSG3021X"),
        Generator("ssg3032", "Siglent Technologies,SSG3032X,SSG3XCBX1R0002,1.2.1.7", 0x1101, "SSG3XCBX1R0002",
                  "Siglent SSG3032X"),
        Generator("ssg5040", "Siglent Technologies,SSG5040X,SSG5XAAX1R0003,1.3.1.2", 0x1102, "SSG5XAAX1R0003",
                  "Siglent SSG5040X"),
        Generator("ssg5060", "Siglent Technologies,SSG5060X,SSG5XBAX1R0004,1.3.1.2", 0x1102, "SSG5XBAX1R0004",
                  "Siglent SSG5060X"),
        Generator("ssg5083", "Siglent Technologies,SSG5083A,SSG5AAAX1R0005,1.1.1.4", 0x1103, "SSG5AAAX1R0005",
                  "Siglent SSG5083A"),
        Generator("ssg5085", "Siglent Technologies,SSG5085A,SSG5ABAX1R0006,1.1.1.4", 0x1103, "SSG5ABAX1R0006",
                  "Siglent SSG5085A"),
        // A function generator: Siglent, but no SSG; reachable over LAN only.
        Generator("sdg1032x", "Siglent Technologies,SDG1032X,SDG1XCAD1R0007,1.01.01.33R1", 0, "",
                  "Siglent SDG1032X function generator (not an SSG)"),
    };
}

}  // namespace

const std::vector<SimProfile>& SimGeneratorProfiles() {
    // C++ guarantees that a function-local static is initialised exactly once, even when several
    // threads call this at the same time.
    static const std::vector<SimProfile> profiles = BuildGenerators();
    return profiles;
}

const std::vector<SimProfile>& AllSimProfiles() {
    // The analyzer profiles are copied first and the generators appended after them, in
    // BuildGenerators order, so every analyzer keeps its index from SimProfiles.
    static const std::vector<SimProfile> all = [] {
        std::vector<SimProfile> list = SimProfiles();
        const auto& generators = SimGeneratorProfiles();
        list.insert(list.end(), generators.begin(), generators.end());
        return list;
    }();
    return all;
}

}  // namespace quorvel
