// Re-measurement with the receiver (methods 8 and 9) on the simulated receiver application: the
// commands it received, with their virtual times, and the readings that came back.
#include <gtest/gtest.h>

#include <memory>

#include "core/core_context.h"
#include "core/decimal_separator.h"
#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "core/utils_numbers.h"
#include "core/virtual_clock.h"
#include "datafiles/editor_state.h"
#include "instruments/instrument_context.h"
#include "measurement/measurement_context.h"
#include "measurement/remeasure.h"
#include "platform/chart/chart_model.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "qstring_printer.h"
#include "tests/instruments/receiver_fixture.h"
#include "tests/measurement/peak_fixture.h"
#include "tests/measurement/run_fixture.h"

namespace quorvel {
namespace {

// Re-measures peak 1 with the receiver in the FFT mode, against one set-1 segment and project rows
// for the drift span and the dwell time. The tests compare the full command logs with their
// virtual times.
class RemeasureReceiverLogs : public ::testing::Test {
  protected:
    void SetUp() override {
        MainMessagePanel().ClearMessages();
        SetDecimalSeparator(QLatin1Char('.'));
        auto t = std::make_unique<SimReceiverTransport>(sim, time.pump, time.clock);
        transport = t.get();
        in.receiverLink.SetTransport(std::move(t));
        transport->clientUp = transport->serverUp = true;
        in.sessions.ReceiverConnected = true;
        in.state.InstrumentFamily = kFamilyVoskReceiver;
        core.settings.VOSK_MODE = 2;  // the FFT mode: the scan switches to sweep and back
        m.view.Set(&view);
        m.peakView.Set(&peakView);
        m.chartMarks.Set(&marks);
        // Routes re-measurement through this context's own voskRemeasure.
        m.remeasureReceiver.Set(&m.voskRemeasure);
        // In the logs these show as ":BAND:BWID 9000Hz", ":POW:ATT -20DB" from "on2",
        // ":SENS:DET:FUNC QUAS" from QPEAK, and the five filter commands from 6dB.
        Seg& seg = m.tables.Set1Segments.At(1);
        seg.Start = 150000;
        seg.Stop = 30000000;
        seg.bw = "9000";
        seg.Sweep = 1000;
        seg.Att = 10;
        seg.PreAmp = "on2";
        seg.Det = "QPEAK";
        seg.Flt = "6dB";
        m.tables.Set1Segments.Count = 1;
        // With these rows, method 9 at 1 MHz visits five points from 991000 to 1009000 Hz in steps
        // of 4500 Hz.
        view.projectGrid.AppendRow(core.rowKeys.DriftSpan, QStringLiteral("2"));
        view.projectGrid.AppendRow(core.rowKeys.QpDwellTime, QStringLiteral("1"));
    }

    // Fills a fresh frepow for peak 1, with the frequency and level as texts.
    frepow Remeasure(int method, qint64 f) {
        frepow out;
        m.peakLists.Remeasure().RemeasurePeak(1, method, out, f);
        return out;
    }
    QStringList Log() const { return transport->log; }

