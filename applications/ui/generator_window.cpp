/*
 * Builds the generator window's widgets and ties them to a GeneratorPanel in both directions. Each
 * text box is registered by name in edits_ (and the captioned ones also in labeledEdits_), and
 * each play/pause button by number in buttons_; user edits, clicks and toggles are forwarded to
 * the panel under those names and numbers. The panel pushes its state back through the view
 * methods, which look the widgets up again by the same keys. The constructor must build every
 * group before calling SetView and the view methods once, and it starts the timer last. The
 * fixed-frequency and sweep columns and the pulse boxes are placed by hand, and they are placed
 * again when captions change.
 */
#include "applications/ui/generator_window.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSvgRenderer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

#include "applications/generator_boxes.h"
#include "platform/widgets/ui/labeled_edit.h"
#include "platform/widgets/ui/make_named.h"

namespace quorvel {

namespace {

// Default size of a text box. AddEdit gives every box this width, and PlaceColumns uses it as the
// narrowest a column may be.
constexpr int kBoxWidth = 90;
constexpr int kBoxHeight = 21;
constexpr int kButtonSize = 25;
constexpr int kPulseBoxWidth = 70;
// Every timeout of timer_ calls panel_.Timer1Timer, so the panel is ticked once a second.
constexpr int kTimerMs = 1000;

// Picture 1 of the image list: a blue play triangle; picture 0: two blue bars.
const char kPlaySvg[] =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16">)"
    R"(<path d="M4 2.5 L13 8 L4 13.5 Z" fill="#1e5bd8" stroke="#0b3a99" stroke-width="0.6"/></svg>)";
const char kPauseSvg[] =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16">)"
    R"(<rect x="3.5" y="2.5" width="3" height="11" fill="#1e5bd8" stroke="#0b3a99" stroke-width="0.6"/>)"
    R"(<rect x="9.5" y="2.5" width="3" height="11" fill="#1e5bd8" stroke="#0b3a99" stroke-width="0.6"/></svg>)";

// The pixmap is filled transparent first because a new QPixmap's contents are undefined; the
// renderer then paints the SVG over the whole 32×32 area.
QIcon SvgIcon(const char* svg) {
    QSvgRenderer renderer{QByteArray(svg)};
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    return QIcon(pixmap);
}

// The edit must have a parent widget: when it is not red, its Base colour is copied from the
// parent's palette to restore the normal look.
void ShowRed(QLineEdit* edit, bool red) {
    QPalette palette = edit->style() ? edit->palette() : QPalette();
    palette.setColor(QPalette::Base,
                     red ? QColor(Qt::red) : edit->parentWidget()->palette().color(QPalette::Base));
    edit->setPalette(palette);
}

// Replaces the whole text each time and moves the cursor to the end, so the newest line is the one
// in view.
void ShowLines(QPlainTextEdit* memo, const QStringList& lines) {
    memo->setPlainText(lines.join(QLatin1Char('\n')));
    memo->moveCursor(QTextCursor::End);
}

QLabel* ColumnLabel(QWidget* parent, const char* name, const QString& text) {
    return MakeNamed<QLabel>(parent, name, text);
}

// The columns of boxes of the fixed-frequency and sweep groups: their left and the first row's top.
constexpr int kColumnsLeft = 10 + kButtonSize + 10;
constexpr int kColumnsTop = 40;

// A box is 21 px high, or as high as the style's box needs.
int BoxHeight(const QWidget* box) {
    return std::max(kBoxHeight, box->minimumSizeHint().height());
}
// A row holds its boxes and its action button, 1 px above the next row's.
int RowPitch(const QWidget* box) {
    // With the default 21 px box and the 25 px button the pitch is 25 + 1 = 26, so row 2 starts at
    // 40 + 2 × 26 = 92.
    return std::max(BoxHeight(box), kButtonSize) + 1;
}

}  // namespace

void PulseDiagram::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(QPen(Qt::blue, 1, Qt::SolidLine));
    // With a 1 px pen, a rectangle of width()−1 by height()−1 keeps its right and bottom edges
    // inside the widget.
    painter.drawRect(0, 0, width() - 1, height() - 1);
    painter.setPen(QPen(Qt::blue, 3, Qt::SolidLine));
    static const std::array<std::pair<int, int>, 6> kPoints = {
        {{5, 22}, {22, 22}, {30, 85}, {60, 85}, {70, 22}, {87, 22}}};
    QPolygon line;
    // Each point is passed through DiagramX/DiagramY with the current width and height on every
    // paint, so the line follows any resize of the diagram.
    for (const auto& [x, y] : kPoints) line << QPoint(DiagramX(x, width()), DiagramY(y, height()));
    painter.drawPolyline(line);
}

