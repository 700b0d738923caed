/*
 * Reads and writes chart files as a flat run of fixed-size records, each a little-endian 32-bit
 * tag and index followed by two little-endian doubles. ChartRecordWriter encodes records into a
 * buffer and writes it out in whole-record chunks until Finish. ChartRecords::Read makes two
 * passes over the device: the first checks every record, counts point records per tag, gathers
 * text lines into ChartFileLines and keeps the remaining records; the second fills the point
 * vectors asked for, sized from those counts and optionally drawn from a ChartLoadStorage reused
 * across loads. Free helpers turn record values into characters, rounded integers, meta data
 * fields and peak list text.
 */
#include "results/chart_file_format.h"

#include <QIODevice>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/delimited_field.h"
#include "platform/chart/chart_series.h"

namespace quorvel {

namespace {

// 64 KiB rounded down to whole records, so the buffer never ends in part of one.
constexpr qsizetype kWriteBuffer = 64 * 1024 / kChartRecordSize * kChartRecordSize;

std::uint64_t Bits(double value) {
    std::uint64_t bits = 0;
    // memcpy moves the raw bits without breaking aliasing rules, so NaN payloads and signed zeros
    // pass through unchanged.
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

double FromBits(std::uint64_t bits) {
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

}  // namespace

void EncodeChartRecord(const ChartFileRecord& record, char* out) {
    // Bytes 0 to 23: tag, index, then a and b as their bit patterns, all little-endian whatever
    // the host's byte order.
    qToLittleEndian<std::int32_t>(record.tag, out);
    qToLittleEndian<std::int32_t>(record.index, out + 4);
    qToLittleEndian<std::uint64_t>(Bits(record.a), out + 8);
    qToLittleEndian<std::uint64_t>(Bits(record.b), out + 16);
}

ChartFileRecord DecodeChartRecord(const char* in) {
    ChartFileRecord r;
    r.tag = qFromLittleEndian<std::int32_t>(in);
    r.index = qFromLittleEndian<std::int32_t>(in + 4);
    r.a = FromBits(qFromLittleEndian<std::uint64_t>(in + 8));
    r.b = FromBits(qFromLittleEndian<std::uint64_t>(in + 16));
    return r;
}

// ---- Writer ----------------------------------------------------------------------------------------

ChartRecordWriter::ChartRecordWriter(QIODevice& out) : out_(out), buffer_(kWriteBuffer, Qt::Uninitialized) {}

void ChartRecordWriter::Write(const ChartFileRecord& record) {
    // Flushes only when the next record would not fit, so the buffer is always written in whole
    // records.
    if (used_ + kChartRecordSize > buffer_.size()) Flush();
    EncodeChartRecord(record, buffer_.data() + used_);
    used_ += kChartRecordSize;
}

void ChartRecordWriter::Flush() {
    // After one short write all later output is dropped, but used_ is still reset so Write keeps
    // accepting records; the failure shows in Finish.
    if (used_ > 0 && !failed_ && out_.write(buffer_.constData(), used_) != used_) failed_ = true;
    used_ = 0;
}

void ChartRecordWriter::WriteAxis(int tag, double minimum, double maximum) {
    Write({tag, 0, minimum, maximum});
}

void ChartRecordWriter::WriteVersion() {
    int index = 1;
    // One record per UTF-16 unit, its code in a and 32 in b, numbered from 1 across the whole
    // version block.
    for (QChar c : kChartVersionText) Write({ChartTag::Version, index++, double(c.unicode()), 32.0});
    Write({ChartTag::Version, index++, 32.0, 66.0});  // " B"
    Write({ChartTag::Version, index++, 78.0, 61.0});  // "N="
    for (QChar c : kChartBuildText) Write({ChartTag::Version, index++, double(c.unicode()), 32.0});
}

void ChartRecordWriter::WriteTextRecords(int tag, const QString& text) {
    int index = 1;
    for (QChar c : text) Write({tag, index++, double(c.unicode()), 32.0});
}

void ChartRecordWriter::WriteLineRecords(int tag, int& index, double number, const QString& line) {
    // An empty line writes no record; and since the reader ends a line only at b <= -0.5, number
    // must be at least 0.5 for the end to register.
    for (qsizetype c = 0; c < line.size(); ++c) {
        const bool last = c == line.size() - 1;
        // index is shared by reference, so numbering runs on across lines; b carries the number,
        // negated on a line's last unit to end the line.
        Write({tag, index++, double(line[c].unicode()), last ? -number : number});
    }
}

void ChartRecordWriter::WritePoints(int tag, const ChartSeries& series) {
    // Point by point: a series drawn from a table is never laid out in memory for this.
    std::int32_t i = 0;
    series.ForEachPoint([&](double x, double y) {
        // Non-finite points are left out, as any such record makes the reader refuse the file; i
        // still advances, so indices keep the series positions.
        if (std::isfinite(x) && std::isfinite(y)) Write({tag, i, x, y});
        ++i;
    });
}

bool ChartRecordWriter::Finish() {
    // Writes the buffer's tail; without it the last records never reach the device.
    Flush();
    return !failed_;
}

// ---- Checked records ---------------------------------------------------------------------------------

namespace {

// Whole records a block: about a megabyte.
constexpr qint64 kReadBlock = 43690 * kChartRecordSize;

bool Finite(const char* record) {
    return std::isfinite(FromBits(qFromLittleEndian<std::uint64_t>(record + 8))) &&
           std::isfinite(FromBits(qFromLittleEndian<std::uint64_t>(record + 16)));
}

// Calls `each` with every whole record of the device from record `first` up to its first `records`
// records, in blocks; false when the device gives fewer bytes than that, or `each` says stop.
template <typename Each>
bool ForEachRecord(QIODevice& device, qint64 first, qint64 records, QByteArray& block, Each each) {
    // Positions in whole records; `records` is an end index, not a count from `first`.
    if (!device.seek(first * kChartRecordSize)) return false;
    qint64 left = (records - first) * kChartRecordSize;
    while (left > 0) {
        // The caller's block must hold at least min(left, kReadBlock) bytes.
        const qint64 want = std::min(left, kReadBlock);
        const qint64 got = device.read(block.data(), want);
        // A short read, such as from a file shrunk since its size was taken, ends with false.
        if (got != want) return false;
        for (const char* p = block.constData(); p < block.constData() + got; p += kChartRecordSize)
            if (!each(p)) return false;
        left -= got;
    }
    return true;
}

bool IsLineTag(std::int32_t tag) {
    // The line tags form one contiguous range, Set2PeakLines up to Set1QpLines.
    return tag <= ChartTag::Set1QpLines && tag >= ChartTag::Set2PeakLines;
}

}  // namespace

namespace {

// The lines' blocks: the first small, each next as large as all before, up to this.
constexpr qsizetype kFirstLineBlock = 64 * 1024;
constexpr qsizetype kLargestLineBlock = 8 * 1024 * 1024;

}  // namespace

int ChartFileLines::ChartTagOfLine(const Line& line) {
    // The kind in the low two bits counts down from Set1QpLines, inverting the kind Add computes.
    return ChartTag::Set1QpLines - int(line.sizeAndKind & 3);
}

QString ChartFileLines::Text(qsizetype line) const {
    const Line& l = lines_[size_t(line)];
    // sizeAndKind holds the length in code units from bit 3, bit 2 for two-byte storage, and the
    // kind in bits 0 and 1: a 5-unit one-byte line of kind 2 is 42.
    const qsizetype size = qsizetype(l.sizeAndKind >> 3);
    const char* at = blocks_[size_t(l.block)].constData() + l.offset;
    // Lines whose units are all up to 0xff are stored one byte each and read back as Latin-1.
    if (!(l.sizeAndKind & 4)) return QString::fromLatin1(at, size);
    QString text(size, Qt::Uninitialized);
    std::memcpy(text.data(), at, size_t(size) * sizeof(char16_t));
    return text;
}

char* ChartFileLines::Room(qsizetype bytes, std::int32_t& block, std::int32_t& offset) {
    // A line is never split across blocks; when it does not fit, the last block is cut to its used
    // bytes and a new one started.
    if (blocks_.empty() || blocks_.back().size() - used_ < bytes) {
        qsizetype held = 0;
        if (!blocks_.empty()) CutLastBlock();
        for (const QByteArray& b : blocks_) held += b.size();
        // The new size is what all blocks already hold, kept between 64 KiB and 8 MiB, but never
        // less than the line: 100 KiB held gives 100 KiB, 20 KiB gives 64 KiB, a 10 MiB line gets
        // 10 MiB.
        const qsizetype size = std::max(bytes, std::clamp(held, kFirstLineBlock, kLargestLineBlock));
        blocks_.emplace_back(size, Qt::Uninitialized);
        used_ = 0;
    }
    block = std::int32_t(blocks_.size() - 1);
    // Lines keep a block number and offset, not pointers, so the squeeze in CutLastBlock cannot
    // leave them dangling.
    offset = std::int32_t(used_);
    used_ += bytes;
    return blocks_.back().data() + offset;
}

void ChartFileLines::Add(std::int32_t tag, double a, double b) {
    const int kind = ChartTag::Set1QpLines - tag;
    // Each line tag gathers its own pending text, so records of different kinds may interleave.
    std::u16string& line = pending_[size_t(kind)];
    // A value that is no code unit adds nothing but can still end the line.
    if (const auto c = CodeUnitOf(a)) line.push_back(*c);
    if (!(b <= -0.5)) return;  // b rounds (half away from zero) to a negative number
    // One unit above 0xff makes the whole line two bytes a unit.
    const bool wide = std::any_of(line.begin(), line.end(), [](char16_t c) { return c > 0xff; });
    Line l{qint64(line.size()) << 3 | (wide ? 4 : 0) | kind, 0, 0};
    const qsizetype bytes = qsizetype(line.size()) * (wide ? 2 : 1);
    char* at = Room(bytes, l.block, l.offset);
    if (wide)
        std::memcpy(at, line.data(), size_t(bytes));
    else
        std::transform(line.begin(), line.end(), at, [](char16_t c) { return char(c); });
    lines_.push_back(l);
    // Cleared but keeping its capacity for the next line of that kind.
    line.clear();
}

void ChartFileLines::CutLastBlock() {
    // Frees the unused tail of the block being closed.
    blocks_.back().resize(used_);
    blocks_.back().squeeze();
}

void ChartFileLines::Finish() {
    if (!blocks_.empty()) CutLastBlock();
    // Swapping with empty strings releases their memory, which clear alone would keep; lines with
    // no end record are dropped.
    for (std::u16string& line : pending_) std::u16string().swap(line);
}

std::vector<double> ChartLoadStorage::Take(std::size_t count) {
    auto best = spare_.end();
    // Best fit: the smallest spare whose capacity holds count.
    for (auto it = spare_.begin(); it != spare_.end(); ++it)
        if (it->capacity() >= count && (best == spare_.end() || it->capacity() < best->capacity())) best = it;
    std::vector<double> taken;
    if (best != spare_.end()) {
        taken.swap(*best);
        spare_.erase(best);
    } else {
        // No spare fits: a fresh vector sized for exactly count.
        taken.reserve(count);
    }
    return taken;
}

void ChartLoadStorage::Give(std::vector<double>&& storage) {
    // Only storage with capacity is kept, and only for the next load, since it goes to given_ and
    // not spare_.
    storage.clear();
    if (storage.capacity() > 0) given_.push_back(std::move(storage));
}

void ChartLoadStorage::EndOfLoad() {
    // Spares not taken during this load are freed here; given_ is cleared because a moved-from
    // vector's contents are unspecified.
    spare_ = std::move(given_);
    given_.clear();
}

QByteArray& ChartLoadStorage::ReadBuffer(qsizetype size) {
    // Grows only; a larger earlier buffer is handed out whole, with stale bytes in it.
    if (readBuffer_.size() < size) readBuffer_ = QByteArray(size, Qt::Uninitialized);
    return readBuffer_;
}

std::size_t ChartLoadStorage::Bytes() const {
    std::size_t bytes = 0;
    for (const auto* list : {&spare_, &given_})
        for (const std::vector<double>& v : *list) bytes += v.capacity() * sizeof(double);
    return bytes;
}

std::optional<ChartRecords> ChartRecords::Read(QIODevice& device, Kind kind, std::span<const int> points,
                                               Outcome* outcome, Lines lines, ChartLoadStorage* storage) {
    const auto fail = [outcome](Outcome why) {
        if (outcome) *outcome = why;
        return std::nullopt;
    };
    // A trailing partial record is ignored.
    const qint64 records = device.size() / kChartRecordSize;
    // A chart needs at least its axis record; other kinds may be empty.
    if (kind == Kind::Chart && records < 1) return fail(Outcome::Refused);
    // One block, never larger than kReadBlock, serves both passes.
    const qsizetype blockSize = qsizetype(std::min(records * kChartRecordSize, kReadBlock));
    QByteArray ownBlock;
    QByteArray& block =
        storage ? storage->ReadBuffer(blockSize) : (ownBlock = QByteArray(blockSize, Qt::Uninitialized));

    std::array<bool, kPointTags> wanted{};
    for (int tag : points)
        if (tag >= 1 && tag < kPointTags) wanted[size_t(tag)] = true;

    // The check: every value finite, a chart's first record the bottom axis; the counts, the other
    // records, the lines, and where the first point asked for lies.
    ChartRecords r;
    auto fileLines = std::make_shared<ChartFileLines>();
    const bool keepLines = lines == Lines::Keep;
    bool refused = false;
    qint64 at = 0;
    qint64 firstWanted = records;
    const bool read = ForEachRecord(device, 0, records, block, [&](const char* p) {
        if (!Finite(p)) {
            refused = true;
            return false;
        }
        const std::int32_t tag = qFromLittleEndian<std::int32_t>(p);
        // A chart must start with the bottom axis at index 0; anything else is refused.
        if (at == 0 && kind == Kind::Chart &&
            (tag != ChartTag::BottomAxis || qFromLittleEndian<std::int32_t>(p + 4) != 0)) {
            refused = true;
            return false;
        }
        if (tag >= 1 && tag < kPointTags) {
            ++r.counts_[size_t(tag)];
            // Only the first wanted point's position is kept, so the second pass can seek past
            // everything before it.
            if (wanted[size_t(tag)] && firstWanted == records) firstWanted = at;
        } else if (IsLineTag(tag)) {
            if (keepLines)
                fileLines->Add(tag, FromBits(qFromLittleEndian<std::uint64_t>(p + 8)),
                               FromBits(qFromLittleEndian<std::uint64_t>(p + 16)));
        } else {
            r.others_.push_back(DecodeChartRecord(p));
            // How many finished lines came before this record, so its place among the lines is
            // kept.
            r.linesBefore_.push_back(fileLines->Count());
        }
        ++at;
        return true;
    });
    // Tested before read, because a refusal also stops the loop and makes read false.
    if (refused) return fail(Outcome::Refused);
    if (!read) return fail(Outcome::Unreadable);
    // Pending lines with no end record are discarded here.
    fileLines->Finish();
    r.lines_ = std::move(fileLines);

    // The points asked for, each tag's into vectors of its size. The records before the first of
    // them hold none to decode; from there on a file changed since the check is not taken.
    bool any = false;
    for (int tag = 1; tag < kPointTags; ++tag) {
        if (!wanted[size_t(tag)] || r.counts_[size_t(tag)] == 0) continue;
        const auto count = size_t(r.counts_[size_t(tag)]);
        for (std::vector<double>* values : {&r.xs_[size_t(tag)], &r.ys_[size_t(tag)]}) {
            // Each vector has room for exactly count values, so the second pass never reallocates.
            if (storage)
                *values = storage->Take(count);
            else
                values->reserve(count);
        }
        any = true;
    }
    // No wanted tag has points: the counts, the other records and the lines are the result, with
    // no second pass.
    if (!any) {
        if (outcome) *outcome = Outcome::Read;
        return r;
    }
    bool changed = false;
    const bool reread = ForEachRecord(device, firstWanted, records, block, [&](const char* p) {
        const std::int32_t tag = qFromLittleEndian<std::int32_t>(p);
        if (tag < 1 || tag >= kPointTags || !wanted[size_t(tag)]) return true;
        std::vector<double>& xs = r.xs_[size_t(tag)];
        // A value no longer finite, or a point beyond the first pass's count, means the file
        // changed in between.
        if (!Finite(p) || qsizetype(xs.size()) == r.counts_[size_t(tag)]) {
            changed = true;
            return false;
        }
        xs.push_back(FromBits(qFromLittleEndian<std::uint64_t>(p + 8)));
        r.ys_[size_t(tag)].push_back(FromBits(qFromLittleEndian<std::uint64_t>(p + 16)));
        return true;
    });
    if (changed || !reread) return fail(Outcome::Unreadable);
    // Fewer points than counted fail as well.
    for (int tag = 1; tag < kPointTags; ++tag)
        if (wanted[size_t(tag)] && qsizetype(r.xs_[size_t(tag)].size()) != r.counts_[size_t(tag)])
            return fail(Outcome::Unreadable);
    if (outcome) *outcome = Outcome::Read;
    return r;
}

void ChartRecords::TakePoints(int tag, std::vector<double>& xs, std::vector<double>& ys) {
    xs.clear();
    ys.clear();
    if (tag < 1 || tag >= kPointTags) return;
    // Swapped after clearing, so the record gets the caller's old buffers back empty and a second
    // call for the tag yields nothing.
    xs.swap(xs_[size_t(tag)]);
    ys.swap(ys_[size_t(tag)]);
}

std::optional<char16_t> CodeUnitOf(double value) {
    // Negative values, NaN and values of 65536 and up are no code unit; a fraction is cut off,
    // 65.7 giving 65.
    if (!(value >= 0.0) || value >= 65536.0) return std::nullopt;
    return char16_t(static_cast<unsigned>(value));
}

std::optional<int> RoundedInRange(double value, int low, int high) {
    if (!std::isfinite(value)) return std::nullopt;
    // 2.5 becomes 3 and -2.5 becomes -3 before the range test.
    const double r = std::round(value);  // halves away from zero
    if (r < double(low) || r > double(high)) return std::nullopt;
    return int(r);
}

// ---- Meta data -------------------------------------------------------------------------------------

void ClearChartMetaData(my_chart_meta& meta) {
    my_chart_meta cleared;
    cleared.lowF = meta.lowF;
    cleared.highF = meta.highF;
    cleared.lowP = meta.lowP;
    cleared.highP = meta.highP;
    // Every field goes back to its default except the frequency and level bounds.
    meta = cleared;
}

// A pointer into meta for tags with a text field, null for all others.
QString* MetaFieldOfTag(my_chart_meta& meta, int tag) {
    switch (tag) {
        case ChartTag::WindowCaption:
            return &meta.proj;
        case -12:
            return &meta.lim1;
        case -13:
            return &meta.lim2;
        case -14:
            return &meta.cable;
        case -15:
            return &meta.lisn;
        case -16:
            return &meta.amp;
        case -17:
            return &meta.ant;
        case -18:
            return &meta.gap1;
        case -19:
            return &meta.gap2;
        case -20:
            return &meta.seg1;
        case -21:
            return &meta.seg2;
        case -22:
            return &meta.inf;
        case -23:
            return &meta.seg1_rt;
        case -24:
            return &meta.seg2_rt;
        default:
            return nullptr;
    }
}

// ---- Peak lines ------------------------------------------------------------------------------------

my_split SplitQpLine(const QString& line) {
    const QChar d(u';');
    // The first five ';' fields, in the struct's member order; missing fields come as
    // GetDelimitedField gives them.
    return {GetDelimitedField(line, d, 0), GetDelimitedField(line, d, 1), GetDelimitedField(line, d, 2),
            GetDelimitedField(line, d, 3), GetDelimitedField(line, d, 4)};
}

my_split2 SplitPeakLine(const QString& line) {
    const QChar d(u';');
    return {GetDelimitedField(line, d, 0), GetDelimitedField(line, d, 1), GetDelimitedField(line, d, 2),
            GetDelimitedField(line, d, 3)};
}

QString QpListLine(const my_split& s) {
    // Fields i 3, bw 9, fold 150, fnew 151, pnew 45.2 give "3  [QP 9] 150kHz --> 151kHz 45.2dBuV".
    return s.i + QStringLiteral("  [QP ") + s.bw + QStringLiteral("] ") + s.fold +
           QStringLiteral("kHz --> ") + s.fnew + QStringLiteral("kHz ") + s.pnew + QStringLiteral("dBuV");
}

QString PeakListLine(const my_split2& s) {
    // Fields i 2, x 150, y 40, m 6 give "2  150kHz 40dBuV Margin 6dB".
    return s.i + QStringLiteral("  ") + s.x + QStringLiteral("kHz ") + s.y + QStringLiteral("dBuV Margin ") +
           s.m + QStringLiteral("dB");
}

}  // namespace quorvel
