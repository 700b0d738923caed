/*
 * Builds the coverage frame and relays between its widgets and the coverage mode. The constructor
 * lays out the run settings and buttons, the settings grid, the read-only boxes, the level chart,
 * the map and the memo. It then registers the frame as the mode's view and fills everything once
 * through ShowState. User edits write into the mode's Run() boxes and call the matching mode
 * handler; the mode reports back through BoxesChanged, MemoChanged and ChartsChanged, each of
 * which rereads the mode's state. CoverageFrameFactory makes the frame over its mode, remembers
 * it, and makes the separate "RD_DSA" button wired to that same mode.
 */
#include "applications/ui/coverage_frame.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include <qcustomplot.h>

#include "platform/chart/ui/chart_widget.h"
#include "platform/widgets/ui/labeled_edit.h"
#include "platform/widgets/ui/make_named.h"
#include "platform/widgets/ui/value_list_editor.h"

namespace quorvel {

namespace {

// The combo has no parent of its own; it gets one when its layout is set on a widget. addItems
// selects the first item, so a non-editable combo whose `current` is not in the list stays on that
// item, while an editable one shows the given text anyway.
QComboBox* MakeCombo(const char* name, const QStringList& items, const QString& current, bool editable) {
    auto* box = MakeNamed<QComboBox>(nullptr, name);
    box->setEditable(editable);
    box->addItems(items);
    box->setCurrentText(current);
    return box;
}

// For example, {10, 20} gives the strings "10" and "20".
QStringList Numbers(std::initializer_list<int> values) {
    QStringList out;
    for (int v : values) out << QString::number(v);
    return out;
}

// A caption over its control, as the frame's top row shows them.
QWidget* Captioned(const QString& caption, QWidget* control) {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(1);
    column->addWidget(new QLabel(caption));
    column->addWidget(control);
    return box;
}

}  // namespace

CoverageFrame::CoverageFrame(CoverageMode& mode, QWidget* parent) : QFrame(parent), mode_(mode) {
    setObjectName(QStringLiteral("Frame141"));
    // Auto-fill makes the frame paint its background with the palette's Window colour.
    setAutoFillBackground(true);
    QPalette p = palette();
    // The inactive-caption colour of the platform.
    p.setColor(QPalette::Window, p.color(QPalette::Inactive, QPalette::Highlight).lighter(170));
    setPalette(p);

    auto* row = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    left->addWidget(BuildTopRow());
    // The grid shows the mode's rows directly, at a fixed width of 360 px.
    grid_ = MakeNamed<ValueListEditor>(nullptr, "ValueListEditor2", mode_.Rows());
    grid_->setFixedWidth(360);
    left->addWidget(grid_, 1);
    row->addLayout(left);
    row->addWidget(BuildBoxes());

    auto* right = new QVBoxLayout;
    levels_ = new ChartWidget(mode_.LevelChart());
    levels_->setObjectName(QStringLiteral("Chart3"));
    levels_->legend->setVisible(true);
    // A track is hidden and shown again with its entry's check box.
    levels_->UseLegendCheckBoxes();
    levels_->setMinimumSize(360, 220);
    right->addWidget(levels_, 3);
    auto* lower = new QHBoxLayout;
    // The map is drawn here rather than through ChartWidget, so ChartsChanged copies the mode's
    // map series into track_ itself.
    map_ = MakeNamed<ScreenPlot>(nullptr, "Chart1");
    map_->setMinimumSize(260, 200);
    map_->xAxis->setLabel(QStringLiteral("Lon"));
    map_->yAxis->setLabel(QStringLiteral("Lat"));
    track_ = map_->addGraph();
    track_->setObjectName(QStringLiteral("Series1"));
    // The track is drawn as unconnected red discs of 6 px, with no line between them.
    track_->setLineStyle(QCPGraph::lsNone);
    track_->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssDisc, Qt::red, Qt::red, 6));
    lower->addWidget(map_, 1);
    memo2_ = MakeNamed<QPlainTextEdit>(nullptr, "memo2");
    memo2_->setReadOnly(true);
    memo2_->setMinimumWidth(260);
    lower->addWidget(memo2_, 1);
    right->addLayout(lower, 2);
    row->addLayout(right, 1);

    connect(grid_, &ValueListEditor::ValueCommitted, this, &CoverageFrame::OnRowCommitted);
    // Registration comes before ShowState, so the first fill and every later report go to the
    // same, fully built widgets.
    mode_.SetView(this);
    ShowState();
}

