#pragma once

// The rows of the translation table that are not a window's: the numbered catalogue texts
// ("GP-String") and the captions and button texts of the standard message boxes ("DLG-String").

#include <QString>
#include <QStringList>

#include "core/language_table.h"

namespace quorvel {

class MessageCatalogue;

inline const QString kCatalogueRowForm = QStringLiteral("GP-String");
inline const QString kDialogRowForm = QStringLiteral("DLG-String");

// Applies the catalogue and dialog rows from fromRow to the end of the table:
// - "GP-String": the Component read as a number n; when n is above 0, the row has the column and
//   the text is not empty, catalogue entry n becomes the text (a number the catalogue does not
//   have is ignored; entry 0 is never replaced);
// - "DLG-String": when the Component and the text are not empty, the text is appended to
//   dialogTextKeep, and when the Component names one of the standard dialog texts that text is
//   patched to the kept entry (PatchDialogText).
void ApplyCatalogueAndDialogRows(const LanguageTable& table, int fromRow, int column,
                                 MessageCatalogue& catalogue, QStringList& dialogTextKeep);

// Makes the standard dialog text `name` show entry `index` of dialogTextKeep. False when the name
// is not one of the standard dialog texts or the index is outside the list.
bool PatchDialogText(const QString& name, const QStringList& dialogTextKeep, int index);

}  // namespace quorvel
