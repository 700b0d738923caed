#include "platform/chart/ui/screen_plot.h"

#include <QCoreApplication>

namespace quorvel {

ScreenPlot::ScreenPlot(QWidget* parent) : QCustomPlot(parent) {
    // QCustomPlot's constructor queues a replot of its own, which would draw this plot hidden.
    QCoreApplication::removePostedEvents(this, QEvent::MetaCall);
}

void ScreenPlot::replot(QCustomPlot::RefreshPriority priority) {
    if (priority == QCustomPlot::rpQueuedReplot) {
        if (replotQueued_) return;
        replotQueued_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                replotQueued_ = false;
                replot(QCustomPlot::rpRefreshHint);
            },
            Qt::QueuedConnection);
        return;
    }
    if (!isVisible()) {
        if (replottingHidden_) return;  // a handler of the signals asked again
        replottingHidden_ = true;
        drawPending_ = true;
        emit beforeReplot();
        updateLayout();
        emit afterReplot();
        replottingHidden_ = false;
        return;
    }
    drawPending_ = false;
    ReplotOnScreen(priority);
}

void ScreenPlot::ReplotOnScreen(QCustomPlot::RefreshPriority priority) {
    QCustomPlot::replot(priority);
}

void ScreenPlot::showEvent(QShowEvent* event) {
    QCustomPlot::showEvent(event);
    if (drawPending_) replot(QCustomPlot::rpQueuedRefresh);
}

void ScreenPlot::resizeEvent(QResizeEvent*) {
    // As QCustomPlot's, with this class's replot.
    setViewport(rect());
    if (isVisible())
        replot(QCustomPlot::rpQueuedRefresh);
    else
        drawPending_ = true;
}

}  // namespace quorvel
