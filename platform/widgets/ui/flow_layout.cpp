/*
 * Lays items out left to right and wraps them into lines, each at its size hint. Gaps from AddGap
 * are kept in gapsBefore_, one per item beside items_. Arrange serves both measuring
 * (heightForWidth) and placing (setGeometry), so the height asked for and the lines drawn agree.
 * FlowRow measures again on each resize and layout request and reports the result as a plain fixed
 * height.
 */
#include "platform/widgets/ui/flow_layout.h"

#include <QEvent>
#include <QWidget>

#include <algorithm>

namespace quorvel {

FlowLayout::FlowLayout(QWidget* parent, int horizontalGap, int verticalGap)
    : QLayout(parent), horizontalGap_(horizontalGap), verticalGap_(verticalGap) {
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout() {
    while (QLayoutItem* item = takeAt(0)) delete item;
}

void FlowLayout::AddGap(int pixels) {
    pendingGap_ += pixels;
}

void FlowLayout::addItem(QLayoutItem* item) {
    items_.append(item);
    // Each item records the gap added since the item before it, so the two lists stay the same
    // length.
    gapsBefore_.append(pendingGap_);
    pendingGap_ = 0;
}

int FlowLayout::count() const {
    return static_cast<int>(items_.size());
}

QLayoutItem* FlowLayout::itemAt(int index) const {
    return items_.value(index);
}

QLayoutItem* FlowLayout::takeAt(int index) {
    if (index < 0 || index >= items_.size()) return nullptr;
    gapsBefore_.removeAt(index);
    return items_.takeAt(index);
}

Qt::Orientations FlowLayout::expandingDirections() const {
    // No expansion: items keep their size hints, and extra room stays to the right and below.
    return {};
}

bool FlowLayout::hasHeightForWidth() const {
    return true;
}

int FlowLayout::heightForWidth(int width) const {
    return Arrange(QRect(0, 0, width, 0), false);
}

QSize FlowLayout::minimumSize() const {
    // As wide as the widest control, as high as one line of them.
    QSize size;
    for (const QLayoutItem* item : items_)
        if (!item->isEmpty()) size = size.expandedTo(item->minimumSize().expandedTo(item->sizeHint()));
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize FlowLayout::sizeHint() const {
    // All controls on one line.
    int width = 0;
    int height = 0;
    bool first = true;
    for (qsizetype i = 0; i < items_.size(); ++i) {
        const QLayoutItem* item = items_[i];
        if (item->isEmpty()) continue;
        // Hidden items are skipped together with their own gaps; only gaps before visible items
        // after the first count.
        if (!first) width += horizontalGap_ + gapsBefore_[i];
        first = false;
        width += item->sizeHint().width();
        height = std::max(height, item->sizeHint().height());
    }
    const QMargins m = contentsMargins();
    return {width + m.left() + m.right(), height + m.top() + m.bottom()};
}

void FlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    Arrange(rect, true);
}

int FlowLayout::Arrange(const QRect& rect, bool place) const {
    const QRect area = rect.marginsRemoved(contentsMargins());
    int x = area.x();
    int y = area.y();
    int lineHeight = 0;
    bool lineEmpty = true;
    for (qsizetype i = 0; i < items_.size(); ++i) {
        QLayoutItem* item = items_[i];
        if (item->isEmpty()) continue;
        const QSize size = item->sizeHint();
        int left = lineEmpty ? x : x + horizontalGap_ + gapsBefore_[i];
        // area.right() is inclusive, hence the +1: in an area 100 pixels wide starting at 0, an
        // item 40 wide at left 60 ends at 100 and still fits. Only a line that already holds an
        // item can wrap, so an item wider than the area gets a line of its own.
        if (!lineEmpty && left + size.width() > area.right() + 1) {
            // A new line; the gap before the control is dropped.
            y += lineHeight + verticalGap_;
            left = area.x();
            lineHeight = 0;
        }
        if (place) item->setGeometry(QRect(QPoint(left, y), size));
        x = left + size.width();
        lineHeight = std::max(lineHeight, size.height());
        lineEmpty = false;
    }
    const QMargins m = contentsMargins();
    // The height is counted from rect's top: the bottom of the last line plus the bottom margin,
    // since y already includes the top margin. With no visible items only the margins remain.
    return y + lineHeight - rect.y() + m.bottom();
}

FlowRow::FlowRow(int horizontalGap, int verticalGap, QWidget* parent)
    : QWidget(parent), flow_(new FlowLayout(this, horizontalGap, verticalGap)) {
    // A fixed vertical policy makes the height exactly the one Remeasure found.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize FlowRow::minimumSizeHint() const {
    // Until the first measurement height_ is -1, and one line is assumed.
    return {flow_->minimumSize().width(), height_ >= 0 ? height_ : flow_->sizeHint().height()};
}

QSize FlowRow::sizeHint() const {
    return {flow_->sizeHint().width(), minimumSizeHint().height()};
}

bool FlowRow::event(QEvent* event) {
    // A control shown, hidden or resized: the lines may change.
    if (event->type() == QEvent::LayoutRequest) Remeasure();
    return QWidget::event(event);
}

void FlowRow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Remeasure();
}

void FlowRow::Remeasure() {
    const int height = flow_->heightForWidth(width());
    // Only a changed height tells the layouts around it, so an equal measurement causes no further
    // layout work.
    if (height == height_) return;
    height_ = height;
    updateGeometry();
}

}  // namespace quorvel
