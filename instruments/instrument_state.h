#pragma once

#include <QString>
#include <QtGlobal>

#include "instruments/family_codes.h"
#include "instruments/model_traits.h"

namespace quorvel {

// Level and frequency range of the analyzer's tracking generator.
struct TrackingGeneratorLimitsRec {
    int MinLevelDbm = -20;
    int MaxLevelDbm = 0;
    qint64 MinFreqHz = 9000;
    qint64 MaxFreqHz = 7500000000LL;
    bool operator==(const TrackingGeneratorLimitsRec&) const = default;
};

// Level and frequency range of the external signal generator.
struct GeneratorLimitsRec {
    int MinLevelDbm = -110;
    int MaxLevelDbm = 20;
    qint64 MinFreqHz = 9000;
    qint64 MaxFreqHz = 1500000000LL;
    bool operator==(const GeneratorLimitsRec&) const = default;
};

// The extra wait after a sweep before any identification.
inline constexpr int kDefaultModelSweepDelayMs = 3000;

// What the identification learned about the connected analyzer; the writers and readers
// test it for the families that need pacing or other reply ends. Each identification starts it
// afresh (IdentifyAnalyzer): nothing of one analyzer carries over to the next one connected.
struct AnalyzerIdentity {
    int InstrumentFamily = kFamilyNone;  // kFamily... (family_codes.h)
    int InstrumentModel = kModelNone;    // kModel...: the Rigol model
    int SiglentSubModel = kSiglentNone;
    int UnitSubModel = kUniTNone;  // "Unit" is UNI-T here (kUniT...), not a power unit
    int OwonSubModel = kOwonNone;
    QString RigolModelText;      // RSA model ("3030E"); empty for other models
    qint64 FirmwareVersion = 0;  // Siglent family only
    int SweepPoints = 601;
    int ModelSweepDelayMs = kDefaultModelSweepDelayMs;  // extra wait after a sweep
    TrackingGeneratorLimitsRec TrackingGeneratorLimits;
    bool RealTimeCapable = false;
    bool RigolBigEndianBlock = false;  // the DSA's firmware sends its trace floats big-endian
    int RigolFirmwareNumber = 0;
    bool RsaReadingsInDbm = false;
    QString AnalyzerSerialNumber;
    // The analyzer as the main status bar names it (panel 3): the model text of its rows, or the
    // model field of its reply where they give none (empty when the reply named no model).
    QString AnalyzerModelText;
    // What the model adds to its family's profile, worked out from the family and codes above by
    // whoever sets them (the identification, the receiver's link: ModelTraitsFor).
    ModelTraits modelTraits;
};

// The analyzer's identification and the external generator's.
struct InstrumentState : AnalyzerIdentity {
    // The external generator (Connect SG); both keep their values after Disconnect and through
    // an analyzer's identification.
    int GeneratorFamily = kGeneratorNone;  // kGeneratorSiglentSsg or none
    GeneratorLimitsRec GeneratorLimits;
};

// An analyzer (or the receiver) has been identified: its family is known.
inline bool AnalyzerIdentified(const InstrumentState& state) {
    return state.InstrumentFamily != kFamilyNone;
}

}  // namespace quorvel