GeneratorWindow::GeneratorWindow(GeneratorPanel& panel, const QLabel* mainLogo, QWidget* parent)
    : QWidget(parent), panel_(panel), mainLogo_(mainLogo) {
    setObjectName(QStringLiteral("Form31"));
    setWindowTitle(QStringLiteral("Generator"));
    playGlyph_ = SvgIcon(kPlaySvg);
    pauseGlyph_ = SvgIcon(kPauseSvg);
    // FormCreate runs before any widget exists; BuildSweepGroup already reads panel_.StepLabel()
    // for the step caption.
    panel_.FormCreate();

    logo_ = MakeNamed<QLabel>(this, "SVGIconImage1");
    logo_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 4, 4, 4);
    // The fixed group spans two rows of column 0, and the sweep group sits above the pulse group
    // in column 1. The right-hand stack spans both rows of column 2, and the bottom row with the
    // two memos spans all three columns.
    grid->addWidget(BuildFixedGroup(), 0, 0, 2, 1);
    grid->addWidget(BuildSweepGroup(), 0, 1);
    grid->addWidget(BuildPulseGroup(), 1, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(logo_);
    right->addWidget(BuildSettingsGroup());
    right->addWidget(BuildManualGroup());
    right->addWidget(BuildReadoutGroup());
    right->addWidget(BuildMarkerGroup());
    grid->addLayout(right, 0, 2, 2, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(BuildMarksGroup());
    bottom->addWidget(BuildMessagesGroup());
    grid->addLayout(bottom, 2, 0, 1, 3);
    // Row 2 takes spare height for the memos. The empty column 3 takes spare width, so columns 0–2
    // keep their size.
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(3, 1);

    // Only now is every box registered, so each BoxChanged call finds its widget. StepUnitChanged
    // also calls PlaceColumns, which is where the columns get their first placement.
    panel_.SetView(this);
    for (auto it = edits_.cbegin(); it != edits_.cend(); ++it) BoxChanged(it.key());
    ButtonsChanged();
    StepUnitChanged();
    MessagesChanged();
    MarksChanged();
    PlacePulseBoxes();

    // The timer starts last, so the panel's first Timer1Timer call comes after the widgets are in
    // step with it.
    timer_.setObjectName(QStringLiteral("Timer1"));
    timer_.setInterval(kTimerMs);
    connect(&timer_, &QTimer::timeout, this, [this] { panel_.Timer1Timer(); });
    timer_.start();
}

GeneratorWindow::~GeneratorWindow() {
    // Detaching the view keeps the panel from calling into a window that is being destroyed.
    panel_.SetView(nullptr);
}

QLineEdit* GeneratorWindow::AddEdit(QWidget* parent, const char* name) {
    // The box's object name is its key in edits_; a second box with the same name would replace
    // the first in the map.
    auto* edit = MakeNamed<QLineEdit>(parent, name);
    edit->resize(kBoxWidth, BoxHeight(edit));
    const QString key = QString::fromLatin1(name);
    edits_.insert(key, edit);
    // textEdited fires only on user typing, not on setText, so BoxChanged writing the panel's text
    // does not echo back as an EditText call.
    connect(edit, &QLineEdit::textEdited, this,
            [this, key](const QString& text) { panel_.EditText(key, text); });
    return edit;
}

// The inner edit goes into edits_ under the same key, so BoxChanged updates its text.
// labeledEdits_ keeps the whole box for PlacePulseBoxes.
LabeledEdit* GeneratorWindow::AddLabeledEdit(QWidget* parent, const char* name, const QString& caption) {
    auto* box = MakeNamed<LabeledEdit>(parent, name, caption);
    const QString key = QString::fromLatin1(name);
    labeledEdits_.insert(key, box);
    edits_.insert(key, box->Edit());
    connect(box->Edit(), &QLineEdit::textEdited, this,
            [this, key](const QString& text) { panel_.EditText(key, text); });
    return box;
}

// n is the button's index in buttons_ and must be at most kGeneratorButtons. Index 0 stays null,
// and ButtonsChanged skips every null slot.
QToolButton* GeneratorWindow::AddActionButton(QWidget* parent, int n) {
    auto* button = MakeNamed<QToolButton>(parent, QStringLiteral("SpeedButton%1").arg(n));
    button->setFixedSize(kButtonSize, kButtonSize);
    button->setIconSize(QSize(kButtonSize - 6, kButtonSize - 6));
    // Every button starts with the play glyph; ButtonsChanged switches it to pause while the
    // panel's state for that number is 1.
    button->setIcon(playGlyph_);
    buttons_[static_cast<size_t>(n)] = button;
    if (n == kManualSteppingButton)
        connect(button, &QToolButton::clicked, this, [this] { panel_.SpeedButton20Click(); });
    else
        connect(button, &QToolButton::clicked, this, [this, n] { panel_.GeneratorButtonClick(n); });
    return button;
}

QGroupBox* GeneratorWindow::BuildFixedGroup() {
    fixedGroup_ = MakeNamed<QGroupBox>(this, "GroupBox1", QStringLiteral("Fixed Frequencies"));
    fixedColumns_ = {ColumnLabel(fixedGroup_, "Label1", QStringLiteral("Frequency[Hz]")),
                     ColumnLabel(fixedGroup_, "Label2", QStringLiteral("Amplitude[dBm]"))};
    // This builds 12 rows with buttons 1–12. PlaceColumns walks every entry of
    // FixedFrequencyRows(), so that table must have exactly these 12 rows, or a lookup in edits_
    // comes back null.
    for (int i = 0; i < 12; ++i) {
        const FixedFrequencyRow& row = FixedFrequencyRows()[static_cast<size_t>(i)];
        AddEdit(fixedGroup_, row.frequency);
        AddEdit(fixedGroup_, row.amplitude);
        AddActionButton(fixedGroup_, i + 1);
    }
    return fixedGroup_;
}

QGroupBox* GeneratorWindow::BuildSweepGroup() {
    sweepGroup_ = MakeNamed<QGroupBox>(this, "GroupBox2", QStringLiteral("Frequency Sweep"));
    QLabel* start = ColumnLabel(sweepGroup_, "Label4", QStringLiteral("Start[Hz]"));
    QLabel* stop = ColumnLabel(sweepGroup_, "Label5", QStringLiteral("Stop[Hz]"));
    stepLabel_ = ColumnLabel(sweepGroup_, "Label3", panel_.StepLabel());
    QLabel* dwell = ColumnLabel(sweepGroup_, "Label6", QStringLiteral("Dwell[msec]"));
    QLabel* amplitude = ColumnLabel(sweepGroup_, "Label7", QStringLiteral("Amplitude[dBm]"));
    // This order must match the order of the row boxes below: PlaceColumns puts caption c over
    // each row's box c.
    sweepColumns_ = {start, stop, stepLabel_, dwell, amplitude};
    for (int i = 0; i < 6; ++i) {
        const SweepRow& row = SweepRows()[static_cast<size_t>(i)];
        for (const char* box : {row.start, row.stop, row.step, row.dwell, row.amplitude})
            AddEdit(sweepGroup_, box);
        // The sweep buttons are 13–18, following the 12 fixed-frequency buttons.
        AddActionButton(sweepGroup_, 13 + i);
    }
    // The "%" box has no position here; PlaceColumns puts it beside the step caption whenever it
    // is shown.
    percentBox_ = MakeNamed<QCheckBox>(sweepGroup_, "CheckBox1", QStringLiteral("%"));
    connect(percentBox_, &QCheckBox::toggled, this, [this](bool on) { panel_.CheckBox1Click(on); });
    return sweepGroup_;
}

void GeneratorWindow::PlaceColumns() {
    // Each column of boxes under its caption, as wide as a box or as the caption (the step
    // column's with the "%" box beside it, where it is shown), 5 px from the next, each row's
    // action button left of its boxes, centred on them; the group as wide as its columns.
    const auto place = [this](QGroupBox* group, const std::vector<QLabel*>& captions,
                              const std::vector<std::vector<const char*>>& rows, int firstButton) {
        // The first box of the first row stands for every box's height, so rows must not be empty
        // and all boxes must share the style's height.
        const QWidget* anyBox = edits_.value(QString::fromLatin1(rows[0][0]));
        const int boxHeight = BoxHeight(anyBox);
        const auto rowTop = [anyBox](int row) { return kColumnsTop + row * RowPitch(anyBox); };
        for (size_t r = 0; r < rows.size(); ++r)
            buttons_[static_cast<size_t>(firstButton) + r]->move(
                kColumnsLeft - 10 - kButtonSize, rowTop(int(r)) + (boxHeight - kButtonSize) / 2);
        int x = kColumnsLeft;
        for (size_t c = 0; c < captions.size(); ++c) {
            QLabel* caption = captions[c];
            caption->adjustSize();
            caption->move(x, kColumnsTop - 17);
            int width = std::max(kBoxWidth, caption->width());
            // The check uses isHidden rather than isVisible, so it still works before the window
            // is on screen. The box sits 4 px right of the caption, and the column widens to hold
            // both.
            if (caption == stepLabel_ && !percentBox_->isHidden()) {
                percentBox_->adjustSize();
                percentBox_->move(x + caption->width() + 4, kColumnsTop - 20);
                width = std::max(width, caption->width() + 4 + percentBox_->width());
            }
            for (size_t r = 0; r < rows.size(); ++r)
                edits_.value(QString::fromLatin1(rows[r][c]))->move(x, rowTop(int(r)));
            // For example, a 60 px caption still gets the 90 px box width, so the second column
            // starts at 45 + 90 + 5 = 140.
            x += width + 5;
        }
        // x already includes the trailing 5 px gap, so the right margin is 10 px. For 12 rows with
        // a 26 px pitch, the height is 40 + 312 − 1 + 10 = 361.
        group->setMinimumSize(x + 5, rowTop(int(rows.size())) - 1 + 10);
    };
    std::vector<std::vector<const char*>> fixedRows;
    for (const FixedFrequencyRow& row : FixedFrequencyRows())
        fixedRows.push_back({row.frequency, row.amplitude});
    // The first button numbers 1 and 13 must match those given to AddActionButton in
    // BuildFixedGroup and BuildSweepGroup.
    place(fixedGroup_, {fixedColumns_.begin(), fixedColumns_.end()}, fixedRows, 1);
    std::vector<std::vector<const char*>> sweepRows;
    for (const SweepRow& row : SweepRows())
        sweepRows.push_back({row.start, row.stop, row.step, row.dwell, row.amplitude});
    place(sweepGroup_, {sweepColumns_.begin(), sweepColumns_.end()}, sweepRows, 13);
}

void GeneratorWindow::changeEvent(QEvent* event) {
    // A language's captions: the columns and the pulse boxes take their new widths.
    if (event->type() == QEvent::LanguageChange) {
        PlaceColumns();
        PlacePulseBoxes();
    }
    QWidget::changeEvent(event);
}

QGroupBox* GeneratorWindow::BuildPulseGroup() {
    auto* group = MakeNamed<QGroupBox>(this, "GroupBox3", QStringLiteral("Power Pulse Timing"));
    diagram_ = new PulseDiagram(group);
    diagram_->setObjectName(QStringLiteral("PaintBox1"));
    diagram_->setGeometry(10, 20, 400, 260);
    // These boxes are created without a position; PlacePulseBoxes later places each one against
    // the diagram.
    AddLabeledEdit(group, pulse::kT0, QStringLiteral("T0[msec]"));
    AddLabeledEdit(group, pulse::kStepUp, QStringLiteral("Step"));
    AddLabeledEdit(group, pulse::kT1, QStringLiteral("T1[msec]"));
    AddLabeledEdit(group, pulse::kT2, QStringLiteral("T2[msec]"));
    AddLabeledEdit(group, pulse::kStepDown, QStringLiteral("Step"));
    AddLabeledEdit(group, pulse::kT3, QStringLiteral("T3[msec]"));
    AddLabeledEdit(group, pulse::kT4, QStringLiteral("T4[msec]"));
    AddLabeledEdit(group, pulse::kLow, QStringLiteral("AmplitudeLow[dBm]"));
    AddLabeledEdit(group, pulse::kHigh, QStringLiteral("AmplitudeHigh[dBm]"));
    LabeledEdit* freq = AddLabeledEdit(group, pulse::kFreq, QStringLiteral("Freq[Hz]"));
    // The frequency box alone gets a fixed spot, right of the 400 px diagram, above the mode
    // group.
    freq->setGeometry(420, 20, 110, 40);

    auto* mode = MakeNamed<QGroupBox>(group, "GroupBox4", QStringLiteral("Mode"));
    mode->setGeometry(420, 70, 110, 70);
    singleShot_ = MakeNamed<QRadioButton>(mode, "RadioButton13", QStringLiteral("single shot"));
    periodic_ = MakeNamed<QRadioButton>(mode, "RadioButton14", QStringLiteral("periodic"));
    singleShot_->move(8, 20);
    periodic_->move(8, 42);
    // Single shot is ticked before the periodic connection is made, so building the group sends
    // nothing to the panel.
    singleShot_->setChecked(true);
    // Only periodic_ is connected. The two radios share a parent and are auto-exclusive, so
    // ticking single shot unticks periodic and the panel still receives false.
    connect(periodic_, &QRadioButton::toggled, this, [this](bool on) { panel_.SetPulsePeriodic(on); });
    AddActionButton(group, kPowerPulseButton)->move(420, 150);
    group->setMinimumSize(540, 300);
    return group;
}

void GeneratorWindow::PlacePulseBoxes() {
    // Positions are worked out from the diagram's current geometry, so they follow any move or
    // resize of the diagram.
    const QRect d = diagram_->geometry();
    for (const PulseBoxPlace& place : PulseBoxPlaces()) {
        // Every name in PulseBoxPlaces() must have been registered by AddLabeledEdit in
        // BuildPulseGroup, or the lookup returns null.
        LabeledEdit* box = labeledEdits_.value(QString::fromLatin1(place.name));
        // 70 px holds a time box; a longer caption (the two amplitudes) widens its box to fit.
        box->resize(std::max(kPulseBoxWidth, box->EditLabel()->sizeHint().width()), 40);
        const int x = DiagramPanelX(place.x, d.left(), d.width());
        const int y = DiagramPanelY(place.top, d.top(), d.height());
        // For an entry with rightEdge set, its x is where the box's right edge goes, so the box
        // extends leftwards from it.
        box->move(place.rightEdge ? x - box->width() : x, y);
    }
}

QGroupBox* GeneratorWindow::BuildSettingsGroup() {
    auto* group = MakeNamed<QGroupBox>(this, "GroupBox5", QStringLiteral("Settings"));
    auto* layout = new QVBoxLayout(group);
    amBox_ = MakeNamed<QCheckBox>(group, "CheckBox3", QStringLiteral("Modulation=AM"));
    // The AM box stays disabled until ApplyGeneratorLink(true) is called.
    amBox_->setEnabled(false);
    layout->addWidget(amBox_);
    connect(amBox_, &QCheckBox::toggled, this, [this](bool on) { panel_.CheckBox3Click(on); });
    return group;
}

QGroupBox* GeneratorWindow::BuildManualGroup() {
    auto* group = MakeNamed<QGroupBox>(this, "GroupBox6", QStringLiteral("Manual stepping"));
    auto* grid = new QGridLayout(group);
    // Builds a pair of stacked 20×12 arrow buttons. Each button calls the panel member function it
    // was given, through a pointer to member.
    auto spin = [this, group](const char* name, void (GeneratorPanel::*up)(),
                              void (GeneratorPanel::*down)()) {
        auto* box = MakeNamed<QWidget>(group, name);
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        auto* upButton = MakeNamed<QToolButton>(box, QString::fromLatin1(name) + QStringLiteral("Up"));
        auto* downButton = MakeNamed<QToolButton>(box, QString::fromLatin1(name) + QStringLiteral("Down"));
        upButton->setArrowType(Qt::UpArrow);
        downButton->setArrowType(Qt::DownArrow);
        upButton->setFixedSize(20, 12);
        downButton->setFixedSize(20, 12);
        column->addWidget(upButton);
        column->addWidget(downButton);
        connect(upButton, &QToolButton::clicked, this, [this, up] { (panel_.*up)(); });
        connect(downButton, &QToolButton::clicked, this, [this, down] { (panel_.*down)(); });
        return box;
    };
    grid->addWidget(AddLabeledEdit(group, manual::kFreq, QStringLiteral("Frequency[Hz]")), 0, 0);
    grid->addWidget(
        spin("SpinButton1", &GeneratorPanel::SpinButton1UpClick, &GeneratorPanel::SpinButton1DownClick), 0, 1,
        Qt::AlignBottom);
    grid->addWidget(AddLabeledEdit(group, manual::kAmp, QStringLiteral("Amplitude[Bm]")), 1, 0);
    grid->addWidget(
        spin("SpinButton2", &GeneratorPanel::SpinButton2UpClick, &GeneratorPanel::SpinButton2DownClick), 1, 1,
        Qt::AlignBottom);
    LabeledEdit* freqInc = AddLabeledEdit(group, manual::kFreqInc, QStringLiteral("Frequency increment"));
    // This filter lets eventFilter pass Return/Enter in the frequency increment box to the panel.
    freqInc->Edit()->installEventFilter(this);
    grid->addWidget(freqInc, 0, 2);
    // The cursor keys' focus box stands behind the amplitude increment box.
    focusBox_ = AddEdit(group, "edit77");
    focusBox_->setFixedWidth(10);
    grid->addWidget(focusBox_, 1, 2, Qt::AlignBottom | Qt::AlignLeft);
    grid->addWidget(AddLabeledEdit(group, manual::kAmpInc, QStringLiteral("Amplitude increment")), 1, 2);
    stepKeysBox_ = MakeNamed<QCheckBox>(group, "CheckBox2", QStringLiteral("step with cursor keys"));
    connect(stepKeysBox_, &QCheckBox::toggled, this, [this](bool on) { panel_.SetStepKeysTicked(on); });
    grid->addWidget(stepKeysBox_, 2, 0, 1, 2);
    grid->addWidget(AddActionButton(group, kManualSteppingButton), 2, 2, Qt::AlignRight);
    return group;
}

QGroupBox* GeneratorWindow::BuildReadoutGroup() {
    auto* group = MakeNamed<QGroupBox>(this, "GroupBox7", QStringLiteral("dBm-->V/m"));
    auto* grid = new QGridLayout(group);
    // The dBm box is the only editable box in this group; BoxChanged also forces every other
    // readout box to read-only.
    grid->addWidget(AddEdit(group, kReadoutDbmBox), 0, 0);
    QLineEdit* power = AddEdit(group, kReadoutPowerBox);
    power->setReadOnly(true);
    grid->addWidget(power, 0, 1);
    const std::array<const char*, 4> captions = {"Omrik0", "Omrik1", "Omrik2", "Omrik3"};
    for (int i = 0; i < 4; ++i) {
        LabeledEdit* cell = AddLabeledEdit(group, kReadoutCellBoxes[static_cast<size_t>(i)],
                                           QString::fromLatin1(captions[static_cast<size_t>(i)]));
        cell->SetReadOnly(true);
        // Cells 0–3 fill a 2×2 grid below the first row: for example, i = 3 goes to row 1 + 3/2 =
        // 2, column 3 % 2 = 1.
        grid->addWidget(cell, 1 + i / 2, i % 2);
    }
    return group;
}

QGroupBox* GeneratorWindow::BuildMarkerGroup() {
    auto* group = MakeNamed<QGroupBox>(this, "GroupBox8", QStringLiteral("Marker"));
    auto* grid = new QGridLayout(group);
    QLineEdit* freq = AddEdit(group, kMarkerFreqBox);
    QLineEdit* level = AddEdit(group, kMarkerLevelBox);
    // BoxChanged keeps every marker box read-only whatever the panel's readOnly flag says.
    freq->setReadOnly(true);
    level->setReadOnly(true);
    grid->addWidget(freq, 0, 0);
    grid->addWidget(level, 0, 1);
    auto* star = MakeNamed<QPushButton>(group, "Button1", QStringLiteral("Mark Freq by *  "));
    auto* hash = MakeNamed<QPushButton>(group, "Button2", QStringLiteral("Mark Freq by #"));
    connect(star, &QPushButton::clicked, this, [this] { panel_.Button1Click(); });
    connect(hash, &QPushButton::clicked, this, [this] { panel_.Button2Click(); });
    grid->addWidget(star, 1, 0);
    grid->addWidget(hash, 1, 1);
    return group;
}

QGroupBox* GeneratorWindow::BuildMarksGroup() {
    auto* group = MakeNamed<QGroupBox>(this, "GroupBox9", QStringLiteral("Marks"));
    auto* layout = new QVBoxLayout(group);
    marks_ = MakeNamed<QPlainTextEdit>(group, "Memo2");
    marks_->setReadOnly(true);
    marks_->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu is a child of the memo, so it is destroyed with it. Using it as the connection's
    // receiver drops the connection at the same time.
    auto* menu = new QMenu(marks_);
    menu->setObjectName(QStringLiteral("PopupMenu2"));
    QAction* clear = menu->addAction(QStringLiteral("Clear"));
    clear->setObjectName(QStringLiteral("Clear1"));
    QAction* save = menu->addAction(QStringLiteral("Save to file"));
    save->setObjectName(QStringLiteral("s1"));
    connect(clear, &QAction::triggered, this, [this] { panel_.Clear1Click(); });
    connect(save, &QAction::triggered, this, [this] { panel_.s1Click(); });
    connect(marks_, &QWidget::customContextMenuRequested, menu,
            [this, menu](const QPoint& at) { menu->popup(marks_->mapToGlobal(at)); });
    layout->addWidget(marks_);
    return group;
}

QGroupBox* GeneratorWindow::BuildMessagesGroup() {
    auto* group = MakeNamed<QGroupBox>(this, "GroupBox10", QStringLiteral("Messages"));
    auto* layout = new QVBoxLayout(group);
    messages_ = MakeNamed<QPlainTextEdit>(group, "Memo1");
    messages_->setReadOnly(true);
    messages_->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* menu = new QMenu(messages_);
    menu->setObjectName(QStringLiteral("PopupMenu1"));
    QAction* clear = menu->addAction(QStringLiteral("clear"));
    clear->setObjectName(QStringLiteral("clear2"));
    connect(clear, &QAction::triggered, this, [this] { panel_.clear2Click(); });
    // This works like the marks menu, but with a single action.
    connect(messages_, &QWidget::customContextMenuRequested, menu,
            [this, menu](const QPoint& at) { menu->popup(messages_->mapToGlobal(at)); });
    layout->addWidget(messages_);
    return group;
}

// ---- the frame's calls ------------------------------------------------------------------------

void GeneratorWindow::ApplyGeneratorLink(bool connected) {
    amBox_->show();
    if (connected) {
        amBox_->setEnabled(true);
    } else {
        // Unticking before disabling emits toggled if the box was ticked, so the panel hears
        // CheckBox3Click(false) when the link goes down.
        amBox_->setChecked(false);
        amBox_->setEnabled(false);
    }
}

bool GeneratorWindow::StepKeysTicked() {
    return stepKeysBox_->isChecked();
}

void GeneratorWindow::Step(FrameKeyAction action) {
    // Focus moves to focusBox_ before every action, including the ones that step nothing.
    focusBox_->setFocus();
    // Level actions drive SpinButton2 (amplitude), and frequency actions drive SpinButton1; any
    // other action only moves the focus.
    switch (action) {
        case FrameKeyAction::LevelStepUp:
            panel_.SpinButton2UpClick();
            break;
        case FrameKeyAction::LevelStepDown:
            panel_.SpinButton2DownClick();
            break;
        case FrameKeyAction::FrequencyStepDown:
            panel_.SpinButton1DownClick();
            break;
        case FrameKeyAction::FrequencyStepUp:
            panel_.SpinButton1UpClick();
            break;
        default:
            break;
    }
}

void GeneratorWindow::ShowPercentBox(bool visible) {
    // This changes nothing on screen by itself; percentBox_ is shown or hidden only in
    // StepUnitChanged, from panel_.PercentVisible().
    panel_.ShowPercentBox(visible);
}

void GeneratorWindow::showEvent(QShowEvent* event) {
    // The logo is copied only when a main logo was given; otherwise logo_ keeps whatever it
    // already shows.
    if (mainLogo_) logo_->setPixmap(mainLogo_->pixmap());
    // The captions may have been translated since the boxes were placed.
    PlacePulseBoxes();
    QWidget::showEvent(event);
}

bool GeneratorWindow::eventFilter(QObject* watched, QEvent* event) {
    // Only key presses in the frequency increment box are examined; every other event takes the
    // normal path.
    if (event->type() == QEvent::KeyPress && watched == edits_.value(QString::fromLatin1(manual::kFreqInc))) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            return panel_.LabeledEdit19KeyPress(QLatin1Char('\r'));
    }
    return QWidget::eventFilter(watched, event);
}

