/*
 * Keeps a fixed-size RGB picture that stands for the receiver's screen, shows it in a label and
 * passes each redrawn picture to the link's SendMirrorPicture. The constructor paints a red frame
 * and the logo once, then registers the window as the link's screen; the destructor clears that
 * registration so the link never keeps a pointer to a destroyed window. DrawReceiverScreen
 * repaints from plain white with only the logo, then the title line and the settings lines.
 */
#include "instruments/ui/receiver_screen_window.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace quorvel {

// Drawn by hand with antialiasing off, so every stroke lands on whole pixels: a navy frame two
// pixels wide and a red seven-point trace.
QImage ReceiverLogo() {
    QImage logo(34, 33, QImage::Format_RGB888);
    logo.fill(Qt::white);
    QPainter p(&logo);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(QColor(0, 0, 128), 2));
    p.drawRect(1, 1, 31, 30);
    // A stylised spectrum: a noise floor with one peak.
    p.setPen(QPen(QColor(200, 0, 0), 2));
    const QPoint trace[] = {{4, 26}, {9, 24}, {13, 25}, {16, 8}, {19, 25}, {24, 23}, {29, 26}};
    p.drawPolyline(trace, 7);
    return logo;
}

ReceiverScreenWindow::ReceiverScreenWindow(VoskReceiverLink& link, QWidget* parent)
    : QWidget(parent),
      link_(link),
      picture_(kMirrorWidth, kMirrorHeight, QImage::Format_RGB888),
      logo_(ReceiverLogo()) {
    setObjectName(QStringLiteral("Form32"));
    setWindowTitle(QStringLiteral("Form32"));
    image1_ = new QLabel(this);
    image1_->setObjectName(QStringLiteral("Image1"));
    image1_->setFixedSize(kMirrorWidth, kMirrorHeight);
    image2_ = new QLabel(this);
    image2_->setObjectName(QStringLiteral("Image2"));
    image2_->setPixmap(QPixmap::fromImage(logo_));
    // Image2 only holds the logo; it is hidden and left out of the layout.
    image2_->hide();
    memo_ = new QPlainTextEdit(this);
    memo_->setObjectName(QStringLiteral("Memo1"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(image1_);
    layout->addWidget(memo_);

    // Red outline, white inside, the logo at the top right. The inside is white from the fill (a
    // white brush would paint its 150,000 pixels again).
    picture_.fill(Qt::white);
    QPainter p(&picture_);
    p.setPen(Qt::red);
    // With a one-pixel pen a rectangle covers one pixel more than its width and height, so
    // subtracting 1 keeps the right and bottom edges inside the picture.
    p.drawRect(0, 0, kMirrorWidth - 1, kMirrorHeight - 1);
    DrawLogo(p);
    p.end();
    ShowPicture();
    // Registered only after the picture is complete, so the link never reaches a half-built
    // screen.
    link_.screen.Set(this);
}

ReceiverScreenWindow::~ReceiverScreenWindow() {
    link_.screen.Set(nullptr);
}

void ReceiverScreenWindow::DrawLogo(QPainter& painter) {
    // Flush with the right edge, two pixels down: in a 480-wide picture the 34-wide logo starts at
    // x 446.
    painter.drawImage(QPoint(picture_.width() - logo_.width(), 2), logo_);
}

void ReceiverScreenWindow::ShowPicture() {
    image1_->setPixmap(QPixmap::fromImage(picture_));
}

void ReceiverScreenWindow::DrawReceiverScreen(const QStringList& lines) {
    picture_.fill(Qt::white);
    QPainter p(&picture_);
    DrawLogo(p);
    QFont font = p.font();
    font.setPointSize(13);
    p.setFont(font);
    const int width = kMirrorWidth - 20;
    const int height = p.fontMetrics().height();
    // The title is drawn in red only when there is a non-empty first line; an empty list leaves
    // just the logo.
    if (!lines.isEmpty() && !lines.first().isEmpty()) {
        p.setPen(Qt::red);
        p.drawText(QRect(10, 2, width, height), Qt::AlignLeft | Qt::AlignTop, lines.first());
    }
    p.setPen(Qt::blue);
    for (int k = 1; k < lines.size(); ++k)
        p.drawText(QRect(10, 35 + (k - 1) * 30, width, height), Qt::AlignLeft | Qt::AlignTop, lines.at(k));
    p.end();
    ShowPicture();
    memo_->clear();
    link_.SendMirrorPicture(picture_);
}

}  // namespace quorvel
