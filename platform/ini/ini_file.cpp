#include "platform/ini/ini_file.h"

#include "platform/ini/file_read.h"
#include "platform/ini/ini_values.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace quorvel {

namespace {

QString Fold(const QString& name) {
    return name.trimmed().toCaseFolded();
}

bool IsQuote(QChar c) {
    return c == u'"' || c == u'\'';
}

bool HasEnclosingQuotes(const QString& v) {
    return v.size() >= 2 && IsQuote(v.front()) && v.back() == v.front();
}

// The profile routines drop one pair of enclosing quotes when reading.
QString Unquote(const QString& v) {
    return HasEnclosingQuotes(v) ? v.mid(1, v.size() - 2) : v;
}

// A value that reading would change (blanks at either end, or enclosing quotes) is written inside
// one more pair of quotes, so it reads back exactly, here and on Windows.
QString StoredForm(const QString& value) {
    const bool edgeBlank = !value.isEmpty() && (value.front().isSpace() || value.back().isSpace());
    if (!edgeBlank && !HasEnclosingQuotes(value)) return value;
    const QChar q = value.contains(u'"') && !value.contains(u'\'') ? u'\'' : u'"';
    return q + value + q;
}

bool HasLineBreak(const QString& s) {
    return s.contains(u'\n') || s.contains(u'\r');
}

QString BadName(const QString& section, const QString& key) {
    const QString s = section.trimmed();
    if (s.isEmpty() || s.contains(u']') || HasLineBreak(s)) return QStringLiteral("invalid section name");
    if (key.isNull()) return {};
    const QString k = key.trimmed();
    if (k.isEmpty() || k.contains(u'=') || HasLineBreak(k) || k.front() == u'[' || k.front() == u';')
        return QStringLiteral("invalid key name");
    return {};
}

}  // namespace

IniFile::IniFile(const QString& path) : path_(path) {
    Load();
}

// ---- reading the file ----

IniFile::Stamp IniFile::StatFile() const {
#ifdef Q_OS_UNIX
    struct stat st {};
    if (::stat(QFile::encodeName(path_).constData(), &st) != 0) return {};
    return {true, static_cast<std::int64_t>(st.st_size),
            static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
            static_cast<std::int64_t>(st.st_ino)};
#else
    QFileInfo info(path_);
    info.setCaching(false);
    if (!info.exists()) return {};
    return {true, info.size(), info.lastModified().toMSecsSinceEpoch() * 1000000, 0};
#endif
}

void IniFile::Load() const {
    sections_.clear();
    sectionIndex_.clear();
    loadFailed_ = false;
    encoding_ = IniTextEncoding::Utf8;
    stamp_ = StatFile();
    if (!stamp_.exists) {
        sections_.emplace_back();
        return;
    }
    // A FIFO, a device or a huge file at the path reads as missing and is never written over.
    const FileBytes file = ReadRegularFile(path_);
    if (file.status != FileReadStatus::Read) {
        loadFailed_ = file.status != FileReadStatus::Missing;
        if (loadFailed_) lastError_ = path_ + QStringLiteral(": cannot be read: ") + file.error;
        sections_.emplace_back();
        return;
    }
    QByteArrayView view(file.bytes);
    if (view.startsWith("\xEF\xBB\xBF")) view = view.sliced(3);
    sections_.emplace_back();  // lines before the first section
    bool windows1252 = false;
    const QString text = ini::DecodeLine(view, &windows1252);
    if (!windows1252) {
        qsizetype start = 0;
        while (start < text.size()) {
            qsizetype end = text.indexOf(u'\n', start);
            if (end < 0) end = text.size();
            ParseLine(text.mid(start, end - start), false);
            start = end + 1;
        }
    } else {
        // Not UTF-8 as a whole: each line is decoded on its own. A file written here in UTF-8 may
        // have got one line in the code page (a comment typed on Windows); read whole as the code
        // page, its other lines would come out garbled and a rewrite would keep them so.
        encoding_ = IniTextEncoding::Windows1252;
        qsizetype start = 0;
        while (start < view.size()) {
            qsizetype end = view.indexOf('\n', start);
            if (end < 0) end = view.size();
            bool lineWindows1252 = false;
            QString raw = ini::DecodeLine(view.sliced(start, end - start), &lineWindows1252);
            ParseLine(std::move(raw), lineWindows1252);
            start = end + 1;
        }
    }
    IndexSections();
}

void IniFile::ParseLine(QString raw, bool windows1252) const {
    if (raw.endsWith(u'\r')) raw.chop(1);
    const QString t = raw.trimmed();
    if (t.startsWith(u'[')) {
        Section s;
        const qsizetype close = t.indexOf(u']');
        s.name = (close < 0 ? t.mid(1) : t.mid(1, close - 1)).trimmed();
        s.lines.push_back(Line{raw, {}, {}, windows1252});
        sections_.push_back(std::move(s));
        return;
    }
    Line line{raw, {}, {}, windows1252};
    if (!t.isEmpty() && t.front() != u';') {
        const qsizetype eq = raw.indexOf(u'=');
        if (eq > 0) {
            line.key = raw.left(eq).trimmed();
            if (!line.key.isEmpty()) line.value = Unquote(raw.mid(eq + 1).trimmed());
        }
    }
    sections_.back().lines.push_back(std::move(line));
}