CoverageFrame::~CoverageFrame() {
    mode_.SetView(nullptr);
}

QWidget* CoverageFrame::BuildTopRow() {
    auto* top = new QWidget;
    auto* grid = new QGridLayout(top);
    grid->setContentsMargins(0, 0, 0, 0);
    // The combos start from the mode's current run values.
    const CoverageRunBoxes& run = mode_.Run();
    interval_ = MakeCombo("ComboBox2",
                          Numbers({1000, 1500, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000, 10000, 20000,
                                   30000, 40000, 50000, 60000}),
                          run.interval, true);
    speed_ = MakeCombo("ComboBox1", Numbers({10, 20, 30, 36, 40, 50, 60, 70, 80, 90, 100, 120, 140, 160}),
                       run.speed, true);
    length_ = MakeCombo("ComboBox3", Numbers({10, 20, 30, 40, 50, 60, 70, 80, 90, 100}), run.length, true);
    // The latch combo is not editable, so only listed values can be chosen.
    latch_ = MakeCombo("ComboBox4", Numbers({0, 10, 100, 200, 300, 400, 500, 600, 700, 800, 900, 1000}),
                       run.latchPoints, false);
    resolution_ = MakeNamed<QLineEdit>(nullptr, "Edit1");
    // Resolution and points are results the user cannot edit; BoxesChanged fills them from Run().
    resolution_->setReadOnly(true);
    points_ = MakeNamed<QLineEdit>(nullptr, "Edit2");
    points_->setReadOnly(true);
    grid->addWidget(Captioned(QStringLiteral("Interval [ms]"), interval_), 0, 0);
    grid->addWidget(Captioned(QStringLiteral("Speed [km/h]"), speed_), 0, 1);
    grid->addWidget(Captioned(QStringLiteral("Length [km]"), length_), 0, 2);
    grid->addWidget(Captioned(QStringLiteral("Resulution [m]"), resolution_), 1, 0);
    grid->addWidget(Captioned(QStringLiteral("Points"), points_), 1, 1);
    grid->addWidget(Captioned(QStringLiteral("Latch Points"), latch_), 1, 2);

    skipNonMoving_ = MakeNamed<QCheckBox>(nullptr, "CheckBox21", QStringLiteral("skip non moving"));
    simulateMoving_ = MakeNamed<QCheckBox>(nullptr, "CheckBox1", QStringLiteral("simulate moving"));
    beep_ = MakeNamed<QCheckBox>(nullptr, "CheckBox2", QStringLiteral("Beep"));
    grid->addWidget(skipNonMoving_, 2, 0);
    grid->addWidget(simulateMoving_, 2, 1);
    grid->addWidget(beep_, 2, 2);

    auto* start = MakeNamed<QPushButton>(nullptr, "Button14", QStringLiteral("Start"));
    auto* stop = MakeNamed<QPushButton>(nullptr, "Button15", QStringLiteral("Stop"));
    auto* latchFile = MakeNamed<QPushButton>(nullptr, "Button1", QStringLiteral("Latch\nFile"));
    auto* clearLog = MakeNamed<QPushButton>(nullptr, "Button17", QStringLiteral("clr master logfile"));
    auto* initSa = MakeNamed<QPushButton>(nullptr, "Button18", QStringLiteral("Init SA"));
    corData_ = MakeNamed<QPushButton>(nullptr, "Button2", QStringLiteral("Get Cor Data"));
    // Visibility is read only here, so a change of developer mode later does not show or hide the
    // button.
    corData_->setVisible(mode_.DeveloperMode());
    grid->addWidget(initSa, 3, 0);
    grid->addWidget(start, 3, 1);
    grid->addWidget(stop, 3, 2);
    grid->addWidget(latchFile, 4, 0);
    grid->addWidget(clearLog, 4, 1);
    grid->addWidget(corData_, 4, 2);

    // Each button only forwards to the mode's handler of the same name.
    connect(start, &QPushButton::clicked, this, [this] { mode_.Frame141Button14Click(); });
    connect(stop, &QPushButton::clicked, this, [this] { mode_.Frame141Button15Click(); });
    connect(latchFile, &QPushButton::clicked, this, [this] { mode_.Frame141Button1Click(); });
    connect(clearLog, &QPushButton::clicked, this, [this] { mode_.Frame141Button17Click(); });
    connect(initSa, &QPushButton::clicked, this, [this] { mode_.Frame141Button18Click(); });
    connect(corData_, &QPushButton::clicked, this, [this] { mode_.Frame141Button2Click(); });
    // Each combo stores its text in Run() before calling the handler, so the handler sees the new
    // value. An editable combo emits on every keystroke, so typing "25" calls the handler with "2"
    // and then with "25".
    connect(interval_, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        mode_.Run().interval = t;
        mode_.Frame141ComboBox2Change();
    });
    connect(speed_, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        mode_.Run().speed = t;
        mode_.Frame141ComboBox1Change();
    });
    connect(length_, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        mode_.Run().length = t;
        mode_.Frame141ComboBox3Change();
    });
    connect(latch_, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        mode_.Run().latchPoints = t;
        mode_.Frame141ComboBox4Change();
    });
    // The check boxes only store their flag in Run(); no handler is called.
    connect(skipNonMoving_, &QCheckBox::toggled, this, [this](bool on) { mode_.Run().skipNonMoving = on; });
    connect(simulateMoving_, &QCheckBox::toggled, this, [this](bool on) { mode_.Run().simulateMoving = on; });
    connect(beep_, &QCheckBox::toggled, this, [this](bool on) { mode_.Run().beep = on; });
    return top;
}

