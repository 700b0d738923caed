#pragma once

// The chart record format (*.drw chart files, *.cmp compensation files): a plain sequence of
// 24-byte records, little-endian, no header: int32 tag, int32 index, double a, double b. Texts are
// stored one record per UTF-16 code unit; points one record per point. This file holds the codec,
// the writer of record groups, the checked view of a file's records, the meta data a chart load
// collects and the splitting of the stored peak lines. docs/chart-files.md describes the tags.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "qv_version.h"

class QIODevice;

namespace quorvel {

class ChartSeries;

inline constexpr int kChartRecordSize = 24;

// The version and build this program writes into every chart file (the meta data window parses
// them back).
inline const QString kChartVersionText = QLatin1String(kQuorvelVersionText);
inline const QString kChartBuildText = QStringLiteral("43550");

struct ChartFileRecord {
    std::int32_t tag = 0;
    std::int32_t index = 0;
    double a = 0;
    double b = 0;
    bool operator==(const ChartFileRecord&) const = default;
};

// 24 bytes, little-endian, whatever the host's byte order.
void EncodeChartRecord(const ChartFileRecord& record, char* out);
ChartFileRecord DecodeChartRecord(const char* in);

namespace ChartTag {
enum : int {
    BottomAxis = -1,
    LeftAxis = -2,
    Version = -3,
    LabelPositions = -4,
    LabelFloat = -5,
    LabelText = -6,
    LabelSize = -7,
    Trace1Caption = -8,
    Trace2Caption = -9,
    Trace3Caption = -10,
    WindowCaption = -11,
    FirstGridValue = -12,  // "Limit1" .. -24 "Seg-Set2 RealTime"
    LastGridValue = -24,
    LastRawGridValue = -22,  // the raw reader stops here: it keeps the "RealTime" rows
    Set1QpLines = -30,
    Set2QpLines = -31,
    Set1PeakLines = -32,
    Set2PeakLines = -33,
    Compensation1 = 26,
    Compensation2 = 29,
};
}  // namespace ChartTag

// The label group headers: the number of label slots and "=".
inline constexpr double kLabelHeaderA = 50.0;
inline constexpr double kLabelHeaderB = 61.0;

// Writes records to a device through a buffer, keeping the running index of the group being
// written. A write error sticks: Finish() reports it.
class ChartRecordWriter {
  public:
    explicit ChartRecordWriter(QIODevice& out);
    ChartRecordWriter(const ChartRecordWriter&) = delete;
    ChartRecordWriter& operator=(const ChartRecordWriter&) = delete;

    void Write(const ChartFileRecord& record);
    // The axis records (index 0).
    void WriteAxis(int tag, double minimum, double maximum);
    // Tag -3: every character of the version (b blank), " B", "N=", every character of the build.
    void WriteVersion();
    // One record per code unit (b = 32.0), index from 1; an empty text writes nothing.
    void WriteTextRecords(int tag, const QString& text);
    // One record per code unit of each line, b = line number from 1, negated on the line's last
    // code unit; one running index over the whole list; empty lines write nothing.
    // `lines` is a QStringList or a list that reads like one (its texts made one at a time).
    template <typename Lines = QStringList>
    void WriteStringListRecords(int tag, const Lines& lines) {
        int index = 1;
        for (qsizetype k = 0; k < lines.size(); ++k) WriteLineRecords(tag, index, double(k + 1), lines.at(k));
    }
    // One record per point, index = the point's position, under `tag`. A gap (a level that is not
    // a finite number) is left out: the readers refuse non-finite values.
    void WritePoints(int tag, const ChartSeries& series);
    // Flushes the buffer; false when any write failed.
    bool Finish();

  private:
    void Flush();
    void WriteLineRecords(int tag, int& index, double number, const QString& line);

    QIODevice& out_;
    QByteArray buffer_;
    qsizetype used_ = 0;
    bool failed_ = false;
};

// The quasi-peak and peak lines of a chart file (tags -30 .. -33) as a chart load takes them: a
// record adds its a as a code unit (when it is one), and the record whose b rounds to a negative
// number ends its tag's line. The lines' code units are held one after the other in blocks, a byte
// each for a line within Latin-1 (what the program writes), so a file of hundreds of thousands of
// lines makes no text per line until a line is read, and its blocks are written once.
class ChartFileLines {
  public:
    qsizetype Count() const { return qsizetype(lines_.size()); }
    int Tag(qsizetype line) const { return ChartTagOfLine(lines_[size_t(line)]); }
    QString Text(qsizetype line) const;
    // Adds one record of a line tag.
    void Add(std::int32_t tag, double a, double b);
    // The records are all in: the storage cut to what the lines use.
    void Finish();

  private:
    struct Line {
        qint64 sizeAndKind;  // code units << 3 | wide << 2 | tag index (0 .. 3 for -30 .. -33)
        std::int32_t block;
        std::int32_t offset;
    };
    static int ChartTagOfLine(const Line& line);
    // Room for `bytes` more in the last block, or in a new one.
    char* Room(qsizetype bytes, std::int32_t& block, std::int32_t& offset);
    // The last block cut to what it uses.
    void CutLastBlock();

