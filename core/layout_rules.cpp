/*
 * Turns text sizes, window corners and row distances into widget sizes, positions and rectangles
 * for the main window. It also gives the legend swatch colour lists and the connection panel's
 * picture index. Each function depends only on its arguments.
 */
#include "core/layout_rules.h"

#include "platform/chart/chart_colours.h"

namespace quorvel {

QSize FitButtonSize(const QSize& textSize) {
    return {textSize.width() + 14, textSize.height() + 8};
}

QSize FitCheckBoxSize(const QSize& textSize) {
    return {textSize.width() + 38, textSize.height() + 8};
}

QSize CompactScrollRange(const QSize& clientSize) {
    return clientSize + QSize(10, 10);
}

QPoint En61000WindowPosition(const QPoint& mainTopLeft) {
    return mainTopLeft + QPoint(20, 20);
}

QRect SwatchRect(int row, int rowDistance) {
    // x 1..13, y 2..14 on the first row; QRect's right and bottom are inclusive.
    return QRect(QPoint(1, 2 + row * rowDistance), QPoint(13, 14 + row * rowDistance));
}

std::array<QList<QColor>, 3> LegendSwatchColours(const ChartColours& c) {
    // The third list has five colours and the others four; the fifth is a fixed red, not a chart
    // colour.
    return {QList<QColor>{c.Set1, c.Set2, c.Raw1, c.Raw2},
            QList<QColor>{c.Trace1Set1, c.Trace1Set2, c.Lim1, c.Lim2},
            QList<QColor>{c.Trace2Set1, c.Trace2Set2, c.Trace3Set1, c.Trace3Set2, QColor(Qt::red)}};
}

QRect MarkerTabFrameRect(int tabWidth, int clearDeltaButtonBottom) {
    return QRect(QPoint(0, 1), QPoint(tabWidth, clearDeltaButtonBottom + 5));
}

int ConnectionPanelPicture(int connectionValid) {
    // Any value other than 1 or 0 maps to -1.
    if (connectionValid == 1) return 3;
    if (connectionValid == 0) return 0;
    return -1;
}

}  // namespace quorvel
