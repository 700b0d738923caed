/*
 * Saves and loads the chart and compensation record files. Writing goes through WriteFile, which
 * wraps a QSaveFile and a ChartRecordWriter around a body (a chart, compensation or math chart).
 * Loading goes through ReadRecords, which opens only a regular file and gets checked ChartRecords
 * read into the shared loadStorage_. A Load method then resets the state it replaces and applies
 * the records. ApplyChart walks the other records in file order and applies each stored line at
 * the point it ended (LinesBefore). It then hands the decoded points to the series, gives their
 * old storage back to loadStorage_, and ends the load with EndOfLoad.
 */
#include "results/chart_files.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cmath>

#include "core/core_context.h"
#include "core/delimited_field.h"
#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "core/number_format.h"
#include "measurement/measurement_context.h"
#include "measurement/project_state.h"
#include "measurement/projects.h"
#include "platform/chart/chart_model.h"
#include "platform/ini/file_read.h"
#include "results/chart_overlay.h"
#include "results/chart_view.h"
#include "results/label_slots.h"

namespace quorvel {

namespace {

// The project-grid rows of the text tags -12 .. -24, in tag order.
constexpr std::array<int, 13> kGridRowOfTag = {
    ProjectRow::Limit1,      ProjectRow::Limit2,    ProjectRow::Cable,   ProjectRow::Lisn,
    ProjectRow::Amp,         ProjectRow::Ant,       ProjectRow::Margin1, ProjectRow::Margin2,
    ProjectRow::Seg1Sweep,   ProjectRow::Seg2Sweep, ProjectRow::Memo,    ProjectRow::Seg1RealTime,
    ProjectRow::Seg2RealTime};

// The point series of a chart file in the writer's order, then those of mode 2.
constexpr std::array<int, 13> kChartSeries = {1, 7, 2, 3, 4, 5, 8, 9, 10, 11, 14, 15, 27};
// The trace series: written only in mode 2 and cleared only by a load that is not raw.
constexpr std::array<int, 6> kTraceSeries = {12, 13, 19, 20, 21, 22};

}  // namespace

// Series 2 and 14 share the Lim1 colour and 5 and 15 share Lim2; 27 is always red. Any number not
// listed gets a default-constructed (invalid) QColor.
QColor SeriesColour(const ChartModel& chart, int n) {
    const ChartColours& c = chart.Colours();
    switch (n) {
        case 1:
            return c.Raw1;
        case 2:
        case 14:
            return c.Lim1;
        case 3:
            return c.Cable;
        case 4:
            return c.Lisn;
        case 5:
        case 15:
            return c.Lim2;
        case 7:
            return c.Set1;
        case 8:
            return c.Raw2;
        case 9:
            return c.Set2;
        case 10:
            return c.Amp;
        case 11:
            return c.Ant;
        case 12:
            return c.Trace1Set1;
        case 13:
            return c.Trace1Set2;
        case 19:
            return c.Trace2Set1;
        case 20:
            return c.Trace2Set2;
        case 21:
            return c.Trace3Set1;
        case 22:
            return c.Trace3Set2;
        case 26:
            return c.Compensation1;
        case 29:
            return c.Compensation2;
        case 27:
            return QColor(Qt::red);
        default:
            return QColor();
    }
}

namespace {

// Only the file name, so AcceptedDrop finds the extension's dot in the name and not in a
// directory.
QString NameOnly(const QString& path) {
    return QFileInfo(path).fileName();
}

// A value that is no code unit is dropped without a trace, so a bad record shortens the text
// rather than failing the load.
void AppendCodeUnit(QString& text, double value) {
    if (const auto c = CodeUnitOf(value)) text.append(QChar(*c));
}

}  // namespace

// Chart, and any value the switch does not list, falls through to the two plain sets.
LabelSeries SeriesOfLabel(FileLabel label) {
    switch (label) {
        case FileLabel::Trace1:
            return {ChartRole::Trace1Set1, ChartRole::Trace1Set2};
        case FileLabel::Trace2:
            return {ChartRole::Trace2Set1, ChartRole::Trace2Set2};
        case FileLabel::Trace3:
            return {ChartRole::Trace3Set1, ChartRole::Trace3Set2};
        case FileLabel::Chart:
            break;
    }
    return {ChartRole::Set1, ChartRole::Set2};
}

// The clicked trace label trades places with the chart label, which sits on top until then. The
// front rows and the whole order are rebuilt from scratch on every click. topFlag flips on each
// call.
LabelOrder OrderAfterLabelClick(const std::vector<int>& current, FileLabel clicked, bool& topFlag) {
    // Slots A, B, C and top.
    std::array<FileLabel, 4> places = {FileLabel::Trace3, FileLabel::Trace2, FileLabel::Trace1,
                                       FileLabel::Chart};
    // Example: clicking Trace2 turns {Trace3, Trace2, Trace1, Chart} into {Trace3, Chart, Trace1,
    // Trace2}. Clicking Chart keeps the places as they are.
    if (clicked != FileLabel::Chart) {
        const auto at = std::find(places.begin(), places.end(), clicked);
        *at = FileLabel::Chart;
        places[3] = clicked;
    }
    LabelOrder result;
    // Slots A, B and C each fill two front entries, set2 before set1, giving front[0] to front[5].
    for (int s = 0; s < 3; ++s) {
        const LabelSeries pair = SeriesOfLabel(places[size_t(s)]);
        result.front[size_t(2 * s)] = pair.set2;
        result.front[size_t(2 * s + 1)] = pair.set1;
    }
    const LabelSeries top = SeriesOfLabel(places[3]);
    // Each call flips the flag, so successive clicks alternate which set of the top label takes
    // the last front entry.
    if (topFlag) {
        topFlag = false;
        result.front[6] = top.set1;
        result.front[7] = top.set2;
    } else {
        topFlag = true;
        result.front[6] = top.set2;
        result.front[7] = top.set1;
    }
    // The fixed tail of the order. Numbers of current that are not in it keep their relative order
    // and come first. Then come the tail's numbers that current holds, in the tail's order. Tail
    // numbers that current lacks are not added.
    std::vector<int> last = {ChartRole::Spare24, 1, 2, 3, 4, 5, 6, 8, 10, 11, 14, 15, 16, 17, 18,
                             ChartRole::Spare23};
    last.insert(last.end(), result.front.begin(), result.front.end());
    last.push_back(ChartRole::Math);
    result.order.reserve(current.size());
    for (int n : current)
        if (std::find(last.begin(), last.end(), n) == last.end()) result.order.push_back(n);
    for (int n : last)
        if (std::find(current.begin(), current.end(), n) != current.end()) result.order.push_back(n);
    return result;
}

// Accepts exactly one non-empty path whose file name ends in ".drw", compared case-sensitively.
// For example "a.DRW" is refused, and so is "a.drw.bak", whose last dot gives ".bak".
std::optional<QString> AcceptedDrop(const QStringList& localFiles) {
    if (localFiles.size() != 1 || localFiles.front().isEmpty()) return std::nullopt;
    const QString name = NameOnly(localFiles.front());
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || name.mid(dot) != QLatin1String(".drw")) return std::nullopt;
    return localFiles.front();
}