void IniFile::IndexSection(Section& s) {
    s.keys.clear();
    s.lastKeyLine = -1;
    for (int i = 0; i < static_cast<int>(s.lines.size()); ++i) {
        if (s.lines[i].key.isEmpty()) continue;
        const QString folded = Fold(s.lines[i].key);
        if (!s.keys.contains(folded)) s.keys.insert(folded, i);  // a repeated key: the first wins
        s.lastKeyLine = i;
    }
}

void IniFile::IndexSections() const {
    sectionIndex_.clear();
    for (int i = 0; i < static_cast<int>(sections_.size()); ++i) {
        IndexSection(sections_[i]);
        if (i > 0 && !sectionIndex_.contains(Fold(sections_[i].name)))
            sectionIndex_.insert(Fold(sections_[i].name), i);
    }
}

void IniFile::SyncWithDisk() const {
    if (dirty_) return;
    if (StatFile() == stamp_) return;
    Load();
}

const IniFile::Section* IniFile::FindSection(const QString& section) const {
    SyncWithDisk();
    const auto it = sectionIndex_.constFind(Fold(section));
    return it == sectionIndex_.constEnd() ? nullptr : &sections_[*it];
}

const IniFile::Line* IniFile::FindLine(const QString& section, const QString& key) const {
    const Section* s = FindSection(section);
    if (!s) return nullptr;
    const auto it = s->keys.constFind(Fold(key));
    return it == s->keys.constEnd() ? nullptr : &s->lines[*it];
}

// ---- readers ----

IniTextEncoding IniFile::Encoding() const {
    SyncWithDisk();
    return encoding_;
}

IniTextEncoding IniFile::ValueEncoding(const QString& section, const QString& key) const {
    const Line* line = FindLine(section, key);
    return line && line->windows1252 ? IniTextEncoding::Windows1252 : IniTextEncoding::Utf8;
}

QString IniFile::ReadString(const QString& section, const QString& key, const QString& def) const {
    const Line* line = FindLine(section, key);
    return line ? line->value : def;
}

int IniFile::ReadInteger(const QString& section, const QString& key, int def) const {
    const Line* line = FindLine(section, key);
    int v = 0;
    return line && ini::ParseInteger(line->value, &v) ? v : def;
}

double IniFile::ReadFloat(const QString& section, const QString& key, double def,
                          QChar decimalSeparator) const {
    const Line* line = FindLine(section, key);
    double v = 0;
    return line && ini::ParseFloat(line->value, decimalSeparator, &v) ? v : def;
}

