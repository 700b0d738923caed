/*
 * Applies the headless core's frame rules to the main window's widgets. The frame is the tick's
 * view, the mode switch's view and the shutdown sequence's host, so FrameTick, SwitchAppMode and
 * ShutdownSequence call back into its private overrides to change menus, status panels, timers and
 * windows. Menu entries and frame controls are wired once in the constructor. One application-wide
 * event filter sends the main window's close into the shutdown sequence and turns arrow and Escape
 * keys into cursor, generator and file-list actions. Other windows are reached by object name
 * through windows_.
 */
#include "core/ui/main_window_frame.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

#include "core/calculator_launcher.h"
#include "core/core_context.h"
#include "core/layout_rules.h"
#include "core/message_panel.h"
#include "core/settings_files.h"
#include "core/ui/main_window.h"
#include "core/waits.h"
#include "platform/dialogs/dialogs.h"

namespace quorvel {

// The QObject parent is the main window, so Qt deletes the frame with it; tick_ and shutdown_ get
// this frame as their view and host, and they are built after windows_ because members start in
// declaration order.
MainWindowFrame::MainWindowFrame(MainWindow& window, CoreContext& ctx)
    : QObject(&window),
      window_(window),
      ctx_(ctx),
      tick_(ctx, *this, AppDialogs()),
      shutdown_(ctx, ShutdownServices{
                         AppDialogs(), MainMessagePanel(), AppWaits(), *this, ctx.receiverProcess, {}}) {
    setObjectName(QStringLiteral("MainWindowFrame"));
    // Menu actions are looked up by name, so BuildMenus must have run first; an entry that does
    // not exist is skipped with a warning.
    ConnectMenus();
    ConnectControls();
    // One application-wide filter: it sees the window's close and resize and every key before
    // the focused control does.
    qApp->installEventFilter(this);
}

MainWindowFrame::~MainWindowFrame() = default;

// ---- Tick ------------------------------------------------------------------------------------

void MainWindowFrame::OnTick() {
    // The tick computes the texts, and this method only places them: panels 5, 8 and 9, the run
    // strip's time left, then the connection sign in panel 1.
    const FrameTickDisplay display = tick_.Tick();
    const MainWindowControls& c = window_.Controls();
    c.statusPanels[5]->setText(display.settingsPanel);
    c.statusPanels[8]->setText(display.serialPanel);
    c.statusPanels[9]->setText(display.clockPanel);
    ctx_.runStrip->SetTimeLeftText(display.timeLeft);
    ShowConnectionPanel(*c.statusPanels[1]);
}

void MainWindowFrame::ShowConnectionState() {
    ShowConnectionPanel(*window_.Controls().statusPanels[1]);
}

void MainWindowFrame::ShowConnectionPanel(QLabel& panel) {
    // Blank until the first check, then a good or a failed sign.
    const int picture = ConnectionPanelPicture(ctx_.instruments->ConnectionValid());
    // A negative picture leaves the panel empty and stores -1 as imageIndex.
    if (picture < 0) {
        panel.clear();
        panel.setProperty("imageIndex", -1);
        return;
    }
    // Picture 3 shows the apply sign and any other non-negative picture the cancel sign; the
    // picture is kept in the imageIndex property.
    const QStyle::StandardPixmap sign =
        picture == 3 ? QStyle::SP_DialogApplyButton : QStyle::SP_DialogCancelButton;
    // The icon is 4 px smaller than the panel but at least 8 px: a 20 px panel gets 16 px, and a
    // 10 px panel gets 8 px.
    const int side = qMax(8, panel.height() - 4);
    panel.setPixmap(panel.style()->standardIcon(sign).pixmap(side, side));
    panel.setProperty("imageIndex", picture);
}

void MainWindowFrame::ShowOptionsWindow() {
    OpenWindow("Form21", false);
}
void MainWindowFrame::ShowMainWindow() {
    // The stored language is in force now, so the fit measures the captions the user sees.
    window_.FitRightSide();
    window_.show();
    // Emitted after show(), so receivers find the window visible.
    emit window_.FirstShown();
}
void MainWindowFrame::EnableStartupButtons() {
    ctx_.runStrip->EnableStartupButtons();
}

// ---- Modes, menus and controls ---------------------------------------------------------------

void MainWindowFrame::SwitchMode(int mode) {
    // The frame is passed as the ModeView that carries out the mode's menu and window changes.
    SwitchAppMode(mode, ctx_.state, ctx_.frame, *this, *ctx_.instruments);
}

void MainWindowFrame::SetMenuEntryChecked(const QString& name, bool checked) {
    // MenuAction gives nullptr and warns for an unknown name, so these setters then do nothing.
    if (QAction* a = window_.MenuAction(name)) a->setChecked(checked);
}
void MainWindowFrame::SetMenuEntryEnabled(const QString& name, bool enabled) {
    if (QAction* a = window_.MenuAction(name)) a->setEnabled(enabled);
}
void MainWindowFrame::SetMenuEntryCaption(const QString& name, const QString& caption) {
    if (QAction* a = window_.MenuAction(name)) a->setText(caption);
}
void MainWindowFrame::SetWindowCaption(const QString& caption) {
    window_.setWindowTitle(caption);
}

QWidget* MainWindowFrame::ModeWindowWidget(ModeWindow which) {
    if (which == ModeWindow::CoverageFrame) return &window_.Coverage();
    // Any other mode window is looked up by name and may be nullptr.
    return windows_->Window(ModeWindowName(which));
}

void MainWindowFrame::SetModeWindowVisible(ModeWindow which, bool visible) {
    // Inside the main window's client area, or a window of its own.
    QWidget* w = ModeWindowWidget(which);
    // An unknown window is neither shown nor hidden.
    if (!w) return;
    if (w->isWindow())
        w->setVisible(visible);
    else
        window_.ShowModeWindow(w, visible);  // over the client area above the status bar
}

void MainWindowFrame::SetModeWindowEnabled(ModeWindow which, bool enabled) {
    // A window of its own is not covered by another mode's window.
    QWidget* w = ModeWindowWidget(which);
    if (w && !w->isWindow()) w->setEnabled(enabled);
}

void MainWindowFrame::SetOwnControlsEnabled(bool enabled) {
    window_.SetOwnControlsEnabled(enabled);
}

void MainWindowFrame::StartCalculator() {
    // The Options window's style list names the current style; before that window exists the
    // stored style is the current one.
    const std::optional<OptionsWindowValues> options = ctx_.optionsWindow->WindowValues();
    // When the Options window gives values, its styleIndex names the style; without them,
    // settings.Style is used.
    const QString style = StoredStyleName(options ? options->styleIndex : ctx_.settings.Style);
    quorvel::StartCalculator(*ctx_.launcher, ctx_.paths.ProgramFolder, style);
}

void MainWindowFrame::OpenWindow(const char* name, bool modal) {
    QWidget* w = windows_->Window(QString::fromLatin1(name));
    // An unknown name opens nothing.
    if (!w) return;
    // A modal window is made application-modal and only shown. A non-modal one is restored if
    // minimized, then raised and activated, so a window already open comes to the front.
    if (modal) {
        w->setWindowModality(Qt::ApplicationModal);
        w->show();
        return;
    }
    if (w->isMinimized()) w->showNormal();
    w->show();
    w->raise();
    w->activateWindow();
}

void MainWindowFrame::OpenEn61000Window() {
    if (QWidget* w = windows_->Window(QStringLiteral("Form22"))) {
        // Placed relative to the main window's outer top-left corner.
        w->move(En61000WindowPosition(window_.frameGeometry().topLeft()));
        w->show();
    }
    // After a calculation (1 or 2) the window is open already and keeps its state.
    if (ctx_.frame.TemEvaluationSet == -1) ctx_.frame.TemEvaluationSet = 0;
    // Play stays disabled until En61000WindowClosed turns it back on.
    ctx_.runStrip->SetPlayEnabled(false);
}

void MainWindowFrame::En61000WindowClosed() {
    // Going back to -1 lets the next OpenEn61000Window start again at 0.
    ctx_.frame.TemEvaluationSet = -1;
    ctx_.runStrip->SetPlayEnabled(true);
}

void MainWindowFrame::OnLanguageChosen(int index) {
    // Only the two box entries count: index 0 applies language 2 and stores "EN", index 1 applies
    // 3 and stores "CN"; any other index, such as -1, changes nothing.
    if (index != 0 && index != 1) return;
    ctx_.language->ApplyLanguage(index == 0 ? 2 : 3);
    ctx_.settings.Language = index == 0 ? QStringLiteral("EN") : QStringLiteral("CN");
    SaveOptionLanguage(ctx_);
}

void MainWindowFrame::ConnectMenus() {
    // Connects the handler only when the named action exists.
    const auto on = [this](const char* name, auto handler) {
        if (QAction* a = window_.MenuAction(QString::fromLatin1(name)))
            connect(a, &QAction::triggered, this, handler);
    };
    // Modes 1 to 5 follow the menu's order of work modes.
    on("EMC1", [this] { SwitchMode(1); });
    on("Power1", [this] { SwitchMode(2); });
    on("G1", [this] { SwitchMode(3); });
    on("Immunity1", [this] { SwitchMode(4); });
    on("ClickRateCISPR141", [this] { SwitchMode(5); });
    on("Tilmora1", [this] { StartCalculator(); });
    on("dBCalc1", [this] { OpenWindow("CalcForm", false); });
    // Exit runs the same shutdown sequence as closing the window.
    on("Exit1", [this] { shutdown_.FileExit(); });
    on("About2", [this] { OpenWindow("Form6", false); });
    on("WhatsNew1", [this] { OpenWindow("Form12", false); });
    on("FunctionMatrix1", [this] { OpenWindow("Form15", false); });
    on("Option1", [this] { OpenWindow("Form21", false); });
    // Mail and colour editing open modal; the other windows open modeless.
    on("Mail1", [this] { OpenWindow("Form17", true); });
    on("EditColors1", [this] { OpenWindow("Form9", true); });
    on("SaveasCSV1", [this] { OpenWindow("Form10", false); });
}

void MainWindowFrame::ConnectControls() {
    const MainWindowControls& c = window_.Controls();
    // Ticking beeps once at once; the setting is saved whether it is ticked or not.
    connect(c.beep, &QCheckBox::clicked, this, [this](bool ticked) {
        ctx_.settings.Beep = ticked;
        if (ticked) QApplication::beep();
        SaveOptionBeep(ctx_);
    });
    connect(c.languageBox, &QComboBox::activated, this, [this](int index) { OnLanguageChosen(index); });
}

// ---- Keys and close --------------------------------------------------------------------------

bool MainWindowFrame::eventFilter(QObject* watched, QEvent* event) {
    // Only the main window's own close is handled here; other windows' closes pass on untouched.
    if (watched == &window_ && event->type() == QEvent::Close) {
        OnClose(static_cast<QCloseEvent*>(event));
        return !event->isAccepted();  // a declined close goes no further
    }
    // Every other event except key presses passes on at once.
    if (event->type() != QEvent::KeyPress) return false;
    // A key travels from the focused control up to its window; act once, on its first stop.
    auto* widget = qobject_cast<QWidget*>(watched);
    // Keys meant for any other top-level window are left alone.
    if (!widget || widget->window() != &window_) return false;
    // With no focused control, the window itself is the key's first stop.
    QWidget* first = QApplication::focusWidget() ? QApplication::focusWidget() : &window_;
    if (widget != first) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    std::optional<ArrowKey> arrow;
    switch (key->key()) {
        case Qt::Key_Left:
            arrow = ArrowKey::Left;
            break;
        case Qt::Key_Right:
            arrow = ArrowKey::Right;
            break;
        case Qt::Key_Up:
            arrow = ArrowKey::Up;
            break;
        case Qt::Key_Down:
            arrow = ArrowKey::Down;
            break;
        default:
            break;
    }
    // Escape closes the grid's file list, and the key still goes on to the focused control.
    if (key->key() == Qt::Key_Escape) ctx_.projectGrid->CloseFileList();
    if (arrow) {
        GeneratorPanelLink& generator = *ctx_.generatorPanel;
        // The action depends on the work mode, the chart's snap tick and the generator's step-keys
        // tick.
        const FrameKeyAction action = ArrowKeyAction(ctx_.state.AppMode, ctx_.chartPanel->SnapTicked(),
                                                     generator.StepKeysTicked(), *arrow);
        // Snap actions move the chart cursor; any other action except None steps the generator.
        if (action == FrameKeyAction::SnapCursorLeft || action == FrameKeyAction::SnapCursorRight)
            ctx_.chartCursor->MoveSnapCursor(action);
        else if (action != FrameKeyAction::None)
            generator.Step(action);
    }
    return false;  // the frame never consumes a key
}

void MainWindowFrame::OnClose(QCloseEvent* event) {
    // CloseAction::None declines the close; any other action lets it go ahead.
    if (shutdown_.OnClose() == ShutdownSequence::CloseAction::None)
        event->ignore();
    else
        event->accept();
}

void MainWindowFrame::StopAcceptingDrops() {
    window_.setAcceptDrops(false);
}
bool MainWindowFrame::PlayButtonEnabled() {
    return ctx_.runStrip->PlayEnabled();
}
int MainWindowFrame::TemEvaluationSet() {
    return ctx_.frame.TemEvaluationSet;
}
void MainWindowFrame::HideWindows() {
    window_.hide();
    const QWidgetList windows = QApplication::topLevelWidgets();
    // Hides every top-level widget, last in the list first; the main window is among them and is
    // already hidden.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) (*it)->hide();
}
void MainWindowFrame::StopTimers() {
    // Timer1, the generator panel's timer and the coverage tick (Timer3). The master trace's
    // Timer2 is never started in this program, so there is no such timer to stop.
    window_.Timer1().stop();
    window_.Timer3().stop();
    ctx_.generatorPanel->StopTimer();
}
void MainWindowFrame::StopTick() {
    // Only Timer1 pauses and resumes here; Timer3 and the generator panel's timer stop only
    // through StopTimers.
    window_.Timer1().stop();
}
void MainWindowFrame::RestartTick() {
    window_.Timer1().start();
}
void MainWindowFrame::CloseMainWindow() {
    window_.close();
}
void MainWindowFrame::RetryCloseLater() {
    // From the event loop, once the measurement's handler has returned.
    QTimer::singleShot(200, &window_, [this] { window_.close(); });
}

}  // namespace quorvel
