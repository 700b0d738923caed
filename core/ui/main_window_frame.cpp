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

#include "core/app_state.h"
#include "core/calculator_launcher.h"
#include "core/data_paths.h"
#include "core/layout_rules.h"
#include "core/message_panel.h"
#include "core/settings.h"
#include "core/settings_files.h"
#include "core/ui/desktop_launcher.h"
#include "core/ui/main_window.h"
#include "core/waits.h"
#include "platform/dialogs/dialogs.h"

namespace quorvel {

namespace {

QWidget* TopLevel(const QString& name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name) return w;
    return nullptr;
}

}  // namespace

MainWindowFrame::MainWindowFrame(MainWindow& window, const QString& programFolder)
    : QObject(&window),
      window_(window),
      programFolder_(programFolder),
      frame_(TheFrameState()),
      tick_(TheAppState(), AppSettings(), TheRunFlags(), frame_, *this, AppDialogs()) {
    setObjectName(QStringLiteral("MainWindowFrame"));
    RebuildShutdown();
    ConnectMenus();
    ConnectControls();
    // One application-wide filter: it sees the window's close and resize and every key before
    // the focused control does.
    qApp->installEventFilter(this);
}

MainWindowFrame::~MainWindowFrame() = default;

void MainWindowFrame::RebuildShutdown() {
    shutdown_ = std::make_unique<ShutdownSequence>(
        AppSettings(), TheAppState(), TheRunFlags(), AppDataPaths(),
        ShutdownServices{
            AppDialogs(), MainMessagePanel(), AppWaits(), *this, *visa_, *receiver_, *exit_, {}});
}

void MainWindowFrame::SetShutdownServices(VisaShutdown* visa, ReceiverProcessControl* receiver,
                                          ProcessExit* exit) {
    visa_ = visa ? visa : &noVisa_;
    receiver_ = receiver ? receiver : &ownReceiver_;
    exit_ = exit ? exit : &immediateExit_;
    RebuildShutdown();
}

// ---- Tick ------------------------------------------------------------------------------------

void MainWindowFrame::OnTick() {
    const FrameTickDisplay display = tick_.Tick();
    const auto panel = [this](int i) {
        return window_.findChild<QLabel*>(QStringLiteral("StatusPanel%1").arg(i));
    };
    if (QLabel* p = panel(5)) p->setText(display.settingsPanel);
    if (QLabel* p = panel(8)) p->setText(display.serialPanel);
    if (QLabel* p = panel(9)) p->setText(display.clockPanel);
    if (auto* label = window_.findChild<QLabel*>(QStringLiteral("Label5"))) label->setText(display.timeLeft);
    if (QLabel* p = panel(1)) ShowConnectionPanel(*p);
}

void MainWindowFrame::ShowConnectionState() {
    if (auto* p = window_.findChild<QLabel*>(QStringLiteral("StatusPanel1"))) ShowConnectionPanel(*p);
}

void MainWindowFrame::ShowConnectionPanel(QLabel& panel) {
    // Blank until the first check, then a good or a failed sign.
    const int picture = ConnectionPanelPicture(hooks_.connectionValid ? hooks_.connectionValid() : -1);
    if (picture < 0) {
        panel.clear();
        panel.setProperty("imageIndex", -1);
        return;
    }
    const QStyle::StandardPixmap sign =
        picture == 3 ? QStyle::SP_DialogApplyButton : QStyle::SP_DialogCancelButton;
    const int side = qMax(8, panel.height() - 4);
    panel.setPixmap(panel.style()->standardIcon(sign).pixmap(side, side));
    panel.setProperty("imageIndex", picture);
}

