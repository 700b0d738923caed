#pragma once

// Sizes and places of the main window frame as computations: text-fitted buttons and check
// boxes, the compact layout's numbers, the colour swatches and the connection panel's picture.

#include <QColor>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <array>

namespace quorvel {

struct ChartColours;

// Caption sized to its text: width + 14 for a button, + 38 for a check box; height + 8.
QSize FitButtonSize(const QSize& textSize);
QSize FitCheckBoxSize(const QSize& textSize);

// The "s" layout: the window is at least 1700 x 900; it starts at (0, 0) asking for 500 x 300 (the
// minimum wins), and the scroll ranges reach 10 pixels past the client area.
inline constexpr QSize kCompactWindowMinimum{1700, 900};
inline constexpr QSize kCompactRequestedSize{500, 300};
QSize CompactScrollRange(const QSize& clientSize);

// "Resize": the project grid's width.
inline constexpr int kDefaultProjectGridWidth = 380;

// The EN 61000-4-20 window opens 20 pixels right of and below the main window's corner.
QPoint En61000WindowPosition(const QPoint& mainTopLeft);

// Swatch of row r (0..4) in a legend paint box; d is the distance between two check-box rows.
QRect SwatchRect(int row, int rowDistance);

// The swatch colours of the three paint boxes beside the view boxes' columns, top row first:
// Set1, Set2, Raw1, Raw2 | Trace1 S1, Trace1 S2, Lim1, Lim2 | Trace2 S1, Trace2 S2, Trace3 S1,
// Trace3 S2 and red for "Math".
std::array<QList<QColor>, 3> LegendSwatchColours(const ChartColours& colours);

// The dotted frame of the marker tab: from (0, 1) to the tab's width and 5 pixels below the
// bottom of "Clear ΔMrk"; right and bottom inclusive.
QRect MarkerTabFrameRect(int tabWidth, int clearDeltaButtonBottom);

// Picture of the connection window's image list for status panel 1: none (-1) before the first
// check, 3 after an answered check, 0 after a failed one.
int ConnectionPanelPicture(int connectionValid);

}  // namespace quorvel
