/*
 * Builds and runs the dB calculator: a unit conversion panel, an impedance and display options
 * panel, a gain panel and a mismatch panel, all placed at fixed pixel positions. Each Calculate
 * handler reads its boxes through ReadBox. ReadBox writes the normalised text back into the box
 * and separates an out-of-range entry (message box, stop) from an unreadable one (no value).
 * Results go into read-only line edits. The impedance, scientific and digits options live in
 * settings_, which is passed to ConvertLevelUnit and ConvertVswr. FitCaptionColumns sizes the gain
 * and mismatch columns to their captions and runs again on a language change; showEvent fits the
 * window to the screen.
 */
#include "applications/ui/calc_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>

#include <algorithm>
#include <cmath>

#include "applications/calc_texts.h"
#include "core/message_catalogue.h"
#include "platform/dialogs/dialogs.h"
#include "platform/widgets/ui/make_named.h"

namespace quorvel {

namespace {

// List rows get this fixed height, so a list's height follows from how many rows it shows.
constexpr int kItemHeight = 18;
constexpr int kDesignFontPoints = 8;  // the value box's design font; the window is 100 times as high
constexpr int kWindowWidth = 724;

QLineEdit* MakeResult(QWidget* parent, const QString& name, const QString& text) {
    auto* box = MakeNamed<QLineEdit>(parent, name, text);
    box->setReadOnly(true);
    return box;
}

// With 15 rows shown, the height is 270 plus twice the frame width. Row 0 is selected, so each
// list starts with a current row.
QListWidget* MakeList(QWidget* parent, const char* name, const QStringList& items, int shown) {
    auto* list = MakeNamed<QListWidget>(parent, name);
    list->addItems(items);
    for (int i = 0; i < list->count(); ++i) list->item(i)->setSizeHint(QSize(0, kItemHeight));
    list->setCurrentRow(0);
    list->setFixedHeight(shown * kItemHeight + 2 * list->frameWidth());
    return list;
}

}  // namespace

// Without a parent it is a top-level window; with one it is a plain child widget.
CalcWindow::CalcWindow(QWidget* parent) : QWidget(parent, parent == nullptr ? Qt::Window : Qt::Widget) {
    setObjectName(QStringLiteral("CalcForm"));
    setWindowTitle(QStringLiteral("dB Calculator"));
    // Built before any widget, since the unit and mismatch captions all come from lists_.
    lists_ = BuildLevelUnitLists(settings_);

    QFont font = this->font();
    font.setPointSize(10);
    setFont(font);

    // Conversion panel.
    auto* conversion = MakeNamed<QFrame>(this, "Panel1");
    conversion->setFrameShape(QFrame::StyledPanel);
    conversion->setGeometry(8, 8, 360, 560);
    edit1_ = MakeNamed<QLineEdit>(conversion, "Edit1", QStringLiteral("1"));
    label2_ = MakeNamed<QLabel>(conversion, "Label2", lists_.units[0]);
    listBox1_ = MakeList(conversion, "ListBox1", lists_.units, 15);
    auto* calculate = MakeNamed<QPushButton>(conversion, "Button1", QStringLiteral("Calculate"));
    auto* clear = MakeNamed<QPushButton>(conversion, "Button2", QStringLiteral("Clear"));
    // The line edit's own height serves as the row pitch for every panel.
    const int row = edit1_->sizeHint().height();
    edit1_->setGeometry(16, 20, 110, row);
    label2_->setGeometry(134, 20, 60, row);
    listBox1_->setGeometry(16, 70, 150, listBox1_->height());
    // Each button as wide as the style's button needs (80 px with it).
    calculate->setGeometry(16, 70 + listBox1_->height() + 12,
                           std::max(80, calculate->minimumSizeHint().width()), 28);
    clear->setGeometry(100, 70 + listBox1_->height() + 12, std::max(66, clear->minimumSizeHint().width()),
                       28);
    // One read-only result per level unit, preset to the unit's name and stacked at the row pitch.
    for (int t = 0; t < kLevelUnitCount; ++t) {
        unitResults_[size_t(t)] = MakeResult(conversion, QStringLiteral("Label1_%1").arg(t), lists_.units[t]);
        unitResults_[size_t(t)]->setGeometry(200, 70 + t * row, 150, row);
    }

    // Bottom panel.
    auto* bottom = MakeNamed<QFrame>(this, "Panel2");
    bottom->setFrameShape(QFrame::StyledPanel);
    bottom->setGeometry(8, 576, 360, 90);
    auto* zLabel = MakeNamed<QLabel>(bottom, "Label4", QStringLiteral("Z [Ohm]"));
    edit2_ = MakeNamed<QLineEdit>(bottom, "Edit2", QStringLiteral("50"));
    checkBox1_ = MakeNamed<QCheckBox>(bottom, "CheckBox1", QStringLiteral("Scient. Repr."));
    auto* digitsLabel = MakeNamed<QLabel>(bottom, "Label5", QStringLiteral("Digits"));
    spinEdit1_ = MakeNamed<QSpinBox>(bottom, "SpinEdit1");
    // Digits range from 1 to 8 and start at 2. The box stays disabled until "Scient. Repr." is
    // checked (CheckBox1Click).
    spinEdit1_->setRange(1, 8);
    spinEdit1_->setValue(2);
    spinEdit1_->setEnabled(false);
    zLabel->setGeometry(16, 14, 70, row);
    edit2_->setGeometry(90, 14, 80, row);
    checkBox1_->setGeometry(200, 14, 150, row);
    digitsLabel->setGeometry(200, 50, 60, row);
    spinEdit1_->setGeometry(264, 50, 60, std::max(row, spinEdit1_->minimumSizeHint().height()));

    // Gain panel: the captions in a column as wide as the longest (100 px at least), the boxes
    // right of it (FitCaptionColumns).
    gainPanel_ = MakeNamed<QFrame>(this, "Panel3");
    gainPanel_->setFrameShape(QFrame::StyledPanel);
    const std::pair<const char*, const char*> gainLabels[] = {{"Label6", "Vin[V]"},
                                                              {"Label7", "Vout[V]"},
                                                              {"Label8", "linear gain"},
                                                              {"Label9", "voltage gain"},
                                                              {"Label11", "power gain"}};
    for (int i = 0; i < 5; ++i)
        gainCaptions_[size_t(i)] =
            MakeNamed<QLabel>(gainPanel_, gainLabels[i].first, QString::fromLatin1(gainLabels[i].second));
    edit3_ = MakeNamed<QLineEdit>(gainPanel_, "Edit3", QStringLiteral("1"));
    edit4_ = MakeNamed<QLineEdit>(gainPanel_, "Edit4", QStringLiteral("1"));
    gainCalculate_ = MakeNamed<QPushButton>(gainPanel_, "Calculate", QStringLiteral("Calculate"));
    edit5_ = MakeResult(gainPanel_, QStringLiteral("Edit5"), QString());
    edit6_ = MakeResult(gainPanel_, QStringLiteral("Edit6"), QStringLiteral("dB"));
    edit7_ = MakeResult(gainPanel_, QStringLiteral("Edit7"), QStringLiteral("dB"));

    // Mismatch panel: the result captions in a column as wide as the longest, likewise.
    mismatchPanel_ = MakeNamed<QFrame>(this, "Panel4");
    mismatchPanel_->setFrameShape(QFrame::StyledPanel);
    edit8_ = MakeNamed<QLineEdit>(mismatchPanel_, "Edit8", QStringLiteral("2"));
    listBox2_ = MakeList(mismatchPanel_, "ListBox2", lists_.mismatchKinds, 4);
    auto* mismatchCalculate = MakeNamed<QPushButton>(mismatchPanel_, "Button3", QStringLiteral("Calculate"));
    label10_ = MakeNamed<QLabel>(mismatchPanel_, "Label10");
    // Label10 shows the mismatch input errors in red.
    QPalette red = label10_->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    label10_->setPalette(red);
    edit8_->setGeometry(30, 16, 110, row);
    listBox2_->setGeometry(30, 50, 150, listBox2_->height());
    mismatchCalculate->setGeometry(200, 16, 90, 28);
    for (int r = 0; r < 4; ++r) {
        mismatchCaptions_[size_t(r)] =
            MakeNamed<QLabel>(mismatchPanel_, QStringLiteral("Label3_%1").arg(r), lists_.mismatchRows[r]);
        mismatchResults_[size_t(r)] =
            MakeResult(mismatchPanel_, QStringLiteral("Label2_%1").arg(r), QString());
    }
    // The gain and mismatch panels and their children are positioned only here, not in the
    // constructor above.
    FitCaptionColumns();

    connect(calculate, &QPushButton::clicked, this, &CalcWindow::Button1Click);
    connect(clear, &QPushButton::clicked, this, &CalcWindow::Button2Click);
    connect(mismatchCalculate, &QPushButton::clicked, this, &CalcWindow::Button3Click);
    connect(gainCalculate_, &QPushButton::clicked, this, &CalcWindow::CalculateClick);
    connect(checkBox1_, &QCheckBox::clicked, this, &CalcWindow::CheckBox1Click);
    connect(spinEdit1_, &QSpinBox::valueChanged, this, &CalcWindow::SpinEdit1Change);
    connect(listBox1_, &QListWidget::currentRowChanged, this, &CalcWindow::ListBox1Click);
    connect(listBox2_, &QListWidget::currentRowChanged, this, &CalcWindow::ListBox2Click);
    // Runs last: it clears the mismatch results and sets the 800 px design height.
    FormCreate();
}

void CalcWindow::FormCreate() {
    ResetMismatchResults();
    resize(width(), 100 * kDesignFontPoints);
}

void CalcWindow::showEvent(QShowEvent* event) {
    // The designed 800 px are more than a 768 px screen has: a window higher than the screen's
    // free area (with its frame) gets that area's height, down to the height its panels need, and
    // moves up where its bottom would stand below the area.
    if (const QScreen* shownOn = screen(); shownOn != nullptr && !isMaximized()) {
        const QRect room = shownOn->availableGeometry();
        // The height of the title bar and borders around the client area.
        const int frame = frameGeometry().height() - height();
        // The lowest child's bottom plus an 8 px margin. The bottom panel ends at y 665, which
        // gives 674.
        const int needed = childrenRect().bottom() + 1 + 8;
        // Example: with 728 px available and a 30 px frame, 800 + 30 > 728, so the height becomes
        // max(674, 698) = 698.
        if (height() + frame > room.height()) resize(width(), std::max(needed, room.height() - frame));
        // Moves up only as far as the area's top, so the title bar stays reachable.
        if (frameGeometry().bottom() > room.bottom())
            move(x(), std::max(room.top(), room.bottom() + 1 - frameGeometry().height()));
    }
    QWidget::showEvent(event);
}

// Never narrower than kCaptionColumnWidth, however short the captions.
int CalcWindow::CaptionColumnWidth(const QLabel* const* captions, size_t count) {
    int width = kCaptionColumnWidth;
    for (size_t i = 0; i < count; ++i) width = std::max(width, captions[i]->sizeHint().width());
    return width;
}

void CalcWindow::FitCaptionColumns() {
    const int row = edit1_->sizeHint().height();
    // Gain: the boxes 4 px right of the captions, "Calculate" beside the first two.
    const int gainCaption = CaptionColumnWidth(gainCaptions_.data(), gainCaptions_.size());
    for (int i = 0; i < 5; ++i)
        gainCaptions_[size_t(i)]->setGeometry(12, 16 + i * (row + 8) + (i >= 2 ? 12 : 0), gainCaption, row);
    const int gainBoxes = 12 + gainCaption + 4;
    edit3_->setGeometry(gainBoxes, 16, 100, row);
    edit4_->setGeometry(gainBoxes, 16 + row + 8, 100, row);
    gainCalculate_->setGeometry(gainBoxes + 116, 16, 90, 28);
    for (int i = 0; i < 3; ++i)
        (std::array{edit5_, edit6_, edit7_})[size_t(i)]->setGeometry(gainBoxes, 28 + (i + 2) * (row + 8), 206,
                                                                     row);
    // With 100 px captions, gainBoxes = 116 and the panel is 340 wide; its right edge at x 715
    // plus 9 gives exactly 724.
    gainPanel_->setGeometry(376, 8, gainBoxes + 224, 200);

    // Mismatch: the results 10 px right of their captions, the red message line as wide as both.
    const int mismatchCaption = CaptionColumnWidth(mismatchCaptions_.data(), mismatchCaptions_.size());
    const int results = 30 + mismatchCaption + 10;
    for (int r = 0; r < 4; ++r) {
        mismatchCaptions_[size_t(r)]->setGeometry(30, 200 + r * row, mismatchCaption, row);
        mismatchResults_[size_t(r)]->setGeometry(results, 200 + r * row, 150, row);
    }
    label10_->setGeometry(30, 160, results + 150 - 30, row);
    // Starts at y 216, 8 px below the 200 px high gain panel.
    mismatchPanel_->setGeometry(376, 216, results + 200, 340);

    // The window as wide as its panels need, 724 px at least.
    setMinimumWidth(std::max(
        {kWindowWidth, gainPanel_->geometry().right() + 1 + 8, mismatchPanel_->geometry().right() + 1 + 8}));
    // Widens the window when the columns grew, but never shrinks it.
    resize(std::max(width(), minimumWidth()), height());
}

void CalcWindow::changeEvent(QEvent* event) {
    // A language's captions: the columns take their new widths.
    if (event->type() == QEvent::LanguageChange) FitCaptionColumns();
    QWidget::changeEvent(event);
}

// currentRow is -1 with no selection; that and any out-of-range row count as unit 0.
int CalcWindow::SourceUnit() const {
    const int row = listBox1_->currentRow();
    return row >= 0 && row < kLevelUnitCount ? row : 0;
}

void CalcWindow::ResetUnitResults() {
    for (int t = 0; t < kLevelUnitCount; ++t) unitResults_[size_t(t)]->setText(lists_.units[t]);
}

void CalcWindow::ResetMismatchResults() {
    mismatchResults_[0]->clear();
    mismatchResults_[1]->clear();
    mismatchResults_[2]->setText(QStringLiteral("dB"));
    mismatchResults_[3]->setText(QStringLiteral("dB"));
}

// ReadCalcBox may rewrite the text, and the box gets it back even when the read fails. Out of
// range shows the message with the text and sets stop; unreadable returns an empty BoxRead, which
// the callers treat as no value.
CalcWindow::BoxRead CalcWindow::ReadBox(QLineEdit& box) {
    QString text = box.text();
    const StrictReal read = ReadCalcBox(text);
    box.setText(text);
    if (read.result == RealRead::OutOfRange) {
        AppDialogs().ShowMessage(MessageText(kCalcTextOutOfRange) + text);
        return {true, std::nullopt};
    }
    if (read.result == RealRead::Unreadable) return {};
    return {false, read.value};
}

void CalcWindow::Button1Click() {
    // Reset first, so any early return leaves the plain unit names.
    ResetUnitResults();
    const BoxRead z = ReadBox(*edit2_);
    if (z.stop) return;
    if (z.value) {
        // A 0 impedance becomes 50 and a negative one its magnitude (-75 gives 75); the result is
        // kept in settings_ for the conversions.
        const double impedance = *z.value == 0 ? 50 : std::fabs(*z.value);
        edit2_->setText(FormatGeneral(impedance));
        settings_.CalcImpedance = impedance;
    }
    const BoxRead x = ReadBox(*edit1_);
    if (x.stop) return;
    const int source = SourceUnit();
    double value = x.value.value_or(0);
    if (x.value) {
        // Linear units take the magnitude; dB units keep their sign.
        if (LevelUnits()[size_t(source)].linear) value = std::fabs(value);
        edit1_->setText(FormatGeneral(value));
    }
    // Either box unreadable: the results stay as names, though the readable box has already been
    // rewritten.
    if (!z.value || !x.value) return;
    for (int t = 0; t < kLevelUnitCount; ++t)
        unitResults_[size_t(t)]->setText(ConvertLevelUnit(settings_, source, t, value) + QLatin1Char(' ') +
                                         lists_.units[t]);
}

// settings_.CalcImpedance keeps its last value; only the next Calculate stores the 50 shown here.
void CalcWindow::Button2Click() {
    edit1_->setText(QStringLiteral("1"));
    edit2_->setText(QStringLiteral("50"));
    label2_->setText(lists_.units[SourceUnit()]);
    ResetUnitResults();
}

void CalcWindow::CalculateClick() {
    // Preset so that a stop or a Vin of 0 leaves these placeholders.
    edit5_->setText(QStringLiteral("[1]"));
    edit6_->setText(QStringLiteral("dB"));
    edit7_->setText(QStringLiteral("dB"));
    const BoxRead vin = ReadBox(*edit3_);
    if (vin.stop) return;
    const BoxRead vout = ReadBox(*edit4_);
    if (vout.stop || !vin.value || !vout.value || *vin.value == 0) return;
    // Example: Vin 2 and Vout -20 give g = 10, so 20 dB voltage gain and 10 dB power gain.
    const double g = std::fabs(*vout.value / *vin.value);
    edit5_->setText(FormatGeneral(g));
    // A Vout of 0 has no logarithm: both dB boxes say so alone.
    const auto dB = [](double v) {
        return std::isfinite(v) ? FormatCalcValue(v) + QStringLiteral(" dB") : QStringLiteral("INF");
    };
    edit6_->setText(dB(20 * std::log10(g)));
    edit7_->setText(dB(10 * std::log10(g)));
}

void CalcWindow::Button3Click() {
    for (QLineEdit* box : mismatchResults_) box->clear();
    const BoxRead read = ReadBox(*edit8_);
    if (read.stop) return;
    // No selection counts as kind 0.
    const int kind = std::max(0, listBox2_->currentRow());
    if (!read.value) {
        label10_->clear();
        return;
    }
    double v = *read.value;
    // Kind 0 needs a value above 1, kind 1 a value strictly between 0 and 1; kind 2 accepts any
    // value and uses its magnitude.
    if (kind == 0 && v <= 1) {
        label10_->setText(MessageText(kCalcTextVswrAboveOne));
        return;
    }
    if (kind == 1 && !(v > 0 && v < 1)) {
        label10_->setText(MessageText(kCalcTextReflInsideOpen));
        return;
    }
    label10_->clear();
    if (kind == 2) v = std::fabs(v);
    edit8_->setText(FormatGeneral(v));
    // Each of the four result rows comes from ConvertVswr for the chosen kind and the checked
    // value.
    for (int r = 0; r < 4; ++r) mismatchResults_[size_t(r)]->setText(ConvertVswr(settings_, kind, r, v));
}

void CalcWindow::CheckBox1Click() {
    // The digits box is usable only while scientific notation is on.
    settings_.CalcScientific = checkBox1_->isChecked();
    spinEdit1_->setEnabled(settings_.CalcScientific);
}

void CalcWindow::SpinEdit1Change(int value) {
    settings_.CalcDigits = value;
}

// A new source unit only relabels and clears the results; it does not recalculate.
void CalcWindow::ListBox1Click() {
    label2_->setText(lists_.units[SourceUnit()]);
    ResetUnitResults();
}

// Label10 keeps any error text; only the results are reset.
void CalcWindow::ListBox2Click() {
    ResetMismatchResults();
}

}  // namespace quorvel
