// A QCustomPlot that draws only while it is on screen. A replot of a plot that is not visible
// brings its layout and data up to date (beforeReplot and afterReplot are emitted as always) but
// allocates and fills no paint buffer; the plot is drawn when it is shown. The program makes all
// its windows at start, most with their charts hidden: they now cost no buffers until opened.
// Exports (toPixmap, toPainter, savePng) draw without the buffers and work on hidden plots too.
#pragma once

#include <qcustomplot.h>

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

  protected:
    // The replot of a plot on screen; draws every layer (QCustomPlot::replot).
    virtual void ReplotOnScreen(QCustomPlot::RefreshPriority priority);
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    bool replotQueued_ = false;
    bool drawPending_ = true;
    bool replottingHidden_ = false;
};

}  // namespace quorvel
