#include "platform/widgets/ui/labeled_edit.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace quorvel {

LabeledEdit::LabeledEdit(const QString& caption, QWidget* parent)
    : QWidget(parent), label_(new QLabel(caption, this)), edit_(new QLineEdit(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(label_);
    layout->addWidget(edit_);
    label_->setBuddy(edit_);
}

QString LabeledEdit::Caption() const {
    return label_->text();
}
void LabeledEdit::SetCaption(const QString& caption) {
    label_->setText(caption);
}
QString LabeledEdit::text() const {
    return edit_->text();
}
void LabeledEdit::setText(const QString& text) {
    edit_->setText(text);
}
void LabeledEdit::SetReadOnly(bool readOnly) {
    edit_->setReadOnly(readOnly);
}

}  // namespace quorvel
