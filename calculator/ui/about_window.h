#pragma once

#include <QWidget>

class QPlainTextEdit;

namespace tilmora {

// The "about" box: one read-only memo with the program's caption and a line on where it belongs.
class AboutWindow : public QWidget {
    Q_OBJECT
  public:
    explicit AboutWindow(QWidget* parent = nullptr);

    // Empties the memo and fills it again, so opening the box twice shows the same lines.
    void ShowText(const QString& mainCaption);

    QPlainTextEdit* memo() const { return memo_; }

  private:
    QPlainTextEdit* memo_;
};

}  // namespace tilmora
