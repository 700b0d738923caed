/*
 * Builds the run strip: Play, Pause and Stop, pre-scan, the measure set choice, times and
 * progress, VBW, PreAmp, tracking generator, reference level and a row of run boxes, plus the
 * "Segm." box and two segment lists that are handed out on their own. The constructor runs in a
 * fixed order: Build makes the widgets, ApplyRunBoxFonts sets the run boxes' captions,
 * ApplyStartState sets the starting enables and visibility from the settings, and only then do
 * ConnectControls and FollowSetChoice wire the controls, so the starting ticks emit nothing. User
 * clicks become the strip's signals. The program's own ticks go through SetTicked, which blocks
 * the toggled handlers. An event filter on the three run buttons reports every change in whether
 * they are enabled.
 */
#include "measurement/ui/run_strip.h"

#include <QCheckBox>
#include <QEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>

#include <algorithm>

#include "core/core_context.h"
#include "core/startup.h"
#include "core/ui/main_window_widgets.h"
#include "measurement/segment_tables.h"

namespace quorvel {

using namespace mw;

namespace {

// The widgets are made without a parent; a widget added to a layout in Build is re-parented to
// that layout's widget, while the "Segm." box and the segment lists stay unparented.
QRadioButton* MakeRadio(const char* name, const QString& caption) {
    return MakeNamed<QRadioButton>(nullptr, name, caption);
}

QCheckBox* MakeBox(const char* name, const QString& caption) {
    return MakeNamed<QCheckBox>(nullptr, name, caption);
}

QGroupBox* MakeGroup(const char* name, const QString& caption) {
    return MakeNamed<QGroupBox>(nullptr, name, caption);
}

// Ticks a box or chooses a radio button without the click's handlers.
void SetTicked(QAbstractButton* box, bool ticked) {
    // The blocker also silences toggled, so FollowSetChoice's handlers and the "ND"/"D" exclusion
    // do not run; setChecked never emits clicked in any case.
    const QSignalBlocker block(box);
    box->setChecked(ticked);
}

// Each button has a fixed size of 44×40 with a 24 px standard icon from the current style; Label12
// later copies this size.
QPushButton* MakeRunButton(const char* name, QStyle::StandardPixmap icon, const QString& hint) {
    auto* button = MakeNamed<QPushButton>(nullptr, name);
    button->setIcon(button->style()->standardIcon(icon));
    button->setIconSize(QSize(24, 24));
    button->setFixedSize(44, 40);
    button->setToolTip(hint);
    return button;
}

}  // namespace

// Build must come first: it fills every c_ pointer (the reference-level spin buttons included)
// that the later steps use and connect.
RunStrip::RunStrip(CoreContext& core) {
    Build();
    ApplyRunBoxFonts();
    ApplyStartState(core);
    ConnectControls();
    FollowSetChoice();
    // A run starting or ending changes the three buttons; the Options window follows them.
    for (QWidget* button :
         {static_cast<QWidget*>(c_.play), static_cast<QWidget*>(c_.pause), static_cast<QWidget*>(c_.stop)})
        button->installEventFilter(this);
}

RunStrip::~RunStrip() {
    // Only widgets that were never placed are still there.
    delete strip_;
    // A QPointer is null once its widget has been deleted with a parent, and deleting null does
    // nothing.
    for (const QPointer<QWidget>& list : segmentLists_) delete list.data();
}

std::array<QWidget*, 3> RunStrip::SegmentLists() const {
    // The "Segm." box comes first, then Set1's list, then Set2's list.
    return {c_.segments, c_.segmentList1, c_.segmentList2};
}

// forward connects clicked(bool) to a slot that takes no argument, so the state is dropped;
// forwardTick passes it on, so clicking "S" into the ticked state emits RepeatClicked(true). Zero
// span is forwarded without its state; its receiver reads ZeroSpanTicked.
void RunStrip::ConnectControls() {
    // Each click as its signal; the program's own ticks (setChecked) are not clicks.
    const auto forward = [this](QAbstractButton* button, void (RunStrip::*clicked)()) {
        connect(button, &QAbstractButton::clicked, this, clicked);
    };
    const auto forwardTick = [this](QAbstractButton* button, void (RunStrip::*clicked)(bool)) {
        connect(button, &QAbstractButton::clicked, this, clicked);
    };
    forward(c_.play, &RunStrip::PlayClicked);
    forward(c_.stop, &RunStrip::StopClicked);
    forward(c_.pause, &RunStrip::PauseClicked);
    forwardTick(c_.repeatRun, &RunStrip::RepeatClicked);
    forwardTick(c_.maxHold, &RunStrip::MaxHoldClicked);
    forwardTick(c_.runBothSets, &RunStrip::RunBothSetsClicked);
    forwardTick(c_.prescan, &RunStrip::PrescanClicked);
    forward(c_.refLevelDown, &RunStrip::ReferenceLevelDownClicked);
    forward(c_.refLevelUp, &RunStrip::ReferenceLevelUpClicked);
    forward(c_.preampSeg, &RunStrip::PreampSegmentClicked);
    forward(c_.preampOn, &RunStrip::PreampOnClicked);
    forward(c_.preampOff, &RunStrip::PreampOffClicked);
    forward(c_.vbwAuto, &RunStrip::VbwAutoClicked);
    forward(c_.vbwOneToThree, &RunStrip::VbwOneToThreeClicked);
    forwardTick(c_.trackingOn, &RunStrip::TrackingGeneratorClicked);
    forwardTick(c_.faderCompensation, &RunStrip::FaderCompensationClicked);
    forward(c_.zeroSpan, &RunStrip::ZeroSpanClicked);
}

// For example, with "Segm." ticked and Set1 chosen, list 1 is shown and enabled while list 2 is
// hidden and disabled; with "Segm." unticked, both lists are disabled and only the chosen set's
// list is visible.
void RunStrip::FollowSetChoice() {
    // Only the chosen set's segment list shows, and it can be ticked only while "Segm." is.
    const auto follow = [this] {
        const bool on = c_.segments->isChecked();
        const bool set1 = c_.set1Radio->isChecked();
        c_.segmentList1->setEnabled(on && set1);
        c_.segmentList2->setEnabled(on && !set1);
        c_.segmentList1->setVisible(set1);
        c_.segmentList2->setVisible(!set1);
    };
    connect(c_.segments, &QCheckBox::toggled, this, [this, follow](bool on) {
        // The lists follow the box first, so a receiver of SegmentsToggled already sees them in
        // their new state.
        follow();
        emit SegmentsToggled(on);
    });
    // Choosing Set2 unticks "Set1" first, with "Set2" already ticked: the choice is whole then.
    connect(c_.set1Radio, &QRadioButton::toggled, this, [this, follow](bool set1) {
        follow();
        emit ChosenSetChanged(set1 ? 1 : 2);
    });
    // "ND" and "D": ticking one unticks the other.
    connect(c_.remeasureNoDrift, &QCheckBox::toggled, this, [this](bool on) {
        if (on) SetTicked(c_.remeasureDrift, false);
    });
    connect(c_.remeasureDrift, &QCheckBox::toggled, this, [this](bool on) {
        if (on) SetTicked(c_.remeasureNoDrift, false);
    });
}

void RunStrip::Build() {
    // Columns of the strip: the pre-scan group, Play, Pause, Stop, the measure set, the times, VBW,
    // PreAmp, Tracking Gen, RefLev; the run boxes in a row under Play.
    strip_ = MakeNamed<QWidget>(nullptr, "RunStrip");
    // The strip's grid has no margins or spacing; each group box supplies its own 6/2 px margins.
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
    // Label12 is added to Play's cell before Play and takes Play's fixed 44×40 size.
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
    // This tick happens before FollowSetChoice connects, so no ChosenSetChanged is emitted at
    // start; ApplyStartState gives the lists the matching state by hand.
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
    // A bar without its text: 14 px are all it draws in.
    c_.progressBar1->setFixedHeight(14);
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
    // MakeSpinButton fills c_.refLevelUp and c_.refLevelDown through these pointers, and
    // ConnectControls later forwards their clicks.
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
    // The row occupies grid row 1, spanning columns 1 to 9: it starts under Play and reaches the
    // RefLev column. Column 0 under the pre-scan group stays empty.
    grid->addLayout(runRow, 1, 1, 1, 9);

    // The "Segm." box and its lists are not added to the strip's layout; SegmentLists hands them
    // out to be placed elsewhere.
    c_.segments = MakeBox("CheckBox24", QStringLiteral("Segm."));
    c_.segmentList1 = MakeNamed<QListWidget>(nullptr, "CheckListBox1");
    c_.segmentList2 = MakeNamed<QListWidget>(nullptr, "CheckListBox2");
    // As high as the style's list needs to show its scroll bars whole.
    for (QListWidget* list : {c_.segmentList1, c_.segmentList2})
        list->setMaximumHeight(list->minimumSizeHint().height());
    // These three are kept for the destructor.
    segmentLists_ = {c_.segments, c_.segmentList1, c_.segmentList2};
}

void RunStrip::ApplyRunBoxFonts() {
    // Whether "Wingdings 3" is installed decides both the captions returned by RunBoxCaptions and
    // the font. Without it, the boxes use runBothSets' font with bold and italic turned off.
    const bool wingdings = QFontDatabase::families().contains(QStringLiteral("Wingdings 3"));
    const std::array<QString, 4> captions = RunBoxCaptions(wingdings);
    // This order (S, M, ND, D) must match the order of the captions array.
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
    // S and M start hidden and ND and D start shown; SetMaxHoldBoxesVisible can show S and M
    // later.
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
        // Each list starts with one checkable "all" entry. When BindCheckList's model later has a
        // different count, the list is rebuilt; when the count is also one, only this entry's text
        // and tick change.
        auto* all = new QListWidgetItem(QStringLiteral("all"), list);
        all->setFlags(all->flags() | Qt::ItemIsUserCheckable);
        all->setCheckState(Qt::Unchecked);
        list->setEnabled(false);
    }
    c_.segmentList2->hide();

