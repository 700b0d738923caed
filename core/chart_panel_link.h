#pragma once

// What the main window's frame, its colour targets and the Options window (core/ui) ask of the
// chart panel, which the results layer builds (results/ui/chart_panel.h): the long file names,
// the "Snap" box the arrow keys follow, and the colours of the read-outs and the marker page.

#include <QColor>

namespace quorvel {

class ChartPanelLink {
  public:
    virtual ~ChartPanelLink() = default;
    // The Options box "Show full file names of loaded charts and traces".
    virtual void ShowLongFileNames(bool on) = 0;
    // "Snap" ticked: the arrow keys move the snap cursor.
    virtual bool SnapTicked() = 0;
    // The text colour of the Set1 (1) or Set2 (2) cursor read-out.
    virtual void SetReadOutColour(int set, const QColor& colour) = 0;
    // The colours window: the "M#" box's background, the marker page's frame, the "V Line".
    virtual void SetMarkerNumberColour(const QColor& colour) = 0;
    virtual void DrawMarkerTabFrame() = 0;
    virtual void RedrawVLine() = 0;
};

class NoChartPanelLink : public ChartPanelLink {
  public:
    void ShowLongFileNames(bool) override {}
    bool SnapTicked() override { return false; }
    void SetReadOutColour(int, const QColor&) override {}
    void SetMarkerNumberColour(const QColor&) override {}
    void DrawMarkerTabFrame() override {}
    void RedrawVLine() override {}
};

}  // namespace quorvel
