#include "core/ui/main_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <functional>

#include "core/core_context.h"
#include "core/layout_rules.h"
#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "core/settings_files.h"
#include "core/startup.h"
#include "core/ui/main_window_frame.h"
#include "core/ui/message_panel_widget.h"
#include "platform/chart/chart_model.h"

namespace quorvel {

// Holds the right-hand panel at its own width. With an overhang the panel runs that many pixels
// past the holder's right edge, where it is cut off, and the holder asks for that much less room.
class PanelOverhang : public QWidget {
  public:
    explicit PanelOverhang(QWidget* panel) : panel_(panel) {
        panel_->setParent(this);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    }
    void SetOverhang(int pixels) {
        overhang_ = std::max(0, pixels);
        updateGeometry();
        PlacePanel();
    }
    QSize sizeHint() const override {
        return Shrunk(panel_->sizeHint().expandedTo(panel_->minimumSize()).boundedTo(panel_->maximumSize()));
    }
    QSize minimumSizeHint() const override {
        return Shrunk(
            panel_->minimumSizeHint().expandedTo(panel_->minimumSize()).boundedTo(panel_->maximumSize()));
    }
    // The panel's right edge in the parent's coordinates, as the parent's layout placed this holder.
    int PanelRight() const { return geometry().x() + PanelWidth(); }

  protected:
    bool event(QEvent* event) override {
        // The panel's size rules changed (its width fixed again, its contents grown).
        if (event->type() == QEvent::LayoutRequest) {
            updateGeometry();
            PlacePanel();
        }
        return QWidget::event(event);
    }
    void resizeEvent(QResizeEvent*) override { PlacePanel(); }

  private:
    QSize Shrunk(QSize size) const {
        size.setWidth(std::max(0, PanelWidth() - overhang_));
        return size;
    }
    int PanelWidth() const {
        return std::clamp(panel_->sizeHint().width(), panel_->minimumWidth(), panel_->maximumWidth());
    }
    void PlacePanel() { panel_->setGeometry(0, 0, PanelWidth(), height()); }

    QWidget* panel_;
    int overhang_ = 0;
};

// The scrolled client area. The scroll area gives it at least its minimum size hint, which is what
// its controls need or, in the compact layout, the floor when that is more; the hint follows the
// controls, so the scroll ranges do too.
class ScrollContent : public QWidget {
  public:
    void SetFloor(const QSize& floor) {
        if (floor == floor_) return;
        floor_ = floor;
        updateGeometry();
    }
    QSize minimumSizeHint() const override { return QWidget::minimumSizeHint().expandedTo(floor_); }

