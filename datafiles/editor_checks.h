// The editor's number checks: the decimal syntax of the cells and the frequency edits, the whole
// numbers of the level edits, the marks Verify&Show puts on the grid, and the frequency texts a
// table file cannot hold (a "." that is no thousands dot).
#pragma once

#include <QString>
#include <optional>

namespace quorvel {

class TableDocument;

// Optional leading blanks, an optional sign, digits with at most one "." before, among or after
// them, an optional exponent with at least one digit; nothing after, not even a blank. Only "."
// is a decimal mark. A number beyond the range of a double is refused.
std::optional<double> ParseEditorDecimal(const QString& text);

// A level edit's text with every "." removed, read as a whole 32-bit number (leading blanks and a
// sign allowed); the cleaned text comes with it.
struct LevelEditValue {
    QString cleaned;
    std::optional<int> value;  // nothing: red
};
LevelEditValue ParseLevelEdit(const QString& text);

// Verify&Show's marks on the frequency and level cells of every data row: black when both are
// empty; otherwise a cell that is no number red (a frequency read with its thousands dots removed,
// and one whose "." stands anywhere but between groups of three digits), and both green when both
// are numbers.
void MarkGridNumbers(TableDocument& table);

// A frequency text whose "." is no thousands dot ("12.5", "1.5E6"): the files hold whole Hz with
// "." only between groups of three digits ("150.000", "1.000.000"), and reading drops every dot.
bool HasDecimalPointFrequency(const QString& text);

// The first row, in the rows a save writes (up to the first empty frequency), holding such a
// frequency: column 1, and for segment tables column 2 (stop) as well. Nothing when there is none.
struct BadFrequency {
    int row = 0;
    int column = 0;
    QString text;
};
std::optional<BadFrequency> FirstDecimalPointFrequency(const TableDocument& table, bool segments);

}  // namespace quorvel
