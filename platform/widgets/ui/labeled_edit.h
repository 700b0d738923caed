#pragma once

// An edit field with its caption above it (the "labeled edit" of the windows): one control whose
// objectName is the field's name ("LabeledEdit1"), so that the translation table's
// "LabeledEdit1.Caption" row and the tests reach both. The caption is also the property "caption".

#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;

namespace quorvel {

class LabeledEdit : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString caption READ Caption WRITE SetCaption)
  public:
    explicit LabeledEdit(const QString& caption, QWidget* parent = nullptr);

    QString Caption() const;
    void SetCaption(const QString& caption);
    QString Text() const;
    void SetText(const QString& text);
    void SetReadOnly(bool readOnly);
    // The field's background, or the palette's own with an invalid colour.
    void SetBackground(const QColor& colour);

    QLineEdit* Edit() const { return edit_; }
    QLabel* EditLabel() const { return label_; }

  private:
    QLabel* label_;
    QLineEdit* edit_;
};

}  // namespace quorvel
