#pragma once

// The receiver screen's drawing surface (Form32, "Form32"): a 480 x 320 picture with a title line
// and the segment's settings, sent row by row over the receiver link. Made at start-up and
// normally never shown.

#include <QImage>
#include <QWidget>

#include "instruments/receiver_link.h"

class QLabel;
class QPlainTextEdit;

namespace quorvel {

// Our own 34 x 33 logo, drawn at the picture's top right.
QImage ReceiverLogo();

class ReceiverScreenWindow : public QWidget, public ReceiverScreen {
    Q_OBJECT
  public:
    // Sets itself as the link's screen.
    explicit ReceiverScreenWindow(VoskReceiverLink& link, QWidget* parent = nullptr);
    ~ReceiverScreenWindow() override;

    void DrawReceiverScreen(const QStringList& lines) override;
    const QImage& Picture() const { return picture_; }

  private:
    void DrawLogo(QPainter& painter);
    void ShowPicture();

    VoskReceiverLink& link_;
    QImage picture_;  // Image1's picture
    QImage logo_;     // Image2's picture
    QLabel* image1_;
    QLabel* image2_;
    QPlainTextEdit* memo_;  // Memo1
};

}  // namespace quorvel
