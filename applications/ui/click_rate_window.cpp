/*
 * Builds the click-rate window's widgets and acts as the mode's view. The constructor makes the
 * chart first, then the top strip, the settings column and the bottom split, and then registers
 * the window with the mode; the destructor undoes that registration. User actions go straight to
 * the mode: Play, Stop, Freeze off, the freeze boxes, the sample-number flag and recalling a
 * click. The mode pushes its results back through the ClickRateView overrides, which fill the
 * read-only boxes, the click list and the chart. The level line is moved to the mode's limit
 * before every replot, so a changed limit needs no separate call.
 */
#include "applications/ui/click_rate_window.h"

#include "applications/click_rate_settings.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

#include "core/ui/message_panel_widget.h"
#include "platform/chart/ui/chart_widget.h"
#include "platform/widgets/ui/labeled_edit.h"
#include "platform/widgets/ui/make_named.h"
#include "platform/widgets/ui/value_list_editor.h"

namespace quorvel {

namespace {

// Bottom-axis labels in ms, or sample numbers, as the mode says.
class ClickTimeTicker : public QCPAxisTicker {
  public:
    // Only a reference is kept, so the mode must outlive the chart that owns this ticker.
    explicit ClickTimeTicker(const ClickRateMode& mode) : mode_(mode) {}

  protected:
    // Only the tick value is used; the locale, format character and precision are ignored, so the
    // mode alone decides how each label reads.
    QString getTickLabel(double tick, const QLocale&, QChar, int) override { return mode_.AxisLabel(tick); }

