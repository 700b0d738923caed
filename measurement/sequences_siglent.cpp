// The Siglent segment sequences: twelve orderings of the same steps, written as rows and run by
// one routine. A row names the steps in order; the letters follow the analyzers' firmware notes
// (St start, Sp stop, R RBW, RV RBW and VBW, A attenuation, P preamplifier, D detector,
// Co continuous off, T sweep time, Go single sweep, p pause, Rq trace request).

#include <algorithm>

#include "core/core_context.h"
#include "core/decimal_separator.h"
#include "core/utils_waits.h"
#include "instruments/commands_words.h"
#include "instruments/instrument_context.h"
#include "measurement/measurement_context.h"
#include "measurement/segment_run_context.h"
#include "measurement/segment_sequences.h"

namespace quorvel {

enum class Sx {
    St,
    Sp,
    R,
    RV,
    A,
    P,
    D,
    Co,
    T,     // sweep time Sweep / 1000
    TSsa,  // sweep time Sweep / 1000 x [SSA] SweepMultiply
    Go,
    p,              // pause of 500 ms
    Dot,            // decimal separator "."
    Blank1,         // BlankAnalyzerTrace1
    W,              // a command text
    Delay,          // DelayMs(arg) without dispatching
    Vbw,            // the VBW rule
    TwoDet,         // the two-trace detectors
    TwoGo,          // the two-trace start
    SweepTimeWait,  // read the sweep time back and wait it + [SSA] Measure_Delay
    PauseSweep,
    EsrPoll,
    EsrPollTimed,
    Completion,  // "*OPC" poll with ENA_OPC, else the scaled wait
    Rq,
    Read,          // reader, arg: length check
    ReadByRbw,     // the dBuV reader for an EMI bandwidth word, else the dBm one
    TwoRead,       // reader, arg: length check
    TwoReadByRbw,  // as TwoRead with the reader of ReadByRbw
    RtStart,       // the start read back
    RtWindow,      // filter type, acquisition time, RBW
    RtDetector,
    RtWait,
    Wait2000,
    RtRead,
    ContOn,
};

struct SiglentStep {
    Sx op;
    const char* text = nullptr;
    int arg = 0;
    TraceReaderKind reader = TraceReaderKind::SiglentDbm;
};

namespace {

using K = TraceReaderKind;
using S = SiglentStep;

const S kDbuvUnit{Sx::W, ":UNIT:POW DBUV"};
const S kSweepMode{Sx::W, ":SWEep:MODE SWEep"};
const S kSweepNormal{Sx::W, ":SWEep:SPE NORM"};

const std::vector<S> kSsaEarly = {{Sx::St},
                                  {Sx::Sp},
                                  {Sx::R},
                                  {Sx::Dot},
                                  {Sx::A},
                                  {Sx::P},
                                  {Sx::D},
                                  {Sx::Co},
                                  {Sx::TSsa},
                                  {Sx::Go},
                                  {Sx::R},
                                  {Sx::Sp},
                                  {Sx::Delay, nullptr, 2000},
                                  {Sx::Go},
                                  {Sx::SweepTimeWait},
                                  {Sx::PauseSweep},
                                  {Sx::Rq},
                                  {Sx::Read, nullptr, 1, K::SiglentSsaDbm}};

const std::vector<S> kSsaPolled = {{Sx::Blank1}, {Sx::St},
                                   {Sx::p},      {Sx::Sp},
                                   {Sx::p},      {Sx::R},
                                   {Sx::p},      {Sx::Dot},
                                   {Sx::A},      {Sx::p},
                                   {Sx::P},      {Sx::p},
                                   {Sx::D},      {Sx::p},
                                   {Sx::Co},     {Sx::T},
                                   {Sx::p},      {Sx::RV},
                                   {Sx::p},      {Sx::Sp},
                                   {Sx::p},      {Sx::Go},
                                   {Sx::p},      {Sx::EsrPoll},
                                   {Sx::Rq},     {Sx::Read, nullptr, 1, K::SiglentSsaDbm}};

const std::vector<S> kSsaDbuv = {{Sx::Blank1},
                                 {Sx::St},
                                 {Sx::p},
                                 {Sx::Sp},
                                 {Sx::p},
                                 {Sx::R},
                                 {Sx::p},
                                 {Sx::Dot},
                                 {Sx::A},
                                 {Sx::p},
                                 kDbuvUnit,
                                 {Sx::P},
                                 {Sx::p},
                                 {Sx::D},
                                 {Sx::p},
                                 {Sx::Co},
                                 {Sx::T},
                                 {Sx::p},
                                 {Sx::RV},
                                 {Sx::p},
                                 {Sx::T},
                                 {Sx::p},
                                 {Sx::Sp},
                                 {Sx::p},
                                 {Sx::Go},
                                 {Sx::p},
                                 {Sx::EsrPoll},
                                 {Sx::Rq},
                                 {Sx::ReadByRbw, nullptr, 1}};

const std::vector<S> kSsaDbuvTwoTraces = {{Sx::W, ":TRAC1:MODE BLAN"},
                                          {Sx::W, ":TRAC2:MODE BLAN"},
                                          {Sx::St},
                                          {Sx::p},
                                          {Sx::Sp},
                                          {Sx::p},
                                          {Sx::R},
                                          {Sx::p},
                                          {Sx::Dot},
                                          {Sx::A},
                                          {Sx::p},
                                          kDbuvUnit,
                                          {Sx::P},
                                          {Sx::p},
                                          {Sx::TwoDet},
                                          {Sx::Co},
                                          {Sx::T},
                                          {Sx::p},
                                          {Sx::RV},
                                          {Sx::p},
                                          {Sx::T},
                                          {Sx::p},
                                          {Sx::Sp},
                                          {Sx::p},
                                          {Sx::TwoGo},
                                          {Sx::EsrPoll},
                                          {Sx::TwoReadByRbw, nullptr, 1}};

const std::vector<S> kSsaTimeout = {{Sx::Blank1},
                                    {Sx::St},
                                    {Sx::p},
                                    {Sx::Sp},
                                    {Sx::p},
                                    {Sx::R},
                                    {Sx::p},
                                    {Sx::Dot},
                                    {Sx::A},
                                    {Sx::p},
                                    kDbuvUnit,
                                    {Sx::P},
                                    {Sx::p},
                                    {Sx::D},
                                    {Sx::p},
                                    {Sx::Co},
                                    {Sx::W, ":SENS:SWE:MODE SWE"},
                                    {Sx::T},
                                    {Sx::p},
                                    {Sx::RV},
                                    {Sx::p},
                                    {Sx::T},
                                    {Sx::p},
                                    {Sx::Sp},
                                    {Sx::p},
                                    {Sx::Go},
                                    {Sx::p},
                                    {Sx::EsrPollTimed},
                                    {Sx::Rq},
                                    {Sx::Read, nullptr, 0, K::SiglentSsaDbuv}};

const std::vector<S> kSsaTimeoutTwoTraces = {{Sx::W, ":TRAC1:MODE BLAN"},
                                             {Sx::W, ":TRAC2:MODE BLAN"},
                                             {Sx::St},
                                             {Sx::p},
                                             {Sx::Sp},
                                             {Sx::p},
                                             {Sx::R},
                                             {Sx::p},
                                             {Sx::Dot},
                                             {Sx::A},
                                             {Sx::p},
                                             kDbuvUnit,
                                             {Sx::P},
                                             {Sx::p},
                                             {Sx::TwoDet},
                                             {Sx::Co},
                                             {Sx::T},
                                             {Sx::p},
                                             {Sx::W, ":SENS:SWE:MODE SWE"},
                                             {Sx::T},
                                             {Sx::p},
                                             {Sx::RV},
                                             {Sx::p},
                                             {Sx::T},
                                             {Sx::p},
                                             {Sx::Sp},
                                             {Sx::p},
                                             {Sx::TwoGo},
                                             {Sx::EsrPoll},
                                             {Sx::TwoRead, nullptr, 0, K::SiglentSsaDbuv}};

const std::vector<S> kSiglentPolled = {{Sx::St},
                                       {Sx::Sp},
                                       {Sx::R},
                                       {Sx::Dot},
                                       {Sx::A},
                                       {Sx::P},
                                       {Sx::D},
                                       {Sx::Co},
                                       {Sx::T},
                                       kSweepMode,
                                       {Sx::R},
                                       {Sx::Vbw},
                                       {Sx::Go},
                                       {Sx::W, "*OPC"},
                                       {Sx::EsrPoll},
                                       {Sx::Rq},
                                       {Sx::Read, nullptr, 0, K::SiglentDbm}};

const std::vector<S> kSiglentPolledPlus = {{Sx::St},
                                           {Sx::Sp},
                                           {Sx::R},
                                           {Sx::Dot},
                                           {Sx::A},
                                           {Sx::P},
                                           {Sx::D},
                                           {Sx::Co},
                                           kSweepMode,
                                           {Sx::T},
                                           {Sx::R},
                                           {Sx::Vbw},
                                           {Sx::Go},
                                           {Sx::W, "*OPC"},
                                           {Sx::EsrPoll},
                                           {Sx::Rq},
                                           {Sx::Read, nullptr, 0, K::SiglentDbm}};

std::vector<S> SweptRows(K reader) {
    return {{Sx::St},
            {Sx::Sp},
            {Sx::R},
            {Sx::Dot},
            {Sx::A},
            {Sx::P},
            {Sx::D},
            kSweepMode,
            {Sx::T},
            kSweepNormal,
            {Sx::R},
            {Sx::Vbw},
            {Sx::Co},
            {Sx::Go},
            {Sx::Completion},
            {Sx::Rq},
            {Sx::Read, nullptr, 0, reader}};
}
const std::vector<S> kSiglentNormal = SweptRows(K::SiglentDbm);
const std::vector<S> kSiglent = SweptRows(K::SiglentDbuv);

const std::vector<S> kSiglentTwoTraces = {
    {Sx::St}, {Sx::Sp},     {Sx::R},          {Sx::Dot},
    {Sx::A},  {Sx::P},      {Sx::TwoDet},     kSweepMode,
    {Sx::T},  kSweepNormal, {Sx::R},          {Sx::Vbw},
    {Sx::Co}, {Sx::TwoGo},  {Sx::Completion}, {Sx::TwoRead, nullptr, 0, K::SiglentDbuv}};

const std::vector<S> kSiglentRealtime = {
    {Sx::St},         {Sx::Sp}, {Sx::RtStart}, {Sx::RtWindow}, {Sx::Dot},    {Sx::P},     {Sx::A},
    {Sx::RtDetector}, {Sx::Co}, {Sx::Go},      {Sx::RtWait},   {Sx::RtRead}, {Sx::ContOn}};

// Switched back to continuous at once; the trace is read from the running analyzer.
const std::vector<S> kSiglentRealtimeContinuous = {
    {Sx::St},         {Sx::Sp}, {Sx::RtStart}, {Sx::RtWindow}, {Sx::Dot},    {Sx::P},        {Sx::A},
    {Sx::RtDetector}, {Sx::Co}, {Sx::Go},      {Sx::ContOn},   {Sx::RtWait}, {Sx::Wait2000}, {Sx::RtRead}};

K ReaderByRbw(const QString& bw) {
    return IsEmiBandwidthWord(bw, EmiWordSet::Short) ? K::SiglentSsaDbuv : K::SiglentSsaDbm;
}

}  // namespace

bool SegmentSequences::RunSiglent(const std::vector<SiglentStep>& steps, SegmentRunContext& ctx) {
    AnalyzerCommands& c = m_.instruments.commands;
    const Settings& st = m_.core.settings;
    const RunFlags& flags = m_.core.runFlags;
    const Seg& s = ctx.Segment();
    const int plan = TwoTracePlan(ctx.set);
    qint64 actualStart = s.Start;

    for (const SiglentStep& step : steps) {
        switch (step.op) {
            case Sx::St:
                c.SetAnalyzerStartFrequency(QString::number(s.Start));
                break;
            case Sx::Sp:
                c.SetAnalyzerStopFrequency(QString::number(s.Stop));
                break;
            case Sx::R:
                c.SetAnalyzerRbw(s.bw);
                break;
            case Sx::RV:
                c.SetAnalyzerRbwVbw(s.bw);
                break;
            case Sx::A:
                c.SetAnalyzerAttenuation(QString::number(s.Att));
                break;
            case Sx::P:
                c.SetAnalyzerPreamp(s.PreAmp.toUpper());
                break;
            case Sx::D:
                c.SetAnalyzerDetector(s.Det, 0, QStringLiteral("notemi"));
                break;
            case Sx::Co:
                c.SetAnalyzerContinuousOff();
                break;
            case Sx::T:
                SweepTime(s.Sweep / 1000.0);
                break;
            case Sx::TSsa:
                SweepTime(s.Sweep / 1000.0 * st.SSA_SweepMultiply);
                break;
            case Sx::Go:
                c.StartAnalyzerSingleSweep();
                break;
            case Sx::p:
                Pause();
                break;
            case Sx::Dot:
                SetDecimalSeparator(QLatin1Char('.'));
                break;
            case Sx::Blank1:
                c.BlankAnalyzerTrace1();
                break;
            case Sx::W:
                Write(QLatin1String(step.text));
                break;
            case Sx::Delay:
                DelayMs(static_cast<quint32>(step.arg), false);
                break;
            case Sx::Vbw:
                VbwRule(s.bw);
                break;
            case Sx::TwoDet:
                TwoTraceDetectors(ctx, plan);
                break;
            case Sx::TwoGo:
                TwoTraceStart(plan);
                break;
            case Sx::SweepTimeWait: {
                Write(QStringLiteral(":SENS:SWE:TIME?"));
                // A reply that is no number waits the extra delay only.
                const double seconds = NumberOr(m_.instruments.io.ReadAnalyzerReply(QString()).trimmed(), 0);
                const qint64 ms = RoundHalfAway64(seconds * 1000.0) + st.Measure_Delay;
                WaitMs(static_cast<quint32>(std::max<qint64>(0, ms)), true, flags);
                break;
            }
            case Sx::PauseSweep:
                c.PauseAnalyzerSweep();
                break;
            case Sx::EsrPoll:
                EsrPoll();
                break;
            case Sx::EsrPollTimed:
                EsrPoll(RoundHalfAway((s.Sweep + st.Measure_Delay) / 1000.0));
                break;
            case Sx::Completion:
                SiglentCompletion(s);
                break;
            case Sx::Rq:
                c.RequestAnalyzerTrace();
                break;
            case Sx::Read:
                ReadAndDisplay(ctx, step.reader, step.arg);
                break;
            case Sx::ReadByRbw:
                ReadAndDisplay(ctx, ReaderByRbw(s.bw), step.arg);
                break;
            case Sx::TwoRead:
                TwoTraceReading(ctx, plan, ":TRAC:DATA? 1", ":TRAC:DATA? 2", step.reader, step.arg);
                break;
            case Sx::TwoReadByRbw:
                TwoTraceReading(ctx, plan, ":TRAC:DATA? 1", ":TRAC:DATA? 2", ReaderByRbw(s.bw), step.arg);
                break;
            case Sx::RtStart:
                actualStart = RealtimeActualStart(s, QString());
                break;
            case Sx::RtWindow: {
                static const QStringList kWindows = {QStringLiteral("GAUS"), QStringLiteral("FLAT"),
                                                     QStringLiteral("BHAR"), QStringLiteral("RECT"),
                                                     QStringLiteral("HANN"), QStringLiteral("KAIS")};
                if (kWindows.contains(s.RT_Win))
                    Write(QStringLiteral(":SENS:FILT:TYPE ") + s.RT_Win);
                else if (s.RT_Win.isEmpty())
                    Write(QStringLiteral(":SENS:FILT:TYPE GAUS"));
                Write(QStringLiteral(":SENS:ACQ:TIME ") +
                      (s.RT_AQT.isEmpty() ? QStringLiteral("0.035") : s.RT_AQT));
                Write(QStringLiteral(":BWID:RES ") + s.bw);
                break;
            }
            case Sx::RtDetector:
                c.SetAnalyzerDetectorRealtime(QStringLiteral("1"), s.Det);
                break;
            case Sx::RtWait:
                WaitMs(RealtimeWaitMs(s), true, flags);
                break;
            case Sx::Wait2000:
                WaitMs(2000, true, flags);
                break;
            case Sx::RtRead:
                if (flags.StopRequested) break;
                Write(QStringLiteral(":TRAC1:DATA? TRACE1"));
                if (ReadTrace(K::SiglentRealtime, 0, *ctx.raw, ctx.rawColour, actualStart, s.Stop))
                    m_.peaks->DisplayPeaks();
                break;
            case Sx::ContOn:
                c.SetAnalyzerContinuousOn();
                break;
        }
    }
    return true;
}

bool SegmentSequences::MeasureSegmentSsaEarly(SegmentRunContext& ctx) {
    return RunSiglent(kSsaEarly, ctx);
}
bool SegmentSequences::MeasureSegmentSsaPolled(SegmentRunContext& ctx) {
    return RunSiglent(kSsaPolled, ctx);
}
bool SegmentSequences::MeasureSegmentSsaDbuv(SegmentRunContext& ctx) {
    return RunSiglent(kSsaDbuv, ctx);
}
bool SegmentSequences::MeasureSegmentSsaDbuvTwoTraces(SegmentRunContext& ctx) {
    return RunSiglent(kSsaDbuvTwoTraces, ctx);
}
bool SegmentSequences::MeasureSegmentSsaTimeout(SegmentRunContext& ctx) {
    return RunSiglent(kSsaTimeout, ctx);
}
bool SegmentSequences::MeasureSegmentSsaTimeoutTwoTraces(SegmentRunContext& ctx) {
    return RunSiglent(kSsaTimeoutTwoTraces, ctx);
}
bool SegmentSequences::MeasureSegmentSiglentPolled(SegmentRunContext& ctx, bool plus) {
    return RunSiglent(plus ? kSiglentPolledPlus : kSiglentPolled, ctx);
}
bool SegmentSequences::MeasureSegmentSiglentNormal(SegmentRunContext& ctx) {
    return RunSiglent(kSiglentNormal, ctx);
}
bool SegmentSequences::MeasureSegmentSiglent(SegmentRunContext& ctx) {
    return RunSiglent(kSiglent, ctx);
}
bool SegmentSequences::MeasureSegmentSiglentTwoTraces(SegmentRunContext& ctx) {
    return RunSiglent(kSiglentTwoTraces, ctx);
}
bool SegmentSequences::MeasureSegmentSiglentRealtime(SegmentRunContext& ctx) {
    return RunSiglent(kSiglentRealtime, ctx);
}
bool SegmentSequences::MeasureSegmentSiglentRealtimeContinuous(SegmentRunContext& ctx) {
    return RunSiglent(kSiglentRealtimeContinuous, ctx);
}

}  // namespace quorvel