    std::vector<QByteArray> blocks_;
    qsizetype used_ = 0;                     // bytes used of the last block
    std::deque<Line> lines_;                 // grows without moving what it holds
    std::array<std::u16string, 4> pending_;  // the line not yet ended, per tag
};

// What one load leaves for the next: the storage the series it replaced gave back (their vectors,
// emptied), for the next load's decoded points, and the buffer a file is read through. Fresh
// memory costs far more at its first touch than decoding into it (on some machines tens of
// microseconds a page: a 600k-point chart takes about 40 MB); storage a process already holds
// does not.
class ChartLoadStorage {
  public:
    // An empty vector with room for at least `count` values: the smallest spare one that has it,
    // else a fresh one.
    std::vector<double> Take(std::size_t count);
    // Storage given back (emptied here), kept for the next load.
    void Give(std::vector<double>&& storage);
    // A load is done: the spare storage it did not take is freed, what it gave back is kept.
    void EndOfLoad();
    // The bytes held for the next load's points.
    std::size_t Bytes() const;
    // The read buffer, `size` bytes (kept between loads).
    QByteArray& ReadBuffer(qsizetype size);

  private:
    std::vector<std::vector<double>> spare_, given_;
    QByteArray readBuffer_;
};

// A chart or compensation file read and checked: its records other than points (tags 1 .. 29) and
// lines (tags -30 .. -33) in file order, the lines when asked for, and the points of the tags asked
// for, decoded per tag in file order. A trailing part of a record is not read, a record whose a or b
// is not a finite number refuses the whole file, and a chart file must begin with the bottom-axis
// record (tag -1, index 0).
// The file is read in large blocks, twice: once to check it, count its points and collect the
// other records and the lines, once more from the first point asked for to the end to decode the
// points asked for into vectors of their final size (so a large file is never held whole); a file
// that changes there between the two reads is refused as well.
class ChartRecords {
  public:
    enum class Kind { Chart, Compensation };
    enum class Outcome { Read, Unreadable, Refused };
    // Whether the lines are collected (else their records are left out).
    enum class Lines { Skip, Keep };
    // Reads from the device's start; `points`: the tags whose points the caller takes, decoded into
    // storage taken from `storage` when one is given.
    static std::optional<ChartRecords> Read(QIODevice& device, Kind kind, std::span<const int> points,
                                            Outcome* outcome = nullptr, Lines lines = Lines::Skip,
                                            ChartLoadStorage* storage = nullptr);

    // The records other than points and lines, in file order.
    const std::vector<ChartFileRecord>& Others() const { return others_; }
    // How many lines had ended in the file before other record `k`.
    qsizetype LinesBefore(size_t k) const { return linesBefore_[k]; }
    // The lines, in the order they ended (none unless kept). Shared: the loaded peak lists keep
    // reading them.
    const std::shared_ptr<const ChartFileLines>& FileLines() const { return lines_; }
    // The number of records of a point tag (1 .. 29) in the file.
    qsizetype PointCount(int tag) const { return tag >= 1 && tag < kPointTags ? counts_[size_t(tag)] : 0; }
    // Hands the points of a tag asked for over (x, y in file order); the records keep none.
    void TakePoints(int tag, std::vector<double>& xs, std::vector<double>& ys);

  private:
    static constexpr int kPointTags = 30;  // tags 1 .. 29; entry 0 unused
    ChartRecords() = default;
    std::vector<ChartFileRecord> others_;
    std::vector<qsizetype> linesBefore_;
    std::shared_ptr<const ChartFileLines> lines_ = std::make_shared<const ChartFileLines>();
    std::array<qsizetype, kPointTags> counts_{};
    std::array<std::vector<double>, kPointTags> xs_, ys_;
};

// A stored value as a UTF-16 code unit; nothing when it is no whole number in 0 .. 0xFFFF
// (the fraction is dropped, as the format says).
std::optional<char16_t> CodeUnitOf(double value);
// A stored value rounded half away from zero, when it lies within [low, high].
std::optional<int> RoundedInRange(double value, int low, int high);

// What the last chart load found in the file about itself and its project (the meta data
// window shows it). The axis texts are in Hz and dBuV, in the general number format.
struct my_chart_meta {
    QString ver;      // -3
    QString proj;     // -11, the main window caption when saved
    QString lim1;     // -12
    QString lim2;     // -13
    QString cable;    // -14
    QString lisn;     // -15
    QString amp;      // -16
    QString ant;      // -17
    QString gap1;     // -18
    QString gap2;     // -19
    QString seg1;     // -20
    QString seg2;     // -21
    QString seg1_rt;  // -23
    QString seg2_rt;  // -24
    QString inf;      // -22, the memo
    QString lowF, highF, lowP, highP;
};
// Every field empty except the four axis texts.
void ClearChartMetaData(my_chart_meta& meta);
// The field a text tag (-11 .. -24) fills; nullptr for any other tag.
QString* MetaFieldOfTag(my_chart_meta& meta, int tag);

// A stored quasi-peak line "i;bw;fold;fnew;pnew;" split.
struct my_split {
    QString i, bw, fold, fnew, pnew;
};
// A stored peak line "i;x;y;m;..." split (further fields stay in the line).
struct my_split2 {
    QString i, x, y, m;
};
my_split SplitQpLine(const QString& line);
my_split2 SplitPeakLine(const QString& line);
// The list entries a loaded line becomes: "i  [QP bw] foldkHz --> fnewkHz pnewdBuV" and
// "i  xkHz ydBuV Margin mdB".
QString QpListLine(const my_split& s);
QString PeakListLine(const my_split2& s);

}  // namespace quorvel
