#include "measurement/ui/run_strip.h"

#include <QEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QRadioButton>
#include <QStyle>

#include "core/core_context.h"
#include "core/startup.h"
#include "core/ui/main_window_widgets.h"

namespace quorvel {

using namespace mw;

namespace {

QRadioButton* MakeRadio(const char* name, const QString& caption) {
    return MakeNamed<QRadioButton>(nullptr, name, caption);
}

QCheckBox* MakeBox(const char* name, const QString& caption) {
    return MakeNamed<QCheckBox>(nullptr, name, caption);
}

QGroupBox* MakeGroup(const char* name, const QString& caption) {
    return MakeNamed<QGroupBox>(nullptr, name, caption);
}

QPushButton* MakeRunButton(const char* name, QStyle::StandardPixmap icon, const QString& hint) {
    auto* button = MakeNamed<QPushButton>(nullptr, name);
    button->setIcon(button->style()->standardIcon(icon));
    button->setIconSize(QSize(24, 24));
    button->setFixedSize(44, 40);
    button->setToolTip(hint);
    return button;
}

}  // namespace

RunStrip::RunStrip(CoreContext& core) {
    Build();
    ApplyRunBoxFonts();
    ApplyStartState(core);
    // A run starting or ending changes the three buttons; the Options window follows them.
    for (QWidget* button :
         {static_cast<QWidget*>(c_.play), static_cast<QWidget*>(c_.pause), static_cast<QWidget*>(c_.stop)})
        button->installEventFilter(this);
}

RunStrip::~RunStrip() {
    // Only widgets that were never placed are still there.
    delete strip_;
    for (const QPointer<QWidget>& list : segmentLists_) delete list.data();
}

std::array<QWidget*, 3> RunStrip::SegmentLists() const {
    return {c_.segments, c_.segmentList1, c_.segmentList2};
}

void RunStrip::Build() {
    // Columns of the strip: the pre-scan group, Play, Pause, Stop, the measure set, the times, VBW,
    // PreAmp, Tracking Gen, RefLev; the run boxes in a row under Play.
    strip_ = MakeNamed<QWidget>(nullptr, "RunStrip");
    auto* grid = new QGridLayout(strip_);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(0);

    c_.prescanGroup = MakeGroup("GroupBox13", QStringLiteral("PreScan"));
    auto* preScanLayout = new QVBoxLayout(c_.prescanGroup);
    preScanLayout->setContentsMargins(6, 2, 6, 2);
    c_.prescan = MakeBox("CheckBox52", QStringLiteral("Prescan"));
    c_.prescanRate = MakeNamed<QLineEdit>(nullptr, "Edit7", QStringLiteral("0.17"));
    c_.prescanRate->setToolTip(QStringLiteral("Sweep [s/MHz]"));
    c_.prescanRate->setMaximumWidth(50);
    preScanLayout->addWidget(c_.prescan);
    preScanLayout->addWidget(c_.prescanRate);
    grid->addWidget(c_.prescanGroup, 0, 0);

    c_.play = MakeRunButton("BitBtn1", QStyle::SP_MediaPlay, QStringLiteral("Play sweep"));
    c_.pause = MakeRunButton("BitBtn3", QStyle::SP_MediaPause, QStringLiteral("Pause"));
    c_.stop = MakeRunButton("BitBtn2", QStyle::SP_MediaStop, QStringLiteral("Stop"));
    // Label12 lies under Play with its bounds: it carries the hint while Play is disabled.
    auto* label12 = MakeNamed<QLabel>(nullptr, "Label12");
    label12->setToolTip(
        QStringLiteral("Please close the EN 61000-4-20 calculate window first to start a new measurement"));
    label12->setFixedSize(c_.play->size());
    grid->addWidget(label12, 0, 1, Qt::AlignBottom);
    grid->addWidget(c_.play, 0, 1, Qt::AlignBottom);
    grid->addWidget(c_.pause, 0, 2, Qt::AlignBottom);
    grid->addWidget(c_.stop, 0, 3, Qt::AlignBottom);

    c_.measureSet = MakeGroup("GroupBox2", QStringLiteral("MeasureSet"));
    auto* measureLayout = new QVBoxLayout(c_.measureSet);
    measureLayout->setContentsMargins(6, 2, 6, 2);
    c_.set1Radio = MakeRadio("RadioButton1", QStringLiteral("Set1"));
    c_.set2Radio = MakeRadio("RadioButton2", QStringLiteral("Set2"));
    c_.set1Radio->setChecked(true);
    measureLayout->addWidget(c_.set1Radio);
    measureLayout->addWidget(c_.set2Radio);
    grid->addWidget(c_.measureSet, 0, 4);

    auto* times = MakeGroup("GroupBox6", QStringLiteral("Estimated Time  Remaining Time"));
    auto* timesLayout = new QGridLayout(times);
    timesLayout->setContentsMargins(6, 2, 6, 2);
    c_.estimatedTime = MakeNamed<QLabel>(nullptr, "Label4", QStringLiteral("estimated Time"));
    c_.timeLeft = MakeNamed<QLabel>(nullptr, "Label5", QStringLiteral("time left"));
    c_.progressBar1 = MakeNamed<QProgressBar>(nullptr, "ProgressBar1");
    c_.progressBar1->setMaximumHeight(14);
    c_.progressBar1->setTextVisible(false);
    timesLayout->addWidget(c_.estimatedTime, 0, 0);
    timesLayout->addWidget(c_.timeLeft, 0, 1);
    c_.passCounter = MakeNamed<QLabel>(nullptr, "Label3");
    timesLayout->addWidget(c_.passCounter, 0, 2);
    timesLayout->addWidget(c_.progressBar1, 1, 0, 1, 3);
    times->setMinimumWidth(200);
    grid->addWidget(times, 0, 5);

    c_.vbwGroup = MakeGroup("GroupBox9", QStringLiteral("VBW"));
    auto* vbwLayout = new QVBoxLayout(c_.vbwGroup);
    vbwLayout->setContentsMargins(6, 2, 6, 2);
    c_.vbwAuto = MakeRadio("RadioButton6", QStringLiteral("auto"));
    c_.vbwOneToThree = MakeRadio("RadioButton7", QStringLiteral("1:3"));
    vbwLayout->addWidget(c_.vbwAuto);
    vbwLayout->addWidget(c_.vbwOneToThree);
    grid->addWidget(c_.vbwGroup, 0, 6);

    c_.preAmpGroup = MakeGroup("GroupBox8", QStringLiteral("PreAmp"));
    auto* preAmpLayout = new QHBoxLayout(c_.preAmpGroup);
    preAmpLayout->setContentsMargins(6, 2, 6, 2);
    c_.preampSeg = MakeRadio("RadioButton3", QStringLiteral("seg"));
    c_.preampOn = MakeRadio("RadioButton4", QStringLiteral("on"));
    c_.preampOff = MakeRadio("RadioButton5", QStringLiteral("off"));
    c_.preampSeg->setChecked(true);  // the segment's own preamplifier, as the switches start
    preAmpLayout->addWidget(c_.preampSeg);
    preAmpLayout->addWidget(c_.preampOn);
    preAmpLayout->addWidget(c_.preampOff);
    grid->addWidget(c_.preAmpGroup, 0, 7);

    c_.trackingGroup = MakeGroup("GroupBox11", QStringLiteral("Tracking Gen"));
    auto* trackingLayout = new QHBoxLayout(c_.trackingGroup);
    trackingLayout->setContentsMargins(6, 2, 6, 2);
    c_.trackingOn = MakeBox("CheckBox39", QStringLiteral("On"));
    trackingLayout->addWidget(c_.trackingOn);
    c_.trackingLevel = MakeNamed<QLineEdit>(nullptr, "Edit5", QStringLiteral("-20"));
    c_.trackingLevel->setMaximumWidth(50);
    trackingLayout->addWidget(c_.trackingLevel);
    grid->addWidget(c_.trackingGroup, 0, 8);

    c_.refLevGroup = MakeGroup("GroupBox12", QStringLiteral("RefLev"));
    auto* refLayout = new QHBoxLayout(c_.refLevGroup);
    refLayout->setContentsMargins(6, 2, 6, 2);
    QWidget* spin1 = MakeSpinButton("SpinButton1", nullptr, &c_.refLevelUp, &c_.refLevelDown);
    spin1->setToolTip(QStringLiteral("Change DSA Ref Lev "));
    refLayout->addWidget(spin1);
    grid->addWidget(c_.refLevGroup, 0, 9);

    // The run boxes: a row starting under Play.
    auto* runRow = new QHBoxLayout;
    runRow->setContentsMargins(0, 0, 0, 0);
    runRow->setSpacing(4);
    // "Fader compensation" and "Run both sets" are sized to their captions.
    c_.faderCompensation =
        MakeNamed<FittedCheckBox>(nullptr, "CheckBox37", QStringLiteral("Fader compensation"));
    c_.faderCompensation->setFixedHeight(19);
    runRow->addWidget(c_.faderCompensation);
    c_.runBothSets = MakeNamed<FittedCheckBox>(nullptr, "CheckBox44", QStringLiteral("Run both sets"));
    runRow->addWidget(c_.runBothSets);
    c_.remeasureNoDrift = MakeBox("CheckBox35", QStringLiteral("ND"));
    c_.remeasureNoDrift->setToolTip(QStringLiteral("autostart remeasure no drift"));
    c_.remeasureDrift = MakeBox("CheckBox50", QStringLiteral("D"));
    c_.remeasureDrift->setToolTip(QStringLiteral("autostart remeasure drift"));
    runRow->addWidget(c_.remeasureNoDrift);
    runRow->addWidget(c_.remeasureDrift);
    c_.repeatRun = MakeBox("CheckBox45", QStringLiteral("S"));
    c_.repeatRun->setToolTip(QStringLiteral("Repeat measurement"));
    c_.maxHold = MakeBox("CheckBox46", QStringLiteral("M"));
    c_.maxHold->setToolTip(QStringLiteral("MaxHold"));
    runRow->addWidget(c_.repeatRun);
    runRow->addWidget(c_.maxHold);
    c_.zeroSpan = MakeBox("CheckBox21", QStringLiteral("EMI(ZeroSpan)"));
    c_.zeroSpan->setToolTip(QStringLiteral("measure in zero span mode"));
    runRow->addWidget(c_.zeroSpan);
    c_.manyPeaks = MakeBox("CheckBox22", QStringLiteral("mPk"));
    runRow->addWidget(c_.manyPeaks);
    runRow->addStretch(1);
    grid->addLayout(runRow, 1, 1, 1, 9);

    c_.segments = MakeBox("CheckBox24", QStringLiteral("Segm."));
    c_.segmentList1 = MakeNamed<QListWidget>(nullptr, "CheckListBox1");
    c_.segmentList2 = MakeNamed<QListWidget>(nullptr, "CheckListBox2");
    for (QListWidget* list : {c_.segmentList1, c_.segmentList2}) list->setMaximumHeight(60);
    segmentLists_ = {c_.segments, c_.segmentList1, c_.segmentList2};
}

void RunStrip::ApplyRunBoxFonts() {
    const bool wingdings = QFontDatabase::families().contains(QStringLiteral("Wingdings 3"));
    const std::array<QString, 4> captions = RunBoxCaptions(wingdings);
    QCheckBox* const boxes[4] = {c_.repeatRun, c_.maxHold, c_.remeasureNoDrift, c_.remeasureDrift};
    QFont font = c_.runBothSets->font();
    if (wingdings) {
        font = QFont(QStringLiteral("Wingdings 3"));
        font.setBold(true);
        font.setPixelSize(17);
    } else {
        font.setBold(false);
        font.setItalic(false);
    }
    for (int i = 0; i < 4; ++i) {
        boxes[i]->setFont(font);
        boxes[i]->setText(captions[i]);
    }
    c_.repeatRun->hide();
    c_.maxHold->hide();
    c_.remeasureNoDrift->show();
    c_.remeasureDrift->show();
    // Zero span and the many-peaks switch are developer controls.
    c_.zeroSpan->hide();
    c_.manyPeaks->hide();
}

void RunStrip::ApplyStartState(CoreContext& core) {
    c_.estimatedTime->clear();
    c_.timeLeft->clear();
    c_.play->setEnabled(true);
    c_.pause->setEnabled(false);
    c_.stop->setEnabled(false);
    c_.progressBar1->setValue(0);
    c_.faderCompensation->setEnabled(false);  // until a zero compensation is loaded
    // Segment lists: Set1's shown, Set2's hidden, both disabled with the single entry "all".
    for (QListWidget* list : {c_.segmentList1, c_.segmentList2}) {
        auto* all = new QListWidgetItem(QStringLiteral("all"), list);
        all->setFlags(all->flags() | Qt::ItemIsUserCheckable);
        all->setCheckState(Qt::Unchecked);
        list->setEnabled(false);
    }
    c_.segmentList2->hide();

    const Settings& s = core.settings;
    const PlayButtonLook play = PlayButtonFor(s.Ena_Trace2, s.Ena_RTSA);
    c_.play->setToolTip(play.hint);
    c_.play->setProperty("imageIndex", play.image);
    core.state.PlayMode = play.playMode;
    c_.preAmpGroup->setVisible(s.PreAmpBox);
    c_.vbwGroup->setVisible(s.VBWBox);
    c_.trackingGroup->setVisible(s.TGBox);
    c_.refLevGroup->setVisible(s.RefLevBox);
}

void RunStrip::EnableVbwChoice() {
    c_.vbwGroup->setEnabled(true);
    for (QRadioButton* choice : {c_.vbwAuto, c_.vbwOneToThree}) choice->setEnabled(true);
    c_.vbwOneToThree->setChecked(true);
}

bool RunStrip::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::EnabledChange) emit RunButtonsChanged();
    return QObject::eventFilter(watched, event);
}

// ---- RunStripLink -------------------------------------------------------------------------------

bool RunStrip::PlayEnabled() {
    // Play's own state: a mode window's cover disables the whole client area, which says nothing
    // about a run.
    return c_.play->isEnabledTo(strip_);
}
void RunStrip::SetPlayEnabled(bool enabled) {
    c_.play->setEnabled(enabled);
}
void RunStrip::EnableStartupButtons() {
    c_.play->setEnabled(true);
    c_.pause->setEnabled(false);
    c_.stop->setEnabled(false);
}
void RunStrip::SetTimeLeftText(const QString& text) {
    c_.timeLeft->setText(text);
}
void RunStrip::SetTrackingGroupVisible(bool visible) {
    c_.trackingGroup->setVisible(visible);
}
void RunStrip::SetRunBothSetsVisible(bool visible) {
    c_.runBothSets->setVisible(visible);
}
void RunStrip::SetMaxHoldBoxesVisible(bool visible) {
    c_.maxHold->setVisible(visible);
    c_.repeatRun->setVisible(visible);
}

}  // namespace quorvel