// ---- GeneratorPanelView -----------------------------------------------------------------------

void GeneratorWindow::BoxChanged(const QString& name) {
    QLineEdit* edit = edits_.value(name);
    // Names that have no widget are ignored.
    if (edit == nullptr) return;
    const GeneratorBox& box = panel_.Box(name);
    // setText is skipped when the text already matches, so the cursor of a box being typed in is
    // not reset.
    if (edit->text() != box.text) edit->setText(box.text);
    const GeneratorBoxRow* row = GeneratorBoxFor(name.toLatin1().constData());
    // Marker boxes, and readout boxes other than the dBm box, are always read-only. For example,
    // the power box stays read-only even when the panel clears its readOnly flag.
    const bool displayOnly =
        row != nullptr &&
        (row->group == GeneratorBoxGroup::Marker ||
         (row->group == GeneratorBoxGroup::Readout && name != QLatin1String(kReadoutDbmBox)));
    edit->setReadOnly(displayOnly || box.readOnly);
    ShowRed(edit, box.red);
}

void GeneratorWindow::ButtonsChanged() {
    for (int n = 1; n <= kGeneratorButtons; ++n) {
        QToolButton* button = buttons_[static_cast<size_t>(n)];
        if (button == nullptr) continue;
        // The manual stepping button is enabled whatever ButtonEnabled returns.
        button->setEnabled(panel_.ButtonEnabled(n) || n == kManualSteppingButton);
        button->setIcon(panel_.GeneratorButtonState[static_cast<size_t>(n)] == 1 ? pauseGlyph_ : playGlyph_);
    }
}

void GeneratorWindow::MessagesChanged() {
    ShowLines(messages_, panel_.Messages());
}

void GeneratorWindow::MarksChanged() {
    ShowLines(marks_, panel_.Marks());
}

void GeneratorWindow::StepUnitChanged() {
    stepLabel_->setText(panel_.StepLabel());
    percentBox_->setVisible(panel_.PercentVisible());
    // The blocker stops setChecked from emitting toggled, so the panel's own state does not come
    // back as a CheckBox1Click. It lasts to the end of the function.
    const QSignalBlocker block(percentBox_);
    percentBox_->setChecked(panel_.PercentTicked());
    // A new step caption or a change to the "%" box changes the column widths, so the columns are
    // placed again last.
    PlaceColumns();
}

}  // namespace quorvel