    VirtualWaits time;
    ScriptedDialogs dialogs;
    ScopedAppDialogs dialogsScope{dialogs};
    CoreContext core;
    InstrumentContext in{core, MainMessagePanel()};
    ChartModel chart;
    EditorState editor;
    MeasurementContext m{core, in, chart, editor};
    FakeRunView view;
    HeadlessPeakListView peakView;
    RecordingMarks marks;
    sim::ReceiverSimCore sim{*sim::FindReceiverProfile("vosk-r7")};
    SimReceiverTransport* transport = nullptr;
};

// On a mismatch it also prints the actual log as quoted, comma-separated lines, in the same form
// as the expected lists.
void ExpectLog(const QStringList& actual, const QStringList& expected) {
    EXPECT_EQ(actual, expected);
    if (actual != expected)
        ADD_FAILURE() << "\"" << actual.join(QStringLiteral("\",\n\"")).toStdString() << "\"";
}

// True when the text parses as a number with a dot or comma separator; the parsed value is not
// used.
bool IsLevel(const QString& text) {
    double level = 0;
    return TryStrToFloatDotComma(text, level);
}

// Power unit and sweep mode are set first, and start and stop are each sent twice. The filter
// commands follow 100 ms apart, then the detector at @500 and one point with a 1 s sweep at @900.
// Data is read 2000 ms after the start, and the FFT mode is restored 2000 ms after that. The
// reading's frequency is the one asked for.
TEST_F(RemeasureReceiverLogs, Method8OneReadingAtTheFrequency) {
    const frepow out = Remeasure(8, 1000000);
    ExpectLog(Log(), {
                         "@0 :UNIT:POW DBUV",        "@0 :MODE:SWP",
                         "@0 :INIT:CONT 0",          "@0 :FREQ:STAR 1000000Hz",
                         "@0 :FREQ:STOP 1000000Hz",  "@0 :FREQ:STAR 1000000Hz",
                         "@0 :FREQ:STOP 1000000Hz",  "@0 :BAND:BWID 9000Hz",
                         "@0 :BAND:VID:AUTO OFF",    "@0 :BAND:VID 30000Hz",
                         "@0 :POW:ATT -20DB",        "@0 :SYS:FLT 6dB",
                         "@100 :SWE:TIME 751",       "@200 :EMI:TAUR 0.001",
                         "@300 :EMI:TAUF 0.16",      "@400 :EMI:TAUM 0.16",
                         "@500 :SENS:DET:FUNC QUAS", "@900 :SENS:PNTS 1",
                         "@900 :SWE:TIME:AUTO OFF",  "@900 :SWE:TIME 1s",
                         "@900 :INIT:IMM",           "@2900 :INIT:DATA",
                         "@4900 :MODE:FFT",
                     });
    EXPECT_EQ(out.f, QStringLiteral("1000000"));
    EXPECT_TRUE(IsLevel(out.p)) << out.p.toStdString();
}

// The marks span the scan in kHz with three decimals, '>' at 991 and '<' at 1009. The result is
// one of the five points. The scan sends an extra ":INIT:CONT 0" before the set-up, then repeats
// the method-8 block for each point every 4900 ms (@0, @4900 … @19600). The FFT mode is restored
// once, at @24500.
TEST_F(RemeasureReceiverLogs, Method9DriftScanKeepsTheBestReading) {
    const frepow out = Remeasure(9, 1000000);
    EXPECT_EQ(marks.marks.front(), "freq '>' dash 991.000 -1.00");
    EXPECT_EQ(marks.marks[1], "freq '<' dash 1009.000 -1.00");
    EXPECT_TRUE(QStringList({"991000", "995500", "1000000", "1004500", "1009000"}).contains(out.f))
        << out.f.toStdString();
    ExpectLog(Log(), {
                         "@0 :INIT:CONT 0",
                         "@0 :UNIT:POW DBUV",
                         "@0 :MODE:SWP",
                         "@0 :INIT:CONT 0",
                         "@0 :FREQ:STAR 991000Hz",
                         "@0 :FREQ:STOP 991000Hz",
                         "@0 :FREQ:STAR 991000Hz",
                         "@0 :FREQ:STOP 991000Hz",
                         "@0 :BAND:BWID 9000Hz",
                         "@0 :BAND:VID:AUTO OFF",
                         "@0 :BAND:VID 30000Hz",
                         "@0 :POW:ATT -20DB",
                         "@0 :SYS:FLT 6dB",
                         "@100 :SWE:TIME 751",
                         "@200 :EMI:TAUR 0.001",
                         "@300 :EMI:TAUF 0.16",
                         "@400 :EMI:TAUM 0.16",
                         "@500 :SENS:DET:FUNC QUAS",
                         "@900 :SENS:PNTS 1",
                         "@900 :SWE:TIME:AUTO OFF",
                         "@900 :SWE:TIME 1s",
                         "@900 :INIT:IMM",
                         "@2900 :INIT:DATA",
                         "@4900 :FREQ:STAR 995500Hz",
                         "@4900 :FREQ:STOP 995500Hz",
                         "@4900 :FREQ:STAR 995500Hz",
                         "@4900 :FREQ:STOP 995500Hz",
                         "@4900 :BAND:BWID 9000Hz",
                         "@4900 :BAND:VID:AUTO OFF",
                         "@4900 :BAND:VID 30000Hz",
                         "@4900 :POW:ATT -20DB",
                         "@4900 :SYS:FLT 6dB",
                         "@5000 :SWE:TIME 751",
                         "@5100 :EMI:TAUR 0.001",
                         "@5200 :EMI:TAUF 0.16",
                         "@5300 :EMI:TAUM 0.16",
                         "@5400 :SENS:DET:FUNC QUAS",
                         "@5800 :SENS:PNTS 1",
                         "@5800 :SWE:TIME:AUTO OFF",
                         "@5800 :SWE:TIME 1s",
                         "@5800 :INIT:IMM",
                         "@7800 :INIT:DATA",
                         "@9800 :FREQ:STAR 1000000Hz",
                         "@9800 :FREQ:STOP 1000000Hz",
                         "@9800 :FREQ:STAR 1000000Hz",
                         "@9800 :FREQ:STOP 1000000Hz",
                         "@9800 :BAND:BWID 9000Hz",
                         "@9800 :BAND:VID:AUTO OFF",
                         "@9800 :BAND:VID 30000Hz",
                         "@9800 :POW:ATT -20DB",
                         "@9800 :SYS:FLT 6dB",
                         "@9900 :SWE:TIME 751",
                         "@10000 :EMI:TAUR 0.001",
                         "@10100 :EMI:TAUF 0.16",
                         "@10200 :EMI:TAUM 0.16",
                         "@10300 :SENS:DET:FUNC QUAS",
                         "@10700 :SENS:PNTS 1",
                         "@10700 :SWE:TIME:AUTO OFF",
                         "@10700 :SWE:TIME 1s",
                         "@10700 :INIT:IMM",
                         "@12700 :INIT:DATA",
                         "@14700 :FREQ:STAR 1004500Hz",
                         "@14700 :FREQ:STOP 1004500Hz",
                         "@14700 :FREQ:STAR 1004500Hz",
                         "@14700 :FREQ:STOP 1004500Hz",
                         "@14700 :BAND:BWID 9000Hz",
                         "@14700 :BAND:VID:AUTO OFF",
                         "@14700 :BAND:VID 30000Hz",
                         "@14700 :POW:ATT -20DB",
                         "@14700 :SYS:FLT 6dB",
                         "@14800 :SWE:TIME 751",
                         "@14900 :EMI:TAUR 0.001",
                         "@15000 :EMI:TAUF 0.16",
                         "@15100 :EMI:TAUM 0.16",
                         "@15200 :SENS:DET:FUNC QUAS",
                         "@15600 :SENS:PNTS 1",
                         "@15600 :SWE:TIME:AUTO OFF",
                         "@15600 :SWE:TIME 1s",
                         "@15600 :INIT:IMM",
                         "@17600 :INIT:DATA",
                         "@19600 :FREQ:STAR 1009000Hz",
                         "@19600 :FREQ:STOP 1009000Hz",
                         "@19600 :FREQ:STAR 1009000Hz",
                         "@19600 :FREQ:STOP 1009000Hz",
                         "@19600 :BAND:BWID 9000Hz",
                         "@19600 :BAND:VID:AUTO OFF",
                         "@19600 :BAND:VID 30000Hz",
                         "@19600 :POW:ATT -20DB",
                         "@19600 :SYS:FLT 6dB",
                         "@19700 :SWE:TIME 751",
                         "@19800 :EMI:TAUR 0.001",
                         "@19900 :EMI:TAUF 0.16",
                         "@20000 :EMI:TAUM 0.16",
                         "@20100 :SENS:DET:FUNC QUAS",
                         "@20500 :SENS:PNTS 1",
                         "@20500 :SWE:TIME:AUTO OFF",
                         "@20500 :SWE:TIME 1s",
                         "@20500 :INIT:IMM",
                         "@22500 :INIT:DATA",
                         "@24500 :MODE:FFT",
                     });
    EXPECT_TRUE(IsLevel(out.p)) << out.p.toStdString();
}

// Texts only, without colours, for checks against catalogue messages.
QStringList PanelTexts() {
    QStringList out;
    for (const MessageLine& l : MainMessagePanel().Lines()) out << l.text;
    return out;
}

TEST_F(RemeasureReceiverLogs, AboveTheReceiversLimitsNothingIsRead) {
    // 108 MHz for the single reading (exactly 108 MHz: no message and no reading), 180 MHz for the
    // drift scan; the receiver mode is restored all the same.
    struct Case {
        int method;
        qint64 hz;
        bool message;
        QStringList log;
    };
    // The four set-up commands the drift scan sends before it checks the frequency.
    const QStringList scanSetUp = {"@0 :INIT:CONT 0", "@0 :UNIT:POW DBUV", "@0 :MODE:SWP", "@0 :INIT:CONT 0"};
    // 108000000 Hz is still treated as inside, with no message, and 108000001 Hz is the first
    // value over it. Every case still sends ":MODE:FFT", returns the asked frequency with "-100",
    // and reads nothing.
    const Case cases[] = {
        {8, 108000000, false, {"@0 :MODE:FFT"}},
        {8, 108000001, true, {"@0 :MODE:FFT"}},
        {9, 200000000, true, scanSetUp + QStringList{"@0 :MODE:FFT"}},
    };
    for (const Case& c : cases) {
        MainMessagePanel().ClearMessages();
        transport->log.clear();
        const frepow out = Remeasure(c.method, c.hz);
        EXPECT_EQ(Log(), c.log) << c.method << " " << c.hz;
        EXPECT_EQ(out.f, QString::number(c.hz));
        EXPECT_EQ(out.p, QStringLiteral("-100"));
        EXPECT_EQ(PanelTexts().contains(MessageText(135)), c.message) << c.method << " " << c.hz;
    }
}

TEST_F(RemeasureReceiverLogs, Method9ScansToItsEndOnStopAndCountsAMissingReplyAsMinus100) {
    // Stop does not end the receiver's scan; a point without a reply gives red line 136 and
    // "-100", so a scan without any reply keeps F. The receiver mode is restored either way.
    struct Case {
        bool stop;
        bool silent;
        int missing;  // lines 136
    };
    // A Stop raised before the call leaves all five points read with no missing lines. A silent
    // receiver gives five missing lines, one per point, each in red.
    for (const Case c : {Case{true, false, 0}, Case{false, true, 5}}) {
        MainMessagePanel().ClearMessages();
        transport->log.clear();
        core.runFlags.StopRequested = c.stop;
        sim.silent = c.silent;
        const frepow out = Remeasure(9, 1000000);
        const QStringList log = Log();
        // Five data reads in both cases: neither Stop nor silence shortens the scan.
        EXPECT_EQ(log.filter(QStringLiteral(":INIT:DATA")).size(), 5) << c.stop;
        EXPECT_TRUE(log.last().endsWith(QStringLiteral(":MODE:FFT"))) << c.stop;
        const QStringList missing = PanelTexts().filter(MessageText(136));
        EXPECT_EQ(missing.size(), c.missing) << c.stop;
        for (const MessageLine& l : MainMessagePanel().Lines())
            if (l.text == MessageText(136)) EXPECT_EQ(l.colour, kMessageRed);
        // With no reply at any point every level is -100, so the asked frequency is kept.
        if (c.silent) {
            EXPECT_EQ(out.f, QStringLiteral("1000000"));
            EXPECT_EQ(out.p, QStringLiteral("-100"));
        } else {
            EXPECT_TRUE(IsLevel(out.p)) << out.p.toStdString();
        }
    }
}

}  // namespace
}  // namespace quorvel