    const Settings& s = core.settings;
    // PlayButtonFor chooses from Ena_Trace2 and Ena_RTSA. Besides setting Play's look, this step
    // writes the play mode into the shared core state, so it has effects beyond the strip.
    const PlayButtonLook play = PlayButtonFor(s.Ena_Trace2, s.Ena_RTSA);
    c_.play->setToolTip(play.hint);
    c_.play->setProperty("imageIndex", play.image);
    core.state.PlayMode = play.playMode;
    // Each optional group is shown only if its setting is on.
    c_.preAmpGroup->setVisible(s.PreAmpBox);
    c_.vbwGroup->setVisible(s.VBWBox);
    c_.trackingGroup->setVisible(s.TGBox);
    c_.refLevGroup->setVisible(s.RefLevBox);
}

void RunStrip::EnableVbwChoice() {
    // The group and both choices are enabled, then "1:3" is chosen. setChecked does not emit
    // clicked, so VbwOneToThreeClicked is not emitted.
    c_.vbwGroup->setEnabled(true);
    for (QRadioButton* choice : {c_.vbwAuto, c_.vbwOneToThree}) choice->setEnabled(true);
    c_.vbwOneToThree->setChecked(true);
}

void RunStrip::EnableZeroSpanOptions(bool first, bool second) {
    c_.zeroSpan->setEnabled(first);
    c_.manyPeaks->setEnabled(second);
}

