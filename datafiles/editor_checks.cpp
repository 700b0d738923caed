/*
 * Implements the editor's number checks on top of the plain parsers, testing cells, colouring the
 * grid and finding the frequencies a save would write wrongly.
 */
#include "datafiles/editor_checks.h"

#include <QRegularExpression>

#include "core/number_format.h"
#include "datafiles/table_document.h"
#include "datafiles/table_file_io.h"

namespace quorvel {

std::optional<double> ParseEditorDecimal(const QString& text) {
    return ParsePlainReal(text);
}

LevelEditValue ParseLevelEdit(const QString& text) {
    LevelEditValue v;
    v.cleaned = WithoutDots(text);
    // Decimal digits only: no "$" hexadecimal form.
    if (!v.cleaned.contains(QLatin1Char('$'))) v.value = ParsePlainInt(v.cleaned);
    return v;
}

bool HasDecimalPointFrequency(const QString& text) {
    if (!text.contains(QLatin1Char('.'))) return false;
    // Dots count only as thousands grouping: "1.000.000" and " -150.000" match; "12.5", "1.5E6"
    // and "1234.000" do not, so they count as decimal-point frequencies.
    static const QRegularExpression kGrouped(QStringLiteral("^ *[+-]?[0-9]{1,3}(\\.[0-9]{3})+$"));
    return !kGrouped.match(text).hasMatch();
}

void MarkGridNumbers(TableDocument& table) {
    // Row 0 holds the headers; every row up to RowCount is marked, and empty rows stay black.
    for (int r = 1; r < table.RowCount(); ++r) {
        table.SetCellColour(1, r, kCellBlack);
        table.SetCellColour(2, r, kCellBlack);
        const QString frequencyCell = table.Cell(1, r);
        // The number is parsed with its dots removed, but the dot check runs on the cell as typed:
        // "12.5" parses as 125 yet still turns red.
        const QString frequency = WithoutDots(frequencyCell);
        const QString level = table.Cell(2, r);
        if (frequency.isEmpty() && level.isEmpty()) continue;
        const bool frequencyOk =
            ParseEditorDecimal(frequency).has_value() && !HasDecimalPointFrequency(frequencyCell);
        const bool levelOk = ParseEditorDecimal(level).has_value();
        if (!frequencyOk) table.SetCellColour(1, r, kCellRed);
        if (!levelOk) table.SetCellColour(2, r, kCellRed);
        if (frequencyOk && levelOk) {
            table.SetCellColour(1, r, kCellGreen);
            table.SetCellColour(2, r, kCellGreen);
        }
    }
}

std::optional<BadFrequency> FirstDecimalPointFrequency(const TableDocument& table, bool segments) {
    for (int r = 1; r < table.RowCount(); ++r) {
        // Stops at the first empty frequency, the last row a save writes.
        if (table.Cell(1, r).isEmpty()) break;
        for (int c = 1; c <= (segments ? 2 : 1); ++c)
            if (HasDecimalPointFrequency(table.Cell(c, r))) return BadFrequency{r, c, table.Cell(c, r)};
    }
    return std::nullopt;
}

}  // namespace quorvel
