#include "platform/ini/ini_file.h"

#include "platform/ini/ini_values.h"
#include "platform/ini/text_file.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace quorvel {

namespace {

// In Line::size: the line's bytes are in written_.
constexpr std::uint32_t kWritten = 0x80000000u;
constexpr std::uint32_t kSizeMask = 0x7fffffffu;
// Lines and sections are found by 32-bit offsets.
constexpr qint64 kMaxIndexedBytes = kSizeMask;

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

// The blanks QString::trimmed() removes, as far as they are ASCII.
bool AsciiSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

char16_t AsciiFold(char c) {
    return c >= 'A' && c <= 'Z' ? char16_t(c + ('a' - 'A')) : char16_t(static_cast<unsigned char>(c));
}

bool IsAscii(QByteArrayView bytes) {
    const char* p = bytes.data();
    qsizetype n = bytes.size();
    // Eight bytes at a time: a table's lines are ASCII, and this runs for every value read.
    for (; n >= 8; p += 8, n -= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        if (word & 0x8080808080808080ull) return false;
    }
    for (; n > 0; ++p, --n)
        if (static_cast<unsigned char>(*p) >= 0x80) return false;
    return true;
}

bool IsBlankLine(QByteArrayView bytes) {
    if (IsAscii(bytes)) return std::all_of(bytes.begin(), bytes.end(), AsciiSpace);
    return DecodeTextLine(bytes).trimmed().isEmpty();
}

// Whether a line starts a section: its first non-blank character is "[".
bool IsHeaderLine(QByteArrayView line) {
    qsizetype i = 0;
    while (i < line.size() && AsciiSpace(line[i])) ++i;
    if (i == line.size()) return false;
    const auto first = static_cast<unsigned char>(line[i]);
    if (first < 0x80) return first == '[';
    return DecodeTextLine(line).trimmed().startsWith(u'[');  // a blank beyond ASCII may come first
}

// The section's name in its header line: the text up to "]", blanks trimmed.
QString HeaderName(QByteArrayView line) {
    const QString t = DecodeTextLine(line).trimmed();
    const qsizetype close = t.indexOf(u']');
    return (close < 0 ? t.mid(1) : t.mid(1, close - 1)).trimmed();
}

// Calls f(offset, size) for each line in [begin, end) of bytes, as every text file's lines are
// told apart (ForEachTextLine): its bytes without the line end.
template <class F>
void ForEachLineIn(const QByteArray& bytes, std::uint32_t begin, std::uint32_t end, F&& f) {
    ForEachTextLine(QByteArrayView(bytes.constData() + begin, end - begin),
                    [&](qsizetype offset, qsizetype size) {
                        f(static_cast<std::uint32_t>(begin + offset), static_cast<std::uint32_t>(size));
                    });
}

// FNV-1a over the UTF-16 units of a folded name; an ASCII name is hashed unit by unit as its
// folded text would be, so both spellings meet.
constexpr std::uint64_t kHashStart = 14695981039346656037ull;
constexpr std::uint64_t kHashPrime = 1099511628211ull;

std::uint64_t HashFolded(QStringView folded) {
    std::uint64_t h = kHashStart;
    for (const QChar c : folded) h = (h ^ c.unicode()) * kHashPrime;
    return h;
}

std::uint64_t HashAsciiFolded(QByteArrayView name) {
    std::uint64_t h = kHashStart;
    for (const char c : name) h = (h ^ AsciiFold(c)) * kHashPrime;
    return h;
}

// The hash tables: open addressing, a slot holding the hash's upper half as a tag and the entry
// + 1 (0: free). The tag alone places an entry, so a table grows without the names.
std::uint32_t TagOf(std::uint64_t hash) {
    return static_cast<std::uint32_t>(hash >> 32);
}

std::size_t BucketOf(std::uint32_t tag, std::size_t mask) {
    return static_cast<std::size_t>(tag * 0x9E3779B97F4A7C15ull >> 17) & mask;
}

std::size_t SlotsFor(std::size_t entries) {
    return std::bit_ceil(std::max<std::size_t>(8, entries + entries / 3 + 1));
}

void Place(std::vector<std::uint64_t>& buckets, std::uint32_t tag, std::uint32_t entry) {
    const std::size_t mask = buckets.size() - 1;
    std::size_t b = BucketOf(tag, mask);
    while (buckets[b] != 0) b = (b + 1) & mask;
    buckets[b] = (std::uint64_t{tag} << 32) | (std::uint64_t{entry} + 1);
}

// Room for one more entry beside `count`, growing the table at three quarters full.
void Reserve(std::vector<std::uint64_t>& buckets, std::size_t count) {
    if (!buckets.empty() && (count + 1) * 4 <= buckets.size() * 3) return;
    std::vector<std::uint64_t> old = std::move(buckets);
    buckets.assign(SlotsFor(std::max<std::size_t>(count + 1, old.size())), 0);
    for (const std::uint64_t slot : old)
        if (slot != 0)
            Place(buckets, static_cast<std::uint32_t>(slot >> 32), static_cast<std::uint32_t>(slot) - 1);
}

// Calls match(entry) for the entries whose tag fits, until it answers true; the entry or -1.
template <class Match>
int Probe(const std::vector<std::uint64_t>& buckets, std::uint64_t hash, Match&& match) {
    if (buckets.empty()) return -1;
    const std::uint32_t tag = TagOf(hash);
    const std::size_t mask = buckets.size() - 1;
    for (std::size_t b = BucketOf(tag, mask); buckets[b] != 0; b = (b + 1) & mask) {
        if (static_cast<std::uint32_t>(buckets[b] >> 32) != tag) continue;
        const int entry = static_cast<int>(static_cast<std::uint32_t>(buckets[b]) - 1);
        if (match(entry)) return entry;
    }
    return -1;
}

// Qt's text for a failed save can hold the whole path ("Existing file ... is not writable"); the
// messages around it name the file already, so the text keeps only its name.
QString SaveError(const QSaveFile& file) {
    return file.errorString().replace(file.fileName(), QFileInfo(file.fileName()).fileName());
}

}  // namespace

