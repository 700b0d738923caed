#pragma once

// A one-line label that draws a text longer than its room with "…" in the middle, so that both
// ends (a file name's start and its extension) stay readable, and never asks for more width than
// it is given. text() stays the whole text; ShownText() is what is drawn.

#include <QLabel>

namespace quorvel {

class ElidingLabel : public QLabel {
    Q_OBJECT
  public:
    explicit ElidingLabel(const QString& text = QString(), QWidget* parent = nullptr);

    // The text as drawn in the label's present width: the whole text when it fits.
    QString ShownText() const;
    // Any width down to none: the room decides, not the text.
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QRect TextRect() const;
};

}  // namespace quorvel
