#pragma once

// The translation table: tab-separated UTF-8 text with a byte-order mark and CR LF line ends,
// the header "Form\tComponent\tEN\tZH-CN\tDE\tIT\tFR\t", then one row per translatable text.
// Column 0 names the window or frame ("Form21", "Frame141"), "GP-String" (a catalogue number) or
// "DLG-String" (a standard dialog text); column 1 what the row translates; columns 2 to 6 the
// text in English, Chinese, German, Italian and French. docs/language.md describes the rows.
//
// Headless: the rules of reading and looking rows up. Applying them to windows is the language
// engine's (core/ui/window_language_engine.h).

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVector>

#include <optional>
#include <vector>

namespace quorvel {

// Language columns.
inline constexpr int kColumnEN = 2;
inline constexpr int kColumnCN = 3;
inline constexpr int kColumnDE = 4;
inline constexpr int kColumnIT = 5;
inline constexpr int kColumnFR = 6;

// The first line of every table, with its closing tab.
QString LanguageTableHeader();

// Column of a stored language code ("EN", "CN", "DE", "IT", "FR"); 0 for anything else.
int LanguageColumn(const QString& code);

// Splits text at every separator into list (cleared first). When the text does not end with the
// separator its last field is listed a second time: an English-only row gives its English text
// for the Chinese column, and a value-list title without "%" gives both titles that text.
void SplitAtChar(QChar separator, const QString& text, QStringList& list);

// The rows of one table, split once and indexed by (Form, Component) so that the first- and
// last-match rules of the engine cost one look-up. Row 0 is the header. A line that repeats (a
// table merged into itself again and again) is found by a hash of its text and kept once: its
// rows share one split copy, so reading costs one look-up for each such row and the table's
// memory grows with its distinct lines.
class LanguageTable {
  public:
    // Reads a table file's bytes as every text file is read (platform/ini/text_file.h: UTF-8 with
    // or without its byte-order mark, UTF-16; lines end in CR LF, LF or a lone CR). Bytes that
    // are no text, a line that is not UTF-8, or a first line that is not the header (its first
    // three fields "Form", "Component", "EN") make no table: the rows are emptied, the result is
    // false and *why says which ("line 7 is not UTF-8 (Windows-1252?): the table is UTF-8 text").
    bool Load(const QByteArray& bytes, QString* why = nullptr);
    // Takes lines as they are (a template being built); the first is the header.
    void SetLines(const QStringList& lines);
    void Clear();

    bool IsEmpty() const { return lineOf_.empty(); }
    int RowCount() const { return static_cast<int>(lineOf_.size()); }
    // Every line in table order (made on first call).
    const QStringList& Lines() const;
    // The row's fields as SplitAtChar gives them; rows of the same text share one list.
    const QStringList& Fields(int row) const {
        return distinctFields_[lineOf_[static_cast<std::size_t>(row)]];
    }
    QString Form(int row) const { return Field(row, 0); }
    QString Component(int row) const { return Field(row, 1); }

    // The row's text in the column when the row has that column and the text is not empty.
    std::optional<QString> Text(int row, int column) const;
    // Rows after the header with this Form and Component, in table order.
    QVector<int> RowsOf(const QString& form, const QString& component) const;
    // The text of the first / last of those rows that has one for the column.
    std::optional<QString> FirstText(const QString& form, const QString& component, int column) const;
    std::optional<QString> LastText(const QString& form, const QString& component, int column) const;
    // Rows after the header whose Component contains "MainMenu1-", in table order.
    const QVector<int>& MenuRows() const { return menuRows_; }

  private:
    QString Field(int row, int index) const;
    // Builds the rows from the lines (views that stay valid during the call); toText(line, text)
    // gives a distinct line's text, false when it has none (the build stops and gives false).
    template <class View, class ToText>
    bool Build(const std::vector<View>& lines, ToText toText);

    QStringList distinctLines_;            // each distinct line once
    QVector<QStringList> distinctFields_;  // and its fields
    std::vector<int> lineOf_;              // row -> its distinct line
    mutable QStringList lines_;            // Lines(), made on first call
    mutable bool linesMade_ = false;
    QHash<QString, QVector<int>> byKey_;
    QVector<int> menuRows_;
};

// The menu path of a main-menu row's Component: "MainMenu1-0209" gives {2, 9} (two digits per
// level, top level first, counted from 1). Nothing for a path of other than 2, 4, 6 or 8 digits.
std::optional<QVector<int>> MainMenuPath(const QString& component);

// What LoadLanguageTable read.
struct LanguageTableSource {
    bool loaded = false;   // the table holds rows
    bool builtIn = false;  // they are the built-in table's
    QString file;          // "app_string.csv" in the program folder
    QString refusal;       // why that file was taken as missing; empty when it was read or is not there
};

// The table to apply, read into `table`: "app_string.csv" in the program folder when it is there
// and is a table (copied over "app_string_temp.csv" first and the copy read; the file itself when
// the copy cannot be made), else the built-in table. A file that is there but is no table is taken
// as missing, as line 403 says: it is not a regular file (a FIFO, a link to a device: copied or
// read it would block the start or fill the disk), is larger than any table
// (platform/ini/file_read.h), may not be read, holds no text, has a line that is not UTF-8 (saved
// in Windows-1252) or lacks the header; `refusal` says which, and the built-in table is read.
LanguageTableSource LoadLanguageTable(const QString& programFolder, LanguageTable& table);
// Why LoadLanguageTable would take "app_string.csv" in the program folder as missing (the file is
// read as it would read it, without the copy); empty when it is a table or is not there. The start
// names such a file with red line 403 (core/data_paths.h).
QString LanguageTableFileRefusal(const QString& programFolder);
// The built-in table (resources/app_string.csv, compiled in as APP_STRING).
QByteArray BuiltInLanguageTable();

}  // namespace quorvel
