#pragma once

// An edit box with its caption above it, as one control: the objectName names the pair, the
// caption is the label's text (what a translation replaces), the text the edit's.

#include <QWidget>

class QLabel;
class QLineEdit;

namespace quorvel {

class LabeledEdit : public QWidget {
    Q_OBJECT
  public:
    explicit LabeledEdit(const QString& caption, QWidget* parent = nullptr);

    QString Caption() const;
    void SetCaption(const QString& caption);
    QString text() const;
    void setText(const QString& text);
    void SetReadOnly(bool readOnly);

    QLabel* Label() const { return label_; }
    QLineEdit* Edit() const { return edit_; }

  private:
    QLabel* label_;
    QLineEdit* edit_;
};

}  // namespace quorvel
