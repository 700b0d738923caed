/*
 * Tests how the instrument I/O layer writes to and reads from simulated VISA sessions for the
 * analyzer, generator, GPS and serial relay box. Each test connects through the SimVisaTest
 * fixture, may inject faults with Fault, calls the io writers or readers, and then checks the raw
 * bytes the simulator got, the dialogs shown, the red lines in the main message panel and the
 * session flags. Failed writes either raise an Abort/Ignore box or, with the error box option off,
 * leave one panel line until a write succeeds again. Reader cases check the reply status together
 * with each reader's trimming rule, which depends on the tag and on the profile's reply end.
 */
#include "sim_visa_fixture.h"

#include "core/message_catalogue.h"
#include "core/virtual_clock.h"

namespace quorvel {
namespace {

// The writers' events, handed to the test's functions.
struct IoEvents : NoInstrumentIoEvents {
    // Each hook is optional: an unset function is skipped, so a test assigns only the events it
    // checks.
    std::function<void(bool)> showErrorBox;
    std::function<void()> stopCoverage;
    void ShowErrorBoxChanged(bool on) override {
        if (showErrorBox) showErrorBox(on);
    }
    void StopCoverageTimer() override {
        if (stopCoverage) stopCoverage();
    }
};

using AnalyzerWriteTest = SimVisaTest;

// AddDelimiter is read on each write: the first write gets a trailing "\n" and the second goes out
// exactly as given.
TEST_F(AnalyzerWriteTest, DelimiterOnAndOff) {
    ConnectAnalyzer();
    settings.AddDelimiter = true;
    EXPECT_EQ(io.WriteAnalyzer(":INIT:IMM"), VI_SUCCESS);
    settings.AddDelimiter = false;
    EXPECT_EQ(io.WriteAnalyzer(":INIT:IMM"), VI_SUCCESS);
    EXPECT_EQ(Raw(kAnalyzerResource), (std::vector<std::string>{":INIT:IMM\n", ":INIT:IMM"}));
}

// With the connected flag cleared, the writer sends nothing and reports nothing, even though the
// error box option is on.
TEST_F(AnalyzerWriteTest, NotConnectedWritesAndShowsNothing) {
    ConnectAnalyzer();
    sessions.AnalyzerConnected = false;
    settings.Show_Connection_Err_Box = true;
    io.WriteAnalyzer(":INIT:IMM");
    EXPECT_TRUE(Raw(kAnalyzerResource).empty());
    EXPECT_TRUE(dialogs.Records().isEmpty());
    EXPECT_EQ(MainMessagePanel().MessageCount(), 0);
}

// The text writers skip the connected test and add no delimiter: each string reaches its
// instrument byte for byte, with or without its own "\n".
TEST_F(AnalyzerWriteTest, TextWritersSendExactBytesWithoutConnectedTest) {
    ConnectAll();
    sessions.AnalyzerConnected = sessions.GeneratorConnected = false;
    EXPECT_EQ(io.WriteAnalyzerText(QStringLiteral("*IDN?\n")), VI_SUCCESS);
    EXPECT_EQ(io.WriteGeneratorText(QStringLiteral("*IDN?")), VI_SUCCESS);
    EXPECT_EQ(Raw(kAnalyzerResource), std::vector<std::string>{"*IDN?\n"});
    EXPECT_EQ(Raw(kGeneratorResource), std::vector<std::string>{"*IDN?"});
}

// A 300-character argument must not be cut or split: the simulator records one write of the
// command plus the delimiter.
TEST_F(AnalyzerWriteTest, LongCommandGoesOutWhole) {
    ConnectAnalyzer();
    const QByteArray command = ":SYST:COMM:LAN:NAME " + QByteArray(300, 'x');
    EXPECT_EQ(io.WriteAnalyzer(command), VI_SUCCESS);
    EXPECT_EQ(Raw(kAnalyzerResource), std::vector<std::string>{(command + '\n').toStdString()});
}

TEST_F(AnalyzerWriteTest, SerialDeviceGetsRawBytes) {
    ConnectAll();
    // The explicit length 6 keeps the embedded zero byte, which the const char* constructor alone
    // would stop at. 0xFF checks that bytes are not treated as text.
    const QByteArray data("\x01\xFF\x00R1\n", 6);
    EXPECT_EQ(io.WriteSerialDevice(data), VI_SUCCESS);
    io.WriteSerialItem(data);
    // Both serial writers must send the same six bytes unchanged, with no delimiter.
    EXPECT_EQ(Raw(kSerialResource), std::vector<std::string>(2, data.toStdString()));
}

// ---- Failed writes: box on or off, and the answers -------------------------------------------------

enum class Target { Analyzer, Generator };
// One failed-write scenario: which writer fails, whether the error box is on, the button the
// dialog returns, and what should remain afterwards.
struct FailureCase {
    const char* name;
    Target target;
    bool boxOn;
    DialogButton answer;
    bool analyzerOpenAfter;   // session non-zero and flag set
    bool generatorOpenAfter;  // session non-zero and both generator flags set
    bool boxOnAfter;
};

// Runs AnswerDecidesFlagsSessionsAndOption once for each FailureCase listed in the Answers
// instantiation.
class WriteFailureTest : public SimVisaTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(WriteFailureTest, AnswerDecidesFlagsSessionsAndOption) {
    const FailureCase& c = GetParam();
    ConnectAll();
    const char* resource = c.target == Target::Analyzer ? kAnalyzerResource : kGeneratorResource;
    // The fault is armed before the write, so the write under test always fails.
    Fault(resource, "write_failure", 1);
    settings.Show_Connection_Err_Box = c.boxOn;
    // optionEvents keeps every ShowErrorBoxChanged value in order, so the test can check both the
    // first and the last change.
    std::vector<bool> optionEvents;
    IoEvents events;
    events.showErrorBox = [&](bool on) { optionEvents.push_back(on); };
    io.SetEvents(&events);
    dialogs.QueueAnswer(c.answer);
    // The session handles are saved before the failure, so the checks below can show that the open
    // sessions kept their handles.
    const ViSession rm = sessions.ResourceManagerSession;
    const ViSession analyzer = sessions.AnalyzerSession;
    const ViSession generator = sessions.GeneratorSession;

