#pragma once

// The splash window shown while the program creates its windows: the logo, the version text and
// the maker's picture at the right edge.

#include <QWidget>

namespace quorvel {

class SplashWindow : public QWidget {
    Q_OBJECT
  public:
    explicit SplashWindow(QWidget* parent = nullptr);

    // Shows the window and paints it at once, before the event loop runs.
    void ShowNow();
};

}  // namespace quorvel