// A section's lines with the index of its keys.
struct IniFile::Lines {
    std::vector<Line> lines;  // lines[0] is the header line of a real section
    // The line of the first key of each name, in file order.
    std::vector<std::uint32_t> firstKeys;
    std::vector<std::uint64_t> buckets;  // entries: indexes into firstKeys
    int lastKeyLine = -1;
};

// What a line holds as a key: its trimmed name, as ASCII bytes or (a name beyond ASCII) decoded.
struct IniFile::KeyName {
    bool key = false;
    bool decoded = false;
    QByteArrayView ascii;
    QString text;

    QString Text() const { return decoded ? text : QString::fromLatin1(ascii); }
    std::uint64_t Hash() const { return decoded ? HashFolded(text.toCaseFolded()) : HashAsciiFolded(ascii); }
    bool Matches(const QString& folded) const {
        if (decoded) return text.toCaseFolded() == folded;
        if (ascii.size() != folded.size()) return false;
        for (qsizetype i = 0; i < ascii.size(); ++i)
            if (AsciiFold(ascii[i]) != folded[i].unicode()) return false;
        return true;
    }
    bool SameName(const KeyName& other) const {
        if (!decoded && !other.decoded) {
            if (ascii.size() != other.ascii.size()) return false;
            for (qsizetype i = 0; i < ascii.size(); ++i)
                if (AsciiFold(ascii[i]) != AsciiFold(other.ascii[i])) return false;
            return true;
        }
        return Matches(other.Text().toCaseFolded());
    }
};

IniFile::IniFile(const QString& path, IniFileRules rules) : path_(path), rules_(std::move(rules)) {
    rules_.maxBytes = std::min(rules_.maxBytes, kMaxIndexedBytes);
    Load();
}

IniFile::~IniFile() = default;
IniFile::IniFile(IniFile&&) noexcept = default;
IniFile& IniFile::operator=(IniFile&&) noexcept = default;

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