    const ViStatus status =
        c.target == Target::Analyzer ? io.WriteAnalyzer(":INIT:IMM") : io.WriteGenerator(":INIT:IMM");
    EXPECT_EQ(status, VI_ERROR_IO);

    if (c.boxOn) {
        ASSERT_EQ(dialogs.Records().size(), 1);
        const DialogRecord& box = dialogs.Records()[0];
        // The box text is the message followed by the command with its delimiter, a newline and
        // the status as eight hex digits.
        EXPECT_EQ(box.text, MessageText(6) + QStringLiteral(":INIT:IMM\n BFFF003E"));
        EXPECT_EQ(MessageText(6), QStringLiteral("Error ViWrite:"));
        EXPECT_EQ(box.kind, DialogKind::Error);
        EXPECT_EQ(box.buttons, buttons::kAbortIgnore);
        // While the box is up, the option is first reported as off. The nested-failure test below
        // relies on this.
        EXPECT_EQ(optionEvents.front(), false);
        EXPECT_EQ(RedLines(), 0);
    } else {
        EXPECT_TRUE(dialogs.Records().isEmpty());
        ASSERT_EQ(RedLines(), 1);
        // In the quiet path the panel line puts the message, then the command without its
        // delimiter, then the status.
        EXPECT_EQ(MainMessagePanel().Line(0).text,
                  MessageText(kWriteFailedQuietlyMessage) + QStringLiteral(" :INIT:IMM BFFF003E"));
    }
    // Only a None or Cancel answer clears the option. Ignore and Abort leave it on, and with the
    // box off it stays off.
    EXPECT_EQ(settings.Show_Connection_Err_Box, c.boxOnAfter);
    if (!optionEvents.empty()) {
        EXPECT_EQ(optionEvents.back(), c.boxOnAfter);
    }

    // A failed write never touches the resource manager, the GPS or the relay. Abort closes only
    // the writer's own session: the analyzer's session and flag, or the generator's session and
    // both its flags.
    EXPECT_EQ(sessions.ResourceManagerSession, rm);
    EXPECT_EQ(sessions.AnalyzerConnected, c.analyzerOpenAfter);
    EXPECT_EQ(sessions.AnalyzerSession, c.analyzerOpenAfter ? analyzer : 0u);
    EXPECT_EQ(sessions.GeneratorConnected && sessions.GeneratorSessionOpen, c.generatorOpenAfter);
    EXPECT_EQ(sessions.GeneratorSession, c.generatorOpenAfter ? generator : 0u);
    EXPECT_TRUE(sessions.GpsConnected && sessions.RelayConnected);

