#pragma once

// The main window's side of the colours window: the cursor read-outs, the "M#" box, the marker
// tab's frame, the project grid, the chart and the "V Line" box. The composition root makes it
// for the main window and hands it to the colours window.

#include "core/ui/colours_window.h"

namespace quorvel {

class MainWindow;
struct CoreContext;

class MainWindowColourTargets : public ColourWindowTargets {
  public:
    MainWindowColourTargets(MainWindow& main, CoreContext& core) : main_(main), core_(core) {}
    void SetReadOutColour(int set, const QColor& colour) override;
    void SetMarkerNumberColour(const QColor& colour) override;
    void DrawMarkerTabFrame() override;
    void RepaintProjectGrid() override;
    void RepaintChart() override;
    void RedrawVLine() override;

  private:
    MainWindow& main_;
    CoreContext& core_;  // the chart panel's read-outs, the project grid
};

}  // namespace quorvel
