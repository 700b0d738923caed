#include "core/ui/about_window.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "core/about_info.h"
#include "core/app_state.h"
#include "core/utils_os.h"
#include "platform/widgets/ui/make_named.h"
#include "qv_version.h"

namespace quorvel {

namespace {

// Client area as laid out with the update check; without it the window is shorter by the
// browser panel and the button.
constexpr int kWidth = 254;
constexpr int kHeight = 410;
constexpr int kTitleHeight = 41;
constexpr int kRowTop = 50;
constexpr int kRowHeight = 18;
constexpr int kRowGap = 5;
constexpr int kCaptionLeft = 10;
constexpr int kValueLeft = 85;
constexpr int kCaptionGap = 6;  // the least room between a caption and its value
constexpr int kButtonHeight = 25;
constexpr int kOkTop = 150;
constexpr int kUpdateButtonTop = 185;
constexpr int kPanelTop = 215;
constexpr int kPanelHeight = 185;

}  // namespace

PageBrowser::PageBrowser(QWidget* parent) : QTextBrowser(parent) {
    setOpenLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, [](const QUrl& url) { OpenLink(url.toString()); });
}

QVariant PageBrowser::loadResource(int, const QUrl&) {
    return {};
}

AboutWindow::AboutWindow(const AppState& state, QLabel& statusPanel6, const QString& updateHost,
                         QWidget* parent)
    : QWidget(parent, Qt::Dialog),
      updatePage_(state.WebView2LoaderPresent ? UpdatePageUrl(updateHost) : QUrl()) {
    setObjectName(QStringLiteral("Form6"));
    setWindowTitle(QStringLiteral("About"));

    title_ = MakeNamed<QLabel>(this, "Panel1", QStringLiteral("Quorvel"));
    title_->setFrameStyle(QFrame::Panel | QFrame::Raised);
    title_->setAlignment(Qt::AlignCenter);
    QFont titleFont = title_->font();
    titleFont.setPixelSize(20);
    title_->setFont(titleFont);

    // Caption and value rows; the values never change with the language.
    const struct {
        const char* captionName;
        const char* caption;
        const char* valueName;
        QString value;
    } rows[] = {
        {"Label1", "Version:", "Label2", AboutVersionText(BuildBitsText())},
        {"Label3", "Company:", "Label4", QString::fromLatin1(kCompanyName)},
        {"Label6", "Build date:", "Label7", QString::fromLatin1(kQuorvelBuildDate)},
        {"Label8", "Build #:", "Label9", QString::fromLatin1(kQuorvelBuildNumber)},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        captions_[i] = MakeNamed<QLabel>(this, rows[i].captionName, QString::fromLatin1(rows[i].caption));
        values_[i] = MakeNamed<QLabel>(this, rows[i].valueName, rows[i].value);
    }

    ok_ = MakeNamed<QPushButton>(this, "Button1", QStringLiteral("ok"));
    connect(ok_, &QPushButton::clicked, this, &QWidget::close);

    updateButton_ = MakeNamed<QPushButton>(this, "Button3", QStringLiteral("What is the latest version"));
    connect(updateButton_, &QPushButton::clicked, this, &AboutWindow::CheckForUpdate);

    browserPanel_ = MakeNamed<QFrame>(this, "Panel2");
    browserPanel_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* panelLayout = new QVBoxLayout(browserPanel_);
    panelLayout->setContentsMargins(1, 1, 1, 1);

    if (updatePage_.isEmpty()) {
        updateButton_->hide();
        browserPanel_->hide();
    }
    FitCaptions();

    statusPanel6.setText(StatusPanel6Text(WindowsVersionText(), state.Windows64));
}

AboutWindow::~AboutWindow() {
    DropReply();
}

