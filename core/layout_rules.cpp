#include "core/layout_rules.h"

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

QRect ModeWindowGeometry(const QSize& clientSize, int statusBarHeight) {
    return {0, 0, clientSize.width(), qMax(0, clientSize.height() - statusBarHeight)};
}

QPoint En61000WindowPosition(const QPoint& mainTopLeft) {
    return mainTopLeft + QPoint(20, 20);
}

QRect SwatchRect(int row, int rowDistance) {
    // x 1..13, y 2..14 on the first row; QRect's right and bottom are inclusive.
    return QRect(QPoint(1, 2 + row * rowDistance), QPoint(13, 14 + row * rowDistance));
}

int ConnectionPanelPicture(int connectionValid) {
    if (connectionValid == 1) return 3;
    if (connectionValid == 0) return 0;
    return -1;
}

}  // namespace quorvel