void MainWindowFrame::ShowOptionsWindow() {
    OpenWindow("Form21", false);
}
bool MainWindowFrame::GeneratorConnected() {
    return hooks_.generatorConnected && hooks_.generatorConnected();
}
void MainWindowFrame::ApplyGeneratorLink(bool connected) {
    if (hooks_.applyGeneratorLink) hooks_.applyGeneratorLink(connected);
}
void MainWindowFrame::LoadLastProject() {
    if (hooks_.loadLastProject) hooks_.loadLastProject();
}
void MainWindowFrame::CopySegments(bool realTime) {
    if (hooks_.copySegments) hooks_.copySegments(realTime);
}
void MainWindowFrame::ApplyLanguage(int column) {
    if (hooks_.applyLanguage) hooks_.applyLanguage(column);
}
void MainWindowFrame::ShowMainWindow() {
    window_.show();
    emit window_.FirstShown();
}
void MainWindowFrame::EnableStartupButtons() {
    for (const auto& [name, on] : {std::pair{"BitBtn1", true}, {"BitBtn3", false}, {"BitBtn2", false}})
        if (auto* b = window_.findChild<QPushButton*>(QString::fromLatin1(name))) b->setEnabled(on);
}
bool MainWindowFrame::AnalyzerConnected() {
    return hooks_.analyzerConnected && hooks_.analyzerConnected();
}
void MainWindowFrame::CheckConnection() {
    if (hooks_.checkConnection) hooks_.checkConnection();
}
StatusSettingsFields MainWindowFrame::LastAnalyzerSettings() {
    return hooks_.lastAnalyzerSettings ? hooks_.lastAnalyzerSettings() : StatusSettingsFields{};
}
QString MainWindowFrame::AnalyzerSerialNumber() {
    return hooks_.analyzerSerialNumber ? hooks_.analyzerSerialNumber() : QString();
}

// ---- Modes, menus and controls ---------------------------------------------------------------

void MainWindowFrame::SwitchMode(int mode) {
    SwitchAppMode(mode, TheAppState(), frame_, *this);
}

void MainWindowFrame::SetMenuEntryChecked(const QString& name, bool checked) {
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
void MainWindowFrame::SetModeWindowVisible(ModeWindow which, bool visible) {
    // Inside the main window's client area, or a window of its own.
    const QString name = ModeWindowName(which);
    QWidget* w = window_.findChild<QWidget*>(name);
    const bool inside = w != nullptr;
    if (!w) w = TopLevel(name);
    if (!w) return;
    if (visible && inside) {
        // The mode windows cover the client area above the status bar.
        w->setGeometry(w->parentWidget()->rect());
        w->setAutoFillBackground(true);  // it covers the EMC controls
        w->raise();
    }
    w->setVisible(visible);
}
void MainWindowFrame::SelectAnalyzerSpectrumMode() {
    if (hooks_.selectAnalyzerSpectrumMode) hooks_.selectAnalyzerSpectrumMode();
}

void MainWindowFrame::StartCalculator() {
    // The Options window's style list names the current style; before that list exists the
    // stored style is the current one.
    QString style = StoredStyleName(AppSettings().Style);
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* list = top->findChild<QComboBox*>(QStringLiteral("cbStyles"))) style = list->currentText();
    quorvel::StartCalculator(AppLauncher(), programFolder_, style);
}

void MainWindowFrame::OpenWindow(const char* name, bool modal) {
    QWidget* w = TopLevel(QString::fromLatin1(name));
    if (!w) return;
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
    if (QWidget* w = TopLevel(QStringLiteral("Form22"))) {
        w->move(En61000WindowPosition(window_.frameGeometry().topLeft()));
        w->show();
    }
    frame_.TemConversionState = 0;
    if (auto* play = window_.findChild<QPushButton*>(QStringLiteral("BitBtn1"))) play->setEnabled(false);
}

void MainWindowFrame::OnLanguageChosen(int index) {
    if (index != 0 && index != 1) return;
    ApplyLanguage(index == 0 ? 2 : 3);
    AppSettings().Language = index == 0 ? QStringLiteral("EN") : QStringLiteral("CN");
    SaveOptionLanguage();
}

void MainWindowFrame::ConnectMenus() {
    const auto on = [this](const char* name, auto handler) {
        if (QAction* a = window_.MenuAction(QString::fromLatin1(name)))
            connect(a, &QAction::triggered, this, handler);
    };
    on("EMC1", [this] { SwitchMode(1); });
    on("Power1", [this] { SwitchMode(2); });
    on("G1", [this] { SwitchMode(3); });
    on("Immunity1", [this] { SwitchMode(4); });
    on("ClickRateCISPR141", [this] { SwitchMode(5); });
    on("Tilmora1", [this] { StartCalculator(); });
    on("dBCalc1", [this] { OpenWindow("CalcForm", false); });
    on("Exit1", [this] { shutdown_->FileExit(); });
    on("About2", [this] { OpenWindow("Form6", false); });
    on("WhatsNew1", [this] { OpenWindow("Form12", false); });
    on("FunctionMatrix1", [this] { OpenWindow("Form15", false); });
    on("Option1", [this] { OpenWindow("Form21", false); });
    on("Mail1", [this] { OpenWindow("Form17", true); });
    on("EditColors1", [this] { OpenWindow("Form9", true); });
    on("SaveasCSV1", [this] { OpenWindow("Form10", false); });
}