bool IniFile::LinkRefused() const {
    return !rules_.linksWithin.isEmpty() && LinkLeavesFolder(path_, rules_.linksWithin);
}

void IniFile::Load() const {
    bytes_.clear();
    loadFailed_ = false;
    loadRefusal_.clear();
    encoding_ = IniTextEncoding::Utf8;
    byteOrderMark_ = false;
    stamp_ = StatFile();
    const auto refuse = [this](const QString& why) {
        loadFailed_ = true;
        loadRefusal_ = why;
        lastError_ = QStringLiteral("cannot be read: ") + why;
    };
    if (LinkRefused()) {
        refuse(LinkRefusalText(rules_.linksWithin));
    } else if (stamp_.exists) {
        // A FIFO, a device or a huge file at the path reads as missing and is never written over.
        // UTF-16 (a Windows editor's "Unicode", with its mark or plainly without one) is kept as
        // UTF-8 and written back in its own form (Flush); a file that is not UTF-8 as a whole is
        // decoded line by line, so a file written here in UTF-8 that got one line in the code
        // page (a comment typed on Windows) keeps its other lines as they are. Text with a NUL
        // character is no text: it may hold the user's values in a form we cannot read, so it is
        // refused as an unreadable file is, and never written over.
        TextFileRead file = ReadTextFile(path_, rules_.maxBytes);
        if (file.status == FileReadStatus::Read) {
            bytes_ = std::move(file.text.bytes);
            encoding_ = file.text.encoding;
            byteOrderMark_ = file.text.IsUtf16() && file.text.byteOrderMark;
        } else if (file.status != FileReadStatus::Missing) {
            refuse(file.error);
        }
    }
    Parse();
}

// Only the places where sections start: lines and keys are indexed when a section is first used.
void IniFile::Parse() const {
    written_.clear();
    sections_.clear();
    sectionBuckets_.clear();
    sectionsIndexed_ = false;
    sections_.emplace_back();  // lines before the first section
    const auto end = static_cast<std::uint32_t>(bytes_.size());
    ForEachLineIn(bytes_, 0, end, [this](std::uint32_t offset, std::uint32_t size) {
        if (!IsHeaderLine(QByteArrayView(bytes_.constData() + offset, size))) return;
        sections_.back().end = offset;
        Section s;
        s.begin = offset;
        sections_.push_back(std::move(s));
    });
    sections_.back().end = end;
}

QByteArrayView IniFile::Bytes(const Line& line) const {
    const QByteArray& from = (line.size & kWritten) ? written_ : bytes_;
    return QByteArrayView(from.constData() + line.offset, line.size & kSizeMask);
}

QString IniFile::SectionName(const Section& s) const {
    if (&s == &sections_.front()) return {};
    if (s.lines) return HeaderName(Bytes(s.lines->lines.front()));
    QString name;
    bool first = true;
    ForEachLineIn(bytes_, s.begin, s.end, [&](std::uint32_t offset, std::uint32_t size) {
        if (first) name = HeaderName(QByteArrayView(bytes_.constData() + offset, size));
        first = false;
    });
    return name;
}

void IniFile::AddSectionName(int index) const {
    Reserve(sectionBuckets_, static_cast<std::size_t>(index));
    Place(sectionBuckets_, TagOf(HashFolded(Fold(SectionName(sections_[static_cast<std::size_t>(index)])))),
          static_cast<std::uint32_t>(index));
}

void IniFile::IndexSectionNames() const {
    sectionBuckets_.assign(SlotsFor(sections_.size()), 0);
    sectionsIndexed_ = true;
    for (int i = 1; i < static_cast<int>(sections_.size()); ++i) {
        const QString folded = Fold(SectionName(sections_[static_cast<std::size_t>(i)]));
        // A repeated name: the first section wins.
        if (FindSectionIndex(folded) < 0) AddSectionName(i);
    }
}

int IniFile::FindSectionIndex(const QString& foldedName) const {
    if (!sectionsIndexed_) IndexSectionNames();
    return Probe(sectionBuckets_, HashFolded(foldedName), [&](int entry) {
        return Fold(SectionName(sections_[static_cast<std::size_t>(entry)])) == foldedName;
    });
}

