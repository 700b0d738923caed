#include "core/language_table.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

#include "platform/ini/file_read.h"
#include "platform/ini/text_file.h"

static void InitLanguageTableResource() {
    Q_INIT_RESOURCE(app_string);
}

namespace quorvel {

namespace {

QString Key(const QString& form, const QString& component) {
    return form + QLatin1Char('\t') + component;
}

const QString kMenuMark = QStringLiteral("MainMenu1-");

}  // namespace

QString LanguageTableHeader() {
    return QStringLiteral("Form\tComponent\tEN\tZH-CN\tDE\tIT\tFR\t");
}

int LanguageColumn(const QString& code) {
    if (code == QLatin1String("EN")) return kColumnEN;
    if (code == QLatin1String("CN")) return kColumnCN;
    if (code == QLatin1String("DE")) return kColumnDE;
    if (code == QLatin1String("IT")) return kColumnIT;
    if (code == QLatin1String("FR")) return kColumnFR;
    return 0;
}

void SplitAtChar(QChar separator, const QString& text, QStringList& list) {
    list.clear();
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != separator) continue;
        list << text.mid(start, i - start);
        start = i + 1;
    }
    if (!text.endsWith(separator)) {
        const QString last = text.mid(start);
        list << last << last;
    }
}

namespace {

// Why text that is not UTF-8 as a whole makes no table: its first line that is not.
QString NotUtf8Reason(QByteArrayView text) {
    int number = 0;
    int first = 0;
    ForEachTextLine(text, [&](qsizetype offset, qsizetype size) {
        ++number;
        if (first == 0 && !text.sliced(offset, size).isValidUtf8()) first = number;
    });
    return QStringLiteral("line %1 is not UTF-8 (saved in Windows-1252?): the table is UTF-8 text")
        .arg(first);
}

const QString kNoHeader = QStringLiteral("no header: the first line is not \"Form, Component, EN, ...\"");

}  // namespace

bool LanguageTable::Load(const QByteArray& bytes, QString* why) {
    Clear();
    const auto refuse = [&](const QString& reason) {
        Clear();
        if (why) *why = reason;
        return false;
    };
    // Read as every text file is (UTF-8 or UTF-16, CR LF, LF or a lone CR), but the table is
    // UTF-8 text: a line in the code page makes it no table, as bytes that are no text do.
    const TextBytes decoded = DecodeTextFile(bytes);
    if (!decoded.isText) return refuse(NotTextReason(decoded.nulAt));
    if (decoded.encoding == TextEncoding::Windows1252) return refuse(NotUtf8Reason(decoded.bytes));
    // Split into lines as bytes, so that a repeated line is decoded only once.
    const QByteArrayView all(decoded.bytes);
    std::vector<QByteArrayView> lines;
    ForEachTextLine(all,
                    [&](qsizetype offset, qsizetype size) { lines.push_back(all.sliced(offset, size)); });
    if (lines.empty()) return refuse(QStringLiteral("empty, ") + kNoHeader);
    const bool utf8 = Build(lines, [](QByteArrayView line, QString& text) {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
        text = decoder.decode(line);
        return !decoder.hasError();
    });
    if (!utf8) return refuse(NotUtf8Reason(all));
    const QStringList header = RowCount() > 0 ? Fields(0) : QStringList();
    if (header.size() < 3 || header[0] != QLatin1String("Form") || header[1] != QLatin1String("Component") ||
        header[2] != QLatin1String("EN"))
        return refuse(kNoHeader);
    return true;
}

void LanguageTable::SetLines(const QStringList& lines) {
    Clear();
    std::vector<QStringView> views;
    views.reserve(static_cast<std::size_t>(lines.size()));
    for (const QString& line : lines) views.push_back(line);
    Build(views, [](QStringView line, QString& text) {
        text = line.toString();
        return true;
    });
}

template <class View, class ToText>
bool LanguageTable::Build(const std::vector<View>& lines, ToText toText) {
    lineOf_.reserve(lines.size());
    // A repeated line is looked up by its text and decoded, split, keyed and checked for the menu
    // mark only the first time.
    QHash<View, int> distinct;
    QStringList keys;  // distinct line -> the key of its rows in byKey_
    std::vector<bool> menu;
    QStringList fields;
    QString text;
    for (const View line : lines) {
        auto it = distinct.constFind(line);
        if (it == distinct.constEnd()) {
            if (!toText(line, text)) return false;
            it = distinct.insert(line, static_cast<int>(distinctLines_.size()));
            distinctLines_.append(text);
            SplitAtChar(QLatin1Char('\t'), text, fields);
            distinctFields_.append(fields);
            keys.append(Key(fields.value(0), fields.value(1)));
            menu.push_back(fields.value(1).contains(kMenuMark));
        }
        const int row = static_cast<int>(lineOf_.size());
        lineOf_.push_back(*it);
        if (row == 0) continue;  // the header
        byKey_[keys[*it]].append(row);
        if (menu[static_cast<std::size_t>(*it)]) menuRows_.append(row);
    }
    return true;
}