  private:
    QSize floor_;
};

MainWindow::MainWindow(MainWindowContext context, QWidget* parent)
    : QMainWindow(parent), ctx_(std::move(context)) {
    setObjectName(QStringLiteral("Form1"));
    timer1_.setObjectName(QStringLiteral("Timer1"));
    timer1_.setInterval(1000);
    timer1_.setTimerType(Qt::PreciseTimer);  // the clock in the status bar steps whole seconds
    connect(&timer1_, &QTimer::timeout, this, &MainWindow::OnTimer1Tick);

    // The window as designed; the construction steps below then set its start state.
    BuildMenus();
    content_ = new ScrollContent;
    content_->setObjectName(QStringLiteral("ClientArea"));
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(4, 2, 4, 2);
    column->setSpacing(2);
    column->addWidget(BuildTopStrip());
    auto* middle = new QHBoxLayout;
    middle->setSpacing(4);
    // The chart panel (results) takes what the right-hand panels leave.
    auto* chartArea = new QVBoxLayout;
    chartArea->setContentsMargins(0, 0, 0, 0);
    middle->addLayout(chartArea, 1);
    areas_[MainArea::ChartPanel] = {chartArea, 0};
    panel2Holder_ = new PanelOverhang(BuildRightPanel());
    middle->addWidget(panel2Holder_);
    rightSpacer_ = new QWidget;
    rightSpacer_->setFixedWidth(0);
    middle->addWidget(rightSpacer_);
    column->addLayout(middle, 1);
    column->addWidget(BuildBottomStrip());
    // Tab reaches "Beep" before the messages under it. (Inside the messages group alone Qt would
    // not move the messages, which already follow "Beep" round the end of its chain.)
    QWidget::setTabOrder(c_.beep, c_.messagesBox->TextView());

    scrollArea_ = new QScrollArea;
    scrollArea_->setFrameShape(QFrame::NoFrame);
    scrollArea_->setWidgetResizable(true);
    // Where the window is narrower than its controls need, the client area scrolls.
    scrollArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scrollArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scrollArea_->setWidget(content_);
    // Not a Tab stop of its own: Tab goes from control to control, and the arrow keys reach the
    // focused control, not the scroll bars.
    scrollArea_->setFocusPolicy(Qt::NoFocus);
    setCentralWidget(scrollArea_);
    // The mode windows' docks follow the client area's size.
    scrollArea_->installEventFilter(this);
    // The project grid's pop-up file list lies over the client area, outside its layout, so that
    // it has the window's room rather than the right-hand panel's.
    areas_[MainArea::ProjectGridPopup] = Area(scrollArea_);
    BuildStatusBar();

    coverageFrames_ = ctx_.coverageFrames ? ctx_.coverageFrames : &noCoverageFrames_;
    frame141_ = coverageFrames_->MakeCoverageFrame(centralWidget());
    frame141_->hide();

    RunConstruction();
    frame_ = new MainWindowFrame(*this, ctx_.core);
    connect(calculate_, &QPushButton::clicked, frame_, &MainWindowFrame::OpenEn61000Window);
    connect(calculate_, &QPushButton::clicked, this, &MainWindow::En61000Calculated);
}

MainWindow::~MainWindow() {
    // The grids show models that are members of this window; a window still shown would hide its
    // grids only in QWidget's destructor, after those models are gone, and the grids' headers
    // would read them.
    hide();
}

ValueListModel& MainWindow::CoverageRows() {
    return coverageFrames_->CoverageRows();
}

void MainWindow::RunConstruction() {
    AppState& state = ctx_.core.state;

    // Windows64, the message catalogue, the libraries, the system check, the command line, the
    // edition and the data root came first (PrepareStartup, run by the composition root).
    ApplyWindowSize();
    if (state.CommandLine.CompactLayout) ApplyCompactLayout();
    if (state.CommandLine.ShiftPanels) ShiftRightPanels(state.CommandLine.ShiftPixels);

    ApplyMenuStartState();
    ApplyHints();
    // The coverage frame covers the client area above the status bar while its mode is on.
    frame141_->setGeometry(centralWidget()->rect());

    // The sweep delay (3000 ms) and the link flags start in the instrument objects, which the
    // composition root creates before this window.
    if (const QScreen* screen = QGuiApplication::screens().value(0)) {
        const QRect g = screen->geometry();
        ctx_.messages.AddMessage(kMessageBlack, MessageText(65) + QStringLiteral(" :") +
                                                    QString::number(g.width()) + QLatin1Char('/') +
                                                    QString::number(g.height()) + QLatin1Char('/') +
                                                    QString::number(qRound(screen->logicalDotsPerInch())));
    }
    state.SourceLimits = SourceLimitsRec{};

    ApplyLogo();
    ApplyStatusWidths();
    ApplyButtonsAndLabels();
    // Developer controls stay hidden (DeveloperMode is never set): the spare and fade series
    // 23, 24, 25 and 28 are inactive.
    for (int n : {ChartRole::Spare23, ChartRole::Spare24, ChartRole::FadeKept1, ChartRole::FadeKept2})
        ctx_.chart.Series(n).SetActive(false);
    setWindowTitle(QStringLiteral("Quorvel") + state.EditionCaptionSuffix);

    state.Files = BuildFilePickLists(ctx_.core.paths, ctx_.core.files);
    ApplyChartSeries();

    // Sets the decimal separator to "." and reads "emc_set.ini", then "quorvel.ini".
    ReadAppSettingsFiles(ctx_.core);
    ApplyExpertSettings();
    ApplyUserSettings();
    ApplyVisibilitySettings();
    state.LoadLastProjPending = ctx_.core.settings.LoadLastProj;
}

void MainWindow::ApplyWindowSize() {
    const QScreen* screen = QGuiApplication::screens().value(0);
    if (screen == nullptr) return;
    if (const auto size = MinimumWindowSize(screen->geometry().width())) {
        setMinimumSize(*size);
        resize(*size);
    }
    setWindowState(Qt::WindowMaximized);
}

void MainWindow::ShiftRightPanels(int n) {
    // The right-hand panels keep their width. Moved left, they take the room from the chart panel;
    // moved right, they run past the window's right edge and the chart panel gets the room. The
    // language box at the top right moves with them where the top strip has the room.
    rightShift_ += n;
    rightSpacer_->setFixedWidth(std::max(0, rightShift_));
    panel2Holder_->SetOverhang(-rightShift_);
    languageShift_->changeSize(std::max(0, rightShift_), 0, QSizePolicy::Preferred, QSizePolicy::Minimum);
    languageShift_->invalidate();
    if (QLayout* strip = c_.languageBox->parentWidget()->layout()) strip->invalidate();
}

int MainWindow::ShownClientWidth() {
    // A maximised window takes its screen's free area less its frame, which the platform knows
    // once the native window exists.
    create();
    int width = this->width();
    if (windowState() & Qt::WindowMaximized) {
        if (const QScreen* shownOn = screen()) {
            const QMargins frame = windowHandle() != nullptr ? windowHandle()->frameMargins() : QMargins();
            width = shownOn->availableGeometry().width() - frame.left() - frame.right();
        }
    }
    if (scrollArea_->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn)
        width -= scrollArea_->verticalScrollBar()->sizeHint().width();
    return width;
}

int MainWindow::FitRightSide() {
    Settings& s = ctx_.core.settings;
    if (s.HighDpi_Shift != 0) return 0;
    // The client area laid out at the width the window is shown with, scrolled to its left end.
    const int clientWidth = ShownClientWidth();
    // The window was never shown, so the event loop has not yet brought its layouts up to the
    // captions and visibilities the start-up set: do it here, children first.
    content_->ensurePolished();
    const QList<QWidget*> widgets = content_->findChildren<QWidget*>();
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it)
        if (QLayout* layout = (*it)->layout()) layout->activate();
    panel2Holder_->updateGeometry();  // it follows the panel's width without a layout of its own
    for (QLayout* layout : content_->findChildren<QLayout*>()) layout->invalidate();
    const QSize least = content_->minimumSizeHint();
    content_->resize(std::max(clientWidth, least.width()), std::max(content_->height(), least.height()));
    content_->layout()->activate();
    const int panelRight = panel2Holder_->PanelRight();
    // A shift to the right ("4K" with a negative n) lets the panel run past the edge on purpose:
    // that part is asked for, not an overflow.
    const int clientRight =
        clientWidth - content_->layout()->contentsMargins().right() + std::max(0, -rightShift_);
    const int chartPanelSlack =
        chartPanel_ != nullptr ? chartPanel_->width() - chartPanel_->minimumSizeHint().width() : 0;
    const int z = RightSideOverflow(panelRight, clientRight, chartPanelSlack);
    if (z == 0) return 0;
    ShiftRightPanels(z);
    s.HighDpi_Shift = z;  // saved with the next options save; the next start applies it
    ctx_.messages.AddMessage(kMessageBlack, MessageText(311) + QStringLiteral(" :") +
                                                QString::number(clientWidth + 1) + QLatin1Char('/') +
                                                QString::number(panelRight));
    ctx_.messages.AddMessage(kMessageBlack, MessageText(312) + QStringLiteral(" :") + QString::number(z));
    return z;
}