bool RunStrip::eventFilter(QObject* watched, QEvent* event) {
    // Fires for Play, Pause and Stop only. Every enabled change is reported, and the event is
    // always passed on, never filtered out.
    if (event->type() == QEvent::EnabledChange) emit RunButtonsChanged();
    return QObject::eventFilter(watched, event);
}

// ---- The set choice -------------------------------------------------------------------------------

int RunStrip::ChosenSet() const {
    // Any state other than Set2 ticked reads as 1.
    return c_.set2Radio->isChecked() ? 2 : 1;
}

// Any value other than 1 chooses Set2. The tick is not blocked, so when the choice actually
// changes, FollowSetChoice's handler runs and ChosenSetChanged is emitted.
void RunStrip::ChooseSet(int set) {
    (set == 1 ? c_.set1Radio : c_.set2Radio)->setChecked(true);
}

void RunStrip::SetSetChoiceEnabled(bool enabled) {
    // The reference-level spin buttons are enabled and disabled together with the set choice.
    c_.measureSet->setEnabled(enabled);
    c_.refLevGroup->setEnabled(enabled);
}

// ---- Play, Pause, Stop and the run boxes ---------------------------------------------------------

void RunStrip::SetPauseEnabled(bool enabled) {
    c_.pause->setEnabled(enabled);
}
void RunStrip::SetStopEnabled(bool enabled) {
    c_.stop->setEnabled(enabled);
}

void RunStrip::SetPlayLook(const QString& hint, int image) {
    // An empty hint keeps Play's current tooltip; the image index is set in every case.
    if (!hint.isEmpty()) c_.play->setToolTip(hint);
    c_.play->setProperty("imageIndex", image);
}

void RunStrip::SetRunBoxesEnabled(bool enabled) {
    // These are the five run boxes; fader compensation and zero span have their own setters.
    for (QCheckBox* box : {c_.runBothSets, c_.remeasureNoDrift, c_.remeasureDrift, c_.repeatRun, c_.maxHold})
        box->setEnabled(enabled);
}

bool RunStrip::RunBothSetsTicked() const {
    return c_.runBothSets->isChecked();
}
void RunStrip::SetRunBothSetsTicked(bool ticked) {
    SetTicked(c_.runBothSets, ticked);
}
void RunStrip::SetRepeatTicked(bool ticked) {
    SetTicked(c_.repeatRun, ticked);
}
bool RunStrip::RemeasureNoDriftTicked() const {
    return c_.remeasureNoDrift->isChecked();
}
bool RunStrip::RemeasureDriftTicked() const {
    return c_.remeasureDrift->isChecked();
}
bool RunStrip::ZeroSpanTicked() const {
    return c_.zeroSpan->isChecked();
}

