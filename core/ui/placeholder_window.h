#pragma once

// A window of the start-up order with no contents of its own: the installer window (Form25, never
// shown) and the function matrix (Form15, whose picture is not built). It exists with its name
// and caption from start-up on and is never shown by start-up.

#include <QWidget>

namespace quorvel {

class PlaceholderWindow : public QWidget {
    Q_OBJECT
  public:
    PlaceholderWindow(const QString& name, const QString& caption, QWidget* parent = nullptr);

  signals:
    // The window was closed (by the user or by close()).
    void Closed();

  protected:
    void closeEvent(QCloseEvent* event) override;
};

}  // namespace quorvel
