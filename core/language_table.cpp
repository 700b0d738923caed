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

bool LanguageTable::Load(const QByteArray& bytes) {
    Clear();
    // Read as every text file is (UTF-8 or UTF-16, CR LF, LF or a lone CR), but the table is
    // UTF-8 text: a line in the code page makes it no table, as bytes that are no text do.
    const TextBytes decoded = DecodeTextFile(bytes);
    if (!decoded.isText || decoded.encoding == TextEncoding::Windows1252) return false;
    // Split into lines as bytes, so that a repeated line is decoded only once.
    const QByteArrayView all(decoded.bytes);
    std::vector<QByteArrayView> lines;
    ForEachTextLine(all,
                    [&](qsizetype offset, qsizetype size) { lines.push_back(all.sliced(offset, size)); });
    if (lines.empty()) return false;
    const bool utf8 = Build(lines, [](QByteArrayView line, QString& text) {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
        text = decoder.decode(line);
        return !decoder.hasError();
    });
    const QStringList header = RowCount() > 0 ? Fields(0) : QStringList();
    if (!utf8 || header.size() < 3 || header[0] != QLatin1String("Form") ||
        header[1] != QLatin1String("Component") || header[2] != QLatin1String("EN")) {
        Clear();
        return false;
    }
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

std::optional<QByteArray> ReadLanguageTableSource(const QString& programFolder) {
    const QDir folder(programFolder);
    const QString file = folder.filePath(QStringLiteral("app_string.csv"));
    // A FIFO, a link to a device or a file far larger than any table counts as no file: copied or
    // read it would block the start or fill the disk and the memory. So does one that may not be
    // read: the start has said so (line 403), and the built-in table is better than none.
    if (ProbeRegularFile(file).status == FileReadStatus::Read) {
        // The copy is read, so that an editor holding the table open does not get in the way.
        const QString temp = folder.filePath(QStringLiteral("app_string_temp.csv"));
        QFile::remove(temp);
        QString source = temp;
        if (!QFile::copy(file, temp)) source = file;
        FileBytes in = ReadRegularFile(source);
        if (in.status == FileReadStatus::Read) return std::move(in.bytes);
        return std::nullopt;
    }
    QByteArray builtIn = BuiltInLanguageTable();
    if (builtIn.isEmpty()) return std::nullopt;
    return builtIn;
}

QByteArray BuiltInLanguageTable() {
    InitLanguageTableResource();
    QFile resource(QStringLiteral(":/APP_STRING"));
    if (!resource.open(QIODevice::ReadOnly)) return {};
    return resource.readAll();
}

}  // namespace quorvel