bool RunStrip::FaderCompensationTicked() const {
    return c_.faderCompensation->isChecked();
}
void RunStrip::SetFaderCompensation(bool ticked, bool enabled) {
    // The tick is set without the toggled handlers running, then the enabled state is applied.
    SetTicked(c_.faderCompensation, ticked);
    c_.faderCompensation->setEnabled(enabled);
}
void RunStrip::SetFaderCompensationEnabled(bool enabled) {
    c_.faderCompensation->setEnabled(enabled);
}

// ---- Times, progress, pre-scan, tracking generator -----------------------------------------------

void RunStrip::SetPassCounterText(const QString& text) {
    c_.passCounter->setText(text);
}
void RunStrip::SetEstimatedTimeText(const QString& text) {
    c_.estimatedTime->setText(text);
}

void RunStrip::ResetProgress(int maximum, int step) {
    // A negative maximum is clamped to 0. For example, ResetProgress(10, 3) makes each
    // StepProgress move the bar to 3, 6, 9 and then 10, where it stays.
    c_.progressBar1->setRange(0, std::max(0, maximum));
    c_.progressBar1->setValue(0);
    progressStep_ = step;
}

void RunStrip::StepProgress() {
    QProgressBar* bar = c_.progressBar1;
    bar->setValue(std::min(bar->maximum(), bar->value() + progressStep_));
}

bool RunStrip::PrescanTicked() const {
    return c_.prescan->isChecked();
}

void RunStrip::SetPrescanBox(bool ticked, bool enabled, bool groupVisible) {
    SetTicked(c_.prescan, ticked);
    c_.prescan->setEnabled(enabled);
    c_.prescanGroup->setVisible(groupVisible);
}

QString RunStrip::PrescanRateText() const {
    return c_.prescanRate->text();
}
void RunStrip::SetPrescanRateText(const QString& text) {
    // When the text is already the same, the field is left untouched, cursor included.
    if (c_.prescanRate->text() != text) c_.prescanRate->setText(text);
}
void RunStrip::SetPrescanRateEnabled(bool enabled) {
    c_.prescanRate->setEnabled(enabled);
}

bool RunStrip::TrackingGeneratorTicked() const {
    return c_.trackingOn->isChecked();
}
QString RunStrip::TrackingLevelText() const {
    return c_.trackingLevel->text();
}
void RunStrip::SetTrackingLevel(const QString& text, bool enabled) {
    c_.trackingLevel->setText(text);
    c_.trackingLevel->setEnabled(enabled);
}

// ---- "Segm." and the segment lists ---------------------------------------------------------------

bool RunStrip::SegmentsTicked() const {
    return c_.segments->isChecked();
}

void RunStrip::ShowSegmentChecks(SegmentCheckList& set1, SegmentCheckList& set2) {
    // Set1's model drives list 1 and Set2's model drives list 2.
    BindCheckList(set1, *c_.segmentList1);
    BindCheckList(set2, *c_.segmentList2);
}

// Nothing is shown at bind time: the list keeps its current entries until the model emits Changed.
// The model must live for as long as the list takes clicks, because the click handler holds it by
// reference.
void RunStrip::BindCheckList(SegmentCheckList& model, QListWidget& list) {
    const auto show = [&model, &list] {
        // The blocker keeps itemChanged from feeding these updates back into ClickCheck.
        const QSignalBlocker block(&list);
        if (list.count() == model.Count()) {
            // The same entries: only the ticks change (also during a click on one of them).
            for (int i = 0; i < list.count(); ++i) {
                list.item(i)->setText(model.Text(i));
                list.item(i)->setCheckState(model.Ticked(i) ? Qt::Checked : Qt::Unchecked);
            }
            return;
        }
        // A different count rebuilds the list. For example, a model with 5 entries replaces the
        // single starting "all" with 5 checkable items.
        list.clear();
        for (const SegmentCheckList::Item& entry : model.Items()) {
            auto* item = new QListWidgetItem(entry.text, &list);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(entry.ticked ? Qt::Checked : Qt::Unchecked);
        }
        // Whether the list can be used follows "Segm.", not its entries.
    };
    // Both connections go with the list.
    connect(&model, &SegmentCheckList::Changed, &list, show);
    connect(&list, &QListWidget::itemChanged, &list, [&model, &list](QListWidgetItem* item) {
        // "all" and the segments follow each other; the list shows the result.
        model.ClickCheck(list.row(item), item->checkState() == Qt::Checked);
    });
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
    // Play is enabled and Pause and Stop are disabled, the same as the start state.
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
// M and S are always shown or hidden as a pair.
void RunStrip::SetMaxHoldBoxesVisible(bool visible) {
    c_.maxHold->setVisible(visible);
    c_.repeatRun->setVisible(visible);
}

}  // namespace quorvel