// ---- ChartFiles ------------------------------------------------------------------------------------

ChartFiles::ChartFiles(const ChartFilesContext& ctx, ChartFilesView* view)
    : ctx_(ctx), view_(view ? view : &ownView_) {}

// With the project, the caption gets the project stamp and the zero-compensation caption, each
// after a space.
QString ChartFiles::MainCaption(bool withProject) const {
    QString caption = QStringLiteral("Quorvel") + ctx_.core.state.EditionCaptionSuffix;
    if (withProject)
        caption += QLatin1Char(' ') + ctx_.projects.state.ProjectStampText + QLatin1Char(' ') +
                   ctx_.m.state.ZeroCompensationCaption;
    return caption;
}

// ---- Writing ---------------------------------------------------------------------------------------

bool ChartFiles::WriteFile(const QString& path, const std::function<void(ChartRecordWriter&)>& body) {
    view_->SetBusy(true);
    // QSaveFile writes elsewhere and replaces `path` only at commit, so a failed save leaves any
    // existing file as it was.
    QSaveFile file(path);
    bool ok = file.open(QIODevice::WriteOnly);
    if (ok) {
        ChartRecordWriter writer(file);
        body(writer);
        // Flushed before the commit, which does not see a failed flush of buffered records.
        ok = writer.Finish() && file.flush() && file.commit();
    }
    if (!ok) {
        // Discards what was written; it is also reached when the open failed.
        file.cancelWriting();
        AddMessage(kMessageRed, MessageText(ChartFileMessage::kNotSaved) + QLatin1Char(' ') + path);
    }
    view_->SetBusy(false);
    return ok;
}

