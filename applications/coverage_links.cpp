/*
 * Adapts the coverage mode's analyzer, GPS and correction-table interfaces to the program's
 * instrument and data-file layers. CommandsCoverageAnalyzer passes each command to
 * AnalyzerCommands unchanged and answers its questions from the session flags and the instrument
 * state. ConnectionCoverageGps does the same for the GPS fix query. TableCoverageCorrections reads
 * a table into its own TableDocument and plots it into the series the mode hands in.
 */
#include "applications/coverage_links.h"

#include "datafiles/data_file_env.h"
#include "datafiles/table_files.h"
#include "datafiles/table_plotting.h"
#include "instruments/commands_analyzer.h"
#include "instruments/connection_controller.h"
#include "instruments/instrument_state.h"
#include "instruments/sessions.h"

namespace quorvel {

// The session's flag as it stands at the call; nothing is asked of the instrument.
bool CommandsCoverageAnalyzer::Connected() {
    return sessions_.AnalyzerConnected;
}
int CommandsCoverageAnalyzer::Family() {
    return state_.InstrumentFamily;
}
// Taken from the identified model's traits, so it follows whatever model InstrumentState holds
// when the tick asks.
bool CommandsCoverageAnalyzer::ContinuousReading() {
    return state_.modelTraits.continuousCoverageReading;
}
void CommandsCoverageAnalyzer::PresetAnalyzer(const QString& mode) {
    commands_.PresetAnalyzer(mode);
}
void CommandsCoverageAnalyzer::InitAnalyzerSpectrum() {
    commands_.InitAnalyzerSpectrum();
}
void CommandsCoverageAnalyzer::SetAnalyzerCenterFrequency(const QString& f) {
    commands_.SetAnalyzerCenterFrequency(f);
}
void CommandsCoverageAnalyzer::SetAnalyzerSpan(const QString& s) {
    commands_.SetAnalyzerSpan(s);
}
void CommandsCoverageAnalyzer::SetAnalyzerRbw(const QString& b) {
    commands_.SetAnalyzerRbw(b);
}
void CommandsCoverageAnalyzer::SetAnalyzerAttenuation(const QString& a) {
    commands_.SetAnalyzerAttenuation(a);
}
void CommandsCoverageAnalyzer::SetAnalyzerPreamp(const QString& w) {
    commands_.SetAnalyzerPreamp(w);
}
void CommandsCoverageAnalyzer::SetAnalyzerDetector(const QString& word, int trace, const QString& mode) {
    commands_.SetAnalyzerDetector(word, trace, mode);
}
void CommandsCoverageAnalyzer::SetAnalyzerSweepTimeText(const QString& t) {
    commands_.SetAnalyzerSweepTimeText(t);
}
void CommandsCoverageAnalyzer::SetAnalyzerMarker1(const QString& f) {
    commands_.SetAnalyzerMarker1(f);
}
void CommandsCoverageAnalyzer::SetAnalyzerContinuousOn() {
    commands_.SetAnalyzerContinuousOn();
}
void CommandsCoverageAnalyzer::SetAnalyzerContinuousOff() {
    commands_.SetAnalyzerContinuousOff();
}
void CommandsCoverageAnalyzer::StartAnalyzerSingleSweep() {
    commands_.StartAnalyzerSingleSweep();
}
void CommandsCoverageAnalyzer::QueryAnalyzerSweepTime(QString& reply) {
    commands_.QueryAnalyzerSweepTime(reply);
}
bool CommandsCoverageAnalyzer::ReadAnalyzerMarkerLevel(QString& level) {
    return commands_.ReadAnalyzerMarkerLevel(level);
}

bool ConnectionCoverageGps::Connected() {
    return sessions_.GpsConnected;
}
void ConnectionCoverageGps::ReadFix() {
    connection_.ReadGpsFix();
}

// Kind 0 picks the cable reader and 1 the amplifier reader; any other kind, not only 2, reads an
// antenna file.
bool TableCoverageCorrections::Load(int kind, const QString& path, ChartSeries& series) {
    bool loaded = false;
    if (kind == 0)
        loaded = LoadCableFile(table_, env_, path, QLatin1Char('n'));
    else if (kind == 1)
        loaded = LoadAmpFile(table_, env_, path, QLatin1Char('n'));
    else
        loaded = LoadAntFile(table_, env_, path, QLatin1Char('n'));
    // A table that did not load is not plotted, so the series stays as the caller left it.
    if (!loaded) return false;
    // A fresh default plot environment for each load, so nothing of the editor's plotting carries
    // over.
    TablePlotEnv plot;
    PlotGridTable(table_, plot, series, Qt::white, 0);
    return true;
}

}  // namespace quorvel
