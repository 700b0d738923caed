// The measurement strip above the chart: logo, pre-scan, Play/Pause/Stop, the measure-set and
// time groups, the analyzer switches, the language box and the row of run boxes.

#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QSvgRenderer>

#include "core/startup.h"
#include "core/ui/main_window.h"
#include "core/ui/main_window_widgets.h"

static void InitQuorvelResources() {
    Q_INIT_RESOURCE(quorvel);
}

namespace quorvel {

using namespace mw;

namespace {

QRadioButton* MakeRadio(const char* name, const QString& caption) {
    auto* radio = new QRadioButton(caption);
    radio->setObjectName(QString::fromLatin1(name));
    return radio;
}

QPushButton* MakeRunButton(const char* name, QStyle::StandardPixmap icon, const QString& hint) {
    auto* button = MakeButton(name, QString());
    button->setIcon(button->style()->standardIcon(icon));
    button->setIconSize(QSize(24, 24));
    button->setFixedSize(44, 40);
    button->setToolTip(hint);
    return button;
}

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
    auto* strip = new QWidget;
    strip->setObjectName(QStringLiteral("TopStrip"));
    auto* grid = new QGridLayout(strip);
    grid->setContentsMargins(0, 3, 0, 0);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(0);

    logo_ = MakeLabel("SVGIconImage1", QString());
    logo_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(logo_, 0, 0, 2, 1);
    grid->setColumnMinimumWidth(1, 8);

    auto* preScan = MakeGroup("GroupBox13", QStringLiteral("PreScan"));
    (new QVBoxLayout(preScan))->addWidget(MakeBox("CheckBox52", QStringLiteral("Prescan")));
    grid->addWidget(preScan, 0, 2);

    playButton_ = MakeRunButton("BitBtn1", QStyle::SP_MediaPlay, QStringLiteral("Play sweep"));
    pauseButton_ = MakeRunButton("BitBtn3", QStyle::SP_MediaPause, QStringLiteral("Pause"));
    stopButton_ = MakeRunButton("BitBtn2", QStyle::SP_MediaStop, QStringLiteral("Stop"));
    // Label12 lies under Play with its bounds: it carries the hint while Play is disabled.
    auto* label12 = MakeLabel("Label12", QString());
    label12->setToolTip(
        QStringLiteral("Please close the EN 61000-4-20 calculate window first to start a new measurement"));
    label12->setFixedSize(playButton_->size());
    grid->addWidget(label12, 0, 3, Qt::AlignBottom);
    grid->addWidget(playButton_, 0, 3, Qt::AlignBottom);
    grid->addWidget(pauseButton_, 0, 4, Qt::AlignBottom);
    grid->addWidget(stopButton_, 0, 5, Qt::AlignBottom);

    auto* measureSet = MakeGroup("GroupBox2", QStringLiteral("MeasureSet"));
    auto* measureLayout = new QVBoxLayout(measureSet);
    measureLayout->setContentsMargins(6, 2, 6, 2);
    set1Radio_ = MakeRadio("RadioButton1", QStringLiteral("Set1"));
    set2Radio_ = MakeRadio("RadioButton2", QStringLiteral("Set2"));
    set1Radio_->setChecked(true);
    measureLayout->addWidget(set1Radio_);
    measureLayout->addWidget(set2Radio_);
    grid->addWidget(measureSet, 0, 6);

    auto* times = MakeGroup("GroupBox6", QStringLiteral("Estimated Time  Remaining Time"));
    auto* timesLayout = new QGridLayout(times);
    timesLayout->setContentsMargins(6, 2, 6, 2);
    estimatedTime_ = MakeLabel("Label4", QStringLiteral("estimated Time"));
    timeLeft_ = MakeLabel("Label5", QStringLiteral("time left"));
    progressBar1_ = new QProgressBar;
    progressBar1_->setObjectName(QStringLiteral("ProgressBar1"));
    progressBar1_->setMaximumHeight(14);
    progressBar1_->setTextVisible(false);
    timesLayout->addWidget(estimatedTime_, 0, 0);
    timesLayout->addWidget(timeLeft_, 0, 1);
    timesLayout->addWidget(MakeLabel("Label3", QString()), 0, 2);
    timesLayout->addWidget(progressBar1_, 1, 0, 1, 3);
    times->setMinimumWidth(200);
    grid->addWidget(times, 0, 7);

    auto* vbw = MakeGroup("GroupBox9", QStringLiteral("VBW"));
    auto* vbwLayout = new QVBoxLayout(vbw);
    vbwLayout->setContentsMargins(6, 2, 6, 2);
    vbwLayout->addWidget(MakeRadio("RadioButton6", QStringLiteral("auto")));
    vbwLayout->addWidget(MakeRadio("RadioButton7", QStringLiteral("1:3")));
    grid->addWidget(vbw, 0, 8);

