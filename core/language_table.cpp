#include "core/language_table.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

#include "platform/ini/file_read.h"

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
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) return false;
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    if (lines.isEmpty()) return false;
    QStringList header;
    SplitAtChar(QLatin1Char('\t'), lines.first(), header);
    if (header.size() < 3 || header[0] != QLatin1String("Form") || header[1] != QLatin1String("Component") ||
        header[2] != QLatin1String("EN"))
        return false;
    SetLines(lines);
    return true;
}

void LanguageTable::SetLines(const QStringList& lines) {
    lines_ = lines;
    fields_.clear();
    fields_.reserve(lines_.size());
    QStringList fields;
    for (const QString& line : lines_) {
        SplitAtChar(QLatin1Char('\t'), line, fields);
        fields_.append(fields);
    }
    Index();
}

void LanguageTable::Clear() {
    lines_.clear();
    fields_.clear();
    byKey_.clear();
    menuRows_.clear();
}

void LanguageTable::Index() {
    byKey_.clear();
    menuRows_.clear();
    for (int row = 1; row < RowCount(); ++row) {
        byKey_[Key(Form(row), Component(row))].append(row);
        if (Component(row).contains(kMenuMark)) menuRows_.append(row);
    }
}

QString LanguageTable::Field(int row, int index) const {
    if (row < 0 || row >= RowCount()) return {};
    const QStringList& f = fields_[row];
    return index < f.size() ? f[index] : QString();
}

std::optional<QString> LanguageTable::Text(int row, int column) const {
    if (row < 0 || row >= RowCount() || column >= fields_[row].size()) return std::nullopt;
    const QString& text = fields_[row][column];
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
    // read it would block the start or fill the disk and the memory.
    if (const FileReadStatus status = CheckRegularFile(file);
        status == FileReadStatus::Read || status == FileReadStatus::Failed) {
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