IniFile::KeyName IniFile::KeyOf(const Line& line) const {
    const QByteArrayView b = Bytes(line);
    KeyName k;
    qsizetype i = 0;
    while (i < b.size() && AsciiSpace(b[i])) ++i;
    if (i == b.size()) return k;
    if (static_cast<unsigned char>(b[i]) < 0x80) {
        if (b[i] == '[' || b[i] == ';') return k;
        const qsizetype eq = b.indexOf('=');
        if (eq <= 0) return k;
        if (IsAscii(b.first(eq))) {
            qsizetype e = eq;
            while (e > i && AsciiSpace(b[e - 1])) --e;
            if (e == i) return k;
            k.key = true;
            k.ascii = b.sliced(i, e - i);
            return k;
        }
    }
    // Beyond ASCII: as the decoded line reads, blanks beyond ASCII included.
    const QString raw = DecodeTextLine(b);
    const QString t = raw.trimmed();
    if (t.isEmpty() || t.front() == u'[' || t.front() == u';') return k;
    const qsizetype eq = raw.indexOf(u'=');
    if (eq <= 0) return k;
    QString name = raw.left(eq).trimmed();
    if (name.isEmpty()) return k;
    k.key = true;
    k.decoded = true;
    k.text = std::move(name);
    return k;
}

void IniFile::AddKey(Lines& lines, int line, std::uint64_t hash) const {
    Reserve(lines.buckets, lines.firstKeys.size());
    Place(lines.buckets, TagOf(hash), static_cast<std::uint32_t>(lines.firstKeys.size()));
    lines.firstKeys.push_back(static_cast<std::uint32_t>(line));
}

void IniFile::IndexKeys(Lines& lines) const {
    lines.firstKeys.clear();
    lines.buckets.assign(SlotsFor(lines.lines.size()), 0);  // room for every line a key: no growing
    lines.lastKeyLine = -1;
    for (int i = 0; i < static_cast<int>(lines.lines.size()); ++i) {
        const KeyName name = KeyOf(lines.lines[static_cast<std::size_t>(i)]);
        if (!name.key) continue;
        lines.lastKeyLine = i;
        const std::uint64_t hash = name.Hash();
        // A repeated key: the first wins.
        const int known = Probe(lines.buckets, hash, [&](int entry) {
            return name.SameName(KeyOf(lines.lines[lines.firstKeys[static_cast<std::size_t>(entry)]]));
        });
        if (known < 0) AddKey(lines, i, hash);
    }
}

IniFile::Lines& IniFile::LinesOf(const Section& s) const {
    if (s.lines) return *s.lines;
    auto lines = std::make_unique<Lines>();
    lines->lines.reserve((s.end - s.begin) / 16 + 1);
    ForEachLineIn(bytes_, s.begin, s.end, [&](std::uint32_t offset, std::uint32_t size) {
        lines->lines.push_back(Line{offset, size});
    });
    IndexKeys(*lines);
    const_cast<Section&>(s).lines = std::move(lines);
    return *s.lines;
}

int IniFile::FindKeyLine(const Lines& lines, const QString& foldedKey) const {
    const int entry = Probe(lines.buckets, HashFolded(foldedKey), [&](int e) {
        return KeyMatches(lines.lines[lines.firstKeys[static_cast<std::size_t>(e)]], foldedKey);
    });
    return entry < 0 ? -1 : static_cast<int>(lines.firstKeys[static_cast<std::size_t>(entry)]);
}

bool IniFile::KeyMatches(const Line& line, const QString& foldedKey) const {
    return KeyOf(line).Matches(foldedKey);
}

bool IniFile::AsciiValueOf(const Line& line, QByteArrayView* value) const {
    const QByteArrayView b = Bytes(line);
    if (!IsAscii(b)) return false;
    qsizetype s = b.indexOf('=') + 1;
    qsizetype e = b.size();
    while (s < e && AsciiSpace(b[s])) ++s;
    while (e > s && AsciiSpace(b[e - 1])) --e;
    if (e - s >= 2 && (b[s] == '"' || b[s] == '\'') && b[e - 1] == b[s]) {
        ++s;
        --e;
    }
    *value = b.sliced(s, e - s);
    return true;
}