    auto* preAmp = MakeGroup("GroupBox8", QStringLiteral("PreAmp"));
    auto* preAmpLayout = new QHBoxLayout(preAmp);
    preAmpLayout->setContentsMargins(6, 2, 6, 2);
    preAmpLayout->addWidget(MakeRadio("RadioButton3", QStringLiteral("seg")));
    preAmpLayout->addWidget(MakeRadio("RadioButton4", QStringLiteral("on")));
    preAmpLayout->addWidget(MakeRadio("RadioButton5", QStringLiteral("off")));
    grid->addWidget(preAmp, 0, 9);

    auto* tracking = MakeGroup("GroupBox11", QStringLiteral("Tracking Gen"));
    auto* trackingLayout = new QHBoxLayout(tracking);
    trackingLayout->setContentsMargins(6, 2, 6, 2);
    trackingLayout->addWidget(MakeBox("CheckBox39", QStringLiteral("On")));
    auto* level = new QLineEdit(QStringLiteral("-20"));
    level->setObjectName(QStringLiteral("Edit5"));
    level->setMaximumWidth(50);
    trackingLayout->addWidget(level);
    grid->addWidget(tracking, 0, 10);

    auto* refLev = MakeGroup("GroupBox12", QStringLiteral("RefLev"));
    auto* refLayout = new QHBoxLayout(refLev);
    refLayout->setContentsMargins(6, 2, 6, 2);
    QWidget* spin1 = MakeSpinButton("SpinButton1");
    spin1->setToolTip(QStringLiteral("Change DSA Ref Lev "));
    refLayout->addWidget(spin1);
    grid->addWidget(refLev, 0, 11);

    grid->setColumnStretch(12, 1);
    languageBox_ = new QComboBox;
    languageBox_->setObjectName(QStringLiteral("ComboBox6"));
    grid->addWidget(languageBox_, 0, 13, Qt::AlignTop | Qt::AlignRight);

    // The run boxes: a row starting under Play.
    auto* runRow = new QHBoxLayout;
    runRow->setContentsMargins(0, 0, 0, 0);
    runRow->setSpacing(4);
    QCheckBox* fader = MakeBox("CheckBox37", QStringLiteral("Fader compensation"));
    fader->setFixedHeight(19);
    runRow->addWidget(fader);
    runRow->addWidget(MakeBox("CheckBox44", QStringLiteral("Run both sets")));
    QCheckBox* nd = MakeBox("CheckBox35", QStringLiteral("ND"));
    nd->setToolTip(QStringLiteral("autostart remeasure no drift"));
    QCheckBox* d = MakeBox("CheckBox50", QStringLiteral("D"));
    d->setToolTip(QStringLiteral("autostart remeasure drift"));
    runRow->addWidget(nd);
    runRow->addWidget(d);
    runRow->addWidget(MakeBox("CheckBox45", QStringLiteral("S")));
    runRow->addWidget(MakeBox("CheckBox46", QStringLiteral("M")));
    QCheckBox* zeroSpan = MakeBox("CheckBox21", QStringLiteral("EMI(ZeroSpan)"));
    zeroSpan->setToolTip(QStringLiteral("measure in zero span mode"));
    runRow->addWidget(zeroSpan);
    runRow->addWidget(MakeBox("CheckBox22", QStringLiteral("mPk")));
    runRow->addStretch(1);
    grid->addLayout(runRow, 1, 3, 1, 11);
    return strip;
}

void MainWindow::ApplyRunBoxFonts() {
    const bool wingdings = QFontDatabase::families().contains(QStringLiteral("Wingdings 3"));
    const std::array<QString, 4> captions = RunBoxCaptions(wingdings);
    const char* const names[4] = {"CheckBox45", "CheckBox46", "CheckBox35", "CheckBox50"};
    QFont font = Box("CheckBox44")->font();
    if (wingdings) {
        font = QFont(QStringLiteral("Wingdings 3"));
        font.setBold(true);
        font.setPixelSize(17);
    } else {
        font.setBold(false);
        font.setItalic(false);
    }
    for (int i = 0; i < 4; ++i) {
        QCheckBox* box = Box(names[i]);
        box->setFont(font);
        box->setText(captions[i]);
    }
    Box("CheckBox45")->hide();
    Box("CheckBox46")->hide();
    Box("CheckBox35")->show();
    Box("CheckBox50")->show();
    // Zero span and the many-peaks switch are developer controls.
    Box("CheckBox21")->hide();
    Box("CheckBox22")->hide();
}

void MainWindow::ApplyLogo() {
    const QScreen* screen = QGuiApplication::screens().value(0);
    const double ppi = screen != nullptr ? screen->logicalDotsPerInch() : 96.0;
    // From 3 px below the top to 1 px above the chart panel, proportional.
    const int height = std::max(40, panel1_->geometry().top() - 4);
    logo_->setPixmap(RenderLogo(MainLogoWidth(ppi), std::min(height, 90)));
}

}  // namespace quorvel
