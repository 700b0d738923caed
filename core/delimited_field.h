#pragma once

// GetDelimitedField: one field of a text whose fields each end with a delimiter ("12;150.5;45.2;").
// The chart files' peak lines, the chart CSV import, the instrument replies and the version
// numbers are split with it. Its rule: field n is the text between the n-th delimiter (or the
// start, for n = 0) and the next delimiter; a field that no delimiter follows does not exist and
// gives an empty text, as do a negative n and an empty text.
//
//   GetDelimitedField("12;150,5;45,2;", ';', 1) == "150,5"
//   GetDelimitedField("12;150,5;45,2;", ';', 3) == ""   (no fourth field)
//   GetDelimitedField("a;b", ';', 1) == ""              (b is not ended)
//   GetDelimitedField("abc", ';', 0) == ""              (no delimiter at all)

#include <QChar>
#include <QString>

namespace quorvel {

QString GetDelimitedField(const QString& text, QChar delimiter, int n);

}  // namespace quorvel