QString IniFile::ValueOf(const Line& line) const {
    if (QByteArrayView ascii; AsciiValueOf(line, &ascii)) return QString::fromLatin1(ascii);
    const QByteArrayView b = Bytes(line);
    const QString raw = DecodeTextLine(b);
    return Unquote(raw.mid(raw.indexOf(u'=') + 1).trimmed());
}

void IniFile::SyncWithDisk() const {
    if (dirty_) return;
    if (StatFile() == stamp_) return;
    Load();
}

const IniFile::Section* IniFile::FindSection(const QString& section) const {
    SyncWithDisk();
    const int index = FindSectionIndex(Fold(section));
    return index < 0 ? nullptr : &sections_[static_cast<std::size_t>(index)];
}

const IniFile::Line* IniFile::FindLine(const QString& section, const QString& key) const {
    const Section* s = FindSection(section);
    if (!s) return nullptr;
    const Lines& lines = LinesOf(*s);
    const int line = FindKeyLine(lines, Fold(key));
    return line < 0 ? nullptr : &lines.lines[static_cast<std::size_t>(line)];
}

// ---- readers ----

QString IniFile::LoadRefusal() const {
    SyncWithDisk();
    return loadRefusal_;
}

IniTextEncoding IniFile::Encoding() const {
    SyncWithDisk();
    return encoding_;
}

IniTextEncoding IniFile::ValueEncoding(const QString& section, const QString& key) const {
    const Line* line = FindLine(section, key);
    if (!line || (line->size & kWritten)) return IniTextEncoding::Utf8;
    if (IsUtf16()) return encoding_;
    return Bytes(*line).isValidUtf8() ? IniTextEncoding::Utf8 : IniTextEncoding::Windows1252;
}

QString IniFile::ReadString(const QString& section, const QString& key, const QString& def) const {
    const Line* line = FindLine(section, key);
    return line ? ValueOf(*line) : def;
}

int IniFile::ReadInteger(const QString& section, const QString& key, int def) const {
    const Line* line = FindLine(section, key);
    int v = 0;
    return line && ini::ParseInteger(ValueOf(*line), &v) ? v : def;
}

