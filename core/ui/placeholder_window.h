#pragma once

// A window of the start-up order whose own features come later: it exists with its name and
// caption from start-up on, is never shown by start-up, and is replaced by its real window as
// that arrives. What its real window's close does for the rest of the program hangs on Closed.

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
