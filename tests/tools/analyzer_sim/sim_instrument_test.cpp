/*
 * Checks the simulated analyzer that stands in for real instruments: each profile's identity and
 * trace reply form, command logging, setting keys shared across SCPI spellings, status registers,
 * reference levels and each fault switch. Every test builds a SimInstrument from a named profile,
 * writes commands and drains the queued reply through Read, whose chunking, end flag and time-out
 * status are pinned down as well. Faults are set as a whole SimFaults value through SetFaults and
 * change what later writes and reads return.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "sim_instrument.h"
#include "sim_profile.h"

namespace quorvel {
namespace {

// An unknown name fails the current test but still returns the first profile, so the caller gets a
// usable reference instead of dereferencing null.
const SimProfile& Profile(const std::string& name) {
    const SimProfile* profile = FindSimProfile(name);
    EXPECT_NE(profile, nullptr) << name;
    return profile ? *profile : SimProfiles().front();
}

// Sends one command (with a line feed) and returns the whole reply, or "" when none came.
std::string Query(SimInstrument& instrument, const std::string& command) {
    EXPECT_TRUE(instrument.Write(command + "\n"));
    std::string reply;
    for (;;) {
        auto chunk = instrument.Read(1 << 20, 0);
        if (chunk.status != SimInstrument::ReadStatus::Data) break;
        reply += chunk.bytes;
        if (chunk.end) break;
    }
    return reply;
}

struct TraceCase {
    const char* profile;
    const char* identity;
    const char* terminator;
    const char* traceQuery;
    // A value of 0 means the reply length is not checked for that profile; only its terminator and
    // form are.
    std::size_t traceBytes;  // whole reply with its terminator
};

// The reply sizes are the ones each family's trace reader expects.
const TraceCase kTraceCases[] = {
    {"rigol-dsa815", "Rigol Technologies,DSA815,DSA8A123456789,00.01.19.00.02", "\n", ":TRAC:DATA? TRACE1",
     601 * 4 + 12},
    {"rigol-rsa3030e", "Rigol Technologies,RSA3030E,RSA3E123456789,00.01.05.00.00", "\n",
     ":TRAC:DATA? TRACE1", 801 * 4 + 9},
    {"siglent-ssa3021x", "Siglent Technologies,SSA3021X,SSA3XAAQ123456,3.2.2.5.1R2", "\n", ":TRACe:DATA? 1",
     751 * 17 + 1},
    {"siglent-sva1032x", "Siglent Technologies,SVA1032X,SVA1XEAX123456,2.2.1.2.5", "\n", ":TRACe:DATA? 1",
     751 * 14},
    {"owon-xsa1036", "OWON,XSA1036-TG,2052004,V3.3.0", "\r\n", ":TRAC:DATA? TRACE1", 0},
    {"unit-uts3036b", "UNI-T,UTS3036B,3036B2021001,V1.01.0001", "\r\n", ":FETCh:EMI1?", 0},
    {"rs-fpc1500", "Rohde&Schwarz,FPC1500,1328.6660K02/101234,1.30", "\n", ":TRAC:DATA? TRACE1", 0},
};

// Each parameter is one TraceCase from kTraceCases, run against a fresh instrument.
class SimProfileReplies : public testing::TestWithParam<TraceCase> {};

TEST_P(SimProfileReplies, IdentityAndTraceHaveTheFamilyForm) {
    const auto& c = GetParam();
    SimInstrument instrument(Profile(c.profile));
    EXPECT_EQ(Query(instrument, "*IDN?"), std::string(c.identity) + c.terminator);

    const std::string trace = Query(instrument, c.traceQuery);
    // The reply must be at least as long as the terminator before its tail is taken, or the substr
    // start would wrap around.
    ASSERT_GE(trace.size(), std::strlen(c.terminator));
    EXPECT_EQ(trace.substr(trace.size() - std::strlen(c.terminator)), c.terminator);
    if (c.traceBytes) {
        EXPECT_EQ(trace.size(), c.traceBytes);
    }
    const auto& format = instrument.Profile().trace;
    if (format.kind == SimTraceKind::AsciiList) {
        // An ASCII header such as "#6…" is '#', one digit and that many count digits, so "#6"
        // gives a header of 2 + 6 = 8 bytes; an empty header gives 0.
        const std::size_t header = format.asciiHeader.empty() ? 0 : 2 + (format.asciiHeader[1] - '0');
        const std::string body = trace.substr(header, trace.size() - header - std::strlen(c.terminator));
        const auto commas = static_cast<std::size_t>(std::count(body.begin(), body.end(), ','));
        const std::size_t points = static_cast<std::size_t>(instrument.Profile().sweepPoints);
        // For 601 points a list has 600 commas, or 601 when the profile ends each value with a
        // comma.
        EXPECT_EQ(commas, format.trailingComma ? points : points - 1);
        // A list reply starts with '#' exactly when its profile declares a header.
        EXPECT_EQ(trace[0] == '#', header > 0);
    } else {
        EXPECT_EQ(trace[0], '#');
    }
}

INSTANTIATE_TEST_SUITE_P(Profiles, SimProfileReplies, testing::ValuesIn(kTraceCases), [](const auto& info) {
    std::string name = info.param.profile;
    for (auto& ch : name) {
        // Any character that is not a letter or digit becomes an underscore, so the profile name
        // can serve as a test name.
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    }
    return name;
});

TEST(SimInstrument, LogsEveryCommandInOrderWithoutTerminator) {
    SimInstrument instrument(Profile("siglent-ssa3021x"));
    instrument.Write(":SENS:FREQ:STAR 150000\n");
    instrument.Write("*CLS\r\n");
    // A write with no terminator is still logged as one command, and an unknown command is logged
    // like any other.
    instrument.Write(":NOT:A:COMMAND 1");
    instrument.Write("*OPC;*ESR?\n");
    const std::vector<std::string> expected = {":SENS:FREQ:STAR 150000", "*CLS", ":NOT:A:COMMAND 1",
                                               "*OPC;*ESR?"};
    // The log holds each write in order with its CR/LF stripped and a compound line kept whole,
    // while RawWrites keeps the bytes as sent.
    EXPECT_EQ(instrument.CommandLog(), expected);
    EXPECT_EQ(instrument.RawWrites().at(1), "*CLS\r\n");
    EXPECT_EQ(instrument.TakeCommandLog(), expected);
    // TakeCommandLog hands back the log and empties it.
    EXPECT_TRUE(instrument.CommandLog().empty());
}

TEST(SimInstrument, SettersAndQueriesShareOneKeyForEverySpelling) {
    SimInstrument instrument(Profile("siglent-ssa3021x"));
    // Short, long and lower-case spellings, with or without the SENSe prefix, all map to one
    // setting key, so a value set one way reads back through any other.
    EXPECT_EQ(Query(instrument, ":SENS:FREQ:STAR 150000"), "");
    EXPECT_EQ(Query(instrument, ":SENSe:FREQuency:STARt?"), "150000\n");
    EXPECT_EQ(Query(instrument, "freq:start?"), "150000\n");
    Query(instrument, ":SENS:DET:TRAC1 QUAS");
    EXPECT_EQ(Query(instrument, ":SENSe:DETector:TRACe1:FUNCtion?"), "QUAS\n");
    EXPECT_EQ(Query(instrument, ":INST:SEL?"), "SA\n");
    Query(instrument, "*RST");
    // *RST returns settings to their defaults, which Setting reads by the short key.
    EXPECT_EQ(instrument.Setting(":SENS:FREQ:STAR"), "0");
    EXPECT_EQ(Query(instrument, ":SYST:PRES:TYPE?"), "DFT\n");
}

TEST(SimInstrument, UnknownQueriesGiveTheConfiguredReplyOrNothing) {
    SimInstrument instrument(Profile("rigol-dsa815"));
    EXPECT_EQ(Query(instrument, ":FOO:BAR?"), "");
    instrument.SetUnknownQueryReply("0");
    EXPECT_EQ(Query(instrument, ":FOO:BAR?"), "0\n");
    // An unanswered query is still logged, so both queries count.
    EXPECT_EQ(instrument.CommandLog().size(), 2u);
}

TEST(SimInstrument, StatusRegistersFollowOperationComplete) {
    SimInstrument instrument(Profile("siglent-ssa3021x"));
    EXPECT_EQ(Query(instrument, "*ESR?"), "0\n");
    // With no clock set, a sweep completes during the write, setting the operation-complete bit in
    // the event status register.
    EXPECT_EQ(Query(instrument, ":INIT:IMM"), "");  // a sweep completes at once
    EXPECT_EQ(Query(instrument, "*ESR?"), "1\n");
    EXPECT_EQ(Query(instrument, "*ESR?"), "0\n");  // reading clears it
    // *OPC and *ESR? on one line report completion in the same reply.
    EXPECT_EQ(Query(instrument, "*OPC;*ESR?"), "1\n");
    EXPECT_EQ(Query(instrument, "*OPC?"), "1\n");
    Query(instrument, "*ESE 1;*OPC");
    // With *ESE 1 enabling that bit, the pending event sets the summary bit 32 in the status byte;
    // *CLS then clears it.
    EXPECT_EQ(Query(instrument, "*STB?"), "32\n");
    Query(instrument, "*CLS");
    EXPECT_EQ(Query(instrument, "*STB?"), "0\n");
    // Only the :INIT:IMM counts as a sweep; the *OPC commands do not.
    EXPECT_EQ(instrument.SweepCount(), 1);
}

TEST(SimInstrument, SweepPointsAndUnitShapeTheTrace) {
    SimInstrument instrument(Profile("owon-xsa1036"));
    Query(instrument, ":SWE:POIN 375");
    // The OWON profile replies with CR/LF, and the point count set by the command shapes the trace
    // length.
    EXPECT_EQ(Query(instrument, ":SWE:POIN?"), "375\r\n");
    EXPECT_EQ(instrument.CurrentTraceLevels().size(), 375u);
    // OWON lists stay in dBm whatever the unit; Siglent follows it.
    Query(instrument, ":UNIT:POW DBUV");
    // After the dBµV command the OWON trace stays below -80, as in dBm, while the Siglent trace
    // becomes positive.
    EXPECT_LT(instrument.CurrentTraceLevels().back(), -80.0f);
    SimInstrument siglent(Profile("siglent-ssa3021x"));
    Query(siglent, ":UNIT:POW DBUV");
    EXPECT_GT(siglent.CurrentTraceLevels().back(), 0.0f);
}

TEST(SimInstrument, ReplyLongerThanTheReadStaysForTheNextRead) {
    SimInstrument instrument(Profile("rigol-dsa815"));
    instrument.Write("*IDN?\n");
    auto first = instrument.Read(10, 0);
    EXPECT_EQ(first.bytes, "Rigol Tech");
    // A 10-byte read returns the first 10 bytes with end unset; the rest stays queued.
    EXPECT_FALSE(first.end);
    auto rest = instrument.Read(1000, 0);
    EXPECT_EQ(rest.bytes, "nologies,DSA815,DSA8A123456789,00.01.19.00.02\n");
    EXPECT_TRUE(rest.end);
    // Once the reply is drained, a read with no wait reports a time-out instead of empty data.
    EXPECT_EQ(instrument.Read(1000, 0).status, SimInstrument::ReadStatus::Timeout);
}

TEST(SimFaults, EachSwitchChangesWhatTheControllerSees) {
    SimInstrument instrument(Profile("rigol-dsa815-fw118"));
    SimFaults faults;

    faults.noReply = true;
    instrument.SetFaults(faults);
    // With noReply the query is still logged but nothing comes back.
    EXPECT_EQ(Query(instrument, "*IDN?"), "");
    EXPECT_EQ(instrument.CommandLog().back(), "*IDN?");

    faults = {};
    faults.writeFailure = true;
    instrument.SetFaults(faults);
    // A failed write is not logged, so the last entry is still the earlier *IDN?.
    EXPECT_FALSE(instrument.Write("*RST\n"));
    EXPECT_NE(instrument.CommandLog().back(), "*RST");

    faults = {};
    faults.truncatedBlock = true;
    instrument.SetFaults(faults);
    const std::string truncated = Query(instrument, ":TRAC:DATA? TRACE1");
    EXPECT_EQ(truncated.substr(0, 11), "#9000002404");
    // The header still announces 2404 bytes (601 floats), but only half of them, 1202, follow
    // before the terminator.
    EXPECT_EQ(truncated.size(), 11u + 1202u + 1u);

    faults = {};
    faults.nanValue = true;
    instrument.SetFaults(faults);
    const std::string block = Query(instrument, ":TRAC:DATA? TRACE1");
    std::uint32_t bits = 0;
    // Builds the little-endian float at index 300, the middle of 601 points, starting at byte
    // offset 11 + 1200. The loop runs from the highest byte down so each shift moves earlier bytes
    // up.
    for (int i = 3; i >= 0; --i) bits = (bits << 8) | static_cast<unsigned char>(block[11 + 300 * 4 + i]);
    float middle = 0;
    std::memcpy(&middle, &bits, 4);
    EXPECT_TRUE(std::isnan(middle));

    faults = {};
    faults.overlongReply = 5000;
    instrument.SetFaults(faults);
    // The oversized reply is one byte longer than the switch's value.
    EXPECT_EQ(Query(instrument, "*IDN?").size(), 5001u);

    faults = {};
    faults.linkClosed = true;
    instrument.SetFaults(faults);
    EXPECT_FALSE(instrument.Write("*IDN?\n"));
    // A closed link refuses writes and reports Closed on reads instead of a time-out.
    EXPECT_EQ(instrument.Read(100, 0).status, SimInstrument::ReadStatus::Closed);
}

// Garbage keeps each reply's length and terminator, so a reader gets a whole reply it cannot
// parse rather than a time-out; a block trace's header is broken too.
TEST(SimFaults, GarbageReplyKeepsLengthAndTerminator) {
    SimInstrument dsa(Profile("rigol-dsa815"));
    const std::string trace = Query(dsa, ":TRAC:DATA? TRACE1");
    SimFaults faults;
    faults.garbageReply = true;
    dsa.SetFaults(faults);
    // "1" becomes "#", one byte for one byte.
    EXPECT_EQ(Query(dsa, "*OPC?"), "#\n");
    // The 55-character identity becomes "#?" plus 53 'x', the same length.
    EXPECT_EQ(Query(dsa, "*IDN?"), "#?" + std::string(53, 'x') + "\n");
    const std::string garbage = Query(dsa, ":TRAC:DATA? TRACE1");
    ASSERT_EQ(garbage.size(), trace.size());
    EXPECT_EQ(garbage.substr(0, 3), "#?x");
    // No digit survives in the garbage block, so even the header's byte count cannot be read.
    EXPECT_EQ(garbage.find_first_of("0123456789"), std::string::npos);

    SimInstrument unit(Profile("unit-uts3036b"));
    unit.SetFaults(faults);
    const std::string list = Query(unit, ":FETCh:EMI1?");
    // The UNI-T list keeps its CR/LF, while every digit and comma is gone.
    EXPECT_EQ(list.substr(list.size() - 2), "\r\n");
    EXPECT_EQ(list.find_first_of("0123456789,"), std::string::npos);

    faults.garbageReply = false;
    dsa.SetFaults(faults);
    // Clearing the switch restores normal replies on the same instrument.
    EXPECT_EQ(Query(dsa, "*OPC?"), "1\n");
}

TEST(SimFaults, SlowReplyIsNotReadyBeforeItsDelay) {
    SimInstrument slow(Profile("rigol-dsa815"));
    SimFaults faults;
    faults.replyDelayMs = 600000;
    slow.SetFaults(faults);
    slow.Write("*OPC?\n");
    // A reply delayed by 600 s is queued but not ready, so a read with no wait times out.
    EXPECT_TRUE(slow.HasPendingReply());
    EXPECT_FALSE(slow.HasReadyReply());
    EXPECT_EQ(slow.Read(100, 0).status, SimInstrument::ReadStatus::Timeout);

    // A read that allows for the delay gets the reply.
    SimInstrument late(Profile("rigol-dsa815"));
    faults.replyDelayMs = 3;
    late.SetFaults(faults);
    late.Write("*OPC?\n");
    // A 3 ms delay is covered by the 60 s wait this read allows, so the reply arrives.
    EXPECT_EQ(late.Read(100, 60000).bytes, "1\n");
}

TEST(SimProfiles, UsbIdsFindTheirProfile) {
    EXPECT_EQ(FindSimProfileByUsb(0x1AB1, 0x0960)->name, "rigol-dsa815");
    EXPECT_EQ(FindSimProfileByUsb(0xF4EC, 0x1300)->name, "siglent-ssa3021x");
    // An unknown USB pair or name finds no profile and gives null.
    EXPECT_EQ(FindSimProfileByUsb(0x1234, 0x5678), nullptr);
    EXPECT_EQ(FindSimProfile("no-such-analyzer"), nullptr);
}

// Each family with a reference-level control answers its own query with -20 dBm and keeps what a
// set command wrote (Siglent's unit word is not stored).
TEST(SimReferenceLevel, EachFamilysQueryKeepsItsLevel) {
    struct Case {
        const char* profile;
        const char* query;
        const char* set;
    };
    const Case cases[] = {
        {"rigol-dsa815", "DISP:WIN:TRAC:Y:RLEV?", "DISP:WIN:TRAC:Y:RLEV -15"},
        {"rigol-rsa3030e", "DISP:WIND:TRAC:Y:RLEV?", "DISP:WIND:TRAC:Y:RLEV -15"},
        {"rigol-rsa3030e", "DISP:FSC:VIEW:WIND:TRAC:Y:RLEV?", "DISP:FSC:VIEW:WIND:TRAC:Y:RLEV -15"},
        {"siglent-ssa3021x", "DISP:WIND:TRAC:Y:RLEV?", "DISP:WIND:TRAC:Y:RLEV -15 DBM"},
        {"rs-fpc1500", "DISP:WIND:TRAC:Y:RLEV?", "DISP:WIND:TRAC:Y:RLEV -15"},
    };
    for (const Case& c : cases) {
        SimInstrument sim(Profile(c.profile));
        // Before any set command each family reports -20.
        EXPECT_EQ(Query(sim, c.query), "-20\n") << c.profile << " " << c.query;
        ASSERT_TRUE(sim.Write(std::string(c.set) + "\n"));
        // A unit change in the same line leaves the stored level at -15, and the Siglent case
        // shows a trailing unit word is accepted.
        EXPECT_EQ(Query(sim, ":UNIT:POW DBUV;" + std::string(c.query)), "-15\n") << c.profile;
        // *RST restores the -20 default.
        EXPECT_EQ(Query(sim, "*RST;" + std::string(c.query)), "-20\n") << c.profile;
    }
}

TEST(SimStatus, EsrHeldIncompleteForSomePollsOrForEver) {
    SimInstrument sim(Profile("rs-fpc1500"));
    SimFaults faults;
    faults.esrIncompletePolls = 2;
    sim.SetFaults(faults);
    // With esrIncompletePolls at 2 the first two polls report 0 even after *OPC, and the third
    // reports 1.
    EXPECT_EQ(Query(sim, "*OPC;*ESR?"), "0\n");
    EXPECT_EQ(Query(sim, "*OPC;*ESR?"), "0\n");
    EXPECT_EQ(Query(sim, "*OPC;*ESR?"), "1\n");
    // A value of -1 holds the register at 0 for every poll.
    faults.esrIncompletePolls = -1;
    sim.SetFaults(faults);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Query(sim, "*OPC;*ESR?"), "0\n");
}

TEST(SimTraces, FpcScanQueriesWithALeadingBlank) {
    SimInstrument sim(Profile("rs-fpc1500"));
    for (const char* query : {" trace1:data?", " trace2:data?"}) {
        const std::string reply = Query(sim, query);
        // The leading blank is ignored, and both traces answer with 599 commas.
        EXPECT_EQ(std::count(reply.begin(), reply.end(), ','), 599) << query;
    }
}

}  // namespace
}  // namespace quorvel
