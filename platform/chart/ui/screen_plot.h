// A QCustomPlot that draws only while it is on screen, and then only what changed.
//
// A replot of a plot that is not visible brings its layout and data up to date (beforeReplot and
// afterReplot are emitted as always) but allocates and fills no paint buffer; the plot is drawn
// when it is shown. The program makes all its windows at start, most with their charts hidden:
// they cost no buffers until opened. Exports (toPixmap, toPainter, savePng) draw without the
// buffers and work on hidden plots too.
//
// With KeepUnchangedLayers, a replot on screen compares what each layer would draw with what it
// drew (ContentKey, chart_layer_keys.h): the logical layers, which share buffers (background,
// grid, graphs, axes), are drawn again only when any of them changed, and each buffered layer (the
// marks over the traces) only when it changed itself; a replot that changes nothing paints
// nothing. The live layer on top is never drawn into a buffer: its items (a cursor line) are
// painted over the buffers at every paint, so moving one repaints a few pixel columns.
#pragma once

#include <qcustomplot.h>

#include <QRegion>
#include <map>
#include <optional>

namespace quorvel {

class ScreenPlot : public QCustomPlot {
    Q_OBJECT
  public:
    explicit ScreenPlot(QWidget* parent = nullptr);

    // Hides QCustomPlot::replot (which is not virtual): code that holds a ScreenPlot (or a class
    // derived from it) replots through here; a queued replot comes here as well.
    Q_SLOT void replot(QCustomPlot::RefreshPriority priority = QCustomPlot::rpRefreshHint);

    // True while the plot has not been drawn since its last replot (it is hidden).
    bool DrawPending() const { return drawPending_; }

    // The live layer (made at the first call): its items are painted over everything else.
    QCPLayer* LiveLayer();
    // After an item of the live layer moved or changed: repaints where it was and where it is.
    void RepaintLiveLayer();

  protected:
    // Replots on screen from now on draw again only the layers whose picture changed. The caller
    // sets every graph's points through code that calls GraphDataChanged.
    void KeepUnchangedLayers();
    void GraphDataChanged() { ++graphData_; }

    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void draw(QCPPainter* painter) override;

  private:
    void ReplotOnScreen(QCustomPlot::RefreshPriority priority);
    void FullReplot(QCustomPlot::RefreshPriority priority);
    // The key of every logical layer together; nothing when one cannot be told.
    std::optional<quint64> StaticKey() const;
    std::optional<quint64> LayerKeyOf(const QCPLayer& layer) const;
    void RecordKeys();
    QRegion LiveRegion() const;

    bool replotQueued_ = false;
    bool drawPending_ = true;
    bool replottingHidden_ = false;
    bool keepUnchanged_ = false;
    bool partialReplot_ = false;
    quint64 graphData_ = 0;
    std::optional<quint64> staticKey_;
    std::map<const QCPLayer*, std::optional<quint64>> bufferedKeys_;
    class Live;
    Live* live_ = nullptr;
    QRegion liveRegion_;
};

}  // namespace quorvel