    // What stayed open still works; nothing is written to what was closed.
    Fault(resource, "write_failure", 0);
    dialogs.ClearRecords();
    EXPECT_EQ(io.WriteAnalyzer("*CLS") == VI_SUCCESS, c.analyzerOpenAfter);
    EXPECT_EQ(io.WriteGenerator("*CLS") == VI_SUCCESS, c.generatorOpenAfter);
    EXPECT_TRUE(dialogs.Records().isEmpty());
}

// The Abort rows are the only ones that close a session. The None and Cancel rows are the only
// ones that end with the option off among the box-on rows, and the BoxOff rows queue Abort to show
// that no dialog is consulted.
INSTANTIATE_TEST_SUITE_P(
    Answers, WriteFailureTest,
    ::testing::Values(
        FailureCase{"AnalyzerIgnore", Target::Analyzer, true, DialogButton::Ignore, true, true, true},
        FailureCase{"AnalyzerAbort", Target::Analyzer, true, DialogButton::Abort, false, true, true},
        FailureCase{"AnalyzerClosed", Target::Analyzer, true, DialogButton::None, true, true, false},
        FailureCase{"AnalyzerBoxOff", Target::Analyzer, false, DialogButton::Abort, true, true, false},
        FailureCase{"GeneratorIgnore", Target::Generator, true, DialogButton::Ignore, true, true, true},
        FailureCase{"GeneratorAbort", Target::Generator, true, DialogButton::Abort, true, false, true},
        FailureCase{"GeneratorClosed", Target::Generator, true, DialogButton::Cancel, true, true, false},
        FailureCase{"GeneratorBoxOff", Target::Generator, false, DialogButton::Abort, true, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The second write is made from inside the ShowErrorBoxChanged(false) handler, so it fails while
// the first box is still open.
TEST_F(AnalyzerWriteTest, SecondFailureWhileBoxIsUpShowsNoSecondBox) {
    ConnectAll();
    Fault(kAnalyzerResource, "write_failure", 1);
    settings.Show_Connection_Err_Box = true;
    // A timer's write arrives while the first box is open.
    IoEvents events;
    events.showErrorBox = [&](bool on) {
        if (!on) io.WriteAnalyzer(":SWE:TIME?");
    };
    io.SetEvents(&events);
    dialogs.QueueAnswer(DialogButton::Ignore);
    io.WriteAnalyzer(":INIT:IMM");
    // Only one box is recorded: the nested failure goes to the panel instead, and the outer Ignore
    // keeps the option on.
    EXPECT_EQ(dialogs.Records().size(), 1);
    EXPECT_EQ(RedLines(), 1);  // the inner failure, reported in the panel
    EXPECT_TRUE(settings.Show_Connection_Err_Box);
}

// With "Show visa errors" off a lost instrument is reported once: the first failed write after a
// success gives one red line, the failures after it none, until a write succeeds again. Each
// writer and each new session count on their own.
TEST_F(AnalyzerWriteTest, QuietFailureIsReportedOnceUntilAWriteSucceeds) {
    // Steps: one success, then five analyzer failures give one line. Two generator failures add
    // one more, so the total is 2. A success and then two failures make 3, and a fresh session's
    // first failure makes 4.
    ConnectAll();
    settings.Show_Connection_Err_Box = false;
    const QString line = MessageText(kWriteFailedQuietlyMessage) + QStringLiteral(" :INIT:IMM BFFF003E");
    EXPECT_EQ(MessageText(kWriteFailedQuietlyMessage),
              QStringLiteral(
                  "Error: instrument write failed; no further write errors shown until a write succeeds:"));
    // The successful write first puts the analyzer writer in its reporting state, so the next
    // failure counts as the first one.
    EXPECT_EQ(io.WriteAnalyzer(":SWE:TIME 1"), VI_SUCCESS);
    Fault(kAnalyzerResource, "write_failure", 1);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(io.WriteAnalyzer(":INIT:IMM"), VI_ERROR_IO);
    ASSERT_EQ(RedLines(), 1);
    EXPECT_EQ(MainMessagePanel().Line(0).text, line);

    // The generator's failure is its own.
    Fault(kGeneratorResource, "write_failure", 1);
    io.WriteGenerator(":OUTP 1");
    io.WriteGenerator(":OUTP 1");
    EXPECT_EQ(RedLines(), 2);

    // Back, then lost again: one more line.
    Fault(kAnalyzerResource, "write_failure", 0);
    EXPECT_EQ(io.WriteAnalyzer(":SWE:TIME 1"), VI_SUCCESS);
    Fault(kAnalyzerResource, "write_failure", 1);
    io.WriteAnalyzer(":INIT:IMM");
    io.WriteAnalyzer(":INIT:IMM");
    EXPECT_EQ(RedLines(), 3);

    // A new session on the same instrument that never wrote successfully is reported too.
    sessions.CloseAnalyzerSession();
    // The reopened session has never written successfully, yet its first failure is still
    // reported.
    ConnectAnalyzer();
    io.WriteAnalyzer(":INIT:IMM");
    EXPECT_EQ(RedLines(), 4);
    EXPECT_TRUE(dialogs.Records().isEmpty());
}

// ---- OWON pacing ----------------------------------------------------------------------------------

TEST_F(AnalyzerWriteTest, OwonWritesArePacedBy500msAlsoWhenTheyFail) {
    // VirtualWaits replaces real waiting with a logged virtual clock, so the 500 ms pauses cost no
    // test time and can be counted.
    VirtualWaits waits;
    ConnectAll();
    // Only ms, pump and stoppable are compared by the counter. A pause counts when it is 500 ms,
    // does not pump events and cannot be stopped.
    const WaitRecord pause{500, false, false, 0};
    auto pauses = [&] {
        int n = 0;
        for (const auto& w : waits.pump.Log()) n += (w.ms == pause.ms && !w.pump && !w.stoppable);
        return n;
    };
    // For families 6 and 7, each of the three writes is paced. That holds for the generator write
    // and for the failing write too, so there are 3 pauses and at least 3 × 500 = 1500 ms on the
    // virtual clock.
    for (int family : {6, 7}) {
        state.InstrumentFamily = family;
        waits.pump.ClearLog();
        const quint32 start = waits.clock.TickMs();
        io.WriteAnalyzer(":INIT:IMM");
        io.WriteGenerator(":FREQ 1000000");  // paced by the analyzer's family
        Fault(kAnalyzerResource, "write_failure", 1);
        io.WriteAnalyzer(":INIT:IMM");
        Fault(kAnalyzerResource, "write_failure", 0);
        EXPECT_EQ(pauses(), 3) << family;
        // The log holds exactly the three pauses and no other waits.
        EXPECT_EQ(waits.pump.Log().size(), 3u);
        EXPECT_GE(waits.clock.TickMs() - start, 1500u);
    }
    // Family 1 is not paced, so no wait is logged at all.
    state.InstrumentFamily = 1;
    waits.pump.ClearLog();
    io.WriteAnalyzer(":INIT:IMM");
    EXPECT_TRUE(waits.pump.Log().empty());
}

// ---- Readers --------------------------------------------------------------------------------------

// Reply: ReadAnalyzer with the connected test and Text(tag); Session: without the test; Checked:
// ReadAnalyzerReplyChecked and TextWithoutLineEnds. Basic and FirstChar: the two text readers.
enum class Reader { Reply, Session, Checked, Basic, FirstChar };
// How each case makes the reply arrive, fail or go missing.
enum class Source { Reply, LinkClosed, Overlong, NotConnected, NoReply };
using S = InstrumentReply::Status;

// One reader case: the resource picks the reply end, the tag feeds Text and the basic reader, and
// expected is the Latin-1 text the reader returns.
struct ReadCase {
    const char* resource;  // the profile's reply end: LF (Rigol) or CR LF (OWON)
    Source source;
    const char* reply;  // the query's answer, before the profile's reply end
    Reader reader;
    const char* tag;
    QByteArray expected;
    S status;  // of the explicit readers (Reply, Session, Checked)
    // True when exactly one dialog with MessageText(7) is expected.
    bool message7;
};

class ReaderTest : public SimVisaTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReaderTest, SaysWhetherAReplyCameAndTrimsByItsRule) {
    const ReadCase& c = GetParam();
    ConnectAnalyzer(c.resource);
    Sim(c.resource).SetUnknownQueryReply(std::string(c.reply));
    // A 3000-byte overlong reply fills the read buffer, which gives the TooLong status.
    if (c.source == Source::Overlong) Fault(c.resource, "overlong_reply", 3000);
    if (c.source == Source::NoReply) {
        Fault(c.resource, "no_reply", 1);
        // An immediate time-out lets the no-reply read fail at once as TimedOut instead of
        // waiting.
        sessions.SetSessionTimeout(sessions.AnalyzerSession, VI_TMO_IMMEDIATE);
    }
    // The query is written before link_closed and NotConnected are applied, so only the read is
    // affected.
    ASSERT_EQ(io.WriteAnalyzer(":TEST:VAL?"), VI_SUCCESS);
    if (c.source == Source::LinkClosed) Fault(c.resource, "link_closed", 1);
    if (c.source == Source::NotConnected) sessions.AnalyzerConnected = false;

    const QString tag = QString::fromLatin1(c.tag);
    QString got;
    std::optional<InstrumentReply> reply;
    switch (c.reader) {
        case Reader::Reply:
            reply = io.ReadAnalyzer(ConnectedTest::Required);
            got = reply->Text(tag);
            break;
        case Reader::Session:
            reply = io.ReadAnalyzer(ConnectedTest::Skipped);
            got = reply->Text(tag);
            break;
        case Reader::Checked:
            reply = io.ReadAnalyzerReplyChecked();
            got = reply->TextWithoutLineEnds();
            break;
        case Reader::Basic:
            got = io.ReadAnalyzerReplyBasic(tag);
            break;
        case Reader::FirstChar:
            got = io.ReadAnalyzerFirstChar();
            break;
    }
    // Example trims: with tag "" an LF reply "SA\n" becomes "SA", but a CR LF reply "12\r\n"
    // becomes "12\r". Tag "OWON" drops two characters, so "SA\n" becomes "S" and "12\r\n" becomes
    // "12". Tags "5000" and "other" keep everything.
    EXPECT_EQ(got.toLatin1(), c.expected);
    if (reply) {
        EXPECT_EQ(reply->status, c.status);
        // Received() is true only for the Received status; TimedOut, TooLong, Failed and
        // NotConnected all count as no reply.
        EXPECT_EQ(reply->Received(), c.status == S::Received);
    }
    // Among these cases only the Checked reader shows a dialog: on an empty reply and on any
    // failed read.
    EXPECT_EQ(dialogs.Texts(), c.message7 ? QStringList{MessageText(7)} : QStringList{});
}

constexpr const char* kLf = "TCPIP0::rigol-dsa815::INSTR";
constexpr const char* kCrLf = "TCPIP0::owon-xsa1036::INSTR";

INSTANTIATE_TEST_SUITE_P(
    Tags, ReaderTest,
    ::testing::Values(
        // "SA" LF
        ReadCase{kLf, Source::Reply, "SA", Reader::Reply, "", "SA", S::Received, false},
        ReadCase{kLf, Source::Reply, "SA", Reader::Reply, "5000", "SA\n", S::Received, false},
        ReadCase{kLf, Source::Reply, "SA", Reader::Reply, "OWON", "S", S::Received, false},
        ReadCase{kLf, Source::Reply, "SA", Reader::Reply, "other", "SA\n", S::Received, false},
        ReadCase{kLf, Source::Reply, "SA", Reader::Basic, "", "SA", S::Received, false},
        ReadCase{kLf, Source::Reply, "SA", Reader::Basic, "OWON", "SA\n", S::Received, false},
        ReadCase{kLf, Source::Reply, "SA", Reader::Checked, "", "SA", S::Received, false},
        ReadCase{kLf, Source::Reply, "SA", Reader::Session, "", "SA", S::Received, false},
        ReadCase{kLf, Source::Reply, "SA", Reader::FirstChar, "", "S", S::Received, false},
        // "12" CR LF
        ReadCase{kCrLf, Source::Reply, "12", Reader::Reply, "OWON", "12", S::Received, false},
        ReadCase{kCrLf, Source::Reply, "12", Reader::Reply, "UNIT", "12", S::Received, false},
        ReadCase{kCrLf, Source::Reply, "12", Reader::Reply, "", "12\r", S::Received, false},
        ReadCase{kCrLf, Source::Reply, "12", Reader::Basic, "UNIT", "12\r\n", S::Received, false},
        ReadCase{kCrLf, Source::Reply, "12", Reader::Basic, "5000", "12\r\n", S::Received, false},
        ReadCase{kCrLf, Source::Reply, "1\r2", Reader::Checked, "", "12", S::Received, false},
        // a lone LF: a reply, and an empty one
        ReadCase{kLf, Source::Reply, "", Reader::Reply, "UNIT", "", S::Received, false},
        ReadCase{kLf, Source::Reply, "", Reader::Reply, "", "", S::Received, false},
        ReadCase{kLf, Source::Reply, "", Reader::Checked, "", "", S::Received, true},
        ReadCase{kLf, Source::Reply, "", Reader::Session, "", "", S::Received, false},
        ReadCase{kLf, Source::Reply, "", Reader::FirstChar, "", "\n", S::Received, false},
        // a read error: no reply, never a "0" taken for one; the identity reader's text stays "0"
        ReadCase{kLf, Source::LinkClosed, "SA", Reader::Reply, "", "", S::Failed, false},
        ReadCase{kLf, Source::LinkClosed, "SA", Reader::Basic, "5000", "0", S::Failed, false},
        ReadCase{kLf, Source::LinkClosed, "SA", Reader::Checked, "", "", S::Failed, true},
        ReadCase{kLf, Source::LinkClosed, "SA", Reader::Session, "", "", S::Failed, false},
        ReadCase{kLf, Source::LinkClosed, "SA", Reader::FirstChar, "", "", S::Failed, false},
        // a time-out
        ReadCase{kLf, Source::NoReply, "SA", Reader::Reply, "", "", S::TimedOut, false},
        ReadCase{kLf, Source::NoReply, "SA", Reader::Session, "5000", "", S::TimedOut, false},
        ReadCase{kLf, Source::NoReply, "SA", Reader::Checked, "", "", S::TimedOut, true},
        ReadCase{kLf, Source::NoReply, "SA", Reader::Basic, "5000", "0", S::TimedOut, false},
        // a reply that fills the buffer (max-count status) is a failed read
        ReadCase{kLf, Source::Overlong, "1", Reader::Reply, "5000", "", S::TooLong, false},
        ReadCase{kLf, Source::Overlong, "1", Reader::Basic, "", "0", S::TooLong, false},
        ReadCase{kLf, Source::Overlong, "1", Reader::Checked, "", "", S::TooLong, true},
        ReadCase{kLf, Source::Overlong, "1", Reader::Session, "", "", S::TooLong, false},
        ReadCase{kLf, Source::Overlong, "1", Reader::FirstChar, "", "", S::TooLong, false},
        // not connected: the connected test reads nothing; the others read what there is
        ReadCase{kLf, Source::NotConnected, "SA", Reader::Reply, "", "", S::NotConnected, false},
        ReadCase{kLf, Source::NotConnected, "SA", Reader::Basic, "", "0", S::NotConnected, false},
        ReadCase{kLf, Source::NotConnected, "SA", Reader::Session, "", "SA", S::Received, false},
        ReadCase{kLf, Source::NotConnected, "SA", Reader::FirstChar, "", "S", S::Received, false}));

// After a TooLong read the rest of the 5000-byte reply must be discarded. Otherwise the *IDN? read
// would return leftover '1' bytes.
TEST_F(ReaderTest, RestOfAnOverlongReplyIsNotTakenForTheNextReply) {
    ConnectAnalyzer();
    Sim(kAnalyzerResource).SetUnknownQueryReply(std::string("1"));
    Fault(kAnalyzerResource, "overlong_reply", 5000);
    io.WriteAnalyzer(":TEST:VAL?");
    EXPECT_EQ(io.ReadAnalyzer(ConnectedTest::Required).status, InstrumentReply::Status::TooLong);
    Fault(kAnalyzerResource, "overlong_reply", 0);
    io.WriteAnalyzer("*IDN?");
    EXPECT_EQ(io.ReadAnalyzer(ConnectedTest::Required).Text(),
              QStringLiteral("Rigol Technologies,DSA815,DSA8A123456789,00.01.19.00.02"));
}

TEST_F(ReaderTest, RawReadTakesUpToItsSizeAndDropsTheRest) {
    ConnectAnalyzer();
    Sim(kAnalyzerResource).SetUnknownQueryReply(std::string(5000, 'x'));
    io.WriteAnalyzer(":TEST:VAL?");
    // Whatever arrived, whatever the status (this read filled its buffer).
    EXPECT_EQ(io.ReadAnalyzerRaw(3500), QByteArray(3500, 'x'));
    io.WriteAnalyzer("*IDN?");
    EXPECT_EQ(io.ReadAnalyzerRaw(3500),
              QByteArray("Rigol Technologies,DSA815,DSA8A123456789,00.01.19.00.02\n"));
    // A reply longer than the old fixed 3500 bytes comes whole when asked for.
    io.WriteAnalyzer(":TEST:VAL?");
    // 5000 'x' bytes plus the LF reply end make 5001 bytes, so a 5001-byte raw read gets the whole
    // reply.
    EXPECT_EQ(io.ReadAnalyzerRaw(5001).size(), 5001);
    // A failed read gives nothing.
    io.WriteAnalyzer(":TEST:VAL?");
    Fault(kAnalyzerResource, "link_closed", 1);
    EXPECT_TRUE(io.ReadAnalyzerRaw(3500).isEmpty());
}

TEST_F(ReaderTest, ReadersOnAZeroSessionGiveTheirErrorResults) {
    // With no connect the session is zero. Each reader returns its error result, and only the
    // checked reader raises the single MessageText(7) dialog.
    EXPECT_TRUE(io.ReadAnalyzerRaw(3500).isEmpty());
    ASSERT_EQ(sessions.AnalyzerSession, 0u);
    EXPECT_EQ(io.ReadAnalyzer(ConnectedTest::Skipped).status, InstrumentReply::Status::Failed);
    EXPECT_EQ(io.ReadAnalyzerFirstChar(), QString());
    EXPECT_FALSE(io.ReadAnalyzerReplyChecked().Received());
    EXPECT_EQ(dialogs.Texts(), QStringList{MessageText(7)});
}

TEST_F(ReaderTest, GeneratorReply) {
    ConnectAll();
    Sim(kGeneratorResource).SetUnknownQueryReply(std::string("SSG5000X"));
    struct Case {
        bool sessionOpen;
        const char* tag;
        const char* expected;
    } const cases[] = {{true, "", "SSG5000X"}, {true, "5000", "SSG5000X\n"}, {false, "", "0"}};
    for (const auto& c : cases) {
        sessions.GeneratorSessionOpen = true;
        io.WriteGeneratorText(QStringLiteral(":TEST:VAL?\n"));
        sessions.GeneratorSessionOpen = c.sessionOpen;
        EXPECT_EQ(io.ReadGeneratorReply(QString::fromLatin1(c.tag)), QString::fromLatin1(c.expected))
            << c.tag;
    }
    // Without the flag nothing was read: the last reply is still there.
    sessions.GeneratorSessionOpen = true;
    // Because the false case did not read, the reply it queued is still waiting and is returned
    // now.
    EXPECT_EQ(io.ReadGeneratorReply(QStringLiteral("5000")), QStringLiteral("SSG5000X\n"));
    // A read that fills the buffer is a failure.
    Fault(kGeneratorResource, "overlong_reply", 3000);
    io.WriteGeneratorText(QStringLiteral(":TEST:VAL?\n"));
    EXPECT_EQ(io.ReadGeneratorReply(QStringLiteral("5000")), QStringLiteral("0"));
}

// ---- GPS and relay box ----------------------------------------------------------------------------

TEST(NmeaFrameTest, ChecksumIsTheXorOfTheBody) {
    struct Case {
        const char* body;
        const char* frame;
    } const cases[] = {
        {"PERDINFO", "$PERDINFO*0D"},
        {"GPGPQ,RMC", "$GPGPQ,RMC*21"},
        {"PERDOUT,GGA,0", "$PERDOUT,GGA,0*3C"},
        {"PERDDBG,NMEA,OFF", "$PERDDBG,NMEA,OFF*0A"},
        {"", "$*00"},
    };
    // An empty body gives checksum 00, since XOR over no bytes is zero. The frame is always "$",
    // the body, "*" and two uppercase hex digits.
    for (const auto& c : cases) EXPECT_EQ(NmeaFrame(c.body), QByteArray(c.frame)) << c.body;
}

using GpsTest = SimVisaTest;

TEST_F(GpsTest, SentencesAreFramedWithoutLineEnd) {
    ConnectAll();
    // A 124-character body makes a 128-byte frame: 1 for "$", 124, 1 for "*" and 2 for the hex.
    // One more character is refused and not written.
    const QString body124 = QStringLiteral("P") + QString(123, QLatin1Char('A'));
    EXPECT_TRUE(io.WriteGpsSentence(QStringLiteral("PERDINFO")));
    EXPECT_TRUE(io.WriteGpsSentence(body124));
    EXPECT_FALSE(io.WriteGpsSentence(body124 + QLatin1Char('A')));
    const auto raw = Raw(kGpsResource);
    ASSERT_EQ(raw.size(), 2u);
    EXPECT_EQ(raw[0], "$PERDINFO*0D");
    EXPECT_EQ(raw[1].size(), 128u);
    // "P" ^ "A" (123 times, an odd count) = 0x50 ^ 0x41.
    EXPECT_EQ(raw[1], "$P" + std::string(123, 'A') + "*11");
    // The refused body is reported in the panel, not with a box.
    EXPECT_EQ(RedLines(), 1);  // the refused body
    EXPECT_TRUE(dialogs.Records().isEmpty());
}

TEST_F(GpsTest, FailedGpsAndSerialWritesStopCoverageAndShow292) {
    ConnectAll();
    int stops = 0;
    IoEvents events;
    events.stopCoverage = [&] { ++stops; };
    io.SetEvents(&events);
    Fault(kGpsResource, "write_failure", 1);
    Fault(kSerialResource, "write_failure", 1);
    // Each failed GPS or serial item write calls StopCoverageTimer once and shows a "Visa ViWrite
    // FAILED:" box with the data. The GPS and relay stay connected.
    EXPECT_FALSE(io.WriteGpsSentence(QStringLiteral("GPGPQ,RMC")));
    io.WriteSerialItem(QByteArray("R1"));
    EXPECT_EQ(stops, 2);
    EXPECT_EQ(dialogs.Texts(), (QStringList{QStringLiteral("Visa ViWrite FAILED: GPGPQ,RMC"),
                                            QStringLiteral("Visa ViWrite FAILED: R1")}));
    EXPECT_TRUE(sessions.GpsConnected && sessions.RelayConnected);

    // The relay scripts' writer shows no box but leaves a red line.
    EXPECT_EQ(io.WriteSerialDevice(QByteArray("R2")), VI_ERROR_IO);
    // The relay scripts' writer adds no third box. Its only report is the one panel line.
    EXPECT_EQ(dialogs.Records().size(), 2);
    EXPECT_EQ(RedLines(), 1);
}

// A relay box lost during a run is reported once, as the analyzer's writes are: every string of
// every segment's scripts after the first failure stays silent until a write succeeds again, and
// a new session counts on its own.
TEST_F(GpsTest, RelayWriteFailuresAreReportedOnceUntilAWriteSucceeds) {
    ConnectAll();
    // The first success arms reporting, so the six failures that follow give a single line.
    EXPECT_EQ(io.WriteSerialDevice(QByteArray("R1")), VI_SUCCESS);
    Fault(kSerialResource, "write_failure", 1);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(io.WriteSerialDevice(QByteArray("R2")), VI_ERROR_IO);
    ASSERT_EQ(RedLines(), 1);
    EXPECT_EQ(MainMessagePanel().Line(0).text,
              MessageText(kWriteFailedQuietlyMessage) + QStringLiteral(" R2 BFFF003E"));

    Fault(kSerialResource, "write_failure", 0);
    EXPECT_EQ(io.WriteSerialDevice(QByteArray("R1")), VI_SUCCESS);
    Fault(kSerialResource, "write_failure", 1);
    io.WriteSerialDevice(QByteArray("R2"));
    io.WriteSerialDevice(QByteArray("R2"));
    EXPECT_EQ(RedLines(), 2);

    // Reopening the serial session starts its reporting afresh, so its first failure adds a third
    // line without any dialog.
    sessions.CloseSerialSession();
    ASSERT_EQ(sessions.OpenSerialSession(QString::fromLatin1(kSerialResource)), VI_SUCCESS);
    io.WriteSerialDevice(QByteArray("R2"));
    EXPECT_EQ(RedLines(), 3);
    EXPECT_TRUE(dialogs.Records().isEmpty());
}

}  // namespace
}  // namespace quorvel
