/*
 * Builds the calculator's main window and keeps it scaled to the screen. The constructor sets up
 * the menu bar, the tab widget and a hidden bottom panel, and lets BuildPages fill the tabs. It
 * then tags the controls with their designed point sizes and picks the style from the command
 * line. ApplyScale reads those tags, along with the designed margins and spacings it records on
 * the layouts at its first call, so each later scale is computed from designed values rather than
 * current ones. showEvent rescales to the screen every time the window is shown.
 */
#include "calculator/ui/main_window.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QSvgWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "calculator/frame_rules.h"
#include "calculator/ui/about_window.h"
#include "calculator/ui/named_styles.h"

// The formula pictures live in this static library; pull them in whoever links it.
static void InitTilmoraResources() {
    // Registers the compiled-in resource collection named tilmora. The constructor calls this
    // first, so the collection is registered before any page loads a picture from it.
    Q_INIT_RESOURCE(tilmora);
}

namespace tilmora {
namespace {

// The client area's designed size in pixels at 100 %. ApplyScale fixes the central widget to this
// size times the factor; for example, 125 % gives qRound(981.25) by qRound(580.0), which is 981 by
// 580.
constexpr int kClientWidth = 785;
constexpr int kClientHeight = 464;
// Designed point sizes: 10 for the control kinds tagged by SetControlFonts and 8 for the tab bar.
// ApplyScale multiplies each by the factor, so 10 pt at 150 % becomes 15 pt.
constexpr double kControlPointSize = 10.0;
constexpr double kTabPointSize = 8.0;
// Names of the dynamic properties that hold designed values on widgets and layouts. Because
// ApplyScale always starts from these stored values, repeated scaling never compounds.
const char* const kBasePointSize = "tilmoraBasePointSize";
const char* const kBaseSize = "tilmoraBaseSize";
const char* const kBaseMargins = "tilmoraBaseMargins";
const char* const kBaseSpacing = "tilmoraBaseSpacing";
const char* const kBaseHSpacing = "tilmoraBaseHSpacing";
const char* const kBaseVSpacing = "tilmoraBaseVSpacing";

}  // namespace

MainWindow::MainWindow(const QStringList& arguments, MessageSink showMessage, QWidget* parent)
    : QMainWindow(parent), showMessage_(std::move(showMessage)) {
    InitTilmoraResources();
    setObjectName(QStringLiteral("Form1"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // When the caller gives no sink, messages go to an information box parented to this window.
    if (!showMessage_) {
        showMessage_ = [this](const QString& text) {
            QMessageBox::information(this, QStringLiteral("Tilmora"), text);
        };
    }

    // "about" sits at the right end of the menu bar.
    auto* mainMenu = menuBar();
    mainMenu->setObjectName(QStringLiteral("MainMenu1"));
    auto* rightMenu = new QMenuBar(mainMenu);
    rightMenu->setObjectName(QStringLiteral("MainMenuRight"));
    QAction* about = rightMenu->addAction(QStringLiteral("about"));
    about->setObjectName(QStringLiteral("about1"));
    connect(about, &QAction::triggered, this, &MainWindow::OnAboutClicked);
    mainMenu->setCornerWidget(rightMenu, Qt::TopRightCorner);

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    auto* clientLayout = new QVBoxLayout(client);
    clientLayout->setContentsMargins(0, 0, 0, 0);
    clientLayout->setSpacing(0);
    pages_ = new QTabWidget(client);
    pages_->setObjectName(QStringLiteral("PageControl1"));
    pages_->setUsesScrollButtons(true);
    pages_->setElideMode(Qt::ElideNone);
    // Narrow tabs in a slightly smaller font, so that all eight captions fit in one row of the
    // designed width.
    pages_->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 4px 4px; }"));
    pages_->tabBar()->setProperty(kBasePointSize, kTabPointSize);
    // A stretch factor of 1 gives the tabs all the height the bottom panel leaves free.
    clientLayout->addWidget(pages_, 1);

    // The bottom panel carries two controls that are never shown.
    auto* bottomPanel = new QWidget(client);
    bottomPanel->setObjectName(QStringLiteral("Panel1"));
    auto* bottomLayout = new QHBoxLayout(bottomPanel);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    auto* hiddenMemo = new QPlainTextEdit(bottomPanel);
    hiddenMemo->setObjectName(QStringLiteral("Memo1"));
    hiddenMemo->hide();
    styleList_ = new QComboBox(bottomPanel);
    styleList_->setObjectName(QStringLiteral("CBStyles"));
    styleList_->hide();
    bottomLayout->addWidget(hiddenMemo);
    bottomLayout->addWidget(styleList_);
    clientLayout->addWidget(bottomPanel);
    setCentralWidget(client);

    // The pages must exist before SetControlFonts runs, because it only tags the widgets it finds
    // among the window's children at that moment.
    BuildPages();

    aboutWindow_ = new AboutWindow(this);

    setWindowTitle(kCaption);
    SetControlFonts();
    // The combo box must hold the style names before ApplyStyleFromArguments selects one of them
    // by its text.
    styleList_->addItems(StyleNames());
    ApplyStyleFromArguments(arguments);

    // This is read from the application font before any scaling, so it is the 100 % size that
    // every later window font is derived from.
    baseWindowPointSize_ = QApplication::font().pointSizeF();
    // With a fixed-size constraint, the window follows the fixed size that ApplyScale gives the
    // central widget.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // This first call records each layout's margins and spacings while they are still unscaled.
    // Had the first call used another percent, the recorded base values would already be scaled.
    ApplyScale(100);
}

MainWindow::~MainWindow() = default;

QString MainWindow::styleName() const {
    return styleList_->currentText();
}

// If the wanted name cannot be applied, this falls back to the default style and keeps the combo
// box text in step with the style that was actually applied.
void MainWindow::ApplyStyleFromArguments(const QStringList& arguments) {
    const QString wanted = StyleForArguments(arguments);
    styleList_->setCurrentText(wanted);
    if (ApplyNamedStyle(wanted)) return;
    styleList_->setCurrentText(kDefaultStyle);
    ApplyNamedStyle(kDefaultStyle);
}

void MainWindow::SetControlFonts() {
    const auto widgets = findChildren<QWidget*>();
    for (QWidget* w : widgets) {
        const bool listed = qobject_cast<QLabel*>(w) || qobject_cast<QLineEdit*>(w) ||
                            qobject_cast<QComboBox*>(w) || qobject_cast<QPushButton*>(w) ||
                            qobject_cast<QListWidget*>(w);
        // The editor inside a combo box follows its combo box.
        if (!listed || qobject_cast<QComboBox*>(w->parentWidget())) continue;
        w->setProperty(kBasePointSize, kControlPointSize);
    }
}

// Every size is the stored designed value times percent/100, never the current size, so calling
// 150 and then 100 returns to the designed look. Widgets without a stored property keep their
// current font and size.
void MainWindow::ApplyScale(int percent) {
    scalePercent_ = percent;
    const double factor = percent / 100.0;
    QFont windowFont = font();
    windowFont.setPointSizeF(baseWindowPointSize_ * factor);
    setFont(windowFont);
    const auto widgets = findChildren<QWidget*>();
    for (QWidget* w : widgets) {
        const QVariant base = w->property(kBasePointSize);
        if (base.isValid()) {
            QFont f = w->font();
            f.setPointSizeF(base.toDouble() * factor);
            w->setFont(f);
        }
        const QVariant size = w->property(kBaseSize);
        if (size.isValid()) w->setFixedSize(size.toSize() * factor);
        const QVariant minWidth = w->property(kBaseMinWidth);
        if (minWidth.isValid()) w->setMinimumWidth(qRound(minWidth.toInt() * factor));
    }
    // Margins and gaps shrink and grow with the controls, as the whole window is scaled.
    const auto layouts = centralWidget()->findChildren<QLayout*>();
    for (QLayout* l : layouts) {
        // A layout's margins and spacing are recorded only the first time it is seen; later calls
        // reuse those recorded values.
        if (!l->property(kBaseMargins).isValid()) {
            const QMargins m = l->contentsMargins();
            // The QRect serves only as a holder for four ints: its x, y, width and height carry
            // the left, top, right and bottom margins.
            l->setProperty(kBaseMargins, QRect(m.left(), m.top(), m.right(), m.bottom()));
            l->setProperty(kBaseSpacing, l->spacing());
        }
        const QRect m = l->property(kBaseMargins).toRect();
        l->setContentsMargins(qRound(m.x() * factor), qRound(m.y() * factor), qRound(m.width() * factor),
                              qRound(m.height() * factor));
        if (auto* grid = qobject_cast<QGridLayout*>(l)) {
            if (!grid->property(kBaseHSpacing).isValid()) {
                grid->setProperty(kBaseHSpacing, grid->horizontalSpacing());
                grid->setProperty(kBaseVSpacing, grid->verticalSpacing());
            }
            grid->setHorizontalSpacing(qRound(grid->property(kBaseHSpacing).toInt() * factor));
            grid->setVerticalSpacing(qRound(grid->property(kBaseVSpacing).toInt() * factor));
        } else if (l->property(kBaseSpacing).toInt() >= 0) {
            l->setSpacing(qRound(l->property(kBaseSpacing).toInt() * factor));
        }
    }
    centralWidget()->setFixedSize(qRound(kClientWidth * factor), qRound(kClientHeight * factor));
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // This runs on every show event, so the window is rescaled to whichever screen it is on, using
    // WindowScalePercent with that screen's width and logical DPI.
    if (QScreen* s = screen()) ApplyScale(WindowScalePercent(s->geometry().width(), s->logicalDotsPerInch()));
}

void MainWindow::OnAboutClicked() {
    // The about window is placed 10 pixels right of and below this window's top-left corner, and
    // it receives the current caption through ShowText.
    aboutWindow_->move(pos() + QPoint(10, 10));
    aboutWindow_->ShowText(windowTitle());
    aboutWindow_->show();
}

}  // namespace tilmora
