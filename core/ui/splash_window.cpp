#include "core/ui/splash_window.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QSvgRenderer>

#include "core/startup.h"
#include "qv_version.h"

static void InitSplashResources() {
    Q_INIT_RESOURCE(quorvel);
}

namespace quorvel {

SplashWindow::SplashWindow(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    InitSplashResources();
    setObjectName(QStringLiteral("SplashSreen"));
    const QScreen* screen = QGuiApplication::screens().value(0);
    const double ppi = screen != nullptr ? screen->logicalDotsPerInch() : 96.0;
    const int logoWidth = SplashLogoWidth(ppi);

    auto* panel1 = new QWidget(this);
    panel1->setObjectName(QStringLiteral("Panel1"));
    panel1->setAutoFillBackground(true);
    QPalette p = panel1->palette();
    p.setColor(QPalette::Window, Qt::white);
    panel1->setPalette(p);
    panel1->setGeometry(0, 0, logoWidth + 160, 180);
    resize(panel1->size());

    // The logo (general edition), proportional, top 3, height 120.
    QSvgRenderer svg(QStringLiteral(":/quorvel/logo.svg"));
    QSize size = svg.defaultSize();
    size.scale(logoWidth, 120, Qt::KeepAspectRatio);
    QPixmap logo(size);
    logo.fill(Qt::transparent);
    {
        QPainter painter(&logo);
        svg.render(&painter);
    }
    auto* svgImage = new QLabel(panel1);
    svgImage->setObjectName(QStringLiteral("SVGIconImage1"));
    svgImage->setPixmap(logo);
    svgImage->setGeometry(8, 3, size.width(), 120);

    // The picture at the right edge, 4 px in.
    auto* image1 = new QLabel(panel1);
    image1->setObjectName(QStringLiteral("Image1"));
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
    image1->setGeometry(panel1->width() - mark.width() - 4, 3, mark.width(), mark.height());

    auto* version = new QLabel(QString::fromLatin1(kQuorvelVersionText), panel1);
    version->setObjectName(QStringLiteral("Label2"));
    version->setGeometry(8, 140, 120, 24);
    auto* receiver = new QLabel(panel1);
    receiver->setObjectName(QStringLiteral("Label3"));
    receiver->hide();
}

void SplashWindow::ShowNow() {
    if (const QScreen* screen = QGuiApplication::screens().value(0))
        move(screen->geometry().center() - rect().center());
    show();
    repaint();
}

}  // namespace quorvel