void MainWindow::RestoreRightPanelWidth() {
    panel2_->setMinimumWidth(0);
    panel2_->setMaximumWidth(QWIDGETSIZE_MAX);
    panel2_->updateGeometry();
}

void MainWindow::RepaintRightPanel() {
    panel2_->update();
}

void MainWindow::ApplyCompactLayout() {
    compactLayout_ = true;
    UpdateClientScrollBars();
    setMinimumSize(kCompactWindowMinimum);
    setWindowState(Qt::WindowNoState);
    move(0, 0);
    resize(kCompactRequestedSize);  // the minimum wins
    // The scroll ranges follow the client area (eventFilter).
    scrollArea_->viewport()->installEventFilter(this);
}

void MainWindow::ShowModeWindow(QWidget* window, bool visible) {
    if (window == nullptr) return;
    QScrollArea* dock = modeDocks_.value(window);
    if (dock == nullptr && visible) {
        // A scroll area of its own: the window keeps at least its minimum size, and on a client
        // area smaller than that it scrolls rather than being squashed.
        dock = new QScrollArea(scrollArea_);
        dock->setObjectName(window->objectName() + QStringLiteral("Dock"));
        dock->setFrameShape(QFrame::NoFrame);
        dock->setFocusPolicy(Qt::NoFocus);
        dock->setWidgetResizable(true);
        dock->setWidget(window);  // it covers the EMC controls: the dock fills its background
        modeDocks_.insert(window, dock);
    }
    window->setVisible(visible);
    if (dock != nullptr) {
        if (visible) {
            dock->setGeometry(scrollArea_->rect());
            dock->raise();
        }
        dock->setVisible(visible);
    }
    UpdateClientScrollBars();
}

