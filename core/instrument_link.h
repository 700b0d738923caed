#pragma once

// What core (the frame's tick, the work modes) needs of the instrument layer. Core declares it,
// instruments/ implements it (InstrumentFrameLink), the composition root sets it on the
// CoreContext. The default does nothing: no instrument, nothing connected.

#include <QString>

namespace quorvel {

// The last settings sent to the analyzer, as the status bar shows them (the instrument layer's
// texts, copied).
struct StatusSettingsFields {
    QString start, stop, center, span, bw, Det, sweep, preamp, att, imp;
};

class InstrumentLink {
  public:
    virtual ~InstrumentLink() = default;
    virtual bool AnalyzerConnected() = 0;
    virtual bool GeneratorConnected() = 0;
    // -1 before the first connection check, then 1 (answered) or 0 (failed).
    virtual int ConnectionValid() = 0;
    // "*STB?" and one character back (the periodic check of the tick).
    virtual void CheckConnection() = 0;
    virtual StatusSettingsFields LastAnalyzerSettings() = 0;
    virtual QString AnalyzerSerialNumber() = 0;
    // The work modes 3 to 5 switch the analyzer to its spectrum mode.
    virtual void SelectAnalyzerSpectrumMode() = 0;
};

class NoInstrumentLink : public InstrumentLink {
  public:
    bool AnalyzerConnected() override { return false; }
    bool GeneratorConnected() override { return false; }
    int ConnectionValid() override { return -1; }
    void CheckConnection() override {}
    StatusSettingsFields LastAnalyzerSettings() override { return {}; }
    QString AnalyzerSerialNumber() override { return {}; }
    void SelectAnalyzerSpectrumMode() override {}
};

}  // namespace quorvel
