#include "core/ui/main_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "core/settings_files.h"
#include "core/startup.h"
#include "core/ui/coverage_frame.h"
#include "core/ui/main_window_frame.h"
#include "core/utils_os.h"
#include "platform/chart/chart_model.h"
#include "platform/dialogs/dialogs.h"

namespace quorvel {

MainWindow::MainWindow(MainWindowContext context, QWidget* parent)
    : QMainWindow(parent), ctx_(std::move(context)) {
    setObjectName(QStringLiteral("Form1"));
    timer1_.setObjectName(QStringLiteral("Timer1"));
    timer1_.setInterval(1000);
    timer1_.setTimerType(Qt::PreciseTimer);  // the clock in the status bar steps whole seconds
    connect(&timer1_, &QTimer::timeout, this, &MainWindow::OnTimer1Tick);

    // The window as designed; the construction steps below then set its start state.
    BuildMenus();
    content_ = new QWidget;
    content_->setObjectName(QStringLiteral("ClientArea"));
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(4, 2, 4, 2);
    column->setSpacing(2);
    column->addWidget(BuildTopStrip());
    auto* middle = new QHBoxLayout;
    middle->setSpacing(4);
    middle->addWidget(BuildChartPanel(), 1);
    middle->addWidget(BuildRightPanel());
    rightSpacer_ = new QWidget;
    rightSpacer_->setFixedWidth(0);
    middle->addWidget(rightSpacer_);
    column->addLayout(middle, 1);
    column->addWidget(BuildBottomStrip());

    scrollArea_ = new QScrollArea;
    scrollArea_->setFrameShape(QFrame::NoFrame);
    scrollArea_->setWidgetResizable(true);
    scrollArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea_->setWidget(content_);
    setCentralWidget(scrollArea_);
    BuildStatusBar();

    frame141_ = new CoverageFrame(centralWidget());
    frame141_->hide();

    RunConstruction();
    frame_ = new MainWindowFrame(*this, ctx_.programFolder);
}

MainWindow::~MainWindow() = default;

QCheckBox* MainWindow::Box(const char* name) const {
    return Find<QCheckBox>(name);
}

QGroupBox* MainWindow::Group(const char* name) const {
    return Find<QGroupBox>(name);
}

ValueListModel& MainWindow::CoverageRows() {
    return frame141_->Rows();
}

void MainWindow::RunConstruction() {
    AppState& state = ctx_.state;

    if (const auto is64 = IsWindows64()) {
        state.Windows64 = *is64;
    } else {
        AddMessage(kMessageRed, QString::fromLatin1(kIsWindows64Error));
    }
    BuildMessageCatalogue();

    // The mail's TLS comes from the system's libssl; the built-in pages need no loader here.
    state.OpenSslLoaded = LoadTlsLibrary();
    state.WebView2LoaderPresent = true;

    if (WindowsVersionCode() <= 6) {
        AppDialogs().ShowMessage(QStringLiteral("Operating System not supported "));
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    }

    ApplyWindowSize();

    state.CommandLine = ParseCommandLine(ctx_.arguments);
    if (state.CommandLine.CompactLayout) ApplyCompactLayout();
    if (state.CommandLine.ShiftPanels) ShiftRightPanels(state.CommandLine.ShiftPixels);

    state.EditionWord = QStringLiteral("Halvek");
    state.ReceiverEdition = false;
    state.EditionCaptionSuffix.clear();

    // Data root and folder layout; reports "Info: datapath" (and a bad "p2src.cfg").
    SetUpAppDataPaths(ctx_.programFolder);

    ApplyMenuStartState();
    ApplyHints();
    ApplyRunBoxFonts();
    // The coverage frame covers the client area above the status bar while its mode is on.
    frame141_->setGeometry(centralWidget()->rect());

    // The sweep delay (3000 ms) and the link flags start in the instrument objects, which the
    // composition root creates right after this window.
    if (const QScreen* screen = QGuiApplication::screens().value(0)) {
        const QRect g = screen->geometry();
        AddMessage(kMessageBlack, MessageText(65) + QStringLiteral(" :") + QString::number(g.width()) +
                                      QLatin1Char('/') + QString::number(g.height()) + QLatin1Char('/') +
                                      QString::number(qRound(screen->logicalDotsPerInch())));
    }
    state.SourceLimits = SourceLimitsRec{};

    ApplyLogo();
    ApplyPeakGroups();
    ApplyStatusWidths();
    ApplyButtonsAndLabels();
    // Developer controls stay hidden (DeveloperMode is never set): the spare and fade series
    // 23, 24, 25 and 28 are inactive.
    for (int n : {ChartRole::Spare23, ChartRole::Spare24, ChartRole::FadeKept1, ChartRole::FadeKept2})
        ctx_.chart.Series(n).SetActive(false);
    setWindowTitle(QStringLiteral("Quorvel") + state.EditionCaptionSuffix);

    state.Files = BuildFilePickLists(ctx_.paths);
    FillGrids();
    ApplyViewBoxes();

    // Sets the decimal separator to "." and reads "emc_set.ini", then "quorvel.ini".
    ReadAppSettingsFiles();
    ApplyExpertSettings();
    ApplyUserSettings();
    ApplyVisibilitySettings();
    state.LoadLastProjPending = ctx_.settings.LoadLastProj;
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
    // The right-hand panels keep their width and move left; the chart panel gives up the room.
    rightShift_ += n;
    rightSpacer_->setFixedWidth(std::max(0, rightShift_));
}

void MainWindow::ApplyCompactLayout() {
    compactLayout_ = true;
    scrollArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scrollArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    content_->setMinimumSize(1700, 900);
    setMinimumSize(500, 300);
    move(0, 0);
    resize(500, 300);
    setWindowState(Qt::WindowNoState);
}

void MainWindow::EnableTimer1() {
    timer1_.start();
}

void MainWindow::OnTimer1Tick() {
    frame_->OnTick();
}

void MainWindow::ApplyExpertSettings() {
    const Settings& s = ctx_.settings;
    if (QCheckBox* move = Box("CheckBox49")) move->setVisible(s.ENA_DELTABOXMOVE);
    if (s.ENA_MENU_IMPORT_CSV) {
        QAction* importCsv = MenuAction(QStringLiteral("ImportCSV1"));
        importCsv->setVisible(true);
        importCsv->setEnabled(true);
    }
    if (s.ENA_MEASURE_PLUS) {
        traceSelector4_->show();
        traceSelector5_->show();
    }
}

void MainWindow::ApplyUserSettings() {
    const Settings& s = ctx_.settings;
    const PlayButtonLook play = PlayButtonFor(s.Ena_Trace2, s.Ena_RTSA);
    playButton_->setToolTip(play.hint);
    playButton_->setProperty("imageIndex", play.image);
    ctx_.state.PlayMode = play.playMode;
    ApplyLineWidths(ctx_.chart, s);
    Box("CheckBox51")->setVisible(s.Show_Seg_Info);
    if (s.HighDpi_Shift != 0) ShiftRightPanels(s.HighDpi_Shift);
    const QString select = MaxPeaksCaption(s.MaxPeaks);
    Box("CheckBox18")->setText(select);
    Box("CheckBox19")->setText(select);
}

void MainWindow::ApplyVisibilitySettings() {
    const Settings& s = ctx_.settings;
    const int position = LanguagePosition(s.Language);
    languageBox_->setCurrentIndex(position < languageBox_->count() ? position : -1);
    Box("CheckBox17")->setChecked(s.Beep);
    Group("GroupBox8")->setVisible(s.PreAmpBox);
    Group("GroupBox9")->setVisible(s.VBWBox);
    Group("GroupBox11")->setVisible(s.TGBox);
    Box("CheckBox43")->setVisible(s.Chart1Legend);
    Group("GroupBox12")->setVisible(s.RefLevBox);
}

}  // namespace quorvel