// Record order: the axes, the version, the four label groups, the captions, the grid texts, the
// peak lines, and the points last. Mode 2 adds the trace captions and the trace series.
void ChartFiles::WriteChart(ChartRecordWriter& w, int mode) {
    const ChartModel& chart = ctx_.chart;
    w.WriteAxis(ChartTag::BottomAxis, chart.BottomAxis().Minimum(), chart.BottomAxis().Maximum());
    w.WriteAxis(ChartTag::LeftAxis, chart.LeftAxis().Minimum(), chart.LeftAxis().Maximum());
    w.WriteVersion();

    // The labels in use are places 1 .. k without gaps.
    std::vector<const ChartLabelSlot*> labels;
    // Slot 0 is not used. The slots in use are collected in slot order, so gaps close up and a
    // load puts the labels back in places 1 to k.
    for (int s = 1; s <= kChartLabelSlots; ++s) {
        const ChartLabelSlot& slot = ctx_.marks.ChartLabelSlots[size_t(s)];
        if (slot.inUse) labels.push_back(&slot);
    }
    // A header record carries index 1, and each label's record follows from index 2 in place
    // order. The loader restarts its place counter at index 1.
    auto header = [&w](int tag) { w.Write({tag, 1, kLabelHeaderA, kLabelHeaderB}); };
    header(ChartTag::LabelPositions);
    int index = 2;
    for (const ChartLabelSlot* l : labels) w.Write({ChartTag::LabelPositions, index++, l->X, l->Y});
    header(ChartTag::LabelFloat);
    index = 2;
    for (const ChartLabelSlot* l : labels)
        w.Write({ChartTag::LabelFloat, index++, l->Float != 0 ? 1.0 : 0.0, 0.0});
    // The text group has no header. One running index from 1 runs over all labels' code units, and
    // b is the label's place, which the loader uses to pick the slot. A label with empty text
    // writes no records.
    index = 1;
    for (size_t k = 0; k < labels.size(); ++k)
        for (QChar c : labels[k]->text)
            w.Write({ChartTag::LabelText, index++, double(c.unicode()), double(k + 1)});
    header(ChartTag::LabelSize);
    index = 2;
    for (const ChartLabelSlot* l : labels) w.Write({ChartTag::LabelSize, index++, double(l->fontSize), 0.0});

    if (mode == 2) {
        w.WriteTextRecords(ChartTag::Trace1Caption, view_->LabelCaption(FileLabel::Trace1));
        w.WriteTextRecords(ChartTag::Trace2Caption, view_->LabelCaption(FileLabel::Trace2));
        w.WriteTextRecords(ChartTag::Trace3Caption, view_->LabelCaption(FileLabel::Trace3));
    }
    w.WriteTextRecords(ChartTag::WindowCaption, view_->WindowCaption());
    ValueListModel& grid = ctx_.projects.Grid();
    // Row k goes under tag -12 - k. For example, k = 10 (Memo) gives -22, and the two RealTime
    // rows give -23 and -24.
    for (size_t k = 0; k < kGridRowOfTag.size(); ++k)
        w.WriteTextRecords(ChartTag::FirstGridValue - int(k), grid.Value(kGridRowOfTag[k]));

    const PeakResults& peaks = ctx_.m.peakResults;
    w.WriteStringListRecords(ChartTag::Set1QpLines, peaks.Set(1).qpTexts);
    w.WriteStringListRecords(ChartTag::Set2QpLines, peaks.Set(2).qpTexts);
    w.WriteStringListRecords(ChartTag::Set1PeakLines, peaks.Set(1).peakTexts);
    w.WriteStringListRecords(ChartTag::Set2PeakLines, peaks.Set(2).peakTexts);

    // The points come after every text record, in the fixed series order, and trace series follow
    // only in mode 2.
    for (int n : kChartSeries) w.WritePoints(n, chart.Series(n));
    if (mode == 2)
        for (int n : kTraceSeries) w.WritePoints(n, chart.Series(n));
}

bool ChartFiles::SaveChartFile(const QString& path, int mode) {
    return WriteFile(path, [this, mode](ChartRecordWriter& w) { WriteChart(w, mode); });
}

// The same records a save in that mode writes, built in memory; Finish's result is not looked at.
QByteArray ChartFiles::ChartFileBytes(int mode) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ChartRecordWriter writer(buffer);
    WriteChart(writer, mode);
    writer.Finish();
    return bytes;
}

