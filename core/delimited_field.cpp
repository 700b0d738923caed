/*
 * Walks the text once, counting delimiters, and returns the field ended by the delimiter it counts
 * as the n-th.
 */
#include "core/delimited_field.h"

namespace quorvel {

QString GetDelimitedField(const QString& text, QChar delimiter, int n) {
    int field = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != delimiter) continue;
        if (field == n) return text.mid(start, i - start);
        ++field;
        start = i + 1;
    }
    // Reached when the text holds n or fewer delimiters, and for a negative n, which field,
    // counting up from 0, never equals.
    return QString();
}

}  // namespace quorvel