void AboutWindow::FitCaptions() {
    // The values start 6 px after the longest caption (at 85 px at least), and the window is as
    // wide as the longest value or the update button's caption needs (254 px at least).
    int captionWidth = kValueLeft - kCaptionLeft - kCaptionGap;
    int valueWidth = kWidth - kValueLeft - 5;
    for (size_t i = 0; i < captions_.size(); ++i) {
        captionWidth = std::max(captionWidth, captions_[i]->sizeHint().width());
        valueWidth = std::max(valueWidth, values_[i]->sizeHint().width());
    }
    const int valueLeft = kCaptionLeft + captionWidth + kCaptionGap;
    const int width =
        std::max({kWidth, valueLeft + valueWidth + 5, updateButton_->sizeHint().width() + 2 * kCaptionLeft,
                  ok_->sizeHint().width() + 2 * kCaptionLeft});
    title_->setGeometry(0, 0, width, kTitleHeight);
    int top = kRowTop;
    for (size_t i = 0; i < captions_.size(); ++i) {
        captions_[i]->setGeometry(kCaptionLeft, top, captionWidth, kRowHeight);
        values_[i]->setGeometry(valueLeft, top, width - valueLeft - 5, kRowHeight);
        top += kRowHeight + kRowGap;
    }
    const int okWidth = std::max(75, ok_->sizeHint().width());
    ok_->setGeometry((width - okWidth) / 2, kOkTop, okWidth, kButtonHeight);
    updateButton_->setGeometry(kCaptionLeft, kUpdateButtonTop, width - 2 * kCaptionLeft, kButtonHeight);
    browserPanel_->setGeometry(kCaptionLeft, kPanelTop, width - 2 * kCaptionLeft, kPanelHeight);
    // Without the update check the window is shorter by the browser panel and the button.
    setFixedSize(width, updatePage_.isEmpty() ? kHeight - kPanelHeight - kButtonHeight : kHeight);
}

void AboutWindow::changeEvent(QEvent* event) {
    // A language's captions: the rows and the window take their new widths.
    if (event->type() == QEvent::LanguageChange) FitCaptions();
    QWidget::changeEvent(event);
}

void AboutWindow::CheckForUpdate() {
    if (updatePage_.isEmpty()) return;
    // Any failure below leaves the window as it is and says nothing.
    if (browser_ == nullptr) {
        browser_ = new PageBrowser(browserPanel_);
        browser_->setObjectName(QStringLiteral("UpdateCheckBrowser"));
        browserPanel_->layout()->addWidget(browser_);
    }
    browser_->setVisible(true);
    browser_->show();

    DropReply();
    if (network_ == nullptr) network_ = new QNetworkAccessManager(this);
    QNetworkRequest request(updatePage_);
    // The system's settings are read at the first check: reading them loads and sets up the TLS
    // library, a twentieth of the program's start-up when done in the constructor.
    request.setSslConfiguration(ssl_ ? *ssl_ : QSslConfiguration::defaultConfiguration());
    request.setTransferTimeout(kFetchTimeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(3);
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      QStringLiteral("Quorvel/") + QString::fromLatin1(kQuorvelVersionText));
    page_.clear();
    tooLarge_ = false;
    reply_ = network_->get(request);
    connect(reply_, &QNetworkReply::readyRead, this, &AboutWindow::OnPageData);
    connect(reply_, &QNetworkReply::finished, this, &AboutWindow::OnPageFinished);
}

void AboutWindow::OnPageData() {
    QNetworkReply* reply = reply_;
    if (reply == nullptr || tooLarge_) return;
    page_ += reply->read(kMaxPageBytes + 1 - page_.size());
    if (page_.size() > kMaxPageBytes) {
        tooLarge_ = true;
        reply->abort();
    }
}

void AboutWindow::OnPageFinished() {
    QNetworkReply* reply = reply_;
    if (reply == nullptr) return;
    OnPageData();
    const bool good = reply->error() == QNetworkReply::NoError && !tooLarge_;
    reply_ = nullptr;
    reply->deleteLater();
    if (good && browser_ != nullptr) browser_->setHtml(QString::fromUtf8(page_));
    page_.clear();
    emit UpdateCheckFinished();
}

void AboutWindow::DropReply() {
    if (QNetworkReply* reply = reply_) {
        reply_ = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

void AboutWindow::closeEvent(QCloseEvent* event) {
    DropReply();
    delete browser_;  // the next check makes a new one
    QWidget::closeEvent(event);
}

}  // namespace quorvel