void MainWindow::UpdateClientScrollBars() {
    bool covered = false;
    for (const QScrollArea* dock : std::as_const(modeDocks_)) covered = covered || !dock->isHidden();
    const Qt::ScrollBarPolicy policy = covered          ? Qt::ScrollBarAlwaysOff
                                       : compactLayout_ ? Qt::ScrollBarAlwaysOn
                                                        : Qt::ScrollBarAsNeeded;
    scrollArea_->setHorizontalScrollBarPolicy(policy);
    scrollArea_->setVerticalScrollBarPolicy(policy);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == scrollArea_ && event->type() == QEvent::Resize)
        for (QScrollArea* dock : std::as_const(modeDocks_)) dock->setGeometry(scrollArea_->rect());
    // Compact layout: the content reaches 10 px past the client area, or as far as the controls
    // need when that is more.
    if (compactLayout_ && watched == scrollArea_->viewport() && event->type() == QEvent::Resize)
        content_->SetFloor(CompactScrollRange(static_cast<QResizeEvent*>(event)->size()));
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::EnableTimer1() {
    timer1_.start();
}

void MainWindow::OnTimer1Tick() {
    frame_->OnTick();
}

void MainWindow::ApplyExpertSettings() {
    const Settings& s = ctx_.core.settings;
    if (s.ENA_MENU_IMPORT_CSV) {
        QAction* importCsv = MenuAction(QStringLiteral("ImportCSV1"));
        importCsv->setVisible(true);
        importCsv->setEnabled(true);
    }
}

void MainWindow::ApplyUserSettings() {
    const Settings& s = ctx_.core.settings;
    ApplyLineWidths(ctx_.chart, s);
    if (s.HighDpi_Shift != 0) ShiftRightPanels(s.HighDpi_Shift);
}

void MainWindow::ApplyVisibilitySettings() {
    const Settings& s = ctx_.core.settings;
    const int position = LanguagePosition(s.Language);
    c_.languageBox->setCurrentIndex(position < c_.languageBox->count() ? position : -1);
    c_.beep->setChecked(s.Beep);
}

void MainWindow::PlaceArea(MainArea area, QWidget* widget) {
    const auto it = areas_.find(area);
    if (it == areas_.end() || widget == nullptr) return;
    if (QWidget* over = it->second.over) {
        widget->setParent(over);
        placedOver_ << widget;
        RestackChildren(over);
        // On top of the holder, and last of it for the Tab key: as though the holder made it last.
        QWidget* last = nullptr;
        for (QWidget* w = nextInFocusChain(); w != this; w = w->nextInFocusChain())
            if (w != widget && over->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus)) last = w;
        if (last != nullptr) QWidget::setTabOrder(last, widget);
    } else if (QTabWidget* tabs = it->second.tabs) {
        tabs->insertTab(it->second.tabIndex, widget, it->second.caption);
        RestackChildren(widget->parentWidget());
        // The page control starts on "Marker".
        if (area == MainArea::MarkerTab) tabs->setCurrentIndex(it->second.tabIndex);
    } else {
        it->second.layout->addWidget(widget, it->second.stretch);
        RestackChildren(it->second.layout->parentWidget());
    }
    if (it->second.over == nullptr) FollowTabOrder(widget);
    // The logo is as high as the strip beside it.
    if (area == MainArea::RunStrip) ApplyLogo();
    if (area == MainArea::ChartPanel) chartPanel_ = widget;
}

