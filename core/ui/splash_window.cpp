/*
 * Builds the start-up splash as a fixed-size white panel whose width follows the first screen's
 * logical resolution. The panel holds an SVG logo scaled into a box, a drawn circle at the right
 * edge, the version text and a hidden label. ShowNow centres the window on the first screen.
 */
#include "core/ui/splash_window.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QSvgRenderer>

#include "core/startup.h"
#include "platform/widgets/ui/make_named.h"
#include "qv_version.h"

// Registers the compiled-in resources so the logo path under :/quorvel resolves. It sits outside
// the namespace because Qt's Q_INIT_RESOURCE cannot be used inside one.
static void InitSplashResources() {
    Q_INIT_RESOURCE(quorvel);
}

namespace quorvel {

SplashWindow::SplashWindow(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    InitSplashResources();
    setObjectName(QStringLiteral("SplashSreen"));
    const QScreen* screen = QGuiApplication::screens().value(0);
    // Falls back to 96 dots per inch when no screen is reported.
    const double ppi = screen != nullptr ? screen->logicalDotsPerInch() : 96.0;
    const int logoWidth = SplashLogoWidth(ppi);

    auto* panel1 = MakeNamed<QWidget>(this, "Panel1");
    panel1->setAutoFillBackground(true);
    QPalette p = panel1->palette();
    p.setColor(QPalette::Window, Qt::white);
    panel1->setPalette(p);
    // The panel is 160 px wider than the logo box and 180 px high, and the window takes exactly
    // that size.
    panel1->setGeometry(0, 0, logoWidth + 160, 180);
    resize(panel1->size());

    // The logo (general edition), proportional, top 3, height 120.
    QSvgRenderer svg(QStringLiteral(":/quorvel/logo.svg"));
    QSize size = svg.defaultSize();
    // Fits the drawing inside logoWidth by 120 and keeps its aspect ratio. For example, a 400x200
    // drawing with a 300 px box would be 300x150, too tall, so it becomes 240x120.
    size.scale(logoWidth, 120, Qt::KeepAspectRatio);
    QPixmap logo(size);
    // A transparent fill lets the panel's white show wherever the SVG draws nothing.
    logo.fill(Qt::transparent);
    {
        QPainter painter(&logo);
        svg.render(&painter);
    }
    auto* svgImage = MakeNamed<QLabel>(panel1, "SVGIconImage1");
    svgImage->setPixmap(logo);
    svgImage->setGeometry(8, 3, size.width(), 120);

    // The picture at the right edge, 4 px in.
    auto* image1 = MakeNamed<QLabel>(panel1, "Image1");
    QPixmap mark(48, 48);
    mark.fill(Qt::transparent);
    {
        QPainter painter(&mark);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(QColor(0x1f, 0x5f, 0xa8));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(4, 4, 40, 40);
    }
    image1->setPixmap(mark);
    // Right-aligned: x is the panel width minus the 48 px picture and a 4 px margin.
    image1->setGeometry(panel1->width() - mark.width() - 4, 3, mark.width(), mark.height());

    auto* version = MakeNamed<QLabel>(panel1, "Label2", QString::fromLatin1(kQuorvelVersionText));
    version->setGeometry(8, 140, 120, 24);
    auto* receiver = MakeNamed<QLabel>(panel1, "Label3");
    receiver->hide();
}

void SplashWindow::ShowNow() {
    // With no screen, value(0) gives null and the window shows where it already is.
    if (const QScreen* screen = QGuiApplication::screens().value(0))
        move(screen->geometry().center() - rect().center());
    show();
    repaint();
}

}  // namespace quorvel