  private:
    const ClickRateMode& mode_;
};

// Every value the window only shows uses one of these: a named LabeledEdit the user cannot edit.
LabeledEdit* MakeDisplay(QWidget* parent, const char* name, const QString& caption) {
    auto* box = MakeNamed<LabeledEdit>(parent, name, caption);
    box->SetReadOnly(true);
    return box;
}

}  // namespace

ClickRateWindow::ClickRateWindow(ClickRateMode& mode, const QLabel* mainLogo, QWidget* parent)
    : QWidget(parent), mode_(mode), mainLogo_(mainLogo) {
    setObjectName(QStringLiteral("Form28"));
    setWindowTitle(QStringLiteral("ClickRate"));

    // The chart has to exist before the middle row is laid out, because that row adds chart_,
    // which would otherwise still be null.
    BuildChart();
    // Made in the order they stand, so that Tab takes them so: the strip, the settings, the
    // messages and the click list.
    QWidget* topStrip = BuildTopStrip();
    auto* middle = new QHBoxLayout;
    middle->setContentsMargins(0, 0, 0, 0);
    middle->addWidget(BuildSettingsColumn());
    // Stretch 1 gives the chart all spare width, while the settings column keeps its own size.
    middle->addWidget(chart_, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(topStrip);
    // The middle row and the bottom split share spare height in the ratio 3 to 2.
    layout->addLayout(middle, 3);
    layout->addWidget(BuildBottom(), 2);

    // Registration comes last, so that any call from the mode into the view overrides finds every
    // widget already built.
    mode_.SetView(this);
}

ClickRateWindow::~ClickRateWindow() {
    // The mode no longer holds a pointer to this window once it is destroyed.
    mode_.SetView(nullptr);
}

QWidget* ClickRateWindow::BuildTopStrip() {
    auto* strip = new QWidget(this);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    logo_ = MakeNamed<QLabel>(strip, "SVGIconImage1");
    logo_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    row->addWidget(logo_);

    play_ = MakeNamed<QPushButton>(strip, "Button2", QStringLiteral("Play"));
    stop_ = MakeNamed<QPushButton>(strip, "Button3", QStringLiteral("Stop"));
    freezeOff_ = MakeNamed<QPushButton>(strip, "Button4", QStringLiteral("Freeze off"));
    for (QPushButton* button : {play_, stop_, freezeOff_}) row->addWidget(button, 0, Qt::AlignBottom);
    // The buttons only forward to the mode; what Play, Stop and Freeze off do is decided there.
    connect(play_, &QPushButton::clicked, this, [this] { mode_.Play(); });
    connect(stop_, &QPushButton::clicked, this, [this] { mode_.Stop(); });
    connect(freezeOff_, &QPushButton::clicked, this, [this] { mode_.FreezeOff(); });

    row->addSpacing(12);
    startTime_ = MakeDisplay(strip, "StartTime", QStringLiteral("StartTime"));
    stopTime_ = MakeDisplay(strip, "StopTime", QStringLiteral("StopTime"));
    frames_ = MakeDisplay(strip, "Frames", QStringLiteral("Frames"));
    duration_ = MakeDisplay(strip, "LabeledEdit5", QStringLiteral("Duration"));
    for (LabeledEdit* box : {startTime_, stopTime_, frames_, duration_}) {
        box->setMinimumWidth(150);
        row->addWidget(box, 0, Qt::AlignBottom);
    }
    // The trailing stretch keeps the logo, buttons and boxes packed at the left edge.
    row->addStretch(1);
    return strip;
}

QWidget* ClickRateWindow::BuildSettingsColumn() {
    auto* column = new QWidget(this);
    auto* grid = new QGridLayout(column);
    grid->setContentsMargins(0, 0, 0, 0);

    // The editor shows the mode's rows directly, and reports each committed edit by its row
    // number.
    settings_ = MakeNamed<ValueListEditor>(column, "ValueListEditor1", mode_.Rows());
    settings_->setMinimumWidth(230);
    // All six rows in view, no scroll bar.
    settings_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The height is the header, plus kClickRateRowCount rows, plus both frame edges, plus 2 px of
    // slack. For example, a 24 px header, six 20 px rows and a 1 px frame give 24 + 120 + 2 + 2 =
    // 148 px.
    settings_->setFixedHeight(settings_->horizontalHeader()->sizeHint().height() +
                              kClickRateRowCount * settings_->verticalHeader()->defaultSectionSize() +
                              2 * settings_->frameWidth() + 2);
    connect(settings_, &ValueListEditor::ValueCommitted, this, &ClickRateWindow::OnSettingCommitted);
    grid->addWidget(settings_, 0, 0, 1, 2);

    static const char* const kCountCaptions[] = {"clicks<10ms", "clicks>10ms", "clicks>20ms", "clicks>200ms"};
    // Each of the four click classes gets a display box in column 0 and its freeze box in column
    // 1, on grid rows 1 to 4, with object names numbered 1 to 4.
    for (int i = 0; i < 4; ++i) {
        const QByteArray count = "LabeledEdit" + QByteArray::number(i + 1);
        const QByteArray freeze = "CheckBox" + QByteArray::number(i + 1);
        classCounts_[i] = MakeDisplay(column, count.constData(), QString::fromLatin1(kCountCaptions[i]));
        freezeBoxes_[i] = MakeNamed<QCheckBox>(column, freeze.constData(), QStringLiteral("freeze"));
        // Each box writes straight into the mode's FreezeBoxes at its own index. Because i is
        // captured by value, every lambda keeps the index it was made with.
        connect(freezeBoxes_[i], &QCheckBox::toggled, this,
                [this, i](bool ticked) { mode_.FreezeBoxes[static_cast<std::size_t>(i)] = ticked; });
        grid->addWidget(classCounts_[i], 1 + i, 0);
        grid->addWidget(freezeBoxes_[i], 1 + i, 1, Qt::AlignBottom);
    }
    irregular_ = MakeDisplay(column, "LabeledEdit6", QStringLiteral("irregular clicks"));
    rate_ = MakeDisplay(column, "LabeledEdit7", QStringLiteral("ClickRate"));
    grid->addWidget(irregular_, 5, 0);
    grid->addWidget(rate_, 6, 0);
    sampleNumbers_ = MakeNamed<QCheckBox>(column, "CheckBox5", QStringLiteral("Show Sample Numbers"));
    // The replot makes the ticker relabel the bottom axis in the new form at once.
    connect(sampleNumbers_, &QCheckBox::toggled, this, [this](bool ticked) {
        mode_.ShowSampleNumbers = ticked;
        chart_->replot();
    });
    grid->addWidget(sampleNumbers_, 7, 0, 1, 2);
    // Row 8 takes all spare height, so the controls above stay packed at the top.
    grid->setRowStretch(8, 1);
    // Empty counters make every box show 0 and the rate show "0 C/m" until the mode first reports.
    ShowCounters({});
    return column;
}

QWidget* ClickRateWindow::BuildBottom() {
    auto* split = new QSplitter(Qt::Horizontal, this);
    // The panel displays messages_, which is a member and so lives exactly as long as this window.
    messageBox_ = new MessagePanelWidget(messages_, split);
    clickLines_ = MakeNamed<QListWidget>(split, "ListBox1");
    clickLines_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    split->addWidget(messageBox_);
    split->addWidget(clickLines_);
    // On widening, the message box gets one third of the extra width and the click list two
    // thirds.
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 2);
    // A chosen line, by mouse or keys, calls its click back onto the chart.
    connect(clickLines_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { mode_.RecallClick(clickLines_->row(item)); });
    connect(clickLines_, &QListWidget::currentRowChanged, this, [this](int row) {
        // currentRowChanged reports -1 when the list is cleared or has no current row, and that
        // value is not passed on.
        if (row >= 0) mode_.RecallClick(row);
    });
    return split;
}

void ClickRateWindow::BuildChart() {
    chart_ = new ChartWidget(mode_.Chart(), this);  // Chart1
    // The new row 0 above the axis rect holds the title, which moves the plot down to row 1.
    chart_->plotLayout()->insertRow(0);
    auto* title = new QCPTextElement(chart_, QStringLiteral("Clicks"));
    title->setObjectName(QStringLiteral("Chart1Title"));
    chart_->plotLayout()->addElement(0, 0, title);
    // The chart's shared pointer owns the ticker, which asks the mode for every label it draws.
    chart_->SetBottomTicker(QSharedPointer<QCPAxisTicker>(new ClickTimeTicker(mode_)));
    chart_->setMinimumSize(300, 200);

    // The click level: a red line of width 2 across the plot, at the level the mode holds when the
    // chart paints.
    levelLine_ = new QCPItemStraightLine(chart_);
    levelLine_->setObjectName(QStringLiteral("LevelLine"));
    levelLine_->setPen(QPen(Qt::red, 2));
    // The "axes" layer lies above the graphs' "main" layer, so the line is drawn over the plotted
    // data.
    levelLine_->setLayer(QStringLiteral("axes"));
    // Placing the line once now makes it correct even before the first replot.
    PlaceLevelLine();
    connect(chart_, &QCustomPlot::beforeReplot, this, &ClickRateWindow::PlaceLevelLine);
}

void ClickRateWindow::PlaceLevelLine() {
    const double level = mode_.ClickRateState.limit;
    // Two points at the same height define a horizontal line of unlimited length, so it spans
    // whatever x range is shown. A limit of 0.3, for example, gives a line through (0, 0.3) and
    // (1, 0.3).
    levelLine_->point1->setCoords(0, level);
    levelLine_->point2->setCoords(1, level);
}

void ClickRateWindow::OnSettingCommitted(int row) {
    // Only a setting the mode accepts repaints the chart; a rejected value leaves the chart as it
    // is.
    if (mode_.ValidateSetting(row)) RepaintChart();
}

void ClickRateWindow::showEvent(QShowEvent* event) {
    // With no main logo given, the logo label stays empty.
    if (mainLogo_) logo_->setPixmap(mainLogo_->pixmap());
    QWidget::showEvent(event);
}

// ---- ClickRateView --------------------------------------------------------------------------------

void ClickRateWindow::AddClickLine(const QString& line) {
    clickLines_->addItem(line);
    // The item at count() - 1 is the line just added, so the newest click is scrolled to the top
    // of the view.
    clickLines_->scrollToItem(clickLines_->item(clickLines_->count() - 1), QAbstractItemView::PositionAtTop);
}

void ClickRateWindow::ClearClickLines() {
    clickLines_->clear();
}

void ClickRateWindow::ShowStartTime(const QString& text) {
    startTime_->SetText(text);
}
void ClickRateWindow::ShowStopTime(const QString& text) {
    stopTime_->SetText(text);
}
void ClickRateWindow::ShowDuration(const QString& text) {
    duration_->SetText(text);
}
void ClickRateWindow::ShowFrames(const QString& text) {
    frames_->SetText(text);
}

void ClickRateWindow::ShowCounters(const ClickRateCounters& counters) {
    // The order matches the captions: under 10 ms, over 10 ms, over 20 ms and over 200 ms.
    const int counts[] = {counters.k10cnt, counters.g10cnt, counters.g20cnt, counters.g200cnt};
    for (int i = 0; i < 4; ++i) classCounts_[i]->SetText(QString::number(counts[i]));
    irregular_->SetText(QString::number(counters.g000cnt));
    // An empty rate text shows as "0 C/m" rather than as a blank box.
    rate_->SetText(counters.rate.isEmpty() ? QStringLiteral("0 C/m") : counters.rate);
}

void ClickRateWindow::RepaintChart() {
    chart_->Refresh();
}

}  // namespace quorvel
