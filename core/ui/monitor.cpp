/*
 * Finds the monitor that holds a window and scales against a 1920-pixel-wide reference. The
 * QWidget overloads read the frame geometry and the screens Qt reports, then hand both to the
 * QRect overloads, which hold the rules.
 */
#include "core/ui/monitor.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace quorvel {

namespace {

QList<QRect> ScreenBounds() {
    QList<QRect> bounds;
    // Without a GUI application there are no screens to ask, so the empty list gives index 0 and
    // scale 1.0.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return bounds;
    for (const QScreen* screen : QGuiApplication::screens()) bounds << screen->geometry();
    return bounds;
}

}  // namespace

int FormMonitorIndex(const QRect& windowBounds, const QList<QRect>& monitorBounds) {
    int index = 0;
    for (int i = 0; i < monitorBounds.size(); ++i) {
        // A later match overwrites an earlier one.
        if (monitorBounds[i].contains(windowBounds)) index = i;
    }
    return index;
}

double MonitorScaleFactor(const QRect& windowBounds, const QList<QRect>& monitorBounds) {
    if (monitorBounds.isEmpty()) return 1.0;
    const int index = FormMonitorIndex(windowBounds, monitorBounds);
    const int width = monitorBounds[index].width();
    // Example: a 2560-pixel-wide monitor gives 2560 / 1920 ≈ 1.33.
    return width > 0 ? width / 1920.0 : 1.0;
}

int FormMonitorIndex(const QWidget* window) {
    if (!window) return 0;
    return FormMonitorIndex(window->frameGeometry(), ScreenBounds());
}

double MonitorScaleFactor(const QWidget* window) {
    if (!window) return 1.0;
    return MonitorScaleFactor(window->frameGeometry(), ScreenBounds());
}

}  // namespace quorvel