// An empty series is reported but still passed to WritePoints, so the file can hold one
// compensation or none.
bool ChartFiles::SaveCompensationFile(const QString& path) {
    const ChartSeries& comp1 = ctx_.chart.Series(ChartRole::Compensation1);
    const ChartSeries& comp2 = ctx_.chart.Series(ChartRole::Compensation2);
    return WriteFile(path, [&](ChartRecordWriter& w) {
        if (comp1.IsEmpty())
            AddMessage(kMessageBlack, MessageText(ChartFileMessage::kNoCompensation) + QStringLiteral("1"));
        w.WritePoints(ChartTag::Compensation1, comp1);
        if (comp2.IsEmpty())
            AddMessage(kMessageBlack, MessageText(ChartFileMessage::kNoCompensation) + QStringLiteral(" 2"));
        w.WritePoints(ChartTag::Compensation2, comp2);
    });
}

// Limits and margins keep their own tags. The math series is stored under Set1 when `set` is 1 and
// under Set2 for any other value.
bool ChartFiles::SaveMathChartFile(const QString& path, int set) {
    const ChartModel& chart = ctx_.chart;
    return WriteFile(path, [&](ChartRecordWriter& w) {
        w.WriteAxis(ChartTag::BottomAxis, chart.BottomAxis().Minimum(), chart.BottomAxis().Maximum());
        w.WriteAxis(ChartTag::LeftAxis, chart.LeftAxis().Minimum(), chart.LeftAxis().Maximum());
        w.WriteVersion();
        for (int n : {ChartRole::Lim1, ChartRole::Lim2, ChartRole::Margin1, ChartRole::Margin2})
            w.WritePoints(n, chart.Series(n));
        const ChartSeries& math = chart.Series(ChartRole::Math);
        if (math.IsEmpty()) AddMessage(kMessageBlack, MessageText(ChartFileMessage::kNoMath));
        w.WritePoints(set == 1 ? ChartRole::Set1 : ChartRole::Set2, math);
    });
}

// ---- Reading ---------------------------------------------------------------------------------------

std::optional<ChartRecords> ChartFiles::ReadRecords(const QString& path, ChartRecords::Kind kind,
                                                    std::span<const int> points, ChartRecords::Lines lines) {
    // Only a regular file is opened: a FIFO dropped in its place would block the open until
    // someone writes into it, a device would be read without end. Any size: the records are read
    // in blocks, never the whole file at once.
    QFile file(path);
    // Starts as Unreadable, so an open that fails before Read runs is reported as "not opened".
    ChartRecords::Outcome outcome = ChartRecords::Outcome::Unreadable;
    // Unbuffered: the records are read in blocks of about a megabyte, straight from the file.
    std::optional<ChartRecords> records;
    const FileReadStatus status = OpenRegularFile(file, QIODevice::Unbuffered);
    // A path that is not a regular file is refused with the reason FileRefusalText gives.
    if (status == FileReadStatus::NotRegular) {
        AddMessage(kMessageRed, MessageText(ChartFileMessage::kNotOpened) + QLatin1Char(' ') + path +
                                    QStringLiteral(" (") + FileRefusalText(status) + QLatin1Char(')'));
        return std::nullopt;
    }
    // Decoded points go into storage that earlier loads gave back to loadStorage_.
    if (status == FileReadStatus::Read)
        records = ChartRecords::Read(file, kind, points, &outcome, lines, &loadStorage_);
    if (records) return records;
    // A file that opened but failed the checks is named as not a chart or compensation file,
    // depending on the kind asked for.
    if (outcome == ChartRecords::Outcome::Refused) {
        const int text = kind == ChartRecords::Kind::Chart ? ChartFileMessage::kNotChartFile
                                                           : ChartFileMessage::kNotCompensationFile;
        AddMessage(kMessageRed, MessageText(text) + QLatin1Char(' ') + path);
    } else {
        AddMessage(kMessageRed, MessageText(ChartFileMessage::kNotOpened) + QLatin1Char(' ') + path);
    }
    return std::nullopt;
}

// Empties both sets' peak and quasi-peak lists, qpTexts included, and has the window show the
// empty lists.
void ChartFiles::ClearResultLists() {
    for (int set : {1, 2}) {
        PeakSetResults& r = ctx_.m.peakResults.Set(set);
        r.ClearPeakLines();
        for (PeakTextList* list : {&r.peakFreqs, &r.peakLevels, &r.peakTexts}) list->clear();
        for (QStringList* list : {&r.qpLines, &r.qpFreqs, &r.qpLevels, &r.qpTexts}) list->clear();
        // The window's lists show the emptied ones.
        ctx_.m.peakView->ShowPeakResults(set);
    }
}

