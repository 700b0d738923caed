/*
 * Builds a blank window with only a name, a caption and a 480 by 320 size, which becomes top-level
 * when no parent is given and reports closing through Closed.
 */
#include "core/ui/placeholder_window.h"

#include <QCloseEvent>

namespace quorvel {

PlaceholderWindow::PlaceholderWindow(const QString& name, const QString& caption, QWidget* parent)
    : QWidget(parent, parent == nullptr ? Qt::Window : Qt::Widget) {
    setObjectName(name);
    setWindowTitle(caption);
    resize(480, 320);
}

void PlaceholderWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    emit Closed();
}

}  // namespace quorvel
