#pragma once

// The release notes and tips window (Form12, "Whats New"): the release notes as plain text, and
// with "Html" ticked the built-in tips page (resources/tips, a Qt resource) in a browser whose
// links open in the desktop's browser. Two links lead to the video tutorial and the forum.

#include <QUrl>
#include <QWidget>

class QCheckBox;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTextBrowser;

namespace quorvel {

class WhatsNewWindow : public QWidget {
    Q_OBJECT
  public:
    // An empty address hides its link.
    WhatsNewWindow(const QString& tutorialAddress, const QString& forumAddress, QWidget* parent = nullptr);

    // The built-in tips page.
    static QUrl TipsPageUrl();

    QTextBrowser* Browser() const { return browser_; }

  protected:
    // A language's captions: the title's controls are placed again for them.
    void changeEvent(QEvent* event) override;

  private:
    void PlaceTitleControls();
    void ShowHtml(bool on);
    void GoHome();

    QFrame* notesPanel_ = nullptr;    // Panel2
    QFrame* browserPanel_ = nullptr;  // Panel3
    QPlainTextEdit* memo_ = nullptr;  // Memo1
    QTextBrowser* browser_ = nullptr;
    QCheckBox* html_ = nullptr;    // CheckBox1
    QPushButton* home_ = nullptr;  // Button1
};

}  // namespace quorvel
