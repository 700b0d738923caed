#pragma once

// The segment sequences: which routine measures a segment on the connected analyzer (a pure
// choice over family, model, sub-model, firmware and the two run modes), and the routines built
// so far: MeasureSegmentRigolDsa and the tracking-generator set-up before a pass. The other
// families' routines come with their own work; until then their segments pass unmeasured.

#include <QString>
#include <QtGlobal>

namespace quorvel {

struct MeasurementContext;
struct SegmentRunContext;

enum class SegmentSequence {
    None,  // the family has no sequence: the segment passes with its messages only
    RigolDsa,
    RigolDsa1030,
    RigolRsa,
    RigolRsaEmi,
    RigolRsaRealtime,
    Unit,
    UnitTwoTraces,
    Vosk,
    Owon,
    OwonPoints,
    // Siglent (family 2), by sub-model and firmware.
    SsaEarly,
    SsaPolled,
    SsaDbuv,
    SsaDbuvTwoTraces,
    SsaTimeout,
    SsaTimeoutTwoTraces,
    SiglentPolled,
    SiglentPolledPlus,
    SiglentNormal,
    Siglent,
    SiglentTwoTraces,
    SiglentRealtime,
    SiglentRealtimeContinuous,
    // Family 2 with a sub-model and firmware no row names.
    SiglentUnknownFirmware,
};

// What the choice looks at: the identification and the two run-mode options.
struct SequenceChoice {
    int family = 0;
    int model = 0;           // InstrumentModel (Rigol)
    int siglentSub = 0;      // SiglentSubModel
    int unitSub = 0;         // UnitSubModel
    int owonSub = 0;         // OwonSubModel
    qint64 firmware = 0;     // FirmwareVersion (Siglent): VersionToInt for sub-model 1, else VersionToInt5
    bool realTime = false;   // Ena_RTSA
    bool twoTraces = false;  // Ena_Trace2
};

// The sequence for a segment: the family dispatch of the segment loop and the Siglent table.
SegmentSequence SegmentSequenceFor(const SequenceChoice& choice);
// Its routine's name ("MeasureSegmentRigolDsa", "VoskMeasureSegment", ...); empty for None and
// SiglentUnknownFirmware.
QString SegmentSequenceName(SegmentSequence sequence);
// The Siglent rows (they tell the loop that a Siglent sequence ran).
bool IsSiglentSequence(SegmentSequence sequence);

class SegmentSequences {
  public:
    explicit SegmentSequences(MeasurementContext& m) : m_(m) {}

    // Measures segment ctx.n with the sequence's routine. False only when the receiver asks for the
    // segment once more. Routines not built yet measure nothing.
    bool Run(SegmentSequence sequence, SegmentRunContext& ctx);

    // Rigol DSA705/710, DSA815, DSA832, DSA875: the common shape, the sweep paused after the wait,
    // the block reader, "Displ. Peaks".
    void MeasureSegmentRigolDsa(SegmentRunContext& ctx);

    // Before a pass: with "Tracking Gen" ticked, the level of Edit5 (an integer; otherwise the
    // source's minimum level, shown in Edit5) clamped to [minimum, 0] dBm, written back, Edit5
    // disabled, and the tracking generator set to it and switched on.
    void SetTrackingGenerator();

  private:
    MeasurementContext& m_;
};

}  // namespace quorvel
