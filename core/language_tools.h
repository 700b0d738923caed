#pragma once

// The developer tools of the translation table (the Logger window's buttons and the
// quorvel_strings command): building a template with the English column, merging the
// translations of a reference table into it, and copying the table file. docs/language.md.

#include <QString>
#include <QStringList>

#include <optional>

namespace quorvel {

class MessageCatalogue;

// Catalogue text of a table file that could not be written ("Error: file not saved, the old file
// is kept:"), followed by the path.
inline constexpr int kLanguageFileNotSaved = 372;

// The shipped table translates the catalogue entries up to kShippedCatalogueLast and the program's
// own from kOwnCatalogueFirst on; the entries between stay English in every language.
inline constexpr int kShippedCatalogueLast = 354;
inline constexpr int kOwnCatalogueFirst = 371;
bool ShippedCatalogueEntry(int number);

// A line break inside a caption is written "#$B" in the table and becomes a line break again
// when the row is applied.
QString ToTableText(const QString& text);
QString FromTableText(const QString& text);

// One row of a template: Form, Component and the English text (line breaks as "#$B", tabs as
// blanks), without a closing tab, so that until it is translated the row gives its English text
// for the Chinese column.
QString TemplateRow(const QString& form, const QString& component, const QString& english);

// A "GP-String" row for every non-empty catalogue entry from 0 to lastNumber, its text trimmed.
QStringList CatalogueTemplateRows(const MessageCatalogue& catalogue, int lastNumber);
// A "DLG-String" row for each standard dialog text as it is now, "&" removed.
QStringList DialogTemplateRows();

// Writes a table (the lines, header first) as UTF-8 with a byte-order mark and CR LF line ends.
// The old file stays until the new one is complete. False when it could not be written.
bool WriteLanguageTable(const QString& path, const QStringList& lines);
// The lines of a table file, header first; nothing when the file is missing or is no table.
std::optional<QStringList> ReadLanguageTableFile(const QString& path);

// Merge: every row of `lines` (after its header) for which `reference` has a row with the same
// Form, Component and English text is replaced by that reference row (the first one), so it takes
// the reference's translations; a row without a match is kept as it is. The result starts with the
// header.
QStringList MergeLanguageRows(const QStringList& lines, const QStringList& reference);
// The rows of `lines` (after the header) that have no row with the same Form and Component in
// `reference`, in order.
QStringList RowsMissingFrom(const QStringList& lines, const QStringList& reference);

// Rows of the template that the shipped table leaves out ("Form\tComponent"): captions the program
// computes at run time or reads back (the peak groups and "select N maxpeaks" boxes, the Play
// button's hint, the run boxes whose captions depend on the installed symbol font, the Options
// window's last output folder). A translation would show a stale number, set or folder, or break
// what reads them back.
const QStringList& RowsLeftOut();
// The lines without those rows and without the "GP-String" rows of entries that stay English
// (ShippedCatalogueEntry).
QStringList WithoutRowsLeftOut(const QStringList& lines);

// Copies a file over another: the target is removed first. False when the copy failed.
bool CopyOver(const QString& from, const QString& to);

}  // namespace quorvel
