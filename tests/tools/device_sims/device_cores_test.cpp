// The cores of the simulated GPS module, relay box and signal generators.

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <set>

#include "generator_profiles.h"
#include "gps_module.h"
#include "platform/visa/visa_api.h"
#include "qvsim_api.h"
#include "relay_box.h"
#include "scpi_units.h"
#include "sim_instrument.h"
#include "visa_sim_serial.h"

namespace quorvel {
namespace {

using namespace std::chrono_literals;

// A default-constructed time point is the epoch of SimClock. Tests pass times as offsets from it,
// so no real clock is read.
const SimClock::time_point kStart{};

GpsModule Module(const char* profile = "navk1") {
    // The profile pointer is dereferenced unchecked, so only profile names known to exist may be
    // passed.
    return GpsModule(*FindGpsProfile(profile), kStart);
}

// ---- GPS module -----------------------------------------------------------------------------------

TEST(GpsModule, FramesEndAtTheirChecksumWhateverWayTheBytesArrive) {
    GpsModule module = Module();
    // A frame starts at '$' and ends two characters after '*'. Leading noise is dropped, and
    // "$PERDINFO*0D" only completes with the third call's "D".
    module.Receive("noise$PERD", kStart);
    module.Receive("INFO*0", kStart);
    EXPECT_TRUE(module.Sentences().empty());
    // One chunk can carry several frames and a trailing CR LF. The GGA switch-off frame is
    // recorded but produces no reply; only the INFO and RMC queries do.
    module.Receive("D$GPGPQ,RMC*21$PERDOUT,GGA,0*3C\r\n", kStart);
    EXPECT_EQ(module.Sentences(),
              (std::vector<std::string>{"$PERDINFO*0D", "$GPGPQ,RMC*21", "$PERDOUT,GGA,0*3C"}));
    EXPECT_EQ(module.TakeOutput(kStart),
              "$PERDINFO,OPUS3PVT,NAVK1,FW2.04*73\r\n"
              "$GPRMC,123519,A,4807.0380,N,01131.0000,E,022.4,084.4,230394,003.1,W,A*07\r\n");
    EXPECT_FALSE(module.PeriodicOn("GGA"));
}

TEST(GpsModule, AWrongChecksumIsReportedAndIgnored) {
    GpsModule module = Module();
    // The first frame's checksum does not match. It is dropped, so RMC stays on, but it is still
    // listed in the report with its note.
    module.Receive("$PERDOUT,RMC,0*20$PERDINFO*0D", kStart);
    EXPECT_EQ(module.Sentences(), std::vector<std::string>{"$PERDINFO*0D"});
    EXPECT_TRUE(module.PeriodicOn("RMC"));
    EXPECT_EQ(module.Report(),
              (std::vector<std::string>{"$PERDOUT,RMC,0*20 (wrong checksum, ignored)", "$PERDINFO*0D"}));
}

TEST(GpsModule, PeriodicSentencesOnceASecondUntilSwitchedOff) {
    GpsModule module = Module();
    // Periodic output is due at whole seconds from the start, so nothing comes at 999 ms.
    EXPECT_EQ(module.TakeOutput(kStart + 999ms), "");
    const std::string second = module.TakeOutput(kStart + 1s);
    std::vector<std::string> types;
    // `at + 3` skips "$" and the two-letter talker, leaving the three-letter sentence type.
    for (size_t at = second.find('$'); at != std::string::npos; at = second.find('$', at + 1))
        types.push_back(second.substr(at + 3, 3));
    EXPECT_EQ(types, (std::vector<std::string>{"GGA", "GLL", "GSA", "GSV", "RMC", "ZDA"}));
    EXPECT_EQ(second.substr(second.size() - 2), "\r\n");

    for (const char* frame : {"$PERDOUT,GGA,0*3C", "$PERDOUT,GLL,0*3A", "$PERDOUT,GSA,0*28",
                              "$PERDOUT,GSV,0*3F", "$PERDOUT,ZDA,0*22"})
        module.Receive(frame, kStart + 1s);
    // Five frames switch off every periodic type except RMC. The next second's RMC carries time
    // 123520, one second after 123519.
    const std::string rmcOnly = module.TakeOutput(kStart + 2s);
    EXPECT_EQ(rmcOnly.rfind("$GPRMC,123520,", 0), 0u) << rmcOnly;
    EXPECT_EQ(rmcOnly.find('$', 1), std::string::npos);
    // The checksum differs from the GGA frame's because it covers different text.
    module.Receive("$PERDOUT,RMC,0*21", kStart + 2s);
    EXPECT_EQ(module.TakeOutput(kStart + 3s), "");
    // Switched on again with 1.
    module.Receive("$PERDOUT,ZDA,1*23", kStart + 3s);
    EXPECT_EQ(module.TakeOutput(kStart + 4s).rfind("$GPZDA,", 0), 0u);
}

TEST(GpsModule, EachProfileHasItsTrackAndInformation) {
    struct Case {
        const char* profile;
        const char* second;  // the RMC body of the second fix
        const char* info;
    };
    const Case cases[] = {
        {"navk1", "GPRMC,123520,A,4807.0386,N,01131.0093,E,022.4,084.4,230394,003.1,W,A",
         "PERDINFO,OPUS3PVT,NAVK1,FW2.04"},
        {"navk1-parked", "GPRMC,123520,A,4807.0380,N,01131.0000,E,000.0,000.0,230394,003.1,W,A",
         "PERDINFO,OPUS3PVT,NAVK1,FW2.04"},
        {"navk1-nofix", "GPRMC,123520,V,,,,,,,230394,,,N", "PERDINFO,OPUS3PVT,NAVK1,FW2.04"},
        {"unknown-module", "GPRMC,123520,A,4807.0386,N,01131.0093,E,022.4,084.4,230394,003.1,W,A",
         "PERDINFO,GNSS-M10,FW1.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.profile);
        GpsModule module = Module(c.profile);
        // FixAt(1) is the second fix of the profile's track. The parked profile does not move, and
        // the no-fix profile gives an invalid RMC with empty fields.
        EXPECT_EQ(GpsModule::RmcBody(module.FixAt(1)), c.second);
        module.Receive("$PERDINFO*0D", kStart);
        EXPECT_EQ(module.TakeOutput(kStart), NmeaSentence(c.info));
    }
    // An unknown profile name gives null rather than a default profile.
    EXPECT_EQ(FindGpsProfile("navk2"), nullptr);
}

TEST(GpsModule, QueuedRepliesGoFirstThenTheTrackGoesOn) {
    GpsModule module = Module();
    // The queued text answers the next RMC query word for word. The query after it gets the normal
    // fix again.
    module.QueueRmcReply("broken\r\n");
    module.Receive("$GPGPQ,RMC*21$GPGPQ,RMC*21", kStart);
    EXPECT_EQ(module.TakeOutput(kStart),
              "broken\r\n$GPRMC,123519,A,4807.0380,N,01131.0000,E,022.4,084.4,230394,003.1,W,A*07\r\n");
}

// ---- Relay box --------------------------------------------------------------------------------------

TEST(RelayBox, BytesLessThan20MsApartAreOneString) {
    RelayBox box(*FindRelayProfile("relay-9600"), kStart);
    // The second byte comes 19 ms after the first, so it joins the same string.
    box.Receive(std::string("\xFF\x01", 2), kStart + 100ms);
    box.Receive(std::string("\x01", 1), kStart + 119ms);
    EXPECT_TRUE(box.Strings().empty());
    // At 138 ms only 19 ms have passed since the last byte, so the string is still open. At 139 ms
    // the 20 ms gap is reached and the string is recorded.
    EXPECT_EQ(box.TakeOutput(kStart + 138ms), "");
    EXPECT_TRUE(box.Strings().empty());
    box.TakeOutput(kStart + 139ms);
    ASSERT_EQ(box.Strings().size(), 1u);
    EXPECT_EQ(box.Strings()[0].bytes, std::string("\xFF\x01\x01", 3));
    // A string's time is that of its first byte, relative to the box's start.
    EXPECT_DOUBLE_EQ(box.Strings()[0].atSeconds, 0.1);

    // A gap of 20 ms starts a new string even before the box looks again.
    box.Receive("A", kStart + 2000ms);
    // Exactly 20 ms after "A" counts as a gap, so "A" and "B" become two strings.
    box.Receive("B", kStart + 2020ms);
    box.TakeOutput(kStart + 3s);
    ASSERT_EQ(box.Strings().size(), 3u);
    EXPECT_EQ(box.Strings()[1].bytes, "A");
    EXPECT_EQ(box.Strings()[2].bytes, "B");
    // Each report line gives the seconds with three decimals, then the bytes as hex.
    EXPECT_EQ(box.Report(), (std::vector<std::string>{"t=0.100 FF 01 01", "t=2.000 41", "t=2.020 42"}));
}

TEST(RelayBox, LineSettingsAreReportedWithWhatTheBoxExpects) {
    RelayBox box(*FindRelayProfile("relay-4800-8n2"), kStart);
    // Report lines show a fourth field of 10 as stop=1 and 20 as stop=2, and a fifth field of 2 as
    // RTS/CTS. Settings that differ from the profile add what the box expects, and bytes received
    // under them are marked garbled.
    box.LineChanged({9600, 8, 0, 10, 0});
    box.Receive("x", kStart);
    box.LineChanged({4800, 8, 0, 20, 0});  // ends the string sent with the old settings
    box.Receive("y", kStart + 1s);
    box.TakeOutput(kStart + 2s);
    SerialLine pty{4800, 8, 0, 20, 2};
    // With the framing unknown, data bits and parity are left out of the report line.
    pty.framingKnown = false;
    box.LineChanged(pty);
    EXPECT_EQ(box.Report(),
              (std::vector<std::string>{
                  "line baud=9600 data=8 parity=none stop=1 flow=none (the box expects baud=4800 data=8 "
                  "parity=none stop=2 flow=none)",
                  "t=0.000 78 (garbled: the line settings differ)",
                  "line baud=4800 data=8 parity=none stop=2 flow=none",
                  "t=1.000 79",
                  "line baud=4800 stop=2 flow=RTS/CTS (the box expects baud=4800 data=8 parity=none stop=2 "
                  "flow=none)",
              }));
}

// ---- Generators -------------------------------------------------------------------------------------

TEST(ScpiUnits, ValuesWithUnitsAreKeptInTheBaseUnit) {
    const std::pair<const char*, const char*> cases[] = {
        {"1000000 Hz", "1000000"},
        {"1 kHz", "1000"},
        {"2.5GHz", "2500000000"},
        {"-10 dBm", "-10"},
        {"0.8", "0.8"},
        {"0.5 ms", "0.0005"},
        {"INT", "INT"},
        {"ON", "ON"},
        {"12 furlongs", "12 furlongs"},
    };
    for (const auto& [value, base] : cases) EXPECT_EQ(ScpiValueInBaseUnits(value), base) << value;
}

TEST(GeneratorProfiles, IdentityAndTheCommandsReadBack) {
    std::set<std::string> names;
    for (const SimProfile& p : SimGeneratorProfiles()) {
        SCOPED_TRACE(p.name);
        // insert's second member is false for a duplicate, so every profile name must be unique.
        EXPECT_TRUE(names.insert(p.name).second);
        EXPECT_TRUE(p.generator);
        ASSERT_NE(FindSimProfile(p.name), nullptr);
        EXPECT_EQ(FindSimProfile(p.name)->identity, p.identity);
        // Profile names that start with "ssg" must have "SSG" in their identity, and no other
        // profile may.
        const bool ssg = p.name.rfind("ssg", 0) == 0;
        EXPECT_EQ(p.identity.find("SSG") != std::string::npos, ssg);
        // The generators with a USB name carry "SSG" in it; the other one has none.
        EXPECT_EQ(p.usbSerial.find("SSG") != std::string::npos, ssg);

        SimInstrument generator(p);
        generator.Write("*IDN?\n");
        EXPECT_EQ(generator.Read(256, 0).bytes, p.identity + "\n");
        for (const char* command :
             {":SOUR:FREQ 2.5 GHz", ":SOUR:POW -35.5", ":OUTP 1", ":AM:FRE 1 kHz", ":AM:DEPT 0.8",
              ":AM:SOUR INT", ":AM:WAVE SINE", ":AM:STAT ON", ":MOD ON"})
            generator.Write(std::string(command) + "\n");
        // One line with several queries separated by ';' gets one reply with the answers joined by
        // ';'. Values come in base units, and ON reads back as 1.
        generator.Write(
            ":SOURce:FREQuency?;:POW?;:OUTPut:STATe?;:SOUR:AM:FREQ?;:AM:DEPT?;:AM:STAT?;:MOD:STAT?\n");
        EXPECT_EQ(generator.Read(256, 0).bytes, "2500000000;-35.5;1;1000;0.8;1;1\n");
        generator.Write("*RST\n");
        generator.Write(":OUTP?;:FREQ?\n");
        // *RST turns the output off and sets the frequency to 1000000000 Hz.
        EXPECT_EQ(generator.Read(256, 0).bytes, "0;1000000000\n");
    }
    EXPECT_EQ(names.size(), 7u);
    // analyzer-sim lists analyzers only.
    for (const SimProfile& p : SimProfiles()) EXPECT_FALSE(p.generator) << p.name;
}

// ---- Fault switches of a serial device ---------------------------------------------------------------

TEST(SerialFaults, SilentGarbledAndGoneDoWhatTheySay) {
    GpsModule module = Module();
    SerialFaults faults;
    for (const char* name : {"silent", "garbled", "gone", "write_failure", "read_failure"})
        EXPECT_TRUE(SetSerialFault(faults, name)) << name;
    EXPECT_FALSE(SetSerialFault(faults, "slow"));

    // Silent: what is written reaches nobody, nothing comes back (not even the periodic output).
    module.SetFaults({.silent = true});
    module.Receive("$PERDINFO*0D", kStart);
    EXPECT_TRUE(module.Sentences().empty());
    EXPECT_EQ(module.TakeOutput(kStart + 2s), "");

    // Garbled: the device hears, its answer is noise of the same length with the line end kept.
    module.SetFaults({.garbled = true});
    module.Receive("$PERDINFO*0D", kStart + 2s);
    const std::string clean = "$PERDINFO,OPUS3PVT,NAVK1,FW2.04*73\r\n";
    const std::string noise = module.TakeOutput(kStart + 2s);
    ASSERT_EQ(noise.size(), clean.size());
    EXPECT_EQ(noise.substr(noise.size() - 2), "\r\n");
    // '\n' is the last byte, so finding the first of these characters at size - 1 means '$', '*'
    // and ',' are all absent and '\n' appears only at the end.
    EXPECT_EQ(noise.find_first_of("$*,\n"), noise.size() - 1) << noise;

    // Gone: both ways fail, as the two failures together.
    module.SetFaults({.gone = true});
    EXPECT_TRUE(module.Faults().writeFailure);
    EXPECT_TRUE(module.Faults().readFailure);
    // An empty set clears every switch, and the module answers normally again.
    module.SetFaults({});
    module.Receive("$PERDINFO*0D", kStart + 2s);
    EXPECT_EQ(module.TakeOutput(kStart + 2s), clean);
}

TEST(SerialFaults, BehindTheSimulatedVisaLibrary) {
    struct Case {
        SerialFaults faults;
        ViStatus write, read;
        bool reachesDevice;
    };
    const Case cases[] = {
        {{.silent = true}, VI_SUCCESS, VI_ERROR_TMO, false},
        {{.garbled = true}, VI_SUCCESS, VI_SUCCESS, true},
        {{.gone = true}, VI_ERROR_IO, VI_ERROR_IO, false},
    };
    for (const Case& c : cases) {
        // This module is built without a start time, unlike the ones from Module().
        auto module = std::make_shared<GpsModule>(*FindGpsProfile("navk1"));
        // The endpoint wraps the module the way a serial port in the simulated VISA library does.
        SerialEndpoint port(module);
        module->SetFaults(c.faults);
        const char query[] = "$PERDINFO*0D";
        EXPECT_EQ(port.Write(query, sizeof query - 1), c.write);
        // Silent and gone faults keep the query from the module; garbled lets it through.
        EXPECT_EQ(module->Sentences().size(), c.reachesDevice ? 1u : 0u);
        char reply[128] = {};
        std::size_t got = 0;
        // A long time-out: a silent port must still answer at once.
        const auto before = SimClock::now();
        EXPECT_EQ(port.Read(reply, sizeof reply, 60000, &got), c.read);
        // The time-out passed to Read is long, so finishing within 10 s shows a silent port
        // returns at once.
        EXPECT_LT(SimClock::now() - before, 10s);
        if (c.faults.garbled) {
            // A garbled reply keeps the clean sentence's length but not its text.
            EXPECT_EQ(got, std::string("$PERDINFO,OPUS3PVT,NAVK1,FW2.04*73\r\n").size());
            EXPECT_EQ(std::string(reply, got).find("OPUS3PVT"), std::string::npos);
        } else {
            EXPECT_EQ(got, 0u);
        }
    }
}

TEST(SerialFaults, ARelayBoxThatIsSilentRecordsNothing) {
    RelayBox box(*FindRelayProfile("relay-9600"), kStart);
    box.SetFaults({.silent = true});
    box.Receive(std::string("\xFF\x01\x01", 3), kStart);
    box.TakeOutput(kStart + 1s);
    EXPECT_TRUE(box.Strings().empty());
    box.SetFaults({});
    box.Receive(std::string("\xFF\x01\x01", 3), kStart + 1s);
    box.TakeOutput(kStart + 2s);
    EXPECT_EQ(box.Strings().size(), 1u);
}

// ---- Devices behind the simulated VISA library --------------------------------------------------------

TEST(SerialDevices, ListsAndSpecs) {
    using Entries = std::vector<std::pair<std::string, std::string>>;
    // Entries are separated by ',' or ';'. Names are trimmed and lower-cased, with "::INSTR"
    // dropped. Entries without '=', with an empty name or with an empty spec are skipped.
    EXPECT_EQ(ParseSerialPeerList("ASRL1=gps:navk1, asrl2::INSTR=relay:relay-9600;bad;=x;ASRL3="),
              (Entries{{"asrl1", "gps:navk1"}, {"asrl2", "relay:relay-9600"}}));
    EXPECT_NE(MakeSerialPeer("gps:navk1-parked"), nullptr);
    EXPECT_NE(MakeSerialPeer("relay:relay-57800-rtscts"), nullptr);
    // An unknown profile, an empty profile, an unknown kind and a spec without a kind all give
    // null.
    for (const char* bad : {"gps:none", "relay:", "modem:x", "navk1"})
        EXPECT_EQ(MakeSerialPeer(bad), nullptr) << bad;
}

TEST(SerialDevices, TheEnvironmentPutsAModuleBehindAPort) {
    void* library = dlopen(QV_BIN_DIR "/libqvvisa_sim.so", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr);
    auto reset = reinterpret_cast<QvsimResetFn>(dlsym(library, "qvsim_reset"));
    auto openRm = reinterpret_cast<ViOpenDefaultRMFn>(dlsym(library, "viOpenDefaultRM"));
    auto open = reinterpret_cast<ViOpenFn>(dlsym(library, "viOpen"));
    auto write = reinterpret_cast<ViWriteFn>(dlsym(library, "viWrite"));
    auto read = reinterpret_cast<ViReadFn>(dlsym(library, "viRead"));
    ASSERT_TRUE(reset && openRm && open && write && read);

    ::setenv(kSerialPeersEnv, "ASRL1=gps:navk1,ASRL2=relay:relay-9600", 1);
    // The peer list is set before the reset, which builds the ports it names.
    reset();
    ViSession rm = 0, gps = 0;
    ASSERT_EQ(openRm(&rm), VI_SUCCESS);
    ASSERT_EQ(open(rm, "ASRL1::INSTR", 0, 0, &gps), VI_SUCCESS);
    const char query[] = "$PERDINFO*0D";
    ViUInt32 count = 0;
    ASSERT_EQ(write(gps, reinterpret_cast<ViConstBuf>(query), sizeof query - 1, &count), VI_SUCCESS);
    char reply[128] = {};
    ASSERT_EQ(read(gps, reinterpret_cast<ViPBuf>(reply), sizeof reply, &count), VI_SUCCESS);
    EXPECT_EQ(std::string(reply, count), "$PERDINFO,OPUS3PVT,NAVK1,FW2.04*73\r\n");
    // A buffer too small for the sentence: the rest follows with the next read.
    ASSERT_EQ(write(gps, reinterpret_cast<ViConstBuf>(query), sizeof query - 1, &count), VI_SUCCESS);
    // A 10-byte buffer gets "$PERDINFO," with VI_SUCCESS_MAX_CNT; the rest of the sentence waits
    // for the next read.
    ASSERT_EQ(read(gps, reinterpret_cast<ViPBuf>(reply), 10, &count), VI_SUCCESS_MAX_CNT);
    EXPECT_EQ(std::string(reply, count), "$PERDINFO,");
    ASSERT_EQ(read(gps, reinterpret_cast<ViPBuf>(reply), sizeof reply, &count), VI_SUCCESS);
    EXPECT_EQ(std::string(reply, count), "OPUS3PVT,NAVK1,FW2.04*73\r\n");
    ::unsetenv(kSerialPeersEnv);
    // Resetting after unsetting the variable clears the serial peers again.
    reset();
}

}  // namespace
}  // namespace quorvel
