// Golden command logs of every segment sequence: for each sequence, trace plan and switch that
// changes its texts, the commands the simulated analyzer received with the waits in between, and
// the message panel's lines. The analyzer is identified from its simulated identity and sweeps on
// the test's virtual clock. The logs are in tests/fixtures/sequences/golden_logs.txt; set
// QV_WRITE_GOLDEN=1 to write the file from the current behaviour (then review its diff).

#include <QFile>
#include <QTextStream>

#include <functional>
#include <map>

#include "sequence_fixture.h"

namespace quorvel {

namespace {

// Builds on MakeSeg's defaults (POS detector, sweep 1000, attenuation 10, preamp off) and sets the
// three real-time fields; cases pass "" for a field they leave unset, as RigolRsaRealtime does for
// all three.
Seg RealtimeSeg(qint64 start, qint64 stop, const char* bw, const char* rtBw, const char* aqt,
                const char* window) {
    Seg s = MakeSeg(start, stop, bw);
    s.RT_BW = QString::fromLatin1(rtBw);
    s.RT_AQT = QString::fromLatin1(aqt);
    s.RT_Win = QString::fromLatin1(window);
    return s;
}

// One parameter row of the golden-log test; each row becomes its own test instance with a fresh
// SetUp.
struct SequenceCase {
    // Names the test instance and the golden file's section, so it must be unique and made only of
    // letters, digits and underscores, as gtest requires of parameter names.
    const char* title;
    // Connect turns this into the resource "TCPIP0::<profile>::INSTR" that picks the simulated
    // analyzer.
    const char* profile;
    // Together with twoTraces this sets Ena_RTSA and Ena_Trace2 and the preset mode: RTSA wins
    // over EMI, and SA is used when both are false.
    bool realTime;
    bool twoTraces;
    // Any value other than 1 measures into Raw2 and makes set 1 the other set.
    int set;
    const char* otherDetector;  // the other set's detector; empty: the other set has no segment
    Seg seg;
    // Runs before Connect on settings that SetUp reset to their defaults, so the change is seen by
    // identification and by the sequence choice.
    std::function<void(Settings&)> setup;
};

// Function-local static, so the rows are built once, on first use by INSTANTIATE_TEST_SUITE_P.
const std::vector<SequenceCase>& Cases() {
    static const std::vector<SequenceCase> cases = {
        {"RigolDsa", "rigol-dsa815", false, false, 1, "", MakeSeg(150000, 30000000), [](Settings&) {}},
        {"RigolDsa1030", "rigol-dsa1030", false, false, 1, "", MakeSeg(150000, 30000000), [](Settings&) {}},
        {"RigolRsa_FixedWait", "rigol-rsa3030e", false, false, 1, "",
         MakeSeg(150000, 30000000, "120000", 1000, "QPEAK"), [](Settings& s) { s.Skip120kHz = true; }},
        {"RigolRsa_Polled", "rigol-rsa3030e", false, false, 1, "",
         MakeSeg(30000000, 300000000, "120000", 7000, "POS"), [](Settings& s) { s.VBWBox = false; }},
        {"RigolRsaEmi_Plan17", "rigol-rsa3030e", false, true, 1, "", MakeSeg(150000, 30000000),
         [](Settings&) {}},
        {"RigolRsaEmi_Plan19", "rigol-rsa3030e", false, true, 1, "CAV", MakeSeg(150000, 30000000),
         [](Settings&) {}},
        {"RigolRsaEmi_Plan20", "rigol-rsa3030e", false, true, 2, "QPEAK", MakeSeg(150000, 30000000),
         [](Settings&) {}},
        {"RigolRsaEmi_Plan28", "rigol-rsa3030e", false, true, 2, "CAV", MakeSeg(150000, 30000000),
         [](Settings&) {}},
        {"RigolRsaRealtime", "rigol-rsa3030e", true, false, 1, "",
         RealtimeSeg(30000000, 130000000, "1000000", "", "", ""), [](Settings&) {}},
        {"RigolRsaRealtime_Set", "rigol-rsa3030e", true, false, 1, "",
         RealtimeSeg(30000000, 60000000, "100000", "RBW2", "0.1", "HANN"), [](Settings&) {}},
        {"Unit", "unit-uts3036b", false, false, 1, "", MakeSeg(150000, 30000000), [](Settings&) {}},
        {"UnitTwoTraces_Plan17", "unit-uts3036b", false, true, 1, "QPEAK", MakeSeg(150000, 30000000),
         [](Settings&) {}},
        {"UnitTwoTraces_Plan19", "unit-uts3036b", false, true, 1, "CAV", MakeSeg(150000, 30000000),
         [](Settings&) {}},
        {"UnitTwoTraces_Plan20", "unit-uts1032", false, true, 2, "", MakeSeg(150000, 30000000),
         [](Settings&) {}},
        {"UnitTwoTraces_Plan28", "unit-uts1032", false, true, 2, "CAV", MakeSeg(150000, 30000000),
         [](Settings&) {}},
        {"Owon", "owon-xsa1036", false, false, 1, "", MakeSeg(150000, 30000000), [](Settings&) {}},
        {"OwonHsa", "owon-hsa1016", false, false, 1, "", MakeSeg(150000, 30000000), [](Settings&) {}},
        {"OwonPoints", "owon-xsa815", false, false, 1, "", MakeSeg(150000, 30000000), [](Settings&) {}},
        {"SsaEarly", "siglent-ssa3021x-fw1293", false, false, 1, "", MakeSeg(150000, 30000000),
         [](Settings&) {}},
        {"SsaPolled", "siglent-ssa3021x-fw1294", false, false, 1, "", MakeSeg(150000, 30000000),
         [](Settings&) {}},
        {"SsaDbuv", "siglent-ssa3021x-fw1395", false, false, 1, "", MakeSeg(150000, 30000000),
         [](Settings&) {}},
        {"SsaDbuvTwoTraces_Plan17", "siglent-ssa3021x-fw1395", false, true, 1, "", MakeSeg(150000, 30000000),
         [](Settings&) {}},
        {"SsaDbuvTwoTraces_Plan19", "siglent-ssa3021x-fw1395", false, true, 1, "CAV",
         MakeSeg(150000, 30000000), [](Settings&) {}},
        {"SsaDbuvTwoTraces_Plan20", "siglent-ssa3021x-fw1395", false, true, 2, "", MakeSeg(150000, 30000000),
         [](Settings&) {}},
        {"SsaDbuvTwoTraces_Plan28", "siglent-ssa3021x-fw1395", false, true, 2, "CAV",
         MakeSeg(150000, 30000000), [](Settings&) {}},
        {"SsaTimeout", "siglent-ssa3021x-fw2111", false, false, 1, "", MakeSeg(150000, 30000000),
         [](Settings&) {}},
        {"SsaTimeoutTwoTraces_Plan17", "siglent-ssa3021x-fw2111", false, true, 1, "QPEAK",
         MakeSeg(150000, 30000000), [](Settings&) {}},
        {"SsaTimeoutTwoTraces_Plan19", "siglent-ssa3021x-fw2111", false, true, 1, "CAV",
         MakeSeg(150000, 30000000), [](Settings&) {}},
        {"SsaTimeoutTwoTraces_Plan20", "siglent-ssa3021x-fw2111", false, true, 2, "",
         MakeSeg(150000, 30000000), [](Settings&) {}},
        {"SsaTimeoutTwoTraces_Plan28", "siglent-ssa3021x-fw2111", false, true, 2, "CAV",
         MakeSeg(150000, 30000000), [](Settings&) {}},
        {"SiglentPolled", "siglent-sva1032x-fw22121", false, false, 1, "", MakeSeg(150000, 30000000),
         [](Settings&) {}},
        {"SiglentPolled_VbwAuto", "siglent-sva1032x-fw22121", false, false, 1, "", MakeSeg(150000, 30000000),
         [](Settings& s) { s.VBWBox = false; }},
        {"SiglentPolledPlus", "siglent-ssa3021x-plus-fw22123", false, false, 1, "", MakeSeg(150000, 30000000),
         [](Settings&) {}},
        {"SiglentNormal", "siglent-sva1032x", false, false, 1, "", MakeSeg(150000, 30000000),
         [](Settings&) {}},
        {"SiglentNormal_Opc", "siglent-ssa3021x-plus-fw22125", false, false, 1, "", MakeSeg(150000, 30000000),
         [](Settings& s) { s.ENA_OPC = true; }},
        {"Siglent", "siglent-sva1032x-fw22127", false, false, 1, "", MakeSeg(150000, 30000000),
         [](Settings&) {}},
        {"Siglent_R", "siglent-ssa3032x-r", false, false, 1, "", MakeSeg(150000, 30000000), [](Settings&) {}},
        {"SiglentTwoTraces_Plan17", "siglent-ssa3021x-plus", false, true, 1, "", MakeSeg(150000, 30000000),
         [](Settings&) {}},
        {"SiglentTwoTraces_Plan19", "siglent-ssa3021x-plus", false, true, 1, "CAV", MakeSeg(150000, 30000000),
         [](Settings&) {}},
        {"SiglentTwoTraces_Plan20", "siglent-ssa5083a", false, true, 2, "QPEAK", MakeSeg(150000, 30000000),
         [](Settings&) {}},
        {"SiglentTwoTraces_Plan28", "siglent-ssa5083a", false, true, 2, "CAV", MakeSeg(150000, 30000000),
         [](Settings& s) { s.ENA_OPC = true; }},
        {"SiglentRealtime", "siglent-ssa3032x-r", true, false, 1, "",
         RealtimeSeg(30000000, 60000000, "30000", "", "", ""), [](Settings&) {}},
        {"SiglentRealtime_Ssa5000", "siglent-ssa5083a", true, false, 1, "",
         RealtimeSeg(30000000, 50000000, "30000", "", "0.1", "FLAT"), [](Settings&) {}},
        {"SiglentRealtimeContinuous", "siglent-ssa3032x-r-fw32260r7", true, false, 1, "",
         RealtimeSeg(30000000, 50000000, "30000", "", "0.5", "KAIS"), [](Settings&) {}},

    };
    return cases;
}

// QV_SOURCE_DIR is pasted onto the literal, so both reading and writing use the file in the source
// tree, not a copy in the build directory.
const QString kGoldenPath = QStringLiteral(QV_SOURCE_DIR "/tests/fixtures/sequences/golden_logs.txt");

// The file: "== <title>", the log's lines, "-- panel", the panel's lines.
std::map<std::string, std::vector<std::string>> ReadGolden() {
    // Keyed by section title; a title that appears twice collects the lines of both sections under
    // one key.
    std::map<std::string, std::vector<std::string>> logs;
    QFile file(kGoldenPath);
    // A missing file yields an empty map, so every case then fails at the ASSERT_NE with "no
    // golden log".
    if (!file.open(QIODevice::ReadOnly)) return logs;
    std::string current;
    // Only line feeds split lines, so a carriage return before one stays at the end of the line.
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const std::string line = raw.toStdString();
        // rfind from position 0 only tests whether the line starts with "== ".
        if (line.rfind("== ", 0) == 0) {
            current = line.substr(3);
            // Creates the entry even when no lines follow, so an empty section is still found.
            logs[current];
        } else if (!current.empty() && !line.empty()) {
            logs[current].push_back(line);
        }
    }
    return logs;
}

// A line feed inside a command is written as "\\n".
std::string Escaped(std::string text) {
    // Keeps each command on one line of the file: a command ending in a line feed is stored with a
    // backslash and an n in its place, and a carriage return with a backslash and an r.
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

class SequenceLogTest : public SequenceFixture, public ::testing::WithParamInterface<SequenceCase> {
  protected:
    // The order matters: setup must change the settings before Connect identifies the analyzer,
    // and Connect clears the command log, the notes and the panel, so only Measure's commands and
    // waits reach the log; OtherSet comes before Measure so the sequence can see the other set's
    // table.
    std::vector<std::string> Run(const SequenceCase& c) {
        c.setup(core.settings);
        Connect(c.profile, c.realTime, c.twoTraces);
        OtherSet(c.set, c.otherDetector);
        // Measure returns true without sending anything when the profile chooses no sequence.
        EXPECT_TRUE(Measure(c.seg, c.set));
        // Every reply asked for was read: the next query gets its own answer.
        EXPECT_FALSE(Peer().HasPendingReply()) << c.title;
        std::vector<std::string> lines;
        // The first line names the chosen sequence, so a change of dispatch shows up as a
        // difference even when the commands look alike.
        lines.push_back("sequence " + SegmentSequenceName(Chosen()).toStdString());
        // Each wait note sits right after the commands that the peer had logged when that wait
        // began.
        for (const std::string& l : GoldenLog()) lines.push_back(Escaped(l));
        lines.push_back("-- panel");
        for (const std::string& l : PanelTexts()) lines.push_back(Escaped(l));
        lines.push_back("-- peaks");
        // The peaks calls are copied as they are, without Escaped.
        for (const std::string& l : peaks.calls) lines.push_back(l);
        return lines;
    }
};

// With QV_WRITE_GOLDEN set, each case appends its section and returns without comparing; because
// the file is opened for appending and ReadGolden merges repeated titles, the old file has to be
// removed before writing it again.
TEST_P(SequenceLogTest, MatchesGoldenLog) {
    const SequenceCase& c = GetParam();
    const std::vector<std::string> lines = Run(c);
    if (qEnvironmentVariableIsSet("QV_WRITE_GOLDEN")) {
        QFile file(kGoldenPath);
        ASSERT_TRUE(file.open(QIODevice::Append));
        QByteArray text = "== " + QByteArray(c.title) + "\n";
        for (const std::string& l : lines) text += QByteArray::fromStdString(l) + "\n";
        // The trailing line feed leaves a blank line between sections, which ReadGolden skips.
        file.write(text + "\n");
        return;
    }
    const auto golden = ReadGolden();
    const auto found = golden.find(c.title);
    ASSERT_NE(found, golden.end()) << "no golden log for " << c.title;
    // Compares the whole vector, so the order and the number of lines must match as well as their
    // texts.
    EXPECT_EQ(lines, found->second);
}

// The name generator uses each case's title, so a failure is reported as
// Sequences/SequenceLogTest.MatchesGoldenLog/<title>.
INSTANTIATE_TEST_SUITE_P(Sequences, SequenceLogTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<SequenceCase>& info) {
                             return std::string(info.param.title);
                         });

}  // namespace

}  // namespace quorvel
