/*
 * Keeps the numbered texts in a vector filled from the built-in English array. Reads and writes
 * are bounds-checked, and one function-local instance serves the whole program.
 */
#include "core/message_catalogue.h"

namespace quorvel {

MessageCatalogue::MessageCatalogue() {
    ResetToEnglish();
}

QString MessageCatalogue::Text(int n) const {
    // Count is the vector's size, which is kSize after a reset.
    if (n < 0 || n >= Count()) return QString();
    return texts_[n];
}

void MessageCatalogue::SetText(int n, const QString& text) {
    if (n < 0 || n >= Count()) return;
    texts_[n] = text;
}

void MessageCatalogue::ResetToEnglish() {
    const auto& builtIn = BuiltInMessageTexts();
    texts_.clear();
    texts_.reserve(kSize);
    for (const char16_t* text : builtIn) texts_.append(QString::fromUtf16(text));
}

MessageCatalogue& TheMessageCatalogue() {
    static MessageCatalogue catalogue;
    return catalogue;
}

void BuildMessageCatalogue() {
    TheMessageCatalogue().ResetToEnglish();
}

QString MessageText(int n) {
    return TheMessageCatalogue().Text(n);
}

}  // namespace quorvel
