#include "core/ui/whats_new_window.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <algorithm>

#include "core/release_notes.h"
#include "core/utils_os.h"
#include "platform/widgets/ui/make_named.h"

static void InitTipsResources() {
    Q_INIT_RESOURCE(tips);
}

namespace quorvel {

namespace {

constexpr int kWidth = 601;
constexpr int kHeight = 417;
constexpr int kTitleHeight = 65;

QLabel* MakeLink(QWidget* parent, const char* name, const char* text, const QString& address, int top) {
    auto* link = MakeNamed<QLabel>(parent, name);
    // The hint holds the address the link opens.
    link->setToolTip(address);
    link->setText(
        QStringLiteral("<a href=\"%1\">%2</a>").arg(address.toHtmlEscaped(), QString::fromLatin1(text)));
    link->setTextFormat(Qt::RichText);
    link->setGeometry(kWidth - 170, top, 160, 18);
    link->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QObject::connect(link, &QLabel::linkActivated, link, [link] { OpenLink(link->toolTip()); });
    // A build without the address offers no link.
    link->setVisible(!address.isEmpty());
    return link;
}

}  // namespace

QUrl WhatsNewWindow::TipsPageUrl() {
    return QUrl(QStringLiteral("qrc:/quorvel/tips/tips_v3.html"));
}

WhatsNewWindow::WhatsNewWindow(const QString& tutorialAddress, const QString& forumAddress, QWidget* parent)
    : QWidget(parent) {
    InitTipsResources();
    setObjectName(QStringLiteral("Form12"));
    setWindowTitle(QStringLiteral("Whats New"));
    resize(kWidth, kHeight);

    auto* title = MakeNamed<QLabel>(this, "Panel1", QStringLiteral("Quorvel"));
    title->setFrameStyle(QFrame::Panel | QFrame::Raised);
    title->setAlignment(Qt::AlignCenter);
    QFont titleFont = title->font();
    titleFont.setPixelSize(20);
    titleFont.setBold(true);
    title->setFont(titleFont);
    title->setGeometry(0, 0, kWidth, kTitleHeight);

    // The controls on the title are the window's (made after it, so they lie on top of it) and
    // keep the window's font.
    MakeLink(this, "LinkLabel1", "show_video_tutorial", tutorialAddress, 24);
    MakeLink(this, "LinkLabel2", "open_forum", forumAddress, 43);

    html_ = MakeNamed<QCheckBox>(this, "CheckBox1", QStringLiteral("Html"));
    connect(html_, &QCheckBox::toggled, this, &WhatsNewWindow::ShowHtml);

    home_ = MakeNamed<QPushButton>(this, "Button1", QStringLiteral("Home"));
    connect(home_, &QPushButton::clicked, this, &WhatsNewWindow::GoHome);
    PlaceTitleControls();

    // The notes and the tips take turns in the same place under the title.
    const QRect area(0, kTitleHeight, kWidth, kHeight - kTitleHeight - 40);
    notesPanel_ = MakeNamed<QFrame>(this, "Panel2");
    notesPanel_->setGeometry(area);
    auto* notesLayout = new QVBoxLayout(notesPanel_);
    notesLayout->setContentsMargins(0, 0, 0, 0);
    memo_ = MakeNamed<QPlainTextEdit>(notesPanel_, "Memo1");
    memo_->setReadOnly(true);
    memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont courier(QStringLiteral("Courier"));
    courier.setStyleHint(QFont::TypeWriter);
    courier.setPixelSize(13);
    memo_->setFont(courier);
    notesLayout->addWidget(memo_);

    browserPanel_ = MakeNamed<QFrame>(this, "Panel3");
    browserPanel_->setGeometry(area);
    browserPanel_->setAutoFillBackground(true);
    QPalette info = browserPanel_->palette();
    info.setColor(QPalette::Window, info.color(QPalette::ToolTipBase));
    browserPanel_->setPalette(info);
    auto* browserLayout = new QVBoxLayout(browserPanel_);
    browserLayout->setContentsMargins(0, 0, 0, 0);
    browser_ = MakeNamed<QTextBrowser>(browserPanel_, "WebBrowser1");
    // Links inside the page move within it; links to the web open in the desktop's browser.
    browser_->setOpenExternalLinks(true);
    browser_->setContextMenuPolicy(Qt::PreventContextMenu);
    browserLayout->addWidget(browser_);

    notesPanel_->hide();
    browserPanel_->hide();
    home_->hide();
    browser_->setSource(TipsPageUrl());

    // "Html" is off at the start: the notes are shown.
    ShowHtml(false);
    memo_->clear();
    // One append of all lines, one paragraph each: appended one by one, each line laid the memo out
    // again.
    memo_->appendPlainText(ReleaseNotesLines().join(QLatin1Char('\n')));
    memo_->moveCursor(QTextCursor::Start);
}

void WhatsNewWindow::PlaceTitleControls() {
    // "Html" 10 px from the right edge, "Home" 75 px wide or as wide as the style's button with
    // its caption needs.
    html_->adjustSize();
    html_->move(kWidth - html_->width() - 10, 3);
    home_->setGeometry(50, 5, std::max(75, home_->sizeHint().width()), 25);
}

void WhatsNewWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) PlaceTitleControls();
    QWidget::changeEvent(event);
}

void WhatsNewWindow::ShowHtml(bool on) {
    browserPanel_->setVisible(on);
    home_->setVisible(on);
    notesPanel_->setVisible(!on);
}

void WhatsNewWindow::GoHome() {
    browser_->setSource(TipsPageUrl());
    browser_->setFocus();
}

}  // namespace quorvel
