#include "results/chart_file_format.h"

#include <QIODevice>
#include <QtEndian>

#include <cmath>
#include <cstring>

#include "core/delimited_field.h"
#include "platform/chart/chart_series.h"

namespace quorvel {

namespace {

constexpr qsizetype kWriteBuffer = 64 * 1024 / kChartRecordSize * kChartRecordSize;

std::uint64_t Bits(double value) {
    std::uint64_t bits = 0;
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
    if (used_ + kChartRecordSize > buffer_.size()) Flush();
    EncodeChartRecord(record, buffer_.data() + used_);
    used_ += kChartRecordSize;
}

void ChartRecordWriter::Flush() {
    if (used_ > 0 && !failed_ && out_.write(buffer_.constData(), used_) != used_) failed_ = true;
    used_ = 0;
}

void ChartRecordWriter::WriteAxis(int tag, double minimum, double maximum) {
    Write({tag, 0, minimum, maximum});
}

void ChartRecordWriter::WriteVersion() {
    int index = 1;
    for (QChar c : kChartVersionText) Write({ChartTag::Version, index++, double(c.unicode()), 32.0});
    Write({ChartTag::Version, index++, 32.0, 66.0});  // " B"
    Write({ChartTag::Version, index++, 78.0, 61.0});  // "N="
    for (QChar c : kChartBuildText) Write({ChartTag::Version, index++, double(c.unicode()), 32.0});
}

void ChartRecordWriter::WriteTextRecords(int tag, const QString& text) {
    int index = 1;
    for (QChar c : text) Write({tag, index++, double(c.unicode()), 32.0});
}

void ChartRecordWriter::WriteStringListRecords(int tag, const QStringList& lines) {
    int index = 1;
    for (qsizetype k = 0; k < lines.size(); ++k) {
        const QString& line = lines[k];
        const double number = double(k + 1);
        for (qsizetype c = 0; c < line.size(); ++c) {
            const bool last = c == line.size() - 1;
            Write({tag, index++, double(line[c].unicode()), last ? -number : number});
        }
    }
}

void ChartRecordWriter::WritePoints(int tag, const ChartSeries& series) {
    // Point by point: a series drawn from a table is never laid out in memory for this.
    std::int32_t i = 0;
    series.ForEachPoint([&](double x, double y) {
        if (std::isfinite(x) && std::isfinite(y)) Write({tag, i, x, y});
        ++i;
    });
}

bool ChartRecordWriter::Finish() {
    Flush();
    return !failed_;
}

// ---- Checked records ---------------------------------------------------------------------------------

std::optional<ChartRecords> ChartRecords::Check(QByteArray bytes, Kind kind) {
    const qsizetype count = bytes.size() / kChartRecordSize;
    bytes.truncate(count * kChartRecordSize);
    if (kind == Kind::Chart) {
        if (count < 1) return std::nullopt;
        const ChartFileRecord first = DecodeChartRecord(bytes.constData());
        if (first.tag != ChartTag::BottomAxis || first.index != 0) return std::nullopt;
    }
    const char* p = bytes.constData();
    for (qsizetype i = 0; i < count; ++i, p += kChartRecordSize) {
        const double a = FromBits(qFromLittleEndian<std::uint64_t>(p + 8));
        const double b = FromBits(qFromLittleEndian<std::uint64_t>(p + 16));
        if (!std::isfinite(a) || !std::isfinite(b)) return std::nullopt;
    }
    return ChartRecords(std::move(bytes));
}

qsizetype ChartRecords::CountTag(int tag) const {
    qsizetype n = 0;
    const char* p = bytes_.constData();
    for (qsizetype i = 0; i < Count(); ++i, p += kChartRecordSize)
        if (qFromLittleEndian<std::int32_t>(p) == tag) ++n;
    return n;
}

std::array<qsizetype, 30> ChartRecords::CountPointTags() const {
    std::array<qsizetype, 30> counts{};
    const char* p = bytes_.constData();
    for (qsizetype i = 0; i < Count(); ++i, p += kChartRecordSize) {
        const std::int32_t tag = qFromLittleEndian<std::int32_t>(p);
        if (tag >= 1 && tag < std::int32_t(counts.size())) ++counts[size_t(tag)];
    }
    return counts;
}

std::optional<char16_t> CodeUnitOf(double value) {
    if (!(value >= 0.0) || value >= 65536.0) return std::nullopt;
    return char16_t(static_cast<unsigned>(value));
}

std::optional<int> RoundedInRange(double value, int low, int high) {
    if (!std::isfinite(value)) return std::nullopt;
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
    meta = cleared;
}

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
    return {GetDelimitedField(line, d, 0), GetDelimitedField(line, d, 1), GetDelimitedField(line, d, 2),
            GetDelimitedField(line, d, 3), GetDelimitedField(line, d, 4)};
}

my_split2 SplitPeakLine(const QString& line) {
    const QChar d(u';');
    return {GetDelimitedField(line, d, 0), GetDelimitedField(line, d, 1), GetDelimitedField(line, d, 2),
            GetDelimitedField(line, d, 3)};
}

QString QpListLine(const my_split& s) {
    return s.i + QStringLiteral("  [QP ") + s.bw + QStringLiteral("] ") + s.fold +
           QStringLiteral("kHz --> ") + s.fnew + QStringLiteral("kHz ") + s.pnew + QStringLiteral("dBuV");
}

QString PeakListLine(const my_split2& s) {
    return s.i + QStringLiteral("  ") + s.x + QStringLiteral("kHz ") + s.y + QStringLiteral("dBuV Margin ") +
           s.m + QStringLiteral("dB");
}

}  // namespace quorvel
