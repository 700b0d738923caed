/*
 * Builds the "Set Colors" window from clickable colour panels set in two group boxes, and carries
 * every colour choice through to the chart store and to the main window's controls through the
 * targets. The constructor builds the controls, reads the colour file into colours_, applies it to
 * the chart, and only then paints the panels and the set read-outs, because those read back what
 * was just applied. A click opens the colour dialog, which can be swapped out for another through
 * SetColourDialog; the choice is stored in colours_, and ApplyPanel pushes it to the chart, to the
 * panel itself and to the targets that panel affects. "Set to Default" replaces every colour at
 * once, and each close writes colours_ back to the file.
 */
#include "core/ui/colours_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QColorDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionFrame>
#include <QVBoxLayout>

#include "core/core_context.h"
#include "core/message_catalogue.h"
#include "platform/chart/chart_model.h"
#include "platform/dialogs/dialogs.h"
#include "platform/widgets/ui/make_named.h"

namespace quorvel {

namespace {

// The two columns, top to bottom.
constexpr ColourPanel kLines[] = {
    ColourPanel::CorDataSet1, ColourPanel::CorDataSet2, ColourPanel::LimitSet1,  ColourPanel::LimitSet2,
    ColourPanel::LisnAttCor,  ColourPanel::CableCor,    ColourPanel::AmpCor,     ColourPanel::AntCor,
    ColourPanel::RawDataSet1, ColourPanel::RawDataSet2, ColourPanel::Trace1Set1, ColourPanel::Trace1Set2,
    ColourPanel::Trace2Set1,  ColourPanel::Trace2Set2,  ColourPanel::Trace3Set1, ColourPanel::Trace3Set2,
    ColourPanel::ShowData,
};
// The chart column holds exactly the nine panels that IsSeriesPanel answers false for.
constexpr ColourPanel kChart[] = {
    ColourPanel::MarkerOSet1, ColourPanel::MarkerOSet2, ColourPanel::MarkerXSet1,
    ColourPanel::MarkerXSet2, ColourPanel::Cross,       ColourPanel::ChartBG,
    ColourPanel::ChartGrid,   ColourPanel::LabelsText,  ColourPanel::LabelsBG,
};

// True for any panel not named below, which covers the whole Lines column. ApplyPanel repaints the
// project grid for each of these panels.
bool IsSeriesPanel(ColourPanel panel) {
    switch (panel) {
        case ColourPanel::MarkerOSet1:
        case ColourPanel::MarkerOSet2:
        case ColourPanel::MarkerXSet1:
        case ColourPanel::MarkerXSet2:
        case ColourPanel::Cross:
        case ColourPanel::ChartBG:
        case ColourPanel::ChartGrid:
        case ColourPanel::LabelsText:
        case ColourPanel::LabelsBG:
            return false;
        default:
            return true;
    }
}

}  // namespace

// ---- colour dialog ----------------------------------------------------------------------------

std::optional<QColor> QtColourDialog::Choose(const QColor& start) {
    // The dialog is created on the first call as a child of parent_, so it is deleted with that
    // widget, and every later call reuses it.
    if (dialog_ == nullptr) dialog_ = new QColorDialog(parent_);
    dialog_->setCurrentColor(start);
    if (dialog_->exec() != QDialog::Accepted) return std::nullopt;
    const QColor chosen = dialog_->selectedColor();
    // An accepted but invalid colour is handled like a cancel, so colours_ never takes an invalid
    // value.
    if (!chosen.isValid()) return std::nullopt;
    return chosen;
}

// ---- panel ------------------------------------------------------------------------------------

ColourPanelBox::ColourPanelBox(const QString& caption, QWidget* parent) : QAbstractButton(parent) {
    setText(caption);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

void ColourPanelBox::SetColours(const QColor& fill, const QColor& text) {
    fill_ = fill;
    text_ = text;
    update();
}

QSize ColourPanelBox::sizeHint() const {
    const QFontMetrics fm = fontMetrics();
    // At least 120 px wide, otherwise the caption's width plus 8 px on each side. For example, a
    // 150 px caption gives 166 px; the height is the font height plus 8.
    return QSize(qMax(120, fm.horizontalAdvance(text()) + 16), fm.height() + 8);
}

void ColourPanelBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The fill and the text are the panel's own; only the border comes from the style.
    painter.fillRect(rect(), fill_);
    QStyleOptionFrame frame;
    frame.initFrom(this);
    frame.lineWidth = 1;
    frame.midLineWidth = 0;
    frame.frameShape = QFrame::Panel;
    // While the mouse is pressed the border is drawn sunken, so the panel reacts like a button.
    frame.state |= isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
    style()->drawPrimitive(QStyle::PE_Frame, &frame, &painter, this);
    painter.setPen(text_);
    painter.drawText(rect(), Qt::AlignCenter, text());
    // The focus mark is a dotted rectangle in the text colour, inset 2 px so it stays inside the 1
    // px border.
    if (hasFocus()) {
        QPen pen(text_, 1, Qt::DotLine);
        painter.setPen(pen);
        painter.drawRect(rect().adjusted(2, 2, -3, -3));
    }
}

// ---- window -----------------------------------------------------------------------------------

ColoursWindow::ColoursWindow(CoreContext& core, ChartModel& chart, ColourWindowTargets& targets,
                             QWidget* parent)
    : QWidget(parent, Qt::Dialog),
      core_(core),
      chart_(chart),
      targets_(targets),
      qtDialog_(this),
      dialog_(&qtDialog_) {
    setObjectName(QStringLiteral("Form9"));
    setWindowTitle(QStringLiteral("Set Colors"));
    BuildControls();

    // Order matters here: ShowSetColours reads chart_.Colours(), so it has to run after
    // ApplyColoursAtCreation has filled the chart store.
    colours_ = ReadColourFile(core_.paths.ColourSettingsPath);
    ApplyColoursAtCreation(colours_, chart_);
    ShowPanelColours();
    ShowSetColours();
}

ColoursWindow::~ColoursWindow() = default;

void ColoursWindow::SetColourDialog(ColourDialog* dialog) {
    // Passing null puts back the window's own dialog, so dialog_ is never null.
    dialog_ = dialog != nullptr ? dialog : &qtDialog_;
}

void ColoursWindow::BuildControls() {
    // Panel i is named "Panel(i+1)" and stored at index i. Panel() looks panels up by the enum's
    // numeric value, so the enum order and this array have to match.
    for (int i = 0; i < kColourPanelCount; ++i) {
        const auto panel = static_cast<ColourPanel>(i);
        panels_[i] = MakeNamed<ColourPanelBox>(nullptr, QStringLiteral("Panel%1").arg(i + 1),
                                               QString::fromLatin1(PanelInfo(panel).caption));
        // The panel is captured by value, so each click handler keeps its own panel.
        connect(panels_[i], &QAbstractButton::clicked, this, [this, panel] { OnPanelClicked(panel); });
    }

    auto* lines = MakeNamed<QGroupBox>(nullptr, "GroupBox1", QStringLiteral("Lines"));
    auto* linesColumn = new QVBoxLayout(lines);
    linesColumn->setSpacing(3);
    // The order of kLines sets the top-to-bottom order of the column.
    for (ColourPanel p : kLines) linesColumn->addWidget(Panel(p));
    linesColumn->addStretch(1);

    auto* chart = MakeNamed<QGroupBox>(nullptr, "GroupBox2", QStringLiteral("Chart"));
    auto* chartColumn = new QVBoxLayout(chart);
    chartColumn->setSpacing(3);
    for (ColourPanel p : kChart) chartColumn->addWidget(Panel(p));

    auto* defaults = MakeNamed<QPushButton>(nullptr, "Button1", QStringLiteral("Set to Default"));
    auto* close = MakeNamed<QPushButton>(nullptr, "Button2", QStringLiteral("Close"));
    connect(defaults, &QPushButton::clicked, this, [this] { SetToDefault(); });
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    auto* right = new QVBoxLayout;
    right->addWidget(chart);
    right->addSpacing(12);
    right->addWidget(defaults);
    right->addWidget(close);
    right->addStretch(1);

    auto* columns = new QHBoxLayout(this);
    columns->addWidget(lines);
    columns->addLayout(right);
    // The window is as large as its panels need, and follows their captions when a language
    // gives them other widths; the user does not resize it.
    columns->setSizeConstraint(QLayout::SetFixedSize);
}

void ColoursWindow::OnPanelClicked(ColourPanel panel) {
    // The dialog opens with the colour chosen last, not with the clicked panel's current colour.
    if (const std::optional<QColor> chosen = dialog_->Choose(lastChosen_)) {
        lastChosen_ = *chosen;
        At(colours_, panel) = *chosen;
    }
    // Cancelled or not, the panel's colour is applied again.
    ApplyPanel(panel);
}

void ColoursWindow::ApplyPanel(ColourPanel panel) {
    const QColor colour = At(colours_, panel);
    ApplyPanelColour(panel, colour, chart_);
    Panel(panel)->SetColours(colour, TextColourFor(colour));
    // Series panels change what the project grid draws, so the grid is repainted for them.
    if (IsSeriesPanel(panel)) targets_.RepaintProjectGrid();
    // On top of the chart store, some panels also reach other controls. Set 1's colour colours the
    // read-out, the "M#" box and the marker tab frame; set 2's colour colours only its read-out
    // and the frame.
    switch (panel) {
        case ColourPanel::CorDataSet1:
            targets_.SetReadOutColour(1, colour);
            targets_.SetMarkerNumberColour(colour);
            targets_.DrawMarkerTabFrame();
            break;
        case ColourPanel::CorDataSet2:
            targets_.SetReadOutColour(2, colour);
            targets_.DrawMarkerTabFrame();
            break;
        case ColourPanel::MarkerOSet1:
        case ColourPanel::MarkerOSet2:
        case ColourPanel::MarkerXSet1:
        case ColourPanel::MarkerXSet2:
            targets_.RepaintChart();
            break;
        case ColourPanel::ChartBG:
            targets_.RedrawVLine();
            targets_.RepaintProjectGrid();
            break;
        case ColourPanel::LabelsText:
        case ColourPanel::LabelsBG:
            RecolourLabels();
            break;
        default:
            break;  // the cross is read when it is drawn; the grid follows the store
    }
}

void ColoursWindow::ShowPanelColours() {
    // colours_ is indexed by the same panel number as panels_.
    for (int i = 0; i < kColourPanelCount; ++i)
        panels_[i]->SetColours(colours_[i], TextColourFor(colours_[i]));
}

void ColoursWindow::ShowSetColours() {
    const ChartColours& c = chart_.Colours();
    // The read-outs take the set colours from the chart store, not from colours_, so they show
    // whatever the store ended up with.
    targets_.SetReadOutColour(1, c.Set1);
    targets_.SetReadOutColour(2, c.Set2);
    targets_.SetMarkerNumberColour(c.Set1);
}

void ColoursWindow::RecolourLabels() {
    // The transparency flag comes from the settings as they are right now, not from the colour
    // file.
    emit LabelColoursChanged(At(colours_, ColourPanel::LabelsText), At(colours_, ColourPanel::LabelsBG),
                             core_.settings.Transparent);
}

void ColoursWindow::SetToDefault() {
    // The wait cursor is pushed here and popped at the end; there is no early return between the
    // two, so they always pair.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    colours_ = DefaultColourPanels();
    ShowPanelColours();
    // ApplyAllColours skips the per-panel switch in ApplyPanel, so every target is refreshed
    // explicitly below.
    ApplyAllColours(colours_, chart_);
    ShowSetColours();
    targets_.RepaintProjectGrid();
    RecolourLabels();
    targets_.DrawMarkerTabFrame();
    targets_.RepaintChart();
    QGuiApplication::restoreOverrideCursor();
}

void ColoursWindow::closeEvent(QCloseEvent* event) {
    // The file is written on every close, even when nothing changed.
    WriteFile();
    QWidget::closeEvent(event);
}

void ColoursWindow::WriteFile() {
    const QString path = core_.paths.ColourSettingsPath;
    QString why;
    // On failure the user sees one error box with the catalogue text, the path and the reason in
    // brackets, and the window closes anyway.
    if (WriteColourFile(path, colours_, &why)) return;
    AppDialogs().MessageDlg(MessageText(kColourFileNotSaved) + QLatin1Char(' ') + path +
                                QStringLiteral(" (") + why + QLatin1Char(')'),
                            DialogKind::Error, buttons::kOk);
}

}  // namespace quorvel
