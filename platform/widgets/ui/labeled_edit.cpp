/*
 * Stacks a caption label over a line edit with no margins and one pixel between them, and makes
 * the edit the label's buddy so the caption's shortcut focuses the field. The accessors pass
 * straight to the two child widgets.
 */
#include "platform/widgets/ui/labeled_edit.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace quorvel {

LabeledEdit::LabeledEdit(const QString& caption, QWidget* parent) : QWidget(parent) {
    label_ = new QLabel(caption, this);
    edit_ = new QLineEdit(this);
    label_->setBuddy(edit_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(label_);
    layout->addWidget(edit_);
}

QString LabeledEdit::Caption() const {
    return label_->text();
}

void LabeledEdit::SetCaption(const QString& caption) {
    label_->setText(caption);
}

QString LabeledEdit::Text() const {
    return edit_->text();
}

void LabeledEdit::SetText(const QString& text) {
    edit_->setText(text);
}

void LabeledEdit::SetBackground(const QColor& colour) {
    QPalette p = edit_->palette();
    // An invalid colour restores the Base colour from the outer widget's palette, which undoes an
    // earlier tint.
    p.setColor(QPalette::Base, colour.isValid() ? colour : palette().color(QPalette::Base));
    edit_->setPalette(p);
}

void LabeledEdit::SetReadOnly(bool readOnly) {
    edit_->setReadOnly(readOnly);
}

}  // namespace quorvel
