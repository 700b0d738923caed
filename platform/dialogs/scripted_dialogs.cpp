/*
 * Answers each box from its own queue of scripted replies and appends one DialogRecord per call,
 * so a test can read back, in order, what was shown and what was returned. Message boxes take from
 * answers_, input boxes from inputs_, and open, save and folder dialogs all share files_ through
 * FileName. When the matching queue is empty, the box's fallback is used and the record is marked
 * unscripted.
 */
#include "platform/dialogs/scripted_dialogs.h"

namespace quorvel {

QStringList ScriptedDialogs::Texts() const {
    QStringList texts;
    for (const DialogRecord& r : records_) {
        switch (r.type) {
            case DialogRecord::Type::Message:
                texts << r.text;
                break;
            case DialogRecord::Type::Input:
                texts << r.prompt;
                break;
            case DialogRecord::Type::OpenFile:
            case DialogRecord::Type::SaveFile:
            case DialogRecord::Type::Folder:
                texts << r.file.title;
                break;
        }
    }
    return texts;
}

// The request is resolved first, so the record holds the caption, buttons and default as a real
// box would show them. An empty queue then falls back to the resolved default; for example, kYesNo
// with no default gives Yes.
DialogButton ScriptedDialogs::Ask(const MessageBoxRequest& request) {
    const ResolvedMessageBox box = Resolve(request);
    DialogRecord r;
    r.type = DialogRecord::Type::Message;
    r.kind = box.kind;
    r.caption = box.caption;
    r.text = box.text;
    r.buttons = box.buttons;
    r.defaultButton = box.defaultButton;
    r.scripted = !answers_.isEmpty();
    r.answer = r.scripted ? answers_.dequeue() : box.defaultButton;
    records_.append(r);
    return r.answer;
}

std::optional<QString> ScriptedDialogs::InputQuery(const InputBoxRequest& request) {
    DialogRecord r;
    r.type = DialogRecord::Type::Input;
    r.caption = request.caption;
    r.prompt = request.prompt;
    r.defaultText = request.defaultText;
    r.scripted = !inputs_.isEmpty();
    r.input = r.scripted ? inputs_.dequeue() : std::optional<QString>(request.defaultText);
    records_.append(r);
    return r.input;
}

std::optional<QString> ScriptedDialogs::OpenFileName(const FileDialogRequest& request) {
    return FileName(DialogRecord::Type::OpenFile, request);
}

std::optional<QString> ScriptedDialogs::SaveFileName(const FileDialogRequest& request) {
    return FileName(DialogRecord::Type::SaveFile, request);
}

std::optional<QString> ScriptedDialogs::SelectFolder(const FileDialogRequest& request) {
    return FileName(DialogRecord::Type::Folder, request);
}

// Open, save and folder dialogs share one queue, so a queued path goes to whichever of them comes
// next. The title is also stored as the record's caption.
std::optional<QString> ScriptedDialogs::FileName(DialogRecord::Type type, const FileDialogRequest& request) {
    DialogRecord r;
    r.type = type;
    r.caption = request.title;
    r.file = request;
    r.scripted = !files_.isEmpty();
    r.path = r.scripted ? files_.dequeue() : std::nullopt;
    records_.append(r);
    return r.path;
}

}  // namespace quorvel
