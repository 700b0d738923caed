/*
 * Implements the message panel as a list of coloured lines, with a signal announcing each change,
 * plus the process-wide panel accessors. Text goes through ReadableText before it is stored. Only
 * AddMessage counts red lines and announces a new caption. MainMessagePanel returns the panel
 * installed by SetMainMessagePanel, or else a static panel created on first use.
 */
#include "core/message_panel.h"

#include <QLoggingCategory>

#include "platform/dialogs/dialogs.h"

namespace quorvel {

namespace {
Q_LOGGING_CATEGORY(lcTrace, "quorvel.log", QtWarningMsg)
}  // namespace

QString CountedCaption(const QString& word, int redLines) {
    // For example, ("Messages", 3) gives "Messages (3)"; a count of 0 or below leaves the word
    // alone.
    return redLines > 0 ? word + QStringLiteral(" (") + QString::number(redLines) + QLatin1Char(')') : word;
}

MessagePanel::MessagePanel(QObject* parent) : QObject(parent) {}

void MessagePanel::Append(int colour, const QString& text) {
    lines_.append(MessageLine{ReadableText(text), colour});
    // The index is computed after the append, so it is the new last line.
    emit LineInserted(MessageCount() - 1);
}

void MessagePanel::AddMessage(int colour, const QString& text) {
    Append(colour, text);
    if (colour == kMessageRed) {
        ++errorCount_;
        // Only red lines change the count, so other colours never emit CaptionChanged.
        emit CaptionChanged(Caption());
    }
}

void MessagePanel::AddMessageTo(int target, int colour, const QString& text) {
    if (target == kMainPanelTarget) {
        Append(colour, text);
    } else if (target == kClickRateTarget) {
        // A destroyed click-rate panel clears the QPointer, so the text is dropped instead of
        // reaching a deleted object.
        if (clickRatePanel_) clickRatePanel_->Append(colour, text);
    }
}

bool MessagePanel::InsertMessage(int index, int colour, const QString& text) {
    if (index < 0 || index > MessageCount()) return false;
    lines_.insert(index, MessageLine{ReadableText(text), colour});
    emit LineInserted(index);
    return true;
}

int MessagePanel::SetMessage(int colour, int index, const QString& text) {
    if (index >= 0 && index < MessageCount()) {
        lines_[index].text = ReadableText(text);
        emit LineChanged(index);
        return index;
    }
    Append(colour, text);
    return MessageCount() - 1;
}

bool MessagePanel::DeleteMessage(int index) {
    if (index < 0 || index >= MessageCount()) return false;
    lines_.removeAt(index);
    emit LineRemoved(index);
    return true;
}

void MessagePanel::ClearMessages() {
    lines_.clear();
    // Read before the reset, so CaptionChanged fires only when the caption loses a count.
    const bool counted = errorCount_ > 0;
    errorCount_ = 0;
    emit Cleared();
    if (counted) emit CaptionChanged(Caption());
}

MessageLine MessagePanel::Line(int index) const {
    if (index < 0 || index >= MessageCount()) return MessageLine{};
    return lines_[index];
}

namespace {

MessagePanel*& InstalledPanel() {
    static MessagePanel* installed = nullptr;
    return installed;
}

}  // namespace

MessagePanel& MainMessagePanel() {
    static MessagePanel programPanel;
    MessagePanel* installed = InstalledPanel();
    return installed ? *installed : programPanel;
}

MessagePanel* SetMainMessagePanel(MessagePanel* panel) {
    MessagePanel* previous = InstalledPanel();
    InstalledPanel() = panel;
    return previous;
}

void AddMessage(int colour, const QString& text) {
    MainMessagePanel().AddMessage(colour, text);
}

void AddMessageTo(int target, int colour, const QString& text) {
    MainMessagePanel().AddMessageTo(target, colour, text);
}

void WriteLog(int level, const QString& text) {
    qCDebug(lcTrace).noquote() << level << text;
}

}  // namespace quorvel
