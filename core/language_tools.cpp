/*
 * Helpers for building, reading, merging and writing the tab-separated translation table. Rows are
 * matched by a key made of their first tab fields (RowKey). Presence checks and the left-out list
 * use two fields; merging uses three. Template rows come from the catalogue and the dialog texts
 * and pass through ToTableText, so breaks become the table's marker and tabs cannot split a field.
 */
#include "core/language_tools.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

#include "core/language_table.h"
#include "core/language_texts.h"
#include "core/message_catalogue.h"
#include "platform/dialogs/dialogs.h"
#include "platform/ini/file_read.h"

namespace quorvel {

namespace {

const QString kBreak = QStringLiteral("#$B");

// A line with fewer fields than keyFields keys on the fields it has, because mid stops at the end.
// For example, "A\tB\tC\tD" with 3 gives "A\tB\tC".
QString RowKey(const QString& line, int keyFields) {
    QStringList fields;
    SplitAtChar(QLatin1Char('\t'), line, fields);
    return QStringList(fields.mid(0, keyFields)).join(QLatin1Char('\t'));
}

}  // namespace

QString ToTableText(const QString& text) {
    QString t = text;
    // CR LF is replaced before the lone characters, so one Windows break becomes one marker rather
    // than two.
    t.replace(QLatin1String("\r\n"), kBreak);
    t.replace(QLatin1Char('\n'), kBreak);
    t.replace(QLatin1Char('\r'), kBreak);
    t.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return t;
}

QString FromTableText(const QString& text) {
    QString t = text;
    return t.replace(kBreak, QStringLiteral("\n"));
}

QString TemplateRow(const QString& form, const QString& component, const QString& english) {
    return form + QLatin1Char('\t') + component + QLatin1Char('\t') + ToTableText(english);
}

QStringList CatalogueTemplateRows(const MessageCatalogue& catalogue, int lastNumber) {
    QStringList rows;
    // Stops at lastNumber or at the catalogue's size, whichever comes first. A lastNumber below 0
    // gives no rows.
    for (int n = 0; n <= lastNumber && n < catalogue.Count(); ++n) {
        const QString text = catalogue.Text(n).trimmed();
        if (!text.isEmpty()) rows << TemplateRow(kCatalogueRowForm, QString::number(n), text);
    }
    return rows;
}

QStringList DialogTemplateRows() {
    QStringList rows;
    for (const QString& name : DialogTextNames()) {
        QString text = DialogText(name);
        // Accelerator marks are removed, so the template holds the visible text only.
        text.remove(QLatin1Char('&'));
        if (!text.isEmpty()) rows << TemplateRow(kDialogRowForm, name, text);
    }
    return rows;
}

bool WriteLanguageTable(const QString& path, const QStringList& lines) {
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath())) return false;
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)) return false;
    QByteArray bytes("\xEF\xBB\xBF");
    for (const QString& line : lines) bytes += line.toUtf8() + "\r\n";
    // A short write or a failed flush discards the temporary file and leaves the previous table in
    // place. Only commit replaces it.
    if (out.write(bytes) != bytes.size() || !out.flush()) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

std::optional<QStringList> ReadLanguageTableFile(const QString& path) {
    const FileBytes in = ReadRegularFile(path);
    if (in.status != FileReadStatus::Read) return std::nullopt;
    LanguageTable table;
    if (!table.Load(in.bytes)) return std::nullopt;
    return table.Lines();
}

QStringList MergeLanguageRows(const QStringList& lines, const QStringList& reference) {
    QHash<QString, QString> translated;
    // Index 0 of both lists is the header and is skipped. For a duplicated key, the first
    // reference row wins because later ones are not inserted.
    for (qsizetype i = 1; i < reference.size(); ++i) {
        const QString key = RowKey(reference[i], 3);
        if (!translated.contains(key)) translated.insert(key, reference[i]);
    }
    QStringList merged{LanguageTableHeader()};
    // value with a default keeps the row of lines unchanged when the reference has no row with
    // that key.
    for (qsizetype i = 1; i < lines.size(); ++i) merged << translated.value(RowKey(lines[i], 3), lines[i]);
    return merged;
}

QStringList RowsMissingFrom(const QStringList& lines, const QStringList& reference) {
    QSet<QString> present;
    for (qsizetype i = 1; i < reference.size(); ++i) present.insert(RowKey(reference[i], 2));
    QStringList missing;
    for (qsizetype i = 1; i < lines.size(); ++i)
        if (!present.contains(RowKey(lines[i], 2))) missing << lines[i];
    return missing;
}

const QStringList& RowsLeftOut() {
    static const QStringList kRows = {
        QStringLiteral("Form1\tBitBtn1.Hint"),       QStringLiteral("Form1\tGroupBox4.Caption"),
        QStringLiteral("Form1\tGroupBox5.Caption"),  QStringLiteral("Form1\tCheckBox18.Caption"),
        QStringLiteral("Form1\tCheckBox19.Caption"), QStringLiteral("Form1\tCheckBox35.Caption"),
        QStringLiteral("Form1\tCheckBox50.Caption"), QStringLiteral("Form1\tCheckBox45.Caption"),
        QStringLiteral("Form1\tCheckBox46.Caption"), QStringLiteral("Form21\tLabel3.Caption"),
    };
    return kRows;
}

bool ShippedCatalogueEntry(int number) {
    // For example, 354 and 371 count as shipped, but 360 and negative numbers do not.
    return (number >= 0 && number <= kShippedCatalogueLast) || number >= kOwnCatalogueFirst;
}

QStringList WithoutRowsLeftOut(const QStringList& lines) {
    QStringList kept;
    for (const QString& line : lines) {
        if (RowsLeftOut().contains(RowKey(line, 2))) continue;
        if (line.startsWith(kCatalogueRowForm + QLatin1Char('\t')) &&
            !ShippedCatalogueEntry(line.section(QLatin1Char('\t'), 1, 1).toInt()))
            continue;
        kept << line;
    }
    return kept;
}

bool CopyOver(const QString& from, const QString& to) {
    if (!QFile::exists(from)) return false;
    // The result of remove is not checked: a missing target is fine, and QFile::copy fails if the
    // target still exists.
    QFile::remove(to);
    return QFile::copy(from, to);
}

}  // namespace quorvel
