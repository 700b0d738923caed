#pragma once

#include <QString>
#include <QVector>

#include <array>

namespace quorvel {

// The numbered user texts. Every message box title, box text and panel line the program shows is
// fetched here by number, so that applying a language can replace the texts in one place.
class MessageCatalogue {
  public:
    // The numbered texts. New texts take the next free number after the last one in use (371 on);
    // the size grows when the free numbers below it are used up.
    static constexpr int kSize = 421;

    // Starts with the built-in English texts.
    MessageCatalogue();

    int Count() const { return static_cast<int>(texts_.size()); }

    // Text number n. A number outside 0..kSize-1 gives an empty text: a wrong number in a caller
    // must not take the program down over a message.
    QString Text(int n) const;

    // Replaces one entry (used by the language engine). Out-of-range numbers are ignored.
    void SetText(int n, const QString& text);

    // Puts every entry back to the built-in English text.
    void ResetToEnglish();

  private:
    QVector<QString> texts_;
};

// The built-in English texts in number order (kSize entries).
const std::array<const char16_t*, MessageCatalogue::kSize>& BuiltInMessageTexts();

// The program's one catalogue: the texts of the process-wide message service (the main message
// panel, core/message_panel.h, and the boxes of Dialogs show them); the language engine replaces
// them in place.
MessageCatalogue& TheMessageCatalogue();

// Fills the program's catalogue with the English texts; called once at the start of the main
// window's creation, before anything fetches a text.
void BuildMessageCatalogue();

// Shorthand for TheMessageCatalogue().Text(n).
QString MessageText(int n);

}  // namespace quorvel
