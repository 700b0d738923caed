/*
 * Re-measures one peak frequency by a method number that RemeasurePeak maps to a routine.
 * Single-point routines tune to the frequency and take the attenuation, preamp and CISPR bandwidth
 * from the working segment table. They then run a marker, fixed-mode, meter or receiver reading
 * and write frequency and level into a frepow. The drift methods share DriftScan: it steps across
 * a window around the frequency and calls the method row's set-up, per-frequency reading and
 * restore. It keeps the highest uncorrected level. Project grid rows supply the dwell time, the
 * high level and the drift span, and the literal "not valid" in high or span makes a routine stop
 * with an error box.
 */
#include "measurement/remeasure.h"

#include <QTime>

#include <algorithm>
#include <utility>

#include "core/core_context.h"
#include "core/decimal_separator.h"
#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "core/number_format.h"
#include "core/utils_numbers.h"
#include "core/utils_waits.h"
#include "instruments/analyzer_profile.h"
#include "instruments/instrument_context.h"
#include "instruments/operation_complete.h"
#include "measurement/correction.h"
#include "measurement/measurement_context.h"
#include "measurement/peak_lists_impl.h"
#include "measurement/segment_sequences.h"
#include "platform/chart/chart_model.h"
#include "platform/dialogs/dialogs.h"
#include "platform/widgets/value_list_model.h"

