#pragma once

// The About window (Form6): version, company, build date and build number, and, where this build
// names an update host, a check for a newer version that shows the maker's update page inside
// the window. Its creation writes status panel 6 of the main window, once.

#include <QByteArray>
#include <QPointer>
#include <QSslConfiguration>
#include <QTextBrowser>
#include <QUrl>
#include <QWidget>

#include <array>
#include <optional>

class QFrame;
class QLabel;
class QNetworkAccessManager;
class QNetworkReply;
class QPushButton;

namespace quorvel {

struct AppState;

// Shows fetched pages as text and pictures already in memory only: nothing on this machine is
// read on a page's behalf. Links open in the desktop's browser.
class PageBrowser : public QTextBrowser {
    Q_OBJECT
  public:
    explicit PageBrowser(QWidget* parent = nullptr);
    QVariant loadResource(int type, const QUrl& name) override;
};

class AboutWindow : public QWidget {
    Q_OBJECT
  public:
    // The largest update page shown, and the longest its fetch may take.
    static constexpr qint64 kMaxPageBytes = 1024 * 1024;
    static constexpr int kFetchTimeoutMs = 20000;

    // updateHost: the host (and ":port") of the update page; empty hides the update check.
    AboutWindow(const AppState& state, QLabel& statusPanel6, const QString& updateHost,
                QWidget* parent = nullptr);
    ~AboutWindow() override;

    // The TLS settings of the page's fetch (by default the system's, the peer always verified).
    void SetUpdateSslConfiguration(const QSslConfiguration& configuration) { ssl_ = configuration; }
    // The page's address; empty when no update check is offered.
    QUrl UpdatePage() const { return updatePage_; }
    // UpdateCheckBrowser: made at the first check, destroyed whenever the window closes.
    QTextBrowser* UpdateCheckBrowser() const { return browser_; }

  signals:
    // A fetch ended, shown or not.
    void UpdateCheckFinished();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    // Places the title, the caption and value rows, the buttons and the browser panel: the values
    // right of the longest caption, the window as wide as its texts need.
    void FitCaptions();
    void CheckForUpdate();
    void OnPageData();
    void OnPageFinished();
    void DropReply();

    QUrl updatePage_;
    std::optional<QSslConfiguration> ssl_;  // none set: the system's
    QLabel* title_ = nullptr;               // Panel1
    std::array<QLabel*, 4> captions_{};     // Label1, Label3, Label6, Label8
    std::array<QLabel*, 4> values_{};       // Label2, Label4, Label7, Label9
    QPushButton* ok_ = nullptr;             // Button1
    QFrame* browserPanel_ = nullptr;        // Panel2
    QPushButton* updateButton_ = nullptr;   // Button3
    QPointer<QTextBrowser> browser_;
    QNetworkAccessManager* network_ = nullptr;
    QPointer<QNetworkReply> reply_;
    QByteArray page_;
    bool tooLarge_ = false;
};

}  // namespace quorvel
