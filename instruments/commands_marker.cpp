#include "core/decimal_separator.h"
#include "instruments/analyzer_io.h"
#include "instruments/analyzer_profile.h"
#include "instruments/commands_analyzer.h"
#include "instruments/instrument_state.h"

namespace quorvel {

namespace {

constexpr qint64 kPeakSearch = -1;

}  // namespace

void AnalyzerCommands::ClearAnalyzerMarkers() {
    if (const char* command = Profile().clearMarkers) Analyzer(QLatin1String(command));
}

void AnalyzerCommands::SetAnalyzerMarker1(const QString& f) {
    const Marker1Form* form = Profile().marker1;
    if (!form) return;
    if (form->atWords) {
        Analyzer(QLatin1String(form->atWords) + f + QLatin1String(form->atUnit));
        return;
    }
    for (const QString& command : form->commands) Analyzer(command);
}

bool AnalyzerCommands::ReadAnalyzerMarkerLevelAt(qint64 f, QString& level) {
    return ReadLevel(f, true, level);
}

bool AnalyzerCommands::ReadAnalyzerMarkerLevel(QString& level) {
    return ReadLevel(kPeakSearch, false, level);
}

// Both level readers: with placeMarker the marker is first put at f (or on the peak) and the
// reading is converted to dBuV where the model reads dBm; without, the marker is read where it
// stands in the analyzer's own unit.
bool AnalyzerCommands::ReadLevel(qint64 f, bool placeMarker, QString& level) {
    SetDecimalSeparator(QLatin1Char('.'));
    level.clear();
    if (const auto readLevel = Profile().readLevel) return readLevel(port_, f, placeMarker, level);
    return true;
}

void AnalyzerCommands::QueryAnalyzerSweepTime(QString& reply) {
    if (const auto querySweepTime = Profile().querySweepTime) querySweepTime(port_, reply);
}

void AnalyzerCommands::ReadAnalyzerMeterLevel(int field, QString& level) {
    if (const auto meterLevel = Profile().meterLevel) meterLevel(port_, field, level);
}

void AnalyzerCommands::SetAnalyzerMeterRbw(const QString& b) {
    if (const MeterForm* meter = Profile().meter) Analyzer(QLatin1String(meter->rbw) + b);
}

void AnalyzerCommands::SetAnalyzerMeterQuasiPeak(const QString& dwell) {
    const MeterForm* meter = Profile().meter;
    if (!meter) return;
    Analyzer(QLatin1String(meter->dwell) + dwell);
    for (const QString& command : meter->quasiPeak) Analyzer(command);
}

void AnalyzerCommands::QueryAnalyzerMeterLevel() {
    if (const MeterForm* meter = Profile().meter) Analyzer(QLatin1String(meter->levelQuery));
}

void AnalyzerCommands::ReadAnalyzerFixedLevel(QString& level) {
    level.clear();
    const char* query = Profile().fixedModeReading;
    if (!query) return;
    Analyzer(QLatin1String(query));
    // No connected test, as for the completion poll before it; a reading that never came is none.
    const InstrumentReply reply = port_.Io().ReadAnalyzer(ConnectedTest::Skipped);
    if (reply.Received()) level = reply.Text().trimmed();
}

}  // namespace quorvel