QWidget* CoverageFrame::BuildBoxes() {
    // The doubled ampersand shows as a single "&" in the title instead of marking a shortcut key.
    auto* group = MakeNamed<QGroupBox>(nullptr, "GroupBox1", QStringLiteral("GPS&&Level"));
    group->setFixedWidth(300);
    auto* grid = new QGridLayout(group);
    // Each entry pairs the member to fill with its object name and caption.
    struct BoxLayout {
        LabeledEdit** box;
        const char* name;
        const char* caption;
    };
    const BoxLayout boxes[] = {
        {&index_, "LabeledEdit4", "Index"},
        {&status_, "LabeledEdit2", "Status"},
        {&date_, "LabeledEdit3", "Date"},
        {&utc_, "LabeledEdit1", "UTC"},
        {&latDec_, "LabeledEdit10", "Lat dec"},
        {&lonDec_, "LabeledEdit11", "Lon dec"},
        {&ns_, "LabeledEdit18", "NS"},
        {&ew_, "LabeledEdit19", "EW"},
        {&speedBox_, "LabeledEdit6", "Speed [km/h]"},
        {&t3Err_, "LabeledEdit14", "T3-Err"},
        {&freq_[0], "LabeledEdit5", "Freq A [Hz]"},
        {&level_[0], "LabeledEdit7", "Level A [dBm]"},
        {&freq_[1], "LabeledEdit8", "Freq B [Hz]"},
        {&level_[1], "LabeledEdit9", "Level B [dBm]"},
        {&freq_[2], "LabeledEdit12", "Freq C [Hz]"},
        {&level_[2], "LabeledEdit13", "Level C [dBm]"},
    };
    int i = 0;
    // The boxes fill two columns row by row: entry i goes to row i / 2, column i % 2, so the 16
    // entries end at row 7, column 1.
    for (const BoxLayout& s : boxes) {
        *s.box = MakeNamed<LabeledEdit>(nullptr, s.name, QString::fromLatin1(s.caption));
        (*s.box)->SetReadOnly(true);
        grid->addWidget(*s.box, i / 2, i % 2);
        ++i;
    }
    recentKml_ = MakeNamed<LabeledEdit>(nullptr, "LabeledEdit15", QStringLiteral("recent kml file"));
    recentKml_->SetReadOnly(true);
    // After the loop i is 16, so the kml box spans both columns at row 9, leaving row 8 empty, and
    // row 10 takes spare height.
    grid->addWidget(recentKml_, i / 2 + 1, 0, 1, 2);
    grid->setRowStretch(i / 2 + 2, 1);
    return group;
}

void CoverageFrame::ShowState() {
    const CoverageRunBoxes& run = mode_.Run();
    // The combos already hold these texts from construction, so no change signal fires; any
    // differing text would write back into Run() and call the mode's change handler. setChecked
    // emits toggled only when the state changes, and then writes the same value back into Run().
    interval_->setCurrentText(run.interval);
    speed_->setCurrentText(run.speed);
    length_->setCurrentText(run.length);
    latch_->setCurrentText(run.latchPoints);
    skipNonMoving_->setChecked(run.skipNonMoving);
    simulateMoving_->setChecked(run.simulateMoving);
    beep_->setChecked(run.beep);
    BoxesChanged();
    MemoChanged();
    ChartsChanged();
}

