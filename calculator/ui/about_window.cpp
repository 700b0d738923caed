/*
 * Builds the about box as its own window with one read-only 10-point memo, and on each ShowText
 * call fills it with the given caption, a blank line, the suite line and a closing blank line.
 */
#include "calculator/ui/about_window.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace tilmora {

// Qt::Window makes it a separate window even when a parent is given.
AboutWindow::AboutWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("about"));
    resize(313, 234);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    memo_ = new QPlainTextEdit(this);
    memo_->setObjectName(QStringLiteral("Memo1"));
    memo_->setReadOnly(true);
    QFont font = memo_->font();
    font.setPointSize(10);
    memo_->setFont(font);
    layout->addWidget(memo_);
}

void AboutWindow::ShowText(const QString& mainCaption) {
    memo_->clear();
    memo_->setPlainText(mainCaption);
    memo_->appendPlainText(QString());
    memo_->appendPlainText(QStringLiteral("Tilmora is part of the Halvek Quorvel suite."));
    memo_->appendPlainText(QString());
}

}  // namespace tilmora
