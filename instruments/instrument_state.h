#pragma once

#include <QString>
#include <QtGlobal>

namespace quorvel {

// Level and frequency range of the analyzer's tracking generator.
struct TrackingGeneratorLimitsRec {
    int MinLevelDbm = -20;
    int MaxLevelDbm = 0;
    qint64 MinFreqHz = 9000;
    qint64 MaxFreqHz = 7500000000LL;
    bool operator==(const TrackingGeneratorLimitsRec&) const = default;
};

// What the identification learned about the connected analyzer; the writers and readers
// test it for the families that need pacing or other reply ends.
struct InstrumentState {
    int InstrumentFamily = 0;
    int InstrumentModel = 0;
    int SiglentSubModel = 0;
    int UnitSubModel = 0;
    int OwonSubModel = 0;
    QString RigolModelText;        // RSA model ("3030E"); left alone for other models
    qint64 FirmwareVersion = 0;    // Siglent family only
    int SweepPoints = 601;
    int ModelSweepDelayMs = 3000;  // extra wait after a sweep
    TrackingGeneratorLimitsRec TrackingGeneratorLimits;
    bool RealTimeCapable = false;
    bool RigolBigEndianBlock = false;  // never cleared once set
    int RigolFirmwareNumber = 0;
    bool RsaReadingsInDbm = false;
    QString AnalyzerSerialNumber;
    int GeneratorFamily = 0;  // external generator: 2 Siglent SSG (the only kind commanded), 0 none
};

}  // namespace quorvel
