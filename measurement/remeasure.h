#pragma once

// Re-measurement of peaks at single frequencies with the quasi-peak detector, with or without a
// drift search around the peak, one way per analyzer family; and the single readings the CDN
// calibration window takes (methods 30, 31, 50, 51).

#include <QString>
#include <QtGlobal>

#include <utility>

#include "measurement/segment_tables.h"

namespace quorvel {

struct AnalyzerProfile;
struct MeasurementContext;

// One reading: the frequency in Hz as a decimal integer text and the level text. The immunity
// window keeps its calibration and measurement points in the same record, with the fields after p.
struct frepow {
    frepow() = default;
    frepow(QString frequency, QString level) : f(std::move(frequency)), p(std::move(level)) {}

    QString f;
    QString p;
    int e = 0;      // 0 in range, -1 the source would go below its minimum, 1 above its maximum
    QString di;     // signed deviation text
    int dv = 0;     // deviation (measured minus target), whole dB
    float dvf = 0;  // deviation in dB
    QString s;      // generator level used for the last measurement
    QString mark;   // measured level; after a file read the forward power ("NaN" when none)
};

// The CISPR resolution bandwidth for a frequency in Hz: "200" up to 150 kHz, "9000" up to 30 MHz,
// "120000" up to 1 GHz, "1000000" above.
void CisprRbwFor(QString& out, qint64 hz);

// The dwell wait: the dwell in seconds rounded to an integer (ties to even) x 1000 + 2000 ms;
// 2000 ms when the text is not a number.
quint32 DwellWaitMs(const QString& dwell);

// The drift search around F for a bandwidth and a drift factor n (all rounding ties to even).
struct DriftGeometry {
    qint64 half = 0;
    qint64 step = 0;
    qint64 lower = 0;
    qint64 upper = 0;
    qint64 points = 0;
};
DriftGeometry DriftGeometryFor(qint64 f, qint64 rbw, qint64 n);

// The routine of a family (its profile) for the two menu entries; kRemeasureNone for a family
// without one.
int RemeasureMethodFor(const AnalyzerProfile& profile, bool drift);

class Remeasurement {
  public:
    explicit Remeasurement(MeasurementContext& m);

    // One re-measurement of set 1 or 2 at F Hz with a RemeasureMethod; fills `out` (f "0", p "-100"
    // when the method takes no reading). Any other number is refused with a red line (message 409
    // and the number) and takes no reading.
    void RemeasurePeak(int set, int method, frepow& out, qint64 f);
    // The scan points of kRemeasureDriftMarker and kRemeasureDriftFixedMode (event-status polling).
    void MeasureAtFrequencyMarker(const QString& att, const QString& preamp, const QString& rbw, frepow& out,
                                  qint64 f);
    void MeasureAtFrequencyEsr(const QString& att, const QString& preamp, const QString& rbw, frepow& out,
                               qint64 f);

  private:
    struct DriftMethod;
    struct DriftScanState;

    // The project grid's row by its (possibly translated) key; empty when there is no grid.
    QString ProjectRow(const QString& key) const;
    QString Dwell() const;
    // The segment settings of the set's table at F and the CISPR bandwidth for F.
    struct PointSettings {
        AttAmp seg;
        QString rbw;
    };
    PointSettings SettingsAt(int set, qint64 f) const;
    void MarkFrequency(qint64 f, int set);
    void DwellWait();
    // The analyzer's sweep time, when it gives one, waited for with 8 s more (2 s with
    // Fast_Measure); the whole seconds waited for it (0 when none).
    qint64 SweepTimeWait();
    // "*ESE 1", a single sweep, then "*OPC;*ESR?" until bit 0 or Stop; given up with red line 85
    // after the sweep's seconds plus 30 polls.
    void CompletionPoll(qint64 sweepSeconds);
    // The fixed-frequency mode with ASCII readings, the sweep stopped and the markers cleared.
    void FixedModeSetUp();
    // The sweep, its estimated time, the operation-complete poll and the fixed mode's level at F.
    void FixedModeReading(frepow& out, const QString& fText);
    void BeepDone();
    // false: "High[dBuV]" holds "not valid" (box 28 shown).
    bool HighLevelSet();
    // The routines of RemeasureMethod (instruments/analyzer_profile.h), each of one or more
    // methods; RemeasurePeak's table names them.
    void ZeroSpanMarker(int set, int method, frepow& out, qint64 f);
    void FixedModeLevel(int set, int method, frepow& out, qint64 f);
    void ReceiverSingleReading(int set, int method, frepow& out, qint64 f);
    void MeterLevel(int set, int method, frepow& out, qint64 f);
    // The drift methods: one scan over F's neighbourhood, the method's row (RemeasurePeak's drift
    // table) giving its set-up, its reading at each scan frequency and what it puts back.
    void DriftScan(const DriftMethod& row, int set, frepow& out, qint64 f);
    void MarkerScanSetUp();
    void ReceiverScanSetUp();
    // The power meter's set-up (method 10 after its continuous off, the whole of method 11's).
    void MeterSetUp();
    void MarkerReadingAt(DriftScanState& scan, frepow& reading);
    void FixedModeReadingAt(DriftScanState& scan, frepow& reading);
    void ReceiverReadingAt(DriftScanState& scan, frepow& reading);
    void MeterReadingAt(DriftScanState& scan, frepow& reading);
    // The receiver's single readings measure in the sweep mode: the measurement, the mode, the
    // continuous sweep off.
    void ReceiverSweepMode();
    void ReceiverReading(int set, qint64 f, const QString& title);
    void RestoreReceiverMode();
    void CdnPoll(int set, int method, frepow& out, qint64 f);
    void CdnZeroSpan(int set, int method, frepow& out, qint64 f);
    const AnalyzerProfile& Profile() const;

    MeasurementContext& m_;
    QString lastBandwidth_;  // the scan's segment bandwidth (receiver)
};

}  // namespace quorvel