void MainWindow::SetOwnControlsEnabled(bool enabled) {
    // A strip's control keeps its own enabled state under the client area's (disabled by its
    // strip, it stays so when the client area is enabled again); the pop-up list over the client
    // area has none of its own.
    content_->setEnabled(enabled);
    for (QWidget* w : placedOver_)
        if (w != nullptr) w->setEnabled(enabled);
}

void MainWindow::RestackChildren(QWidget* holder) {
    // The window's order of controls is its layouts' order: a widget placed later stacks, and the
    // language engine walks it, where its area lies. Controls outside the layouts (the pop-up
    // file list) stay on top, in their order.
    QList<QWidget*> laidOut;
    const std::function<void(QLayout*)> collect = [&](QLayout* layout) {
        for (int i = 0; i < layout->count(); ++i) {
            QLayoutItem* item = layout->itemAt(i);
            if (QWidget* w = item->widget(); w != nullptr && w->parentWidget() == holder)
                laidOut << w;
            else if (QLayout* inner = item->layout())
                collect(inner);
        }
    };
    if (holder == nullptr || holder->layout() == nullptr) return;
    collect(holder->layout());
    QList<QWidget*> others;
    for (QObject* child : holder->children())
        if (auto* w = qobject_cast<QWidget*>(child); w != nullptr && !laidOut.contains(w)) others << w;
    for (QWidget* w : laidOut) w->raise();
    for (QWidget* w : others) w->raise();
}

void MainWindow::FollowTabOrder(QWidget* placed) {
    // A control Tab stops at; one with a focus proxy hands its stop to the proxy.
    const auto tabStop = [](const QWidget* w) {
        return (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy();
    };
    // The Tab key reaches the placed controls after those laid out before the area, in the order
    // the window holds its controls, as it reaches the window's own.
    QSet<QWidget*> before;
    bool reached = false;
    const std::function<void(QWidget*)> walk = [&](QWidget* parent) {
        for (QObject* child : parent->children()) {
            auto* w = qobject_cast<QWidget*>(child);
            if (reached || w == nullptr || w->isWindow()) continue;
            if (w == placed) {
                reached = true;
                return;
            }
            if (tabStop(w)) before << w;
            walk(w);
        }
    };
    walk(this);
    if (!reached) return;
    // The placed controls in their own order; the window took them in as one run.
    QList<QWidget*> block;
    for (QWidget* w = placed; w == placed || placed->isAncestorOf(w); w = w->nextInFocusChain()) {
        if (tabStop(w)) block << w;
        if (w->nextInFocusChain() == placed) break;
    }
    // After the last of those in Tab order: a group may take its controls in another order than
    // it holds them ("Beep" before the messages under it).
    QWidget* previous = nullptr;
    for (QWidget* w = nextInFocusChain(); w != this; w = w->nextInFocusChain())
        if (before.contains(w)) previous = w;
    // Nothing before the area: its controls come first, right after the scroll area that holds
    // the client area. Qt moves a control only after one that takes focus, and the scroll area
    // is no Tab stop of its own, so it takes focus just while they move.
    const bool first = previous == nullptr;
    if (first) {
        previous = scrollArea_;
        scrollArea_->setFocusPolicy(Qt::TabFocus);
    }
    for (QWidget* w : block) {
        QWidget::setTabOrder(previous, w);
        previous = w;
    }
    if (first) scrollArea_->setFocusPolicy(Qt::NoFocus);
}

}  // namespace quorvel