double IniFile::ReadFloat(const QString& section, const QString& key, double def,
                          QChar decimalSeparator) const {
    const Line* line = FindLine(section, key);
    double v = 0;
    return line && ini::ParseFloat(ValueOf(*line), decimalSeparator, &v) ? v : def;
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
    for (int i = 1; i < static_cast<int>(sections_.size()); ++i) {
        const QString name = SectionName(sections_[static_cast<std::size_t>(i)]);
        if (FindSectionIndex(Fold(name)) == i) names << name;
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
    values.reserve(SectionKeyCount(section));
    ForEachSectionValue(section, [&](QStringView key, const QString& value) {
        values.append({key.toString(), value});
    });
    return values;
}

void IniFile::ForEachSectionValue(const QString& section,
                                  const std::function<void(QStringView, const QString&)>& f) const {
    const Section* s = FindSection(section);
    if (!s) return;
    const Lines& lines = LinesOf(*s);
    QString ascii;  // an ASCII key's text, the same storage for every key
    // A repeated key is listed once, with the value a read gives.
    for (const std::uint32_t i : lines.firstKeys) {
        const Line& line = lines.lines[i];
        const KeyName name = KeyOf(line);
        if (name.decoded) {
            f(name.text, ValueOf(line));
        } else {
            ascii = QLatin1StringView(name.ascii);
            f(ascii, ValueOf(line));
        }
    }
}

void IniFile::ForEachKeyLine(const QString& section,
                             const std::function<void(QStringView, QAnyStringView)>& f) const {
    const Section* s = FindSection(section);
    if (!s) return;
    QString ascii;
    const auto visit = [&](const Line& line) {
        const KeyName name = KeyOf(line);
        if (!name.key) return;
        if (!name.decoded) ascii = QLatin1StringView(name.ascii);
        const QStringView key = name.decoded ? QStringView(name.text) : QStringView(ascii);
        if (QByteArrayView value; AsciiValueOf(line, &value))
            f(key, QLatin1StringView(value));
        else
            f(key, ValueOf(line));
    };
    if (s->lines) {
        for (const Line& line : s->lines->lines) visit(line);
        return;
    }
    ForEachLineIn(bytes_, s->begin, s->end, [&](std::uint32_t offset, std::uint32_t size) {
        visit(Line{offset, size});
    });
}

int IniFile::SectionLineCount(const QString& section) const {
    const Section* s = FindSection(section);
    if (!s) return 0;
    if (s->lines) return static_cast<int>(s->lines->lines.size());
    int count = 0;
    ForEachLineIn(bytes_, s->begin, s->end, [&count](std::uint32_t, std::uint32_t) { ++count; });
    return count;
}

int IniFile::SectionKeyCount(const QString& section) const {
    const Section* s = FindSection(section);
    return s ? static_cast<int>(LinesOf(*s).firstKeys.size()) : 0;
}

// ---- writers ----

bool IniFile::Fail(const QString& why) {
    lastError_ = why;
    return false;
}

bool IniFile::WriteString(const QString& section, const QString& key, const QString& value) {
    if (const QString bad = BadName(section, key); !bad.isEmpty()) return Fail(bad);
    if (HasLineBreak(value)) return Fail(QStringLiteral("a value cannot hold a line break"));
    SyncWithDisk();

    const QString sectionName = section.trimmed();
    const QString keyName = key.trimmed();
    const QString foldedKey = Fold(keyName);
    const QByteArray line = (keyName + u'=' + StoredForm(value)).toUtf8();
    const QByteArray header = (u'[' + sectionName + u']').toUtf8();
    if (static_cast<qint64>(written_.size()) + line.size() + header.size() + 1 > kMaxIndexedBytes)
        return Fail(QStringLiteral("too much written without a flush"));
    const auto add = [this](const QByteArray& bytes) {
        const Line l{static_cast<std::uint32_t>(written_.size()),
                     static_cast<std::uint32_t>(bytes.size()) | kWritten};
        written_ += bytes;
        return l;
    };

    int si = FindSectionIndex(Fold(sectionName));
    if (si < 0) {
        // A new section goes at the end of the file, after one blank line.
        Lines& last = LinesOf(sections_.back());
        if (!last.lines.empty() && !IsBlankLine(Bytes(last.lines.back()))) last.lines.push_back(add({}));
        Section s;
        s.lines = std::make_unique<Lines>();
        s.lines->lines.push_back(add(header));
        IndexKeys(*s.lines);
        sections_.push_back(std::move(s));
        si = static_cast<int>(sections_.size()) - 1;
        AddSectionName(si);
    }
    Lines& s = LinesOf(sections_[static_cast<std::size_t>(si)]);
    if (const int found = FindKeyLine(s, foldedKey); found >= 0) {
        Line& old = s.lines[static_cast<std::size_t>(found)];
        if (ValueOf(old) == value) return true;
        // The key keeps its first spelling.
        old = add((KeyOf(old).Text() + u'=' + StoredForm(value)).toUtf8());
        return Changed();
    }
    // A new key follows the section's last key line (or, in a section without keys, its last
    // non-blank line), so trailing blank lines and comments stay below it. Only lines that are
    // no keys move.
    int pos = s.lastKeyLine;
    if (pos < 0) {
        pos = 0;
        for (int i = static_cast<int>(s.lines.size()) - 1; i > 0; --i) {
            if (!IsBlankLine(Bytes(s.lines[static_cast<std::size_t>(i)]))) {
                pos = i;
                break;
            }
        }
    }
    ++pos;
    s.lines.insert(s.lines.begin() + pos, add(line));
    AddKey(s, pos, HashFolded(foldedKey));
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
    if (FindSectionIndex(folded) < 0) return true;
    std::vector<Section> kept;
    kept.reserve(sections_.size());
    for (std::size_t i = 0; i < sections_.size(); ++i) {
        if (i == 0 || Fold(SectionName(sections_[i])) != folded) kept.push_back(std::move(sections_[i]));
    }
    sections_ = std::move(kept);
    IndexSectionNames();
    return Changed();
}

bool IniFile::DeleteKey(const QString& section, const QString& key) {
    SyncWithDisk();
    const int si = FindSectionIndex(Fold(section));
    if (si < 0) return true;
    Lines& s = LinesOf(sections_[static_cast<std::size_t>(si)]);
    const QString folded = Fold(key);
    const auto before = s.lines.size();
    std::erase_if(s.lines, [&](const Line& l) {
        const KeyName name = KeyOf(l);
        return name.key && name.Matches(folded);
    });
    if (s.lines.size() == before) return true;
    IndexKeys(s);
    return Changed();
}

bool IniFile::Clear() {
    // A file there that could not be read stays refused (Flush): the writer rebuilding the file
    // never saw what it would replace. A UTF-16 file stays UTF-16.
    bytes_.clear();
    written_.clear();
    sections_.clear();
    sections_.emplace_back();
    sectionBuckets_.clear();
    sectionsIndexed_ = false;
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
    bytes.reserve(bytes_.size() + written_.size() + bytes_.size() / 16 + 64);
    const auto put = [&bytes](QByteArrayView line) {
        bytes += line;
        bytes += "\r\n";
    };
    // Every line goes back in its own bytes: a line read in the code page stays in it (a line
    // that mixes UTF-8 with a code-page byte was read whole in the code page, and written as
    // UTF-8 its UTF-8 characters would be encoded twice).
    for (const Section& s : sections_) {
        if (s.lines) {
            for (const Line& line : s.lines->lines) put(Bytes(line));
        } else {
            ForEachLineIn(bytes_, s.begin, s.end, [&](std::uint32_t offset, std::uint32_t size) {
                put(QByteArrayView(bytes_.constData() + offset, size));
            });
        }
    }
    *keptCodePage = !QByteArrayView(bytes).isValidUtf8();
    return bytes;
}

bool IniFile::Flush() {
    if (!dirty_) return true;
    // The rename would put the file in place of a FIFO, or through a link in place of a device.
    if (ExistsButNotRegular(path_))
        return Fail(QStringLiteral("not written, because it is not a regular file"));
    if (LinkRefused())
        return Fail(QStringLiteral("not written, because it is ") + LinkRefusalText(rules_.linksWithin));
    // Neither key writes nor a rebuild from scratch replace what we could not read: it may hold
    // the user's values (a file grown past the cap, one without read permission).
    if (loadFailed_)
        return Fail(QStringLiteral("not written, because the existing file could not be read (") +
                    loadRefusal_ + QLatin1Char(')'));
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly)) return Fail(SaveError(file));
    bool keptCodePage = false;
    QByteArray bytes = Serialize(&keptCodePage);
    // A UTF-16 file goes back in its own form; memory keeps the UTF-8 text.
    const QByteArray encoded = IsUtf16() ? EncodeTextFile(bytes, encoding_, byteOrderMark_) : QByteArray();
    const QByteArray& out = IsUtf16() ? encoded : bytes;
    // QSaveFile buffers small writes and its commit does not see a failed flush (no space, a size
    // limit): it would put the cut file in place. Flush first, so the old file stays.
    if (file.write(out) != out.size() || !file.flush()) {
        const QString why = SaveError(file);
        file.cancelWriting();
        return Fail(why);
    }
    if (!file.commit()) return Fail(SaveError(file));
    dirty_ = false;
    stamp_ = StatFile();
    // What was written is the file now: its lines are indexed afresh, and the lines set since
    // the last read are dropped from memory.
    bytes_ = std::move(bytes);
    Parse();
    if (!IsUtf16()) encoding_ = keptCodePage ? IniTextEncoding::Windows1252 : IniTextEncoding::Utf8;
    lastError_.clear();
    return true;
}

}  // namespace quorvel