bool IniFile::ReadBool(const QString& section, const QString& key, bool def) const {
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

bool IniFile::SectionExists(const QString& section) const {
    return FindSection(section) != nullptr;
}

bool IniFile::ValueExists(const QString& section, const QString& key) const {
    return FindLine(section, key) != nullptr;
}

QStringList IniFile::ReadSections() const {
    SyncWithDisk();
    QStringList names;
    for (size_t i = 1; i < sections_.size(); ++i) {
        if (sectionIndex_.value(Fold(sections_[i].name)) == static_cast<int>(i)) names << sections_[i].name;
    }
    return names;
}

QStringList IniFile::ReadSection(const QString& section) const {
    QStringList keys;
    for (const auto& [key, value] : ReadSectionValues(section)) keys << key;
    return keys;
}

QList<QPair<QString, QString>> IniFile::ReadSectionValues(const QString& section) const {
    QList<QPair<QString, QString>> values;
    const Section* s = FindSection(section);
    if (!s) return values;
    for (int i = 0; i < static_cast<int>(s->lines.size()); ++i) {
        const Line& line = s->lines[i];
        // A repeated key is listed once, with the value a read gives.
        if (!line.key.isEmpty() && s->keys.value(Fold(line.key)) == i) values.append({line.key, line.value});
    }
    return values;
}

// ---- writers ----

bool IniFile::Fail(const QString& why) {
    lastError_ = path_ + QStringLiteral(": ") + why;
    return false;
}

bool IniFile::WriteString(const QString& section, const QString& key, const QString& value) {
    if (const QString bad = BadName(section, key); !bad.isEmpty()) return Fail(bad);
    if (HasLineBreak(value)) return Fail(QStringLiteral("a value cannot hold a line break"));
    SyncWithDisk();

    const QString sectionName = section.trimmed();
    const QString keyName = key.trimmed();
    int si = sectionIndex_.value(Fold(sectionName), -1);
    if (si < 0) {
        // A new section goes at the end of the file, after one blank line.
        Section& last = sections_.back();
        if (!last.lines.empty() && !last.lines.back().raw.trimmed().isEmpty()) last.lines.push_back(Line{});
        Section s;
        s.name = sectionName;
        s.lines.push_back(Line{u'[' + sectionName + u']', {}, {}, false});
        sections_.push_back(std::move(s));
        si = static_cast<int>(sections_.size()) - 1;
        sectionIndex_.insert(Fold(sectionName), si);
    }
    Section& s = sections_[si];
    const auto it = s.keys.constFind(Fold(keyName));
    if (it != s.keys.constEnd()) {
        Line& line = s.lines[*it];
        if (line.value == value) return true;
        line.raw = line.key + u'=' + StoredForm(value);  // the key keeps its first spelling
        line.value = value;
        line.windows1252 = false;
        return Changed();
    }
    // A new key follows the section's last key line (or, in a section without keys, its last
    // non-blank line), so trailing blank lines and comments stay below it.
    int pos = s.lastKeyLine;
    if (pos < 0) {
        pos = 0;
        for (int i = static_cast<int>(s.lines.size()) - 1; i > 0; --i) {
            if (!s.lines[i].raw.trimmed().isEmpty()) {
                pos = i;
                break;
            }
        }
    }
    ++pos;
    s.lines.insert(s.lines.begin() + pos, Line{keyName + u'=' + StoredForm(value), keyName, value, false});
    s.keys.insert(Fold(keyName), pos);
    s.lastKeyLine = pos;
    return Changed();
}

bool IniFile::WriteInteger(const QString& section, const QString& key, int value) {
    return WriteString(section, key, QString::number(value));
}

bool IniFile::WriteFloat(const QString& section, const QString& key, double value, QChar decimalSeparator) {
    return WriteString(section, key, ini::FormatFloat(value, decimalSeparator));
}

bool IniFile::WriteBool(const QString& section, const QString& key, bool value) {
    return WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::EraseSection(const QString& section) {
    SyncWithDisk();
    const QString folded = Fold(section);
    std::vector<Section> kept;
    kept.reserve(sections_.size());
    for (size_t i = 0; i < sections_.size(); ++i) {
        if (i == 0 || Fold(sections_[i].name) != folded) kept.push_back(std::move(sections_[i]));
    }
    const bool erased = kept.size() != sections_.size();
    sections_ = std::move(kept);
    if (!erased) return true;
    IndexSections();
    return Changed();
}

bool IniFile::DeleteKey(const QString& section, const QString& key) {
    SyncWithDisk();
    const int si = sectionIndex_.value(Fold(section), -1);
    if (si < 0) return true;
    Section& s = sections_[si];
    const QString folded = Fold(key);
    const auto before = s.lines.size();
    std::erase_if(s.lines, [&](const Line& l) { return !l.key.isEmpty() && Fold(l.key) == folded; });
    if (s.lines.size() == before) return true;
    IndexSection(s);
    return Changed();
}

bool IniFile::Clear() {
    // The whole content is replaced on purpose, so an old file we could not read may go.
    loadFailed_ = false;
    sections_.clear();
    sections_.emplace_back();
    sectionIndex_.clear();
    return Changed();
}

bool IniFile::Changed() {
    dirty_ = true;
    if (!autoFlush_) return true;
    if (Flush()) return true;
    // An immediate write that failed leaves memory as the file is, as the platform class does.
    const QString error = lastError_;
    dirty_ = false;
    Load();
    lastError_ = error;
    return false;
}

QByteArray IniFile::Serialize(bool* keptCodePage) const {
    QByteArray bytes;
    *keptCodePage = false;
    for (const Section& s : sections_) {
        for (const Line& line : s.lines) {
            // A line read in the code page goes back in its own bytes: a line that mixes UTF-8
            // with a code-page byte was read whole in the code page, and written as UTF-8 its
            // UTF-8 characters would be encoded twice.
            if (line.windows1252) {
                bytes += ini::EncodeWindows1252(line.raw);
                *keptCodePage = true;
            } else {
                bytes += line.raw.toUtf8();
            }
            bytes += "\r\n";
        }
    }
    return bytes;
}

bool IniFile::Flush() {
    if (!dirty_) return true;
    if (loadFailed_) return Fail(QStringLiteral("not written, because the existing file could not be read"));
    // The rename would put the file in place of a FIFO, or through a link in place of a device.
    if (ExistsButNotRegular(path_))
        return Fail(QStringLiteral("not written, because it is not a regular file"));
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly)) return Fail(file.errorString());
    bool keptCodePage = false;
    const QByteArray bytes = Serialize(&keptCodePage);
    // QSaveFile buffers small writes and its commit does not see a failed flush (no space, a size
    // limit): it would put the cut file in place. Flush first, so the old file stays.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString why = file.errorString();
        file.cancelWriting();
        return Fail(why);
    }
    if (!file.commit()) return Fail(file.errorString());
    dirty_ = false;
    stamp_ = StatFile();
    encoding_ = keptCodePage ? IniTextEncoding::Windows1252 : IniTextEncoding::Utf8;
    lastError_.clear();
    return true;
}

}  // namespace quorvel
