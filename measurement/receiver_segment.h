#pragma once

// A segment measured with the maker's receiver (family 20) through its application's UDP link:
// the readiness query, the run-time estimate and the segment itself (set-up, run poll, error
// poll, reading), from the receiver's own facts (filter tables, detector words, the estimate per
// receiver mode: instruments/receiver_facts.h). Implements the segment loop's ReceiverSegments;
// the composition root sets it.

#include <QString>
#include <QStringList>

#include "measurement/peak_list_view.h"
#include "measurement/receiver_segments.h"

namespace quorvel {

struct MeasurementContext;
class VoskReceiverLink;

// Catalogue numbers used here.
inline constexpr int kVoskRunTimeout = 362;     // "Error: timeout mrun"
inline constexpr int kVoskErrorStatus = 369;    // "Info: vosk error status"
inline constexpr int kVoskRepeatSegment = 370;  // "Info: vosk repeat segment"

class VoskSegmentMeasurement : public ReceiverSegments {
  public:
    VoskSegmentMeasurement(MeasurementContext& m, VoskReceiverLink& link);

    bool VoskMeasureSegment(SegmentRunContext& ctx) override;
    int VoskIsRunning() override;

    // "SET6DB" / "SET3DB" (any case) program the filter, five lines waitMs apart, and give an
    // empty text; "SHOW6DB" / "SHOW3DB" describe it.
    QString VoskFilterCommand(const QString& command, const QString& rbw, int waitMs);
    // The pass estimate, the labels and the remaining time.
    void VoskEstimateRunTime(int count, SegmentRunContext& ctx);
    // The receiver screen's lines for segment n.
    QStringList ScreenLines(const SegmentRunContext& ctx) const;

  private:
    int Mode() const;
    void ReadSets(const SegmentRunContext& ctx, bool compliance);

    MeasurementContext& m_;
    VoskReceiverLink& link_;
};

// The receiver's parts that re-measurement uses, over this receiver's link and filter tables.
class VoskRemeasureLink : public RemeasureReceiver {
  public:
    VoskRemeasureLink(VoskSegmentMeasurement& segments, VoskReceiverLink& link)
        : segments_(segments), link_(link) {}
    QString TakeReceiverReply() override;
    QString VoskFilterCommand(const QString& command, const QString& rbw, int waitMs) override;
    void ShowReceiverScreenLines(const QStringList& lines) override;

  private:
    VoskSegmentMeasurement& segments_;
    VoskReceiverLink& link_;
};

}  // namespace quorvel
