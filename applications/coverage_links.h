#pragma once

// The coverage mode's production partners: the analyzer through the command layer, the GPS
// module through the connection's fix query, the correction tables through the data-file
// readers and the table plotting, on a table of the reader's own.

#include "applications/coverage_mode.h"
#include "datafiles/table_document.h"

namespace quorvel {

class AnalyzerCommands;
class ConnectionController;
class InstrumentSessions;
struct DataFileEnv;
struct InstrumentState;

class CommandsCoverageAnalyzer : public CoverageAnalyzer {
  public:
    CommandsCoverageAnalyzer(AnalyzerCommands& commands, InstrumentSessions& sessions, InstrumentState& state)
        : commands_(commands), sessions_(sessions), state_(state) {}
    bool Connected() override;
    int Family() override;
    bool ContinuousReading() override;
    void PresetAnalyzer(const QString& mode) override;
    void InitAnalyzerSpectrum() override;
    void SetAnalyzerCenterFrequency(const QString& f) override;
    void SetAnalyzerSpan(const QString& s) override;
    void SetAnalyzerRbw(const QString& b) override;
    void SetAnalyzerAttenuation(const QString& a) override;
    void SetAnalyzerPreamp(const QString& w) override;
    void SetAnalyzerDetector(const QString& word, int trace, const QString& mode) override;
    void SetAnalyzerSweepTimeText(const QString& t) override;
    void SetAnalyzerMarker1(const QString& f) override;
    void SetAnalyzerContinuousOn() override;
    void SetAnalyzerContinuousOff() override;
    void StartAnalyzerSingleSweep() override;
    void QueryAnalyzerSweepTime(QString& reply) override;
    bool ReadAnalyzerMarkerLevel(QString& level) override;

  private:
    AnalyzerCommands& commands_;
    InstrumentSessions& sessions_;
    InstrumentState& state_;
};

class ConnectionCoverageGps : public CoverageGps {
  public:
    ConnectionCoverageGps(ConnectionController& connection, InstrumentSessions& sessions)
        : connection_(connection), sessions_(sessions) {}
    bool Connected() override;
    void ReadFix() override;

  private:
    ConnectionController& connection_;
    InstrumentSessions& sessions_;
};

// Reads the file without asking into a table of its own, then draws it in white without
// rescaling. Not the table editor's grid: a correction picked here must not replace (and lose)
// the table open in the editor, nor be drawn with the editor's Reduction.
class TableCoverageCorrections : public CoverageCorrections {
  public:
    explicit TableCoverageCorrections(const DataFileEnv& env) : env_(env) {}
    bool Load(int kind, const QString& path, ChartSeries& series) override;

  private:
    TableDocument table_;
    const DataFileEnv& env_;
};

}  // namespace quorvel