void MainWindowFrame::ConnectControls() {
    if (auto* beep = window_.findChild<QCheckBox*>(QStringLiteral("CheckBox17")))
        connect(beep, &QCheckBox::clicked, this, [](bool ticked) {
            AppSettings().Beep = ticked;
            if (ticked) QApplication::beep();
            SaveOptionBeep();
        });
    if (auto* resize = window_.findChild<QPushButton*>(QStringLiteral("Button15")))
        connect(resize, &QPushButton::clicked, this, [this] {
            if (auto* grid = window_.findChild<QWidget*>(QStringLiteral("Panel2")))
                grid->setFixedWidth(kDefaultProjectGridWidth);
        });
    if (auto* calculate = window_.findChild<QPushButton*>(QStringLiteral("Button24")))
        connect(calculate, &QPushButton::clicked, this, [this] { OpenEn61000Window(); });
    if (auto* language = window_.findChild<QComboBox*>(QStringLiteral("ComboBox6")))
        connect(language, &QComboBox::activated, this, [this](int index) { OnLanguageChosen(index); });
}

// ---- Keys and close --------------------------------------------------------------------------

bool MainWindowFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_ && event->type() == QEvent::Close) {
        OnClose(static_cast<QCloseEvent*>(event));
        return !event->isAccepted();  // a declined close goes no further
    }
    if (watched == &window_ && event->type() == QEvent::Resize) {
        // The mode windows inside the client area keep covering all of it.
        for (ModeWindow which : {ModeWindow::CoverageFrame, ModeWindow::GeneratorPanel,
                                 ModeWindow::ImmunityWindow, ModeWindow::ClickRateWindow})
            if (QWidget* w = window_.findChild<QWidget*>(ModeWindowName(which)); w && w->parentWidget())
                QTimer::singleShot(0, w, [w] { w->setGeometry(w->parentWidget()->rect()); });
        return false;
    }
    if (event->type() != QEvent::KeyPress) return false;
    // A key travels from the focused control up to its window; act once, on its first stop.
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != &window_) return false;
    QWidget* first = QApplication::focusWidget() ? QApplication::focusWidget() : &window_;
    if (widget != first) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const AppState& state = TheAppState();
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
    if (key->key() == Qt::Key_Escape) {
        if (auto* list = window_.findChild<QListWidget*>(QStringLiteral("FileListBox2"));
            list && list->isVisible()) {
            list->clear();
            list->hide();
        }
    }
    if (arrow) {
        const auto* snap = window_.findChild<QCheckBox*>(QStringLiteral("CheckBox53"));
        const bool step = hooks_.generatorStepKeysTicked && hooks_.generatorStepKeysTicked();
        const FrameKeyAction action = ArrowKeyAction(state.AppMode, snap && snap->isChecked(), step, *arrow);
        if (action != FrameKeyAction::None && hooks_.keyAction) hooks_.keyAction(action);
    }
    return false;  // the frame never consumes a key
}

void MainWindowFrame::OnClose(QCloseEvent* event) {
    if (shutdown_->OnClose() == ShutdownSequence::CloseAction::None)
        event->ignore();
    else
        event->accept();
}

void MainWindowFrame::StopAcceptingDrops() {
    window_.setAcceptDrops(false);
}
bool MainWindowFrame::PlayButtonEnabled() {
    const auto* play = window_.findChild<QPushButton*>(QStringLiteral("BitBtn1"));
    return !play || play->isEnabled();
}
int MainWindowFrame::TemConversionState() {
    return frame_.TemConversionState;
}
void MainWindowFrame::HideWindows() {
    window_.hide();
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) (*it)->hide();
}
void MainWindowFrame::StopTimers() {
    window_.Timer1().stop();
    for (const char* name : {"Timer2", "Timer3"})
        if (auto* t = window_.findChild<QTimer*>(QString::fromLatin1(name))) t->stop();
    if (QWidget* panel = window_.findChild<QWidget*>(QStringLiteral("Form31")))
        for (QTimer* t : panel->findChildren<QTimer*>()) t->stop();
}
void MainWindowFrame::StopTick() {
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