namespace quorvel {

namespace {

constexpr int kHighNotSetBox = 28;
constexpr int kSpanNotSetBox = 29;
constexpr int kDataEstimatedAt = 132;
constexpr int kMeasurePoints = 133;
constexpr int kInfo = 134;
constexpr int kReceiverFreqLimit = 135;
constexpr int kNoDataReceived = 136;
constexpr int kUnknownMethod = 409;
// The single receiver reading logs a red line above this frequency and reads only below it.
// Exactly at the limit, neither happens.
constexpr qint64 kReceiverSingleLimitHz = 108000000;
// The drift receiver scan stops at the first scan frequency at or above this.
constexpr qint64 kReceiverScanLimitHz = 180000000;
// Added to a numeric marker level in MeasureAtFrequencyMarker when Remeasure_Add_107dB is set.
constexpr double kAdd107dB = 106.9897;
constexpr int kReceiverSweepMode = 1;  // VOSK_MODE of the single readings
// The completion poll's polls beyond the sweep time before it gives up.
constexpr qint64 kCompletionExtraPolls = 30;
// Grid value meaning the row is unset; it aborts the routines that need that row.
const QString kNotValid = QStringLiteral("not valid");

void Line(int colour, const QString& text) {
    MainMessagePanel().AddMessage(colour, text);
}

// Shows the catalogue text in an error dialog with only an Ok button.
void ErrorBox(int message) {
    AppDialogs().MessageDlg(MessageText(message), DialogKind::Error, {DialogButton::Ok});
}

bool IsNumber(const QString& text, double& value) {
    return TryStrToFloatDotComma(text, value);
}

}  // namespace

// A drift method's row: how its scan is set up, how it reads at a scan frequency and what it puts
// back afterwards.
struct Remeasurement::DriftMethod {
    int method = kRemeasureNone;
    // Called once at the start of DriftScan, before the span row is checked.
    void (Remeasurement::*setUp)() = nullptr;
    // One reading at scan.u into reading.p.
    void (Remeasurement::*readAt)(DriftScanState& scan, frepow& reading) = nullptr;
    void (Remeasurement::*restore)() = nullptr;  // nullptr: nothing to put back
    bool stopEndsScan = false;                   // false: the scan runs to its end whatever Stop says
    // The receiver's scan: no scan frequency at or above the limit (0: none) is read, and a red line
    // says so when the scan starts above it.
    qint64 scanLimitHz = 0;
    bool bestStartsAtF = false;  // the best reading starts at F rather than at frequency 0
};

// What a drift method's reading at a scan frequency works with.
struct Remeasurement::DriftScanState {
    // Picks the working table and the mark colour.
    int set = 1;
    qint64 u = 0;   // the scan frequency
    // Found once at F and reused for every scan frequency; readings at u do not look up u's
    // segment.
    AttAmp atF;     // the segment settings at F
    QString cispr;  // the CISPR RBW of F
    frepow marker;  // the last marker reading: one refused keeps the one before
};

// Each band's upper bound is inclusive: 150000 gives "200", 150001 gives "9000", and 30000000
// still gives "9000".
void CisprRbwFor(QString& out, qint64 hz) {
    if (hz <= 150000)
        out = QStringLiteral("200");
    else if (hz <= 30000000)
        out = QStringLiteral("9000");
    else if (hz <= 1000000000)
        out = QStringLiteral("120000");
    else
        out = QStringLiteral("1000000");
}

// The dwell in seconds is rounded to a whole number and 2 s are added; for example "1.2" gives
// 3000 ms. Unparsable text gives 2000 ms.
quint32 DwellWaitMs(const QString& dwell) {
    double seconds = 0;
    if (!IsNumber(dwell, seconds)) return 2000;
    return ClampedWaitMs(static_cast<double>(RoundHalfEven64(seconds)) * 1000 + 2000);
}

// The window is rbw*n/2 on each side, stepped by rbw/2. For f=1000000, rbw=9000 and n=4: half
// 18000 and step 4500, from 982000 to 1018000, points 2*36000/9000+1=9. These match the 9
// frequencies the scan loop visits. An rbw of 0 or below gives 1 point.
DriftGeometry DriftGeometryFor(qint64 f, qint64 rbw, qint64 n) {
    DriftGeometry g;
    g.half = RoundHalfEven64(static_cast<double>(rbw) * 0.5 * static_cast<double>(n));
    g.step = RoundHalfEven64(static_cast<double>(rbw) / 2.0);
    g.lower = f - g.half;
    g.upper = f + g.half;
    g.points =
        rbw > 0 ? RoundHalfEven64(2.0 * static_cast<double>(g.upper - g.lower) / static_cast<double>(rbw)) + 1
                : 1;
    return g;
}

int RemeasureMethodFor(const AnalyzerProfile& profile, bool drift) {
    return drift ? profile.remeasureDriftMethod : profile.remeasureMethod;
}

Remeasurement::Remeasurement(MeasurementContext& m) : m_(m) {}

const AnalyzerProfile& Remeasurement::Profile() const {
    return ProfileFor(m_.instruments.state);
}

// Returns empty text when the view has no project grid.
QString Remeasurement::ProjectRow(const QString& key) const {
    ValueListModel* grid = m_.view->ProjectGrid();
    return grid ? grid->ValueOf(key) : QString();
}

QString Remeasurement::Dwell() const {
    return ProjectRow(m_.core.rowKeys.QpDwellTime);
}

Remeasurement::PointSettings Remeasurement::SettingsAt(int set, qint64 f) const {
    PointSettings settings;
    FindSegmentAttAmp(m_.tables.Working(set), settings.seg, f);
    CisprRbwFor(settings.rbw, f);
    return settings;
}

// The mark is drawn at f in kHz with no level (-1).
void Remeasurement::MarkFrequency(qint64 f, int set) {
    const QColor colour = set == 1 ? m_.chart.Colours().Set1 : m_.chart.Colours().Set2;
    m_.chartMarks->DrawFreqMark(QString(), colour, Qt::SolidLine, static_cast<double>(f) / 1000.0, -1);
}

void Remeasurement::DwellWait() {
    WaitMs(DwellWaitMs(Dwell()), true, m_.core.runFlags);
}

// Returns 0 without waiting when the reply is unparsable or outside (0, 1000] seconds. Otherwise
// it rounds to whole seconds, logs the expected clock time and waits that long plus 2 s
// (Fast_Measure) or 8 s; Stop cuts the wait. For example, a reply of 12.4 waits 14 s or 20 s and
// returns 12.
qint64 Remeasurement::SweepTimeWait() {
    QString reply;
    m_.instruments.commands.QueryAnalyzerSweepTime(reply);
    double seconds = 0;
    if (!IsNumber(reply.trimmed(), seconds)) return 0;
    if (Profile().sweepTimeReplyInMs) seconds /= 1000.0;
    if (!(seconds > 0 && seconds <= 1000)) return 0;
    const qint64 r = RoundHalfEven64(seconds);
    Line(kMessageBlack,
         MessageText(kDataEstimatedAt) + QLatin1Char(' ') +
             QTime::currentTime().addSecs(static_cast<int>(r)).toString(QStringLiteral("HH:mm:ss")));
    const qint64 extra = m_.core.settings.Fast_Measure ? 2000 : 8000;
    WaitMs(ClampedWaitMs(static_cast<double>(r) * 1000 + extra), true, m_.core.runFlags);
    return r;
}

// Sets the event status enable mask and starts a sweep, then polls with *OPC;*ESR?. The limit is
// sweepSeconds plus 30, so 12 gives 42, and CdnPoll's 0 gives 30.
void Remeasurement::CompletionPoll(qint64 sweepSeconds) {
    InstrumentIo& io = m_.instruments.io;
    io.WriteAnalyzer("*ESE 1");
    m_.instruments.commands.StartAnalyzerSingleSweep();
    // The status the sweep's start left is dropped. The sweep just started takes the sweep time;
    // an analyzer that never reports it complete is given up on some polls later, so that it
    // cannot hold the re-measurement until Stop.
    OperationCompletePoll poll;
    poll.query = "*OPC;*ESR?";
    poll.reading = StatusReading::FirstTwoTrimmed;
    poll.dropFirstAfterMs = 500;
    poll.limit = static_cast<double>(sweepSeconds + kCompletionExtraPolls);
    poll.limitColour = kMessageRed;
    poll.limitMessage = sequence_text::kTimeoutWaiting;
    (void)PollOperationComplete(io, m_.core.runFlags, poll);
}

void Remeasurement::BeepDone() {
    if (m_.core.settings.Beep) m_.beeper->Beep(2000, 300);
}

// Returns false only for "not valid", and callers then return before sweeping. A numeric high is
// sent as the reference level only when the model trait asks for it; non-numeric text returns true
// without sending anything.
bool Remeasurement::HighLevelSet() {
    const QString high = ProjectRow(m_.core.rowKeys.High);
    if (high == kNotValid) {
        ErrorBox(kHighNotSetBox);
        return false;
    }
    double level = 0;
    if (IsNumber(high, level) && m_.instruments.state.modelTraits.referenceLevelFromHigh)
        m_.instruments.commands.SetAnalyzerReferenceLevel(high);
    return true;
}

// The result starts at frequency 0 and level -100, so any early return in a routine leaves those.
// kRoutines is searched before kDriftMethods. The polled and zero-span pairs share one routine,
// which picks its detector from the method. A number found in neither table leaves the preset
// result and logs a red line.
void Remeasurement::RemeasurePeak(int set, int method, frepow& out, qint64 f) {
    out.f = QStringLiteral("0");
    out.p = QStringLiteral("-100");
    const InstrumentSessions& sessions = m_.instruments.sessions;
    if (!sessions.AnalyzerConnected && !sessions.ReceiverConnected) {
        ErrorBox(9);
        return;
    }
    using Routine = void (Remeasurement::*)(int set, int method, frepow& out, qint64 f);
    static constexpr std::pair<int, Routine> kRoutines[] = {
        {kRemeasureFixedModeLevel, &Remeasurement::FixedModeLevel},
        {kRemeasureZeroSpanMarker, &Remeasurement::ZeroSpanMarker},
        {kRemeasureReceiverReading, &Remeasurement::ReceiverSingleReading},
        {kRemeasureMeterLevel, &Remeasurement::MeterLevel},
        {kRemeasurePolledPeak, &Remeasurement::CdnPoll},
        {kRemeasurePolledAverage, &Remeasurement::CdnPoll},
        {kRemeasureZeroSpanPeak, &Remeasurement::CdnZeroSpan},
        {kRemeasureZeroSpanAverage, &Remeasurement::CdnZeroSpan},
    };
    // The drift scans share their walk over the scan frequencies; a row says how each is set up,
    // reads at a scan frequency and what it puts back.
    static constexpr DriftMethod kDriftMethods[] = {
        {.method = kRemeasureDriftMarker,
         .setUp = &Remeasurement::MarkerScanSetUp,
         .readAt = &Remeasurement::MarkerReadingAt,
         .stopEndsScan = true},
        {.method = kRemeasureDriftFixedMode,
         .setUp = &Remeasurement::FixedModeSetUp,
         .readAt = &Remeasurement::FixedModeReadingAt},
        {.method = kRemeasureDriftReceiver,
         .setUp = &Remeasurement::ReceiverScanSetUp,
         .readAt = &Remeasurement::ReceiverReadingAt,
         .restore = &Remeasurement::RestoreReceiverMode,
         .scanLimitHz = kReceiverScanLimitHz,
         .bestStartsAtF = true},
        {.method = kRemeasureDriftMeter,
         .setUp = &Remeasurement::MeterSetUp,
         .readAt = &Remeasurement::MeterReadingAt,
         .stopEndsScan = true},
    };
    for (const auto& [routineMethod, routine] : kRoutines) {
        if (routineMethod == method) {
            (this->*routine)(set, method, out, f);
            return;
        }
    }
    for (const DriftMethod& row : kDriftMethods) {
        if (row.method == method) {
            DriftScan(row, set, out, f);
            return;
        }
    }
    // A number no routine takes is a caller's slip: said on the panel rather than measuring nothing
    // in silence.
    Line(kMessageRed, MessageText(kUnknownMethod) + QLatin1Char(' ') + QString::number(method));
}

// The settings are sent in a fixed order, with RBW/VBW sent twice, before the high check. A
// refused high level returns after the frequency is marked, leaving the preset result. The profile
// decides whether marker 1 is placed before the sweep and how long to wait after it; the dwell
// wait follows, then marker level -1 is read.
void Remeasurement::ZeroSpanMarker(int set, int, frepow& out, qint64 f) {
    AnalyzerCommands& c = m_.instruments.commands;
    const QString fText = QString::number(f);
    c.ClearAnalyzerMarkers();
    c.SetAnalyzerCalibrationOff();
    MarkFrequency(f, set);
    const auto [seg, rbw] = SettingsAt(set, f);
    c.SetAnalyzerContinuousOff();
    c.InitAnalyzerMeasurement(1);
    DelayMs(1000, false);
    c.SetAnalyzerRbwVbw(rbw);
    c.SetAnalyzerCenterFrequency(fText);
    c.SetAnalyzerSpan(QStringLiteral("0"));
    c.SetAnalyzerDetector(QStringLiteral("QPEAK"), 0, QStringLiteral("notemi"));
    c.SetAnalyzerPreamp(seg.PreAmp);
    c.SetAnalyzerAttenuation(QString::number(seg.Att));
    c.SetAnalyzerQpDwellTime(Dwell(), true);
    c.SetAnalyzerRbwVbw(rbw);
    c.SetAnalyzerUnitDbuv();
    if (!HighLevelSet()) return;
    const AnalyzerProfile& profile = Profile();
    if (profile.markerBeforeZeroSpanSweep) c.SetAnalyzerMarker1(fText);
    c.StartAnalyzerSingleSweep();
    if (profile.markerSweepWaitMs > 0) WaitMs(profile.markerSweepWaitMs, true, m_.core.runFlags);
    DwellWait();
    QString level;
    (void)c.ReadAnalyzerMarkerLevelAt(-1, level);
    out.p = level;
    out.f = fText;
    BeepDone();
}

// Unlike ZeroSpanMarker, the dwell wait comes before the profile's wait and the beep comes before
// the read. With Remeasure_Add_107dB set, a numeric level has kAdd107dB added: "-20.5" becomes
// 86.4897. A refused high level returns without touching out.
void Remeasurement::MeasureAtFrequencyMarker(const QString& att, const QString& preamp, const QString& rbw,
                                             frepow& out, qint64 f) {
    AnalyzerCommands& c = m_.instruments.commands;
    const QString fText = QString::number(f);
    const AnalyzerProfile& profile = Profile();
    c.SetAnalyzerRbwVbw(rbw);
    c.SetAnalyzerCenterFrequency(fText);
    c.SetAnalyzerSpan(QStringLiteral("0"));
    c.SetAnalyzerDetector(QStringLiteral("QPEAK"), 0, QStringLiteral("notemi"));
    c.SetAnalyzerPreamp(preamp);
    c.SetAnalyzerAttenuation(att);
    if (profile.markerBeforeZeroSpanSweep) c.SetAnalyzerMarker1(fText);
    c.SetAnalyzerQpDwellTime(Dwell(), true);
    c.SetAnalyzerRbwVbw(rbw);
    c.SetAnalyzerUnitDbuv();
    if (!HighLevelSet()) return;
    c.StartAnalyzerSingleSweep();
    DwellWait();
    if (profile.markerSweepWaitMs > 0) WaitMs(profile.markerSweepWaitMs, true, m_.core.runFlags);
    BeepDone();
    QString level;
    (void)c.ReadAnalyzerMarkerLevelAt(-1, level);
    double value = 0;
    if (m_.core.settings.Remeasure_Add_107dB && IsNumber(level, value))
        level = FormatGeneral(value + kAdd107dB, 15, QLatin1Char('.'));
    out.p = level;
    out.f = fText;
}

// Continuous mode is switched off both before and after the fixed mode and ASCII format are set.
void Remeasurement::FixedModeSetUp() {
    AnalyzerCommands& c = m_.instruments.commands;
    c.SetAnalyzerContinuousOff();
    c.ClearAnalyzerMarkers();
    c.InitAnalyzerMeasurement(0);
    c.SetAnalyzerFixedMode();
    c.SetAnalyzerAsciiFormat();
    c.SetAnalyzerContinuousOff();
}

// The sweep-time wait's rounded seconds feed the completion poll's limit before the fixed level is
// read into out.p.
void Remeasurement::FixedModeReading(frepow& out, const QString& fText) {
    AnalyzerCommands& c = m_.instruments.commands;
    c.StartAnalyzerSingleSweep();
    const qint64 sweepSeconds = SweepTimeWait();
    BeepDone();
    CompletionPoll(sweepSeconds);
    c.ReadAnalyzerFixedLevel(out.p);
    out.f = fText;
}

// Here the DriftSpan row is sent as the analyzer span itself, while DriftScan uses it as the
// window factor n. A "not valid" span returns after the centre is already set.
void Remeasurement::FixedModeLevel(int set, int, frepow& out, qint64 f) {
    AnalyzerCommands& c = m_.instruments.commands;
    const QString fText = QString::number(f);
    MarkFrequency(f, set);
    FixedModeSetUp();
    DelayMs(1000, false);
    c.SetAnalyzerCenterFrequency(fText);
    DelayMs(1000, false);
    const auto [seg, rbw] = SettingsAt(set, f);
    const QString span = ProjectRow(m_.core.rowKeys.DriftSpan);
    if (span == kNotValid) {
        ErrorBox(kSpanNotSetBox);
        return;
    }
    c.SetAnalyzerSpan(span);
    DelayMs(1000, false);
    c.SetAnalyzerRbwVbw(rbw);
    c.SetAnalyzerDetector(QStringLiteral("QPEAK"), 0, QStringLiteral("notemi"));
    c.SetAnalyzerPreamp(seg.PreAmp);
    c.SetAnalyzerAttenuation(QString::number(seg.Att));
    c.SetAnalyzerRbwVbw(rbw);
    if (!HighLevelSet()) return;
    FixedModeReading(out, fText);
}

// No high-level check and no span are sent here; it relies on FixedModeSetUp, which DriftScan ran
// as the row's set-up.
void Remeasurement::MeasureAtFrequencyEsr(const QString& att, const QString& preamp, const QString& rbw,
                                          frepow& out, qint64 f) {
    AnalyzerCommands& c = m_.instruments.commands;
    const QString fText = QString::number(f);
    DelayMs(1000, false);
    c.SetAnalyzerCenterFrequency(fText);
    DelayMs(1000, false);
    c.SetAnalyzerRbwVbw(rbw);
    c.SetAnalyzerDetector(QStringLiteral("QPEAK"), 0, QStringLiteral("notemi"));
    c.SetAnalyzerPreamp(preamp);
    c.SetAnalyzerAttenuation(att);
    c.SetAnalyzerRbwVbw(rbw);
    FixedModeReading(out, fText);
}

// The reply is not returned; callers take it from the receiver afterwards. The segment's BW is
// kept in lastBandwidth_. Start and stop are both set to f, twice. Any preamp word other than
// ON..ON3 uses the segment's Att. The filter is programmed, then its description is shown on the
// receiver screen. The reading is a single point with the dwell as sweep time, with 2 s waits
// after the start and after the fetch.
void Remeasurement::ReceiverReading(int set, qint64 f, const QString& title) {
    AnalyzerCommands& c = m_.instruments.commands;
    RemeasureReceiver& receiver = *m_.remeasureReceiver;
    const QString fText = QString::number(f);
    AttAmp seg;
    FindSegmentAttAmp(m_.tables.Working(set), seg, f);
    lastBandwidth_ = seg.BW;
    for (int i = 0; i < 2; ++i) {
        c.SetAnalyzerStartFrequency(fText);
        c.SetAnalyzerStopFrequency(fText);
    }
    c.SetAnalyzerRbwVbw(seg.BW);
    const QString word = seg.PreAmp.toUpper();
    QString att = QString::number(seg.Att);
    if (word == QLatin1String("ON") || word == QLatin1String("ON1"))
        att = QStringLiteral("-10");
    else if (word == QLatin1String("ON2"))
        att = QStringLiteral("-20");
    else if (word == QLatin1String("ON3"))
        att = QStringLiteral("-30");
    c.SetAnalyzerAttenuation(att);
    const bool db3 = seg.Flt == QLatin1String("3dB");
    (void)receiver.VoskFilterCommand(db3 ? QStringLiteral("set3db") : QStringLiteral("set6db"), seg.BW, 100);
    c.SetAnalyzerDetector(QStringLiteral("QPEAK"), 0, QStringLiteral("notemi"));
    DelayMs(200, false);
    const QString filter =
        receiver.VoskFilterCommand(db3 ? QStringLiteral("show3db") : QStringLiteral("show6db"), seg.BW, 100);
    receiver.ShowReceiverScreenLines(
        {QString(), title, QStringLiteral("Freq: ") + InsertThousandDots(fText) + QStringLiteral("Hz"),
         QStringLiteral("BW: ") + seg.BW + QStringLiteral("Hz"), QStringLiteral("Det: QUAS"),
         QStringLiteral("Flt: ") + filter});
    DelayMs(200, false);
    c.SetReceiverPoints(1);
    c.SetAnalyzerSweepTimeText(Dwell());
    c.StartAnalyzerSingleSweep();
    DelayMs(2000, true);
    c.FetchReceiverReading();
    DelayMs(2000, true);
}

void Remeasurement::RestoreReceiverMode() {
    // The single readings measure in the sweep mode (1); any other mode is put back.
    const int mode = m_.core.settings.VOSK_MODE;
    if (mode != 1) m_.instruments.commands.SetReceiverMode(mode);
}

// The level stays -100 for a frequency at or above the limit. The receiver mode is restored in
// every case.
void Remeasurement::ReceiverSingleReading(int set, int, frepow& out, qint64 f) {
    out.p = QStringLiteral("-100");
    out.f = QString::number(f);
    if (f > kReceiverSingleLimitHz) Line(kMessageRed, MessageText(kReceiverFreqLimit));
    if (f < kReceiverSingleLimitHz) {
        MarkFrequency(f, set);
        ReceiverSweepMode();
        ReceiverReading(set, f, QStringLiteral("Remeasure ignore drift"));
        BeepDone();
        // Newlines are removed; an empty reply gives an empty level here, unlike the drift
        // reading's -100.
        out.p = m_.remeasureReceiver->TakeReceiverReply().remove(QLatin1Char('\n'));
    }
    RestoreReceiverMode();
}

// The segment's start and stop are sent before the centre. The level is read from meter 1 after
// the dwell wait.
void Remeasurement::MeterLevel(int set, int, frepow& out, qint64 f) {
    AnalyzerCommands& c = m_.instruments.commands;
    const QString fText = QString::number(f);
    MarkFrequency(f, set);
    const auto [seg, rbw] = SettingsAt(set, f);
    c.SetAnalyzerContinuousOff();
    MeterSetUp();
    c.SetAnalyzerPreamp(seg.PreAmp);
    c.SetAnalyzerAttenuation(QString::number(seg.Att));
    c.SetAnalyzerMeterRbw(rbw);
    c.SetAnalyzerStartFrequency(QString::number(seg.Start));
    c.SetAnalyzerStopFrequency(QString::number(seg.Stop));
    c.SetAnalyzerCenterFrequency(fText);
    c.SetAnalyzerMeterQuasiPeak(Dwell());
    DwellWait();
    c.QueryAnalyzerMeterLevel();
    QString level;
    c.ReadAnalyzerMeterLevel(1, level);
    out.p = level;
    out.f = fText;
    BeepDone();
}

// Mode 1 is sent only when the configured mode differs; RestoreReceiverMode puts that mode back.
void Remeasurement::ReceiverSweepMode() {
    AnalyzerCommands& c = m_.instruments.commands;
    c.InitAnalyzerMeasurement(0);
    if (m_.core.settings.VOSK_MODE != 1) c.SetReceiverMode(kReceiverSweepMode);
    c.SetAnalyzerContinuousOff();
}

void Remeasurement::MeterSetUp() {
    AnalyzerCommands& c = m_.instruments.commands;
    c.InitAnalyzerMeasurement(0);
    DelayMs(1000, false);
    c.SetAnalyzerSweepTimeText(QStringLiteral("1"));
}

void Remeasurement::MarkerScanSetUp() {
    AnalyzerCommands& c = m_.instruments.commands;
    c.SetAnalyzerContinuousOff();
    c.InitAnalyzerMeasurement(1);
    c.SetAnalyzerCalibrationOff();
    DelayMs(1000, false);
    c.ClearAnalyzerMarkers();
}

void Remeasurement::ReceiverScanSetUp() {
    m_.instruments.commands.SetAnalyzerContinuousOff();
    ReceiverSweepMode();
}

void Remeasurement::MarkerReadingAt(DriftScanState& scan, frepow& reading) {
    m_.instruments.commands.ClearAnalyzerMarkers();
    // A reading refused for an unset reference level keeps the previous one.
    MeasureAtFrequencyMarker(QString::number(scan.atF.Att), scan.atF.PreAmp, scan.cispr, scan.marker, scan.u);
    // scan.marker keeps the last accepted reading, so a refused one repeats the previous level.
    reading.p = scan.marker.p;
    DelayMs(2000, false);
}

void Remeasurement::FixedModeReadingAt(DriftScanState& scan, frepow& reading) {
    MeasureAtFrequencyEsr(QString::number(scan.atF.Att), scan.atF.PreAmp, scan.cispr, reading, scan.u);
}

// An empty reply is logged red and replaced by -100, so the scan records a number and goes on.
void Remeasurement::ReceiverReadingAt(DriftScanState& scan, frepow& reading) {
    ReceiverReading(scan.set, scan.u, QStringLiteral("Remeasure consider drift"));
    QString reply = m_.remeasureReceiver->TakeReceiverReply().remove(QLatin1Char('\n'));
    if (reply.isEmpty()) {
        Line(kMessageRed, MessageText(kNoDataReceived));
        reply = QStringLiteral("-100");
    }
    reading.p = reply;
}

// Every setting is sent again at each scan frequency, from the segment at F, followed by a sweep,
// the dwell wait and the meter 1 read.
void Remeasurement::MeterReadingAt(DriftScanState& scan, frepow& reading) {
    AnalyzerCommands& c = m_.instruments.commands;
    c.SetAnalyzerPreamp(scan.atF.PreAmp);
    c.SetAnalyzerAttenuation(QString::number(scan.atF.Att));
    c.SetAnalyzerMeterRbw(scan.cispr);
    c.SetAnalyzerStartFrequency(QString::number(scan.atF.Start));
    c.SetAnalyzerStopFrequency(QString::number(scan.atF.Stop));
    c.SetAnalyzerCenterFrequency(QString::number(scan.u));
    c.SetAnalyzerMeterQuasiPeak(Dwell());
    c.StartAnalyzerSingleSweep();
    DwellWait();
    c.QueryAnalyzerMeterLevel();
    c.ReadAnalyzerMeterLevel(1, reading.p);
    DelayMs(2000, false);
}

// On an invalid span or a non-integer factor it returns before scanning, after the set-up and
// without restore, leaving out as the caller preset it.
void Remeasurement::DriftScan(const DriftMethod& row, int set, frepow& out, qint64 f) {
    const RunFlags& flags = m_.core.runFlags;

    // 1. Set-up.
    (this->*row.setUp)();

    // 2. The drift factor and the bandwidth.
    const QString spanRow = ProjectRow(m_.core.rowKeys.DriftSpan);
    if (spanRow == kNotValid) {
        ErrorBox(kSpanNotSetBox);
        return;
    }
    DriftScanState scan;
    scan.set = set;
    FindSegmentAttAmp(m_.tables.Working(set), scan.atF, f);
    bool isInt = false;
    qint64 rbw = scan.atF.BW.toLongLong(&isInt);
    // Below 2 Hz the step would be 0 and the scan would never end.
    if (!isInt || rbw < 2) rbw = 9000;
    // A non-integer span returns silently, with no error box.
    const qint64 n = spanRow.toLongLong(&isInt);
    if (!isInt) return;

    // 3. The scan's geometry and its end marks.
    const DriftGeometry g = DriftGeometryFor(f, rbw, n);
    const QColor colour = set == 1 ? m_.chart.Colours().Set1 : m_.chart.Colours().Set2;
    ChartMarkDrawing& marks = *m_.chartMarks;
    // End marks are drawn at the window edges in kHz.
    marks.DrawFreqMark(QStringLiteral(">"), colour, Qt::DashLine, static_cast<double>(g.lower) / 1000.0, -1);
    marks.DrawFreqMark(QStringLiteral("<"), colour, Qt::DashLine, static_cast<double>(g.upper) / 1000.0, -1);
    const QString points = QString::number(g.points);
    Line(kMessageBlack, MessageText(kMeasurePoints) + QLatin1Char(' ') + points);
    Line(kMessageBlack, MessageText(kInfo) + QLatin1Char(' ') + QString::number(g.lower) +
                            QStringLiteral(" -> ") + QString::number(g.upper) + QStringLiteral("Hz / ") +
                            QString::number(g.step) + QStringLiteral("Hz"));

    // 4. The best reading so far.
    frepow best{row.bestStartsAtF ? QString::number(f) : QStringLiteral("0"), QStringLiteral("-100")};
    int i = 1;
    const bool limited = row.scanLimitHz > 0;
    // The red line appears only when the whole window lies above the limit; in that case the loop
    // reads nothing.
    if (limited && g.lower > row.scanLimitHz) Line(kMessageRed, MessageText(kReceiverFreqLimit));

    CisprRbwFor(scan.cispr, f);
    const double length = m_.peakResults.I2ELength;
    const double distance = m_.peakResults.I2EDistance;

    // 5. The scan.
    for (qint64 u = g.lower; u <= g.upper; u += g.step) {
        // Scan frequencies at or below 1 Hz are skipped, for example when the half window is wider
        // than f.
        if (u <= 1) continue;
        if (limited && u >= row.scanLimitHz) break;
        ProcessMessages();
        // Rows without stopEndsScan ignore Stop and read every point.
        if (row.stopEndsScan && flags.StopRequested) break;
        MarkFrequency(u, set);
        scan.u = u;
        frepow reading{QString::number(u), QString()};
        (this->*row.readAt)(scan, reading);
        double level = 0;
        // A non-numeric reading is neither logged nor compared, but i still counts it.
        if (IsNumber(reading.p, level)) {
            const double corrected =
                level + CorrectionAt(m_.chart, static_cast<double>(u) / 1000.0, length, distance);
            Line(kMessageBlack, QStringLiteral(" ") + QString::number(i) + QLatin1Char('/') + points +
                                    QStringLiteral(": ") + QString::number(u) + QStringLiteral("Hz ") +
                                    Fixed2(corrected) + QStringLiteral("dBuV"));
            marks.DrawFreqMark(QString(), colour, Qt::SolidLine, static_cast<double>(u) / 1000.0, corrected);
            double bestLevel = 0;
            // The best is chosen on the uncorrected readings.
            if (IsNumber(best.p, bestLevel) && level > bestLevel) best = reading;
        }
        ++i;
    }
    // The restore runs after a Stop break too.
    if (row.restore) (this->*row.restore)();
    out = best;
}

// Only the centre, a 1000 RBW/VBW, the detector and ASCII format are set. POS is used for the
// polled peak and AVGRMS otherwise. CompletionPoll(0) starts the sweep with a limit of 30, then
// marker -1 is read and the markers are cleared.
void Remeasurement::CdnPoll(int, int method, frepow& out, qint64 f) {
    AnalyzerCommands& c = m_.instruments.commands;
    const QString fText = QString::number(f);
    c.SetAnalyzerCenterFrequency(fText);
    DelayMs(100, false);
    c.SetAnalyzerRbwVbw(QStringLiteral("1000"));
    c.SetAnalyzerDetector(method == kRemeasurePolledPeak ? QStringLiteral("POS") : QStringLiteral("AVGRMS"),
                          0, QStringLiteral("notemi"));
    c.SetAnalyzerAsciiFormat();
    CompletionPoll(0);
    QString level;
    (void)c.ReadAnalyzerMarkerLevelAt(-1, level);
    out.p = level;
    out.f = fText;
    c.ClearAnalyzerMarkers();
}

// When the model's zeroSpanPacingMs is above 0, that delay follows each setting. The sweep time is
// 2 s, the wait after the start is a fixed 3 s that Stop can cut short, and the level comes from
// marker 1 rather than -1.
void Remeasurement::CdnZeroSpan(int, int method, frepow& out, qint64 f) {
    AnalyzerCommands& c = m_.instruments.commands;
    const QString fText = QString::number(f);
    const quint32 pacingMs = m_.instruments.state.modelTraits.zeroSpanPacingMs;
    const auto pace = [pacingMs] {
        if (pacingMs > 0) DelayMs(pacingMs, false);
    };
    c.SetAnalyzerContinuousOff();
    DelayMs(500, false);
    c.SetAnalyzerRbwVbw(QStringLiteral("1000"));
    pace();
    c.SetAnalyzerCenterFrequency(fText);
    pace();
    c.SetAnalyzerSpan(QStringLiteral("0"));
    pace();
    c.SetAnalyzerDetector(method == kRemeasureZeroSpanPeak ? QStringLiteral("POS") : QStringLiteral("AVGRMS"),
                          0, QStringLiteral("notemi"));
    pace();
    c.SetAnalyzerSweepTimeText(QStringLiteral("2"));
    pace();
    c.SetAnalyzerRbwVbw(QStringLiteral("1000"));
    pace();
    if (Profile().markerBeforeZeroSpanSweep) c.SetAnalyzerMarker1(fText);
    c.StartAnalyzerSingleSweep();
    WaitMs(3000, true, m_.core.runFlags);
    QString level;
    (void)c.ReadAnalyzerMarkerLevelAt(1, level);
    out.p = level;
    out.f = fText;
}

}  // namespace quorvel