const QStringList& LanguageTable::Lines() const {
    if (!linesMade_) {
        lines_.clear();
        lines_.reserve(static_cast<qsizetype>(lineOf_.size()));
        for (const int id : lineOf_) lines_.append(distinctLines_[id]);
        linesMade_ = true;
    }
    return lines_;
}

void LanguageTable::Clear() {
    distinctLines_.clear();
    distinctFields_.clear();
    lineOf_.clear();
    lines_.clear();
    linesMade_ = false;
    byKey_.clear();
    menuRows_.clear();
}

QString LanguageTable::Field(int row, int index) const {
    if (row < 0 || row >= RowCount()) return {};
    const QStringList& f = Fields(row);
    return index < f.size() ? f[index] : QString();
}

std::optional<QString> LanguageTable::Text(int row, int column) const {
    if (row < 0 || row >= RowCount() || column >= Fields(row).size()) return std::nullopt;
    const QString& text = Fields(row)[column];
    if (text.isEmpty()) return std::nullopt;
    return text;
}

QVector<int> LanguageTable::RowsOf(const QString& form, const QString& component) const {
    return byKey_.value(Key(form, component));
}

std::optional<QString> LanguageTable::FirstText(const QString& form, const QString& component,
                                                int column) const {
    for (int row : RowsOf(form, component))
        if (auto text = Text(row, column)) return text;
    return std::nullopt;
}

std::optional<QString> LanguageTable::LastText(const QString& form, const QString& component,
                                               int column) const {
    const QVector<int> rows = RowsOf(form, component);
    for (auto it = rows.crbegin(); it != rows.crend(); ++it)
        if (auto text = Text(*it, column)) return text;
    return std::nullopt;
}

std::optional<QVector<int>> MainMenuPath(const QString& component) {
    QString digits = component;
    digits.remove(kMenuMark);
    if (digits.isEmpty() || digits.size() > 8 || digits.size() % 2 != 0) return std::nullopt;
    QVector<int> path;
    for (qsizetype i = 0; i < digits.size(); i += 2) {
        const char16_t a = digits[i].unicode(), b = digits[i + 1].unicode();
        if (a < u'0' || a > u'9' || b < u'0' || b > u'9') return std::nullopt;
        path.append((a - u'0') * 10 + (b - u'0'));
    }
    return path;
}

namespace {

QString TableFile(const QString& programFolder) {
    return QDir(programFolder).filePath(QStringLiteral("app_string.csv"));
}

// Why the bytes of a file that was not read were not; empty for Read and Missing.
QString RefusalOf(const FileBytes& in) {
    if (in.status == FileReadStatus::Read || in.status == FileReadStatus::Missing) return {};
    return in.error.isEmpty() ? FileRefusalText(in.status) : in.error;
}

// Reads a table file (found a regular file of a table's size) into `table`: empty when it is a
// table, else why not.
QString ReadTable(const QString& path, LanguageTable& table) {
    const FileBytes in = ReadRegularFile(path);
    if (in.status == FileReadStatus::Missing) return QStringLiteral("not found when read");
    if (in.status != FileReadStatus::Read) return RefusalOf(in);
    QString why;
    return table.Load(in.bytes, &why) ? QString() : why;
}

}  // namespace

LanguageTableSource LoadLanguageTable(const QString& programFolder, LanguageTable& table) {
    LanguageTableSource source;
    source.file = TableFile(programFolder);
    table.Clear();
    // A FIFO, a link to a device or a file far larger than any table is not even copied: copied
    // or read it would block the start or fill the disk and the memory.
    const FileBytes probe = ProbeRegularFile(source.file);
    if (probe.status != FileReadStatus::Missing) {
        source.refusal = RefusalOf(probe);
        if (source.refusal.isEmpty()) {
            // The copy is read, so that an editor holding the table open does not get in the way.
            const QString temp = QDir(programFolder).filePath(QStringLiteral("app_string_temp.csv"));
            QFile::remove(temp);
            source.refusal = ReadTable(QFile::copy(source.file, temp) ? temp : source.file, table);
        }
        if (source.refusal.isEmpty()) {
            source.loaded = true;
            return source;
        }
    }
    // No file, or one taken as missing: the built-in table, as line 403 says.
    source.builtIn = true;
    source.loaded = table.Load(BuiltInLanguageTable());
    return source;
}

QString LanguageTableFileRefusal(const QString& programFolder) {
    const QString file = TableFile(programFolder);
    const FileBytes probe = ProbeRegularFile(file);
    if (probe.status == FileReadStatus::Missing) return {};
    if (QString why = RefusalOf(probe); !why.isEmpty()) return why;
    LanguageTable table;
    return ReadTable(file, table);
}

QByteArray BuiltInLanguageTable() {
    InitLanguageTableResource();
    QFile resource(QStringLiteral(":/APP_STRING"));
    if (!resource.open(QIODevice::ReadOnly)) return {};
    return resource.readAll();
}

}  // namespace quorvel
