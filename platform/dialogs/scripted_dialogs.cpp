#include "platform/dialogs/scripted_dialogs.h"

namespace quorvel {

QStringList ScriptedDialogs::Texts() const {
    QStringList texts;
    for (const DialogRecord& r : records_)
        texts << (r.type == DialogRecord::Type::Message ? r.text : r.prompt);
    return texts;
}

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

}  // namespace quorvel
