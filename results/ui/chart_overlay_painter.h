#pragma once

// The marks of results/chart_overlay.h painted on a chart widget, on two layers with a buffer each:
// one between the grid and the traces (drawn before the series), one above the traces, which also
// holds the marks drawn between repaints (a cross-hair, re-measurement lines, a marker just set)
// until the next repaint erases them.

#include <QObject>
#include <functional>
#include <vector>

#include "measurement/chart_mark_drawing.h"
#include "results/chart_overlay.h"
#include "results/chart_view.h"

class QCPPainter;

namespace quorvel {

class ContentKey;
class ChartWidget;
class FrequencyTicker;

// The boxes of the chart panel the passes read (view, "show", unit and edge boxes, chosen set).
class OverlayBoxes {
  public:
    virtual ~OverlayBoxes() = default;
    virtual void FillScene(OverlayScene& scene) const = 0;
};

// Every set and its markers shown, dBuV, both edge labels: the state at start.
class StartOverlayBoxes : public OverlayBoxes {
  public:
    void FillScene(OverlayScene&) const override {}
};

class ChartOverlayPainter : public QObject, public ChartMarkDrawing {
  public:
    // All references must outlive the painter; `ticker` (may be nullptr) gives the edge labels the
    // frequency axis's label positions.
    ChartOverlayPainter(ChartWidget& plot, const ChartModel& chart, const ChartMarks& marks,
                        const ChartViewState& view, const FrequencyTicker* ticker);

    void SetBoxes(const OverlayBoxes* boxes) { boxes_ = boxes ? boxes : &startBoxes_; }
    // The peak lists' drawing of their marks on every repaint.
    void SetPeakNumbers(PeakNumbers* peaks) { peaks_ = peaks ? peaks : &noPeaks_; }

    // ChartMarkDrawing: drawn at once in a repaint; between repaints they go on screen when the
    // events are next handled (all marks drawn until then at once) and stay until the next repaint.
    void DrawPeakMark(int number, const QColor& colour, double khz, double level) override;
    void DrawRemeasureMark(const QColor& colour, double khz, double level) override;
    void DrawFreqMark(const QString& label, const QColor& colour, Qt::PenStyle style, double khz,
                      double level) override;
    void DrawPeakCrosshair(double khz, double level) override;
    // A frequency line (harmonics, delta markers) and a marker symbol right after a click.
    void DrawFreqLine(const QString& label, double khz, double row);
    void DrawMarkerSymbol(int set, const QString& label, double khz, double level);
    int TransientMarkCount() const { return int(transient_.size()); }

    OverlayScene Scene() const;
    // What a pass (0 beneath the traces, 1 above, 2 the marks drawn between repaints) would draw
    // now, as a key: the chart draws a pass's layer again only when its key changed.
    quint64 PassKey(int pass);
    // Draws the peak marks of the pass under way that wait for their turn (the pass draws them with
    // what follows them, so a crowd of marks is drawn as one).
    void FlushPeakMarks();

  private:
    friend class ChartOverlayLayer;
    // A peak mark waiting in the pass; the marks of one row share their look (pendingLook_).
    struct PendingPeakMark {
        double khz;
        double level;
        int number;
    };
    struct PeakMarkLook {
        QColor colour;
        QColor back;
        bool numbers = false;
        bool operator==(const PeakMarkLook&) const = default;
    };
    void PaintPass(QCPPainter* painter, int pass);
    void DrawCrowdedPeakMarks(const std::vector<PendingPeakMark>& marks, const PeakMarkLook& look);
    void AddTransient(std::function<void(OverlayCanvas&, const PixelMapping&)> mark);

    ChartWidget& plot_;
    const ChartModel& chart_;
    const ChartMarks& marks_;
    const ChartViewState& view_;
    const FrequencyTicker* ticker_;
    StartOverlayBoxes startBoxes_;
    const OverlayBoxes* boxes_ = &startBoxes_;
    NoPeakNumbers noPeaks_;
    PeakNumbers* peaks_ = &noPeaks_;
    // The canvas of the pass under way, so peak marks drawn from it land in it.
    OverlayCanvas* activeCanvas_ = nullptr;
    PixelMapping activeMap_;
    QCPPainter* activePainter_ = nullptr;
    ContentKey* hashingKey_ = nullptr;  // while a pass runs into a key
    quint64 transientGeneration_ = 0;
    bool layerReplotQueued_ = false;  // the marks' layer is drawn again when the events are handled
    std::vector<PendingPeakMark> pendingPeaks_;
    PeakMarkLook pendingLook_;
    std::vector<std::function<void(OverlayCanvas&, const PixelMapping&)>> transient_;
};

}  // namespace quorvel