// A raw load keeps the trace series, the RealTime rows, the segment tables and the peak lists.
// Every load resets the other grid rows, the labels and the meta data.
void ChartFiles::ResetForLoad(bool raw) {
    ChartModel& chart = ctx_.chart;
    for (int n : kChartSeries) chart.Series(n).Clear();
    if (!raw)
        for (int n : kTraceSeries) chart.Series(n).Clear();
    ValueListModel& grid = ctx_.projects.Grid();
    // These rows read "none" and the margins "0" after the reset; the load itself fills only the
    // meta texts, not these rows.
    for (int row : {ProjectRow::Limit1, ProjectRow::Cable, ProjectRow::Lisn, ProjectRow::Limit2,
                    ProjectRow::Amp, ProjectRow::Ant, ProjectRow::Seg1Sweep, ProjectRow::Seg2Sweep})
        grid.SetValue(row, QStringLiteral("none"));
    if (!raw) {
        grid.SetValue(ProjectRow::Seg1RealTime, QStringLiteral("none"));
        grid.SetValue(ProjectRow::Seg2RealTime, QStringLiteral("none"));
    }
    grid.SetValue(ProjectRow::Margin1, QStringLiteral("0"));
    grid.SetValue(ProjectRow::Margin2, QStringLiteral("0"));
    if (!raw) {
        SegmentTables& t = ctx_.m.tables;
        for (SegTable* table :
             {&t.Set1Segments, &t.Set2Segments, &t.Set1RtSegments, &t.Set2RtSegments, &t.Set1SweepSegments,
              &t.Set2SweepSegments, &t.Set1PrescanSegments, &t.Set2PrescanSegments})
            table->Count = 0;
        for (int set : {1, 2}) {
            ctx_.m.peakLists.ClearPeakList(set);
            PeakSetResults& r = ctx_.m.peakResults.Set(set);
            r.ClearPeakLines();
            for (PeakTextList* list : {&r.peakFreqs, &r.peakLevels, &r.peakTexts}) list->clear();
            for (QStringList* list : {&r.qpLines, &r.qpFreqs, &r.qpLevels}) list->clear();
        }
    }
    // ClearChartMetaData leaves the four axis texts, which the axis records then replace.
    ClearAllLabels(ctx_.marks);
    ClearChartMetaData(ctx_.meta);
}

// The meta texts are taken even from a range that is empty or reversed. The axis and its grid rows
// change only when a < b. The bottom axis is stored scaled: a = 150 shows as "150000" in the meta
// data and grid.
void ChartFiles::ApplyAxis(const ChartFileRecord& r, bool meta) {
    ValueListModel& grid = ctx_.projects.Grid();
    if (r.tag == ChartTag::BottomAxis) {
        if (meta) {
            ctx_.meta.lowF = FormatGeneral(r.a * 1000);
            ctx_.meta.highF = FormatGeneral(r.b * 1000);
        }
        if (r.a < r.b) {
            ChartAxis& axis = ctx_.chart.BottomAxis();
            axis.SetMinMax(r.a, r.b);
            // The grid is read back from the axis after SetMinMax, so it shows what the axis took.
            grid.SetValue(ProjectRow::ChartStart, FormatGeneral(axis.Minimum() * 1000));
            grid.SetValue(ProjectRow::ChartStop, FormatGeneral(axis.Maximum() * 1000));
        }
    } else {
        if (meta) {
            ctx_.meta.lowP = FormatGeneral(r.a);
            ctx_.meta.highP = FormatGeneral(r.b);
        }
        if (r.a < r.b) {
            ChartAxis& axis = ctx_.chart.LeftAxis();
            axis.SetMinMax(r.a, r.b);
            grid.SetValue(ProjectRow::High, FormatGeneral(axis.Maximum()));
            grid.SetValue(ProjectRow::Low, FormatGeneral(axis.Minimum()));
        }
    }
}

// The peak lines of one set as a chart load read them: the list texts are made from the stored
// line when read, as the load splits it (SplitPeakLine, PeakListLine).
class LoadedPeakLines : public PeakRowTexts {
  public:
    // Rows are stored as runs of consecutive file lines, not one entry per row, and the lines stay
    // shared with the file.
    explicit LoadedPeakLines(std::shared_ptr<const ChartFileLines> file) : file_(std::move(file)) {}
    // The file's line `k` is the next row.
    void Add(qsizetype k) {
        // A new run starts when k is not the line after the previous row's. For example, Add(5),
        // Add(6), Add(9) gives runs {5, 0} and {9, 2}.
        if (runs_.empty() || runs_.back().first + (count_ - runs_.back().row) != k)
            runs_.push_back({k, count_});
        ++count_;
    }

