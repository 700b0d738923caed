#pragma once

// A page control whose tabs are always whole: no caption is elided, the control asks for the
// width of all its shown tabs side by side (so a layout gives it that room, in every language),
// and the tab bar's scroll buttons show only where the control is still narrower than its tabs.
// A hidden page is disabled as well, so that nothing reaches it: not Ctrl+Tab, Ctrl+Shift+Tab,
// Ctrl+PgDn or Ctrl+PgUp, not the arrow keys or the wheel on the tabs, not a click.

#include <QTabWidget>

namespace quorvel {

class PageControl : public QTabWidget {
    Q_OBJECT
  public:
    explicit PageControl(QWidget* parent = nullptr);

    // Shows or hides the page's tab. A hidden page cannot be the current one: where it was, the
    // next shown page takes its place.
    void SetPageShown(QWidget* page, bool shown);
    bool PageShown(const QWidget* page) const;

    QSize minimumSizeHint() const override;

  private:
    // The width all shown tabs take side by side, with the bar's place in the control.
    int WholeTabsWidth() const;
};

}  // namespace quorvel
