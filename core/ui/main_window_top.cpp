// The top strip above the chart: the logo, the run strip's area (filled by the measurement layer,
// measurement/ui/run_strip.h) and the language box.

#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QSvgRenderer>

#include "core/startup.h"
#include "core/ui/language_box.h"
#include "core/ui/main_window.h"
#include "platform/widgets/ui/make_named.h"

static void InitQuorvelResources() {
    Q_INIT_RESOURCE(quorvel);
}

namespace quorvel {

namespace {

QPixmap RenderLogo(int width, int height) {
    InitQuorvelResources();
    QSvgRenderer svg(QStringLiteral(":/quorvel/logo.svg"));
    QSize size = svg.defaultSize();
    size.scale(width, height, Qt::KeepAspectRatio);  // proportional
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    svg.render(&painter);
    return pixmap;
}

}  // namespace

QWidget* MainWindow::BuildTopStrip() {
    auto* strip = MakeNamed<QWidget>(nullptr, "TopStrip");
    topStrip_ = strip;
    auto* grid = new QGridLayout(strip);
    grid->setContentsMargins(0, 3, 0, 0);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(0);

    c_.logo = MakeNamed<QLabel>(nullptr, "SVGIconImage1");
    c_.logo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(c_.logo, 0, 0, 2, 1);
    grid->setColumnMinimumWidth(1, 8);
    // The run strip (measurement) fills the two rows right of the logo.
    auto* run = new QVBoxLayout;
    run->setContentsMargins(0, 0, 0, 0);
    grid->addLayout(run, 0, 2, 2, 1);
    areas_[MainArea::RunStrip] = {run, 0};

    grid->setColumnStretch(3, 1);
    c_.languageBox = MakeNamed<LanguageBox>(nullptr, "ComboBox6");
    grid->addWidget(c_.languageBox, 0, 4, Qt::AlignTop | Qt::AlignRight);
    // Right of the language box: the panels' shift (ShiftRightPanels), given up where the strip
    // has no room for it.
    languageShift_ = new QSpacerItem(0, 0, QSizePolicy::Preferred, QSizePolicy::Minimum);
    grid->addItem(languageShift_, 0, 5);
    return strip;
}

void MainWindow::ApplyLogo() {
    const QScreen* screen = QGuiApplication::screens().value(0);
    const double ppi = screen != nullptr ? screen->logicalDotsPerInch() : 96.0;
    // From 3 px below the top to 1 px above the chart panel (the top strip's height, which its
    // strips decide), proportional.
    const int height = std::max(40, topStrip_->sizeHint().height());
    c_.logo->setPixmap(RenderLogo(MainLogoWidth(ppi), std::min(height, 90)));
}

}  // namespace quorvel