    int Count() const override { return count_; }
    // Every call splits the stored line again; nothing is cached. Freq and Level are fields 1 and
    // 2 of the ';' split as GetDelimitedField counts them.
    QString Text(PeakTextKind kind, int index) const override {
        const QString line = file_->Text(FileLine(index));
        switch (kind) {
            case PeakTextKind::Text:
                return line;
            case PeakTextKind::Freq:
                return GetDelimitedField(line, QLatin1Char(';'), 1);
            case PeakTextKind::Level:
                return GetDelimitedField(line, QLatin1Char(';'), 2);
            case PeakTextKind::Line:
                return PeakListLine(SplitPeakLine(line));
        }
        return QString();
    }

  private:
    // Consecutive lines of the file (one run, as the program writes them).
    struct Run {
        qsizetype first;  // the file's line
        int row;          // the row it is
    };
    qsizetype FileLine(int row) const {
        const auto after = std::upper_bound(runs_.begin(), runs_.end(), row,
                                            [](int r, const Run& run) { return r < run.row; });
        const Run& run = *(after - 1);
        return run.first + (row - run.row);
    }

    std::shared_ptr<const ChartFileLines> file_;
    std::vector<Run> runs_;
    int count_ = 0;
};

void ChartFiles::ApplyLine(const std::shared_ptr<const ChartFileLines>& lines, qsizetype k,
                           std::array<std::shared_ptr<LoadedPeakLines>, 2>& loaded,
                           std::array<bool, 2>& quasiPeakSets) {
    // Tags -30 and -32 belong to set 1 and the others to set 2.
    const int tag = lines->Tag(k);
    const bool qp = tag == ChartTag::Set1QpLines || tag == ChartTag::Set2QpLines;
    const int set = (tag == ChartTag::Set1QpLines || tag == ChartTag::Set1PeakLines) ? 1 : 2;
    PeakSetResults& r = ctx_.m.peakResults.Set(set);
    // A quasi-peak line is split once, now, into four string lists, and its set is marked for
    // drawing the marks after the load.
    if (qp) {
        const QString line = lines->Text(k);
        const my_split s = SplitQpLine(line);
        r.qpFreqs << s.fnew;
        r.qpLevels << s.pnew;
        r.qpLines << QpListLine(s);
        r.qpTexts << line;
        quasiPeakSets[size_t(set - 1)] = true;
    } else {
        // A peak line only adds a row reference. One LoadedPeakLines per set is made at that set's
        // first peak line and shared by all four of its lists.
        std::shared_ptr<LoadedPeakLines>& setLines = loaded[size_t(set - 1)];
        if (!setLines) setLines = std::make_shared<LoadedPeakLines>(lines);
        setLines->Add(k);
        // The row just added, counted from 0.
        const int index = setLines->Count() - 1;
        const std::shared_ptr<const PeakRowTexts> rows = setLines;
        r.peakFreqs.AppendRow(rows, index, PeakTextKind::Freq);
        r.peakLevels.AppendRow(rows, index, PeakTextKind::Level);
        r.AddPeakRow(rows, index);
        r.peakTexts.AppendRow(rows, index, PeakTextKind::Text);
    }
}

void ChartFiles::AddPointsOfTag(ChartRecords& records, int tag, ChartSeries& target, const QColor& colour) {
    std::vector<double> xs, ys;
    records.TakePoints(tag, xs, ys);
    // A tag with no points leaves the target as it was, without a colour.
    if (xs.empty()) return;
    // An emptied series takes the vectors as they are (the file's points in rising x) and hands
    // its earlier storage back: the next load decodes into that.
    target.TakePoints(xs, ys, colour);
    loadStorage_.Give(std::move(xs));
    // The vectors are emptied by Give and kept for the next load's points.
    loadStorage_.Give(std::move(ys));
}