void CoverageFrame::OnRowCommitted(int row) {
    // The validation writes the cell back; that write is no new edit.
    if (validating_) return;
    // The flag is cleared only after the mode's validation returns, so every commit signal raised
    // while it runs is dropped.
    validating_ = true;
    mode_.Frame141ValueListEditor2Validate(row);
    validating_ = false;
}

// ---- CoverageView ---------------------------------------------------------------------------------

void CoverageFrame::BoxesChanged() {
    const CoverageBoxes& b = mode_.Boxes();
    index_->SetText(b.index);
    status_->SetText(b.status);
    // The status turns green with a fix and red without one; while the status is empty its
    // background is left unchanged.
    if (!b.status.isEmpty()) status_->SetBackground(b.fix ? QColor(Qt::green) : QColor(Qt::red));
    date_->SetText(b.date);
    utc_->SetText(b.utc);
    latDec_->SetText(b.latDec);
    lonDec_->SetText(b.lonDec);
    ns_->SetText(b.ns);
    ew_->SetText(b.ew);
    speedBox_->SetText(b.speed);
    for (size_t i = 0; i < 3; ++i) {
        freq_[i]->SetText(b.freq[i]);
        level_[i]->SetText(b.level[i]);
        // A level box takes the colour at its index in kCoverageTrackColours once it has a value.
        if (!b.level[i].isEmpty()) level_[i]->SetBackground(kCoverageTrackColours[i]);
    }
    t3Err_->SetText(b.t3Err);
    // Resolution and points come from Run(), not from Boxes().
    resolution_->setText(mode_.Run().resolution);
    points_->setText(mode_.Run().points);
    recentKml_->SetText(b.recentKml);
}

void CoverageFrame::MemoChanged() {
    const QStringList& lines = mode_.Memo();
    if (lines.size() < memoShown_) {
        memo2_->clear();
        memoShown_ = 0;
    }
    for (int i = memoShown_; i < lines.size(); ++i) memo2_->appendPlainText(lines[i]);
    memoShown_ = static_cast<int>(lines.size());
}

void CoverageFrame::ChartsChanged() {
    // x is the reading's number: the axis grows with the drive.
    const int readings = mode_.LevelChart().Series(kCoverageLevelSeries[0]).Count();
    // The axis runs from 0 to the count of the first level series, with at least 10: 3 readings
    // give 0 to 10, and 25 give 0 to 25.
    mode_.LevelChart().BottomAxis().SetMinMax(0, std::max(10, readings));
    levels_->Refresh();
    const ChartSeries& positions = mode_.MapChart().Series(kCoverageMapSeries);
    // The last argument tells QCustomPlot the keys are already sorted, so it does not sort them.
    track_->setData(QVector<double>(positions.XValues().begin(), positions.XValues().end()),
                    QVector<double>(positions.YValues().begin(), positions.YValues().end()), true);
    if (!positions.IsEmpty()) {
        // The whole track, with a margin around a single point.
        bool found = false;
        // found is not checked, because positions is known to be non-empty here.
        const QCPRange keys = track_->getKeyRange(found);
        const QCPRange values = track_->getValueRange(found);
        // The margin is in axis units on each side, so a single point gets a window 0.001 wide
        // centred on it instead of an empty range.
        const double margin = 0.0005;
        map_->xAxis->setRange(keys.lower - margin, keys.upper + margin);
        map_->yAxis->setRange(values.lower - margin, values.upper + margin);
    }
    // A queued replot lets several calls in one event-loop pass paint only once.
    map_->replot(QCustomPlot::rpQueuedReplot);
}

void CoverageFrame::Beep(int, int) {
    // The desktop's bell: a tone of a given pitch and length is not portable.
    QApplication::beep();
}

QWidget* CoverageFrameFactory::MakeCoverageFrame(QWidget* parent) {
    // Each call makes a new frame and replaces the pointer that Frame() returns.
    frame_ = new CoverageFrame(mode_, parent);
    return frame_;
}

QPushButton* CoverageFrameFactory::MakeReadLevelsButton(bool shown) {
    auto* button = MakeNamed<QPushButton>(nullptr, "Button16", QStringLiteral("RD_DSA"));
    button->setVisible(shown);
    // The button is the context, so the connection ends with the button; the mode is captured by
    // reference and must outlive the button.
    QObject::connect(button, &QPushButton::clicked, button, [&mode = mode_] { mode.Button16Click(); });
    return button;
}

}  // namespace quorvel
