/*
 * Implements the segment tables and the routines on them: 1-based access with bounds checks,
 * lookup by id, the check list's tick rules, and the copy, pre-scan, sweep-time, border and
 * frequency-lookup routines. Every loop stops at Count, capped at kMaxSegments, so elements left
 * beyond it by an earlier, longer table are never read. Each change to a check list through Reset,
 * Add or ClickCheck emits Changed, and SetTicked emits it only when the tick changes, so a window
 * can follow. The pre-scan caller sets sweep times with SetPrescanSweepTimes before copying the
 * table into the working table.
 */
#include "measurement/segment_tables.h"

#include <cmath>
#include <stdexcept>

#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "core/utils_numbers.h"
#include "core/utils_waits.h"
#include "platform/chart/chart_series.h"

namespace quorvel {

namespace {

constexpr int kBadRateMessage = 117;  // "Error: in sec/MHz, set to 0.17s/MHz"
constexpr double kDefaultPrescanRate = 0.17;

// The lookups accept only a count of 1 to kMaxSegments; any other count resets the result record.
bool Looked(const SegTable& table) {
    return table.Count >= 1 && table.Count <= kMaxSegments;
}

}  // namespace

Seg& SegTable::At(int n) {
    // Element n lives at index n - 1; a number outside 1..kMaxSegments throws instead of reading
    // past the vector.
    if (n < 1 || n > kMaxSegments) throw std::out_of_range("segment number");
    return elements_[static_cast<std::size_t>(n - 1)];
}

const Seg& SegTable::At(int n) const {
    if (n < 1 || n > kMaxSegments) throw std::out_of_range("segment number");
    return elements_[static_cast<std::size_t>(n - 1)];
}

SegTable& SegmentTables::Table(SegmentTableId id) {
    switch (id) {
        case SegmentTableId::Set1Segments:
            return Set1Segments;
        case SegmentTableId::Set2Segments:
            return Set2Segments;
        case SegmentTableId::Set1RtSegments:
            return Set1RtSegments;
        case SegmentTableId::Set2RtSegments:
            return Set2RtSegments;
        case SegmentTableId::Set1SweepSegments:
            return Set1SweepSegments;
        case SegmentTableId::Set2SweepSegments:
            return Set2SweepSegments;
        case SegmentTableId::Set1PrescanSegments:
            return Set1PrescanSegments;
        case SegmentTableId::Set2PrescanSegments:
            return Set2PrescanSegments;
    }
    // Reached only for an id value outside the listed cases.
    return Set2PrescanSegments;
}

QString SegmentCheckList::Text(int index) const {
    return HasItem(index) ? items_[static_cast<std::size_t>(index)].text : QString();
}

void SegmentCheckList::Reset() {
    items_.clear();
    // "all" always sits at index 0, so segment n lands at index n once the segments are added in
    // order.
    items_.push_back({QStringLiteral("all"), true});
    emit Changed();
}

void SegmentCheckList::Add(const QString& text, bool ticked) {
    items_.push_back({text, ticked});
    emit Changed();
}

void SegmentCheckList::SetTicked(int index, bool ticked) {
    // An unchanged tick returns without emitting Changed, unlike ClickCheck, which always emits.
    if (!HasItem(index) || items_[static_cast<std::size_t>(index)].ticked == ticked) return;
    items_[static_cast<std::size_t>(index)].ticked = ticked;
    emit Changed();
}

void SegmentCheckList::ClickCheck(int index, bool ticked) {
    if (!HasItem(index)) return;
    if (index == 0) {
        for (Item& item : items_) item.ticked = ticked;
    } else {
        items_[static_cast<std::size_t>(index)].ticked = ticked;
        bool all = true;
        // Item 0 is skipped; with only "all" in the list the loop is empty and "all" becomes
        // ticked.
        for (std::size_t n = 1; n < items_.size(); ++n) all = all && items_[n].ticked;
        items_[0].ticked = all;
    }
    emit Changed();
}

void CopySegments(const SegTable& source, SegTable& destination) {
    if (source.Count < 1) return;
    const int count = std::min(source.Count, kMaxSegments);
    for (int n = 1; n <= count; ++n) {
        Seg& to = destination.At(n);
        // Flt is saved and put back, so the destination keeps its own while every other field
        // comes from the source.
        const QString flt = to.Flt;
        to = source.At(n);
        to.Flt = flt;
    }
    // The count is copied as it stands, so a source count above 1000 stays above 1000 although
    // only 1000 elements were copied.
    destination.Count = source.Count;
    destination.TotalSweepMs = source.TotalSweepMs;
}

bool BuildPrescanSegments(const SegTable& source, SegTable& destination) {
    if (source.Count < 1) return false;
    const int count = std::min(source.Count, kMaxSegments);
    int slotCount = 0;
    int j = 1;
    // For bw 9k, 9k, 120k, 120k, 120k this gives two slots: slot 1 takes segment 1's start and
    // segment 2's other fields, and slot 2 takes segment 3's start and segment 5's.
    while (j <= count) {
        const Seg& first = source.At(j);
        // An empty bw at segment 1 yields Count 0 but still returns true.
        if (first.bw.isEmpty()) break;
        ++slotCount;
        Seg& slot = destination.At(slotCount);
        const QString flt = slot.Flt;
        slot = first;
        slot.Flt = flt;
        slot.nr = 0;
        // The run's later segments give everything but the start.
        while (j + 1 <= count && source.At(j + 1).bw == first.bw) {
            ++j;
            const qint64 start = slot.Start;
            slot = source.At(j);
            slot.Start = start;
            slot.Flt = flt;
            slot.nr = 0;
        }
        ++j;
    }
    destination.Count = slotCount;
    // The source's total is kept, not recomputed from the merged slots.
    destination.TotalSweepMs = source.TotalSweepMs;
    return true;
}

bool SetPrescanSweepTimes(SegTable& table, QString& rateText) {
    if (table.Count < 1) return false;
    const int count = std::min(table.Count, kMaxSegments);
    qint64 total = 0;
    for (int n = 1; n <= count; ++n) {
        // The edit is read for every segment, as the user may not have typed a number.
        double rate = 0;
        // A negative rate would give negative sweep times, which end the sweep polls early.
        if (!TryStrToFloatDotComma(rateText, rate) || rate < 0) {
            rate = kDefaultPrescanRate;
            rateText = QStringLiteral("0.17");
            MainMessagePanel().AddMessage(kMessageRed, MessageText(kBadRateMessage));
        }
        Seg& s = table.At(n);
        // A span in Hz times seconds per MHz, divided by 1000, gives ms: 30,000,000 Hz at 0.17
        // gives 5100. It is rounded in the current mode, which by default is to nearest with ties
        // to even.
        const double ms = std::nearbyint(static_cast<double>(s.Stop - s.Start) * rate / 1000.0);
        // Clamped to the int range before the cast, since a large span or rate can exceed it.
        s.Sweep = static_cast<int>(std::clamp(ms, -2147483648.0, 2147483647.0));
        total += s.Sweep;
    }
    table.TotalSweepMs = total;
    return true;
}

bool DrawSegmentBorders(const SegTable& table, ChartSeries& border, const QColor& colour,
                        SegmentCheckList& list, double level) {
    if (table.Count < 1) return false;
    border.Clear();
    list.Reset();
    const int count = std::min(table.Count, kMaxSegments);
    for (int n = 1; n <= count; ++n) {
        const Seg& s = table.At(n);
        // Only segment 1 adds its start, so n segments give n + 1 points; x is in kHz, so 150000
        // Hz becomes 150.
        if (n == 1) border.AddXY(RoundHalfAway64(static_cast<double>(s.Start) / 1000.0), level, colour);
        border.AddXY(RoundHalfAway64(static_cast<double>(s.Stop) / 1000.0), level, colour);
        list.Add(QString::number(n));
    }
    return true;
}

void FindSegmentAttAmp(const SegTable& table, AttAmp& result, qint64 f) {
    if (!Looked(table)) {
        result = AttAmp{};
        return;
    }
    // The first match in table order wins, so a frequency on a shared boundary gets the earlier
    // segment.
    for (int n = 1; n <= table.Count; ++n) {
        const Seg& s = table.At(n);
        if (s.Start <= f && f <= s.Stop) {
            result = AttAmp{s.Att, s.PreAmp, s.bw, s.Start, s.Stop, s.Flt};
            return;
        }
    }
}

void FindSegmentInfo(const SegTable& table, SegInfo& result, qint64 f) {
    if (!Looked(table)) {
        result = SegInfo{};
        return;
    }
    for (int n = 1; n <= table.Count; ++n) {
        const Seg& s = table.At(n);
        if (s.Start <= f && f <= s.Stop) {
            // Numeric fields become decimal text; the text fields are passed on as stored.
            result = SegInfo{QString::number(n),
                             QString::number(s.Att),
                             s.PreAmp,
                             s.bw,
                             s.Det,
                             QString::number(s.Start),
                             QString::number(s.Stop),
                             QString::number(s.Sweep),
                             s.RT_BW,
                             s.RT_AQT,
                             s.RT_Win};
            return;
        }
    }
}

}  // namespace quorvel