// `p` is the current label place; each group's header (index 1) resets it to 1. labelCount, from
// the positions header, bounds which places get an anchor.
void ChartFiles::ApplyChart(ChartRecords& records, bool raw) {
    ChartMarks& marks = ctx_.marks;
    const Settings& settings = ctx_.core.settings;
    const ChartLabelColours& look = ctx_.chart.LabelColours();
    int p = 1;
    int labelCount = 0;
    std::array<QString, 3> traceCaptions;
    // The lines in file order between the other records (the quasi-peak marks after the file).
    const std::shared_ptr<const ChartFileLines>& lines = records.FileLines();
    std::array<std::shared_ptr<LoadedPeakLines>, 2> loaded;
    std::array<bool, 2> quasiPeakSets{};
    qsizetype nextLine = 0;
    // Applies every line that ended before other record `end`, in the order they ended. A raw load
    // applies none.
    const auto applyLinesBefore = [&](qsizetype end) {
        if (raw) return;
        for (; nextLine < end; ++nextLine) ApplyLine(lines, nextLine, loaded, quasiPeakSets);
    };
    auto slotAt = [&marks](int s) -> ChartLabelSlot* {
        if (s < 1 || s > kChartLabelSlots) return nullptr;
        return &marks.ChartLabelSlots[size_t(s)];
    };

    const std::vector<ChartFileRecord>& others = records.Others();
    for (size_t k = 0; k < others.size(); ++k) {
        applyLinesBefore(records.LinesBefore(k));
        const ChartFileRecord& r = others[k];
        const int tag = r.tag;
        if (tag == ChartTag::BottomAxis || tag == ChartTag::LeftAxis) {
            ApplyAxis(r, true);
        } else if (tag == ChartTag::Version) {
            AppendCodeUnit(ctx_.meta.ver, r.a);
            AppendCodeUnit(ctx_.meta.ver, r.b);
        } else if (tag == ChartTag::LabelPositions) {
            if (r.index == 1) {
                // The stored slot count; a larger one still fills 50 places at most.
                labelCount = r.a >= kChartLabelSlots ? kChartLabelSlots
                                                     : RoundedInRange(r.a, 0, kChartLabelSlots).value_or(0);
                p = 1;
            } else if (r.index >= 2) {
                // Every position record within the slots puts a slot in use, even beyond
                // labelCount, where the anchor stays 0, 0. Records past the last slot still
                // advance p.
                if (ChartLabelSlot* slot = slotAt(p)) {
                    *slot = ChartLabelSlot{};
                    slot->inUse = true;
                    slot->Float = -1;
                    const int at = 15 * p + 20;
                    // A placeholder box: p = 2 sits at (50, 50). The size is set from the text
                    // once it is all in.
                    slot->box = QRect(at, at, 10, 4);
                    // The anchor is a whole number the chart turns into pixels; one beyond any
                    // chart stays at 0.
                    constexpr int kAnchorLimit = 1000000000;
                    if (p <= labelCount) {
                        slot->X = RoundedInRange(r.a, -kAnchorLimit, kAnchorLimit).value_or(0);
                        slot->Y = RoundedInRange(r.b, -kAnchorLimit, kAnchorLimit).value_or(0);
                    }
                }
                ++p;
            }
        } else if (tag == ChartTag::LabelFloat) {
            if (r.index == 1) {
                p = 1;
            } else if (r.index >= 2) {
                ChartLabelSlot* slot = slotAt(p);
                if (slot && slot->inUse) {
                    // Only a slot the positions made in use takes this. It also gets the look
                    // colours and the settings' font size, which a later size record can override.
                    slot->Float = r.a != 0 ? -1 : 0;
                    slot->textColour = look.Text;
                    slot->background = look.Background;
                    slot->transparent = settings.Transparent;
                    slot->fontSize = settings.TextSize1;
                }
                ++p;
            }
        } else if (tag == ChartTag::LabelText) {
            // The slot comes from b, not from p. For example, b = 2.0 appends to slot 2.
            const auto s = RoundedInRange(r.b, 1, kChartLabelSlots);
            ChartLabelSlot* slot = s ? slotAt(*s) : nullptr;
            if (slot && slot->inUse) {
                p = *s;
                AppendCodeUnit(slot->text, r.a);
            }
        } else if (tag == ChartTag::LabelSize) {
            if (r.index == 1) {
                p = 1;
            } else if (r.index >= 2) {
                ChartLabelSlot* slot = slotAt(p);
                // A size outside 1 to 1000 is ignored, and the slot keeps the size from the
                // settings.
                const auto size = RoundedInRange(r.a, 1, 1000);
                if (slot && slot->inUse && size) slot->fontSize = *size;
                ++p;
            }
        } else if (tag <= ChartTag::Trace1Caption && tag >= ChartTag::Trace3Caption) {
            // Tags -8, -9 and -10 map to captions 0, 1 and 2.
            if (!raw) AppendCodeUnit(traceCaptions[size_t(ChartTag::Trace1Caption - tag)], r.a);
        } else if (tag <= ChartTag::WindowCaption && tag >= ChartTag::LastGridValue) {
            // A raw load skips -23 and -24, the RealTime texts, and keeps -11 to -22.
            if (raw && tag < ChartTag::LastRawGridValue) continue;
            if (QString* field = MetaFieldOfTag(ctx_.meta, tag)) AppendCodeUnit(*field, r.a);
        }
    }
    // The lines that ended after the last other record.
    applyLinesBefore(lines->Count());
    // Each label sized to its text (measured once, after its last character).
    for (int s = 1; s <= kChartLabelSlots; ++s) {
        ChartLabelSlot& slot = marks.ChartLabelSlots[size_t(s)];
        if (!slot.inUse || slot.text.isEmpty()) continue;
        const QSize size = view_->LabelTextSize(slot.text, slot.fontSize);
        // Padded by 10 in width and 4 in height around the measured text.
        slot.box.setSize(QSize(size.width() + 10, size.height() + 4));
    }
    // The points, series by series in file order.
    for (int n : raw ? std::span<const int>(kRawPointTags) : std::span<const int>(kChartPointTags))
        AddPointsOfTag(records, n, ctx_.chart.Series(n), SeriesColour(ctx_.chart, n));
    // Called after every series took its points, so only spare storage this load did not take is
    // freed.
    loadStorage_.EndOfLoad();

    if (!raw) {
        const FileLabel labels[] = {FileLabel::Trace1, FileLabel::Trace2, FileLabel::Trace3};
        for (size_t k = 0; k < 3; ++k)
            if (!traceCaptions[k].isEmpty()) view_->SetLabelCaption(labels[k], traceCaptions[k]);
        // The quasi-peak marks of each set that got lines, once: drawn after every line, each
        // line drew all the marks before it again.
        for (int set : {1, 2})
            if (quasiPeakSets[size_t(set - 1)]) ctx_.m.peakLists.DrawPeakNumbers(set, 2);
    }
}

