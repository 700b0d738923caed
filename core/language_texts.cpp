/*
 * Applies the non-window rows of a loaded translation table. Numbered rows go into the message
 * catalogue. Dialog rows are appended to a list the caller owns and are pushed into the standard
 * dialog texts by their index in that list.
 */
#include "core/language_texts.h"

#include "core/message_catalogue.h"
#include "platform/dialogs/dialogs.h"

namespace quorvel {

void ApplyCatalogueAndDialogRows(const LanguageTable& table, int fromRow, int column,
                                 MessageCatalogue& catalogue, QStringList& dialogTextKeep) {
    const QStringList dialogNames = DialogTextNames();
    // Row 0 is skipped even when fromRow is 0, because qMax raises the start to 1.
    for (int row = qMax(fromRow, 1); row < table.RowCount(); ++row) {
        const QString form = table.Form(row);
        if (form == kCatalogueRowForm) {
            bool ok = false;
            const int n = table.Component(row).toInt(&ok);
            if (!ok || n <= 0) continue;
            if (const auto text = table.Text(row, column)) catalogue.SetText(n, *text);
        } else if (form == kDialogRowForm) {
            const QString name = table.Component(row);
            const auto text = table.Text(row, column);
            if (name.isEmpty() || !text) continue;
            // The text is kept even when the name is unknown, so the index passed next is always
            // the entry just appended (size minus 1).
            dialogTextKeep << *text;
            if (dialogNames.contains(name))
                PatchDialogText(name, dialogTextKeep, static_cast<int>(dialogTextKeep.size()) - 1);
        }
    }
}

bool PatchDialogText(const QString& name, const QStringList& dialogTextKeep, int index) {
    // Rejects an index outside the list before it is used.
    if (index < 0 || index >= dialogTextKeep.size()) return false;
    // The message boxes take their texts by value, so the kept list only has to outlive this call.
    return SetDialogText(name, dialogTextKeep[index]);
}

}  // namespace quorvel
