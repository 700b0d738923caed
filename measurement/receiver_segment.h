#pragma once

// A segment measured with the maker's receiver (family 20) through its application's UDP link:
// the receiver's filter tables, the detector words of the compliance mode, the readiness query,
// the run-time estimate per receiver mode and the segment itself (set-up, run poll, error poll,
// reading). Implements the segment loop's ReceiverSegments; the composition root sets it.

#include <QString>
#include <QStringList>

#include <array>

#include "measurement/peak_list_view.h"
#include "measurement/receiver_segments.h"

namespace quorvel {

struct MeasurementContext;
class VoskReceiverLink;

// Catalogue numbers used here.
inline constexpr int kVoskRunTimeout = 362;     // "Error: timeout mrun"
inline constexpr int kVoskErrorStatus = 369;    // "Info: vosk error status"
inline constexpr int kVoskRepeatSegment = 370;  // "Info: vosk repeat segment"

// One filter setting of the receiver (texts as sent).
struct VoskFilter {
    const char* db;      // ":SYS:FLT"
    const char* tpp;     // not sent
    const char* dt;      // ":SWE:TIME"
    const char* MTau;    // ":EMI:TAUM"
    const char* QPTauR;  // ":EMI:TAUR"
    const char* QPTauF;  // ":EMI:TAUF"
};
// Rows 1 .. 10 (index 0 .. 9); the 3 dB table differs only in `db`.
extern const std::array<VoskFilter, 10> VoskFilterTable6dB;
extern const std::array<VoskFilter, 10> VoskFilterTable3dB;
// The row (1 .. 10) for an RBW text; row 1 for anything not listed. Row 6 is never chosen.
int VoskFilterRow(const QString& rbw);

// det unchanged, except in the compliance mode "POS" -> "QPEAK" and "VAV" -> "CAV".
QString VoskDetectorWord(const QString& det, bool compliance);
// The digits of a text as an integer ("-" and "." dropped); 0 when none or too long.
int DigitsValue(const QString& text);
int ReplyProgressPercent(const QString& reply);
// x >= x1: the line through (x1, y1) and (x2, y2) at x; below x1: y1.
double InterpolateLinear(double x, double y2, double x2, double y1, double x1);
// The pass estimate in seconds by receiver mode (1 .. 4).
int VoskEstimateSeconds(int voskMode, int count, qint64 totalSweepMs, const QString& setDetector);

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