// The file is read and checked before anything is reset, so an unreadable or refused file leaves
// the chart as it was.
bool ChartFiles::LoadChartFile(const QString& path) {
    auto records = ReadRecords(path, ChartRecords::Kind::Chart, kChartPointTags, ChartRecords::Lines::Keep);
    if (!records) return false;
    view_->SetBusy(true);
    view_->SetWindowCaption(MainCaption(false));
    ResetForLoad(false);
    ApplyChart(*records, false);
    view_->SetBusy(false);
    return true;
}

// The lines are not kept, the caption stays, and the trace series and RealTime rows survive.
bool ChartFiles::LoadRawChartFile(const QString& path) {
    auto records = ReadRecords(path, ChartRecords::Kind::Chart, kRawPointTags);
    if (!records) return false;
    view_->SetBusy(true);
    ResetForLoad(true);
    ApplyChart(*records, true);
    view_->SetBusy(false);
    return true;
}

// Only the Set1 and Set2 points are taken, into the caller's series. The axes are applied without
// meta data, and every other record is ignored.
bool ChartFiles::LoadReferenceTraceFile(const QString& path, ChartSeries& set1, ChartSeries& set2,
                                        const QColor& colour1, const QColor& colour2) {
    constexpr int kSets[] = {ChartRole::Set1, ChartRole::Set2};
    auto records = ReadRecords(path, ChartRecords::Kind::Chart, kSets);
    if (!records) return false;
    view_->SetBusy(true);
    // Both series are emptied even when the file has no points for one of them.
    set1.Clear();
    set2.Clear();
    for (const ChartFileRecord& r : records->Others())
        if (r.tag == ChartTag::BottomAxis || r.tag == ChartTag::LeftAxis) ApplyAxis(r, false);
    AddPointsOfTag(*records, ChartRole::Set1, set1, colour1);
    AddPointsOfTag(*records, ChartRole::Set2, set2, colour2);
    loadStorage_.EndOfLoad();
    view_->SetBusy(false);
    return true;
}

bool ChartFiles::LoadCompensationFile(const QString& path) {
    constexpr int kCompensations[] = {ChartRole::Compensation1, ChartRole::Compensation2};
    auto records = ReadRecords(path, ChartRecords::Kind::Compensation, kCompensations);
    if (!records) return false;
    view_->SetBusy(true);
    // Each compensation series is cleared and refilled. A tag the file lacks leaves its series
    // empty.
    for (int n : {ChartRole::Compensation1, ChartRole::Compensation2}) {
        ctx_.chart.Series(n).Clear();
        AddPointsOfTag(*records, n, ctx_.chart.Series(n), SeriesColour(ctx_.chart, n));
    }
    loadStorage_.EndOfLoad();
    view_->SetBusy(false);
    return true;
}

}  // namespace quorvel
