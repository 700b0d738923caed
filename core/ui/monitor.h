#pragma once

#include <QList>
#include <QRect>

class QWidget;

namespace quorvel {

// Index of the last monitor whose bounds wholly contain the window's frame; 0 when none does.
int FormMonitorIndex(const QWidget* window);
// Width of that monitor in (device-independent) pixels divided by 1920; 1.0 on any error.
double MonitorScaleFactor(const QWidget* window);

// The same rules on plain geometry (what the two above apply to the screens Qt reports).
int FormMonitorIndex(const QRect& windowBounds, const QList<QRect>& monitorBounds);
double MonitorScaleFactor(const QRect& windowBounds, const QList<QRect>& monitorBounds);

}  // namespace quorvel
