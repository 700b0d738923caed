#include "core/ui/message_panel_widget.h"

#include <QAction>
#include <QMenu>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include "core/message_panel.h"
#include "platform/widgets/ui/make_named.h"

namespace quorvel {

namespace {
// A line break inside a message stays inside its line, so view lines and panel lines match 1:1.
QString OneLine(QString text) {
    text.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
    text.replace(QChar('\n'), QChar::LineSeparator);
    text.replace(QChar('\r'), QChar::LineSeparator);
    return text;
}

QTextCharFormat FormatOf(int colour) {
    QTextCharFormat format;
    format.setForeground(MessagePanelWidget::ColourOf(colour));
    return format;
}
}  // namespace

QColor MessagePanelWidget::ColourOf(int colour) {
    const auto value = static_cast<quint32>(colour);
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

MessagePanelWidget::MessagePanelWidget(MessagePanel& panel, QWidget* parent)
    : QGroupBox(parent), panel_(panel), word_(QString::fromLatin1(kMessagesCaptionWord)) {
    setObjectName("GroupBox3");
    ShowCaption();

    richEdit1_ = MakeNamed<QTextEdit>(this, "RichEdit1");
    richEdit1_->setReadOnly(true);
    richEdit1_->setLineWrapMode(QTextEdit::NoWrap);
    richEdit1_->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(richEdit1_);

    popupMenu_ = new QMenu(this);
    clearMessages1_ = popupMenu_->addAction("Clear Messages");
    clearMessages1_->setObjectName("ClearMessages1");
    connect(clearMessages1_, &QAction::triggered, this, [this] { panel_.ClearMessages(); });
    connect(richEdit1_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { popupMenu_->popup(richEdit1_->viewport()->mapToGlobal(pos)); });

    connect(&panel_, &MessagePanel::LineInserted, this, &MessagePanelWidget::OnLineInserted);
    connect(&panel_, &MessagePanel::LineChanged, this, &MessagePanelWidget::OnLineChanged);
    connect(&panel_, &MessagePanel::LineRemoved, this, &MessagePanelWidget::OnLineRemoved);
    connect(&panel_, &MessagePanel::Cleared, this, &MessagePanelWidget::OnCleared);
    connect(&panel_, &MessagePanel::CaptionChanged, this, &MessagePanelWidget::ShowCaption);

    // Show what the panel already holds.
    for (int i = 0; i < panel_.MessageCount(); ++i) OnLineInserted(i);
}

void MessagePanelWidget::SetCaptionWord(const QString& word) {
    word_ = word;
    ShowCaption();
}

void MessagePanelWidget::ShowCaption() {
    setTitle(CountedCaption(word_, panel_.MessageErrorCount()));
}

void MessagePanelWidget::OnLineInserted(int index) {
    const MessageLine line = panel_.Line(index);
    QTextDocument* doc = richEdit1_->document();
    QTextCursor cursor(doc);
    if (shownLines_ == 0) {
        // The first line goes into the document's one empty block.
        doc->clear();
        cursor = QTextCursor(doc);
        cursor.insertText(OneLine(line.text), FormatOf(line.colour));
    } else if (index < shownLines_) {
        cursor.setPosition(doc->findBlockByNumber(index).position());
        cursor.insertText(OneLine(line.text), FormatOf(line.colour));
        cursor.insertBlock();
    } else {
        cursor.movePosition(QTextCursor::End);
        cursor.insertBlock();
        cursor.insertText(OneLine(line.text), FormatOf(line.colour));
    }
    ++shownLines_;
    ScrollToLastLine();
}

void MessagePanelWidget::OnLineChanged(int index) {
    const MessageLine line = panel_.Line(index);
    const QTextBlock block = richEdit1_->document()->findBlockByNumber(index);
    if (!block.isValid()) return;
    QTextCursor cursor(block);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.insertText(OneLine(line.text), FormatOf(line.colour));
    ScrollToLastLine();
}

void MessagePanelWidget::OnLineRemoved(int index) {
    QTextDocument* doc = richEdit1_->document();
    const QTextBlock block = doc->findBlockByNumber(index);
    if (!block.isValid()) return;
    if (--shownLines_ == 0) {
        doc->clear();
        return;
    }
    QTextCursor cursor(doc);
    if (block.next().isValid()) {
        // Take the line with the break after it.
        cursor.setPosition(block.position());
        cursor.setPosition(block.next().position(), QTextCursor::KeepAnchor);
    } else {
        // The last line: take the break before it.
        cursor.setPosition(block.previous().position() + block.previous().length() - 1);
        cursor.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
    }
    cursor.removeSelectedText();
    ScrollToLastLine();
}

void MessagePanelWidget::OnCleared() {
    richEdit1_->document()->clear();
    // The next line goes into the document's one empty block again.
    shownLines_ = 0;
}

void MessagePanelWidget::ScrollToLastLine() {
    // The start of the newest line: a line longer than the box shows its beginning, where a
    // message says what it is ("Error: ..."), not its tail.
    richEdit1_->moveCursor(QTextCursor::End);
    richEdit1_->moveCursor(QTextCursor::StartOfBlock);
    richEdit1_->ensureCursorVisible();  // lays the document out up to its end
    richEdit1_->verticalScrollBar()->setValue(richEdit1_->verticalScrollBar()->maximum());
    richEdit1_->horizontalScrollBar()->setValue(0);
}

}  // namespace quorvel
