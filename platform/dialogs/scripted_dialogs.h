#pragma once

// ScriptedDialogs: the Dialogs service for tests and for runs without windows. Answers come from
// queues the test fills; every box is recorded in order with what it showed and what it returned.

#include "platform/dialogs/dialogs.h"

#include <QList>
#include <QQueue>
#include <QStringList>

namespace quorvel {

struct DialogRecord {
    enum class Type { Message, Input, OpenFile, SaveFile, Folder };
    Type type = Type::Message;
    // Message boxes: as shown (caption, buttons and default filled in) and the button returned.
    DialogKind kind = DialogKind::Plain;
    QString caption;
    QString text;
    QList<DialogButton> buttons;
    DialogButton defaultButton = DialogButton::None;
    DialogButton answer = DialogButton::None;
    // Input boxes: the prompt, the default text and the result (nothing: cancelled).
    QString prompt;
    QString defaultText;
    std::optional<QString> input;
    // File and folder dialogs: the request and the path returned (nothing: cancelled).
    FileDialogRequest file;
    std::optional<QString> path;
    // False when the queue was empty and the box's default was taken.
    bool scripted = false;
};

class ScriptedDialogs : public Dialogs {
  public:
    // The next message box returns this button (as given, even when the box does not show it).
    void QueueAnswer(DialogButton button) { answers_.enqueue(button); }
    // The next input box returns this text; std::nullopt answers Cancel.
    void QueueInput(std::optional<QString> text) { inputs_.enqueue(std::move(text)); }
    // The next open, save or folder dialog returns this path; std::nullopt answers Cancel.
    void QueueFileName(std::optional<QString> path) { files_.enqueue(std::move(path)); }

    qsizetype PendingAnswers() const { return answers_.size(); }
    qsizetype PendingInputs() const { return inputs_.size(); }
    qsizetype PendingFileNames() const { return files_.size(); }

    const QList<DialogRecord>& Records() const { return records_; }
    // The text of every box, in order (the prompt for input boxes, the title for file and folder
    // dialogs).
    QStringList Texts() const;
    void ClearRecords() { records_.clear(); }

    // Without a queued answer: the box's default button.
    DialogButton Ask(const MessageBoxRequest& request) override;
    // Without a queued answer: OK with the default text.
    std::optional<QString> InputQuery(const InputBoxRequest& request) override;
    // Without a queued answer: cancelled.
    std::optional<QString> OpenFileName(const FileDialogRequest& request) override;
    std::optional<QString> SaveFileName(const FileDialogRequest& request) override;
    std::optional<QString> SelectFolder(const FileDialogRequest& request) override;

  private:
    std::optional<QString> FileName(DialogRecord::Type type, const FileDialogRequest& request);

    QQueue<DialogButton> answers_;
    QQueue<std::optional<QString>> inputs_;
    QQueue<std::optional<QString>> files_;
    QList<DialogRecord> records_;
};

}  // namespace quorvel
