/*
 * Keeps a chart series' points either as its own parallel x/y vectors in ascending x or as a
 * shared table of runs that is read on demand. Edits and additions of points first go through
 * HoldPoints, which turns a table's points into the series' own vectors, and then call DataChanged
 * to bump the revision and notify the owning model. Look setters return early on equal values and
 * call only LookChanged. The per-point colour vector stays empty until some point gets its own
 * colour, and from then on holds one entry per point through every insert, merge and delete.
 */
#include "platform/chart/chart_series.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "platform/chart/chart_model.h"

namespace quorvel {

namespace {
// Returned by the index readers for indexes outside the series, and used as the y of null points.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
}

ChartSeries::ChartSeries(ChartModel* owner, int number, SeriesKind kind)
    : owner_(owner), number_(number), kind_(kind) {}

void ChartSeries::LookChanged() {
    if (owner_) owner_->MarkChanged();
}

void ChartSeries::DataChanged() {
    ++dataRevision_;
    if (owner_) owner_->MarkChanged();
}

void ChartSeries::HoldPoints() {
    if (!table_) return;
    // If XValues already laid the table out, swapping reuses those vectors instead of laying it
    // out again; ForgetTable then discards what the swap left in the laid-out vectors.
    if (laidOut_) {
        xs_.swap(laidXs_);
        ys_.swap(laidYs_);
    } else {
        table_->LayOut(xs_, ys_);
    }
    ForgetTable();
}

void ChartSeries::ForgetTable() {
    table_.reset();
    laidXs_ = {};
    laidYs_ = {};
    laidOut_ = false;
}

void ChartSeries::SetTablePoints(std::shared_ptr<const TablePoints> table, const QColor& colour) {
    // A null or empty table returns before anything changes, so its colour is not taken either.
    if (!table || table->Count() == 0) return;
    TakeColour(colour);
    xs_.clear();
    ys_.clear();
    ownColours_.clear();
    // Drops any laid-out vectors of a previous table, so XValues cannot return them for the new
    // one.
    ForgetTable();
    table_ = std::move(table);
    DataChanged();
}

const std::vector<double>& ChartSeries::XValues() const {
    if (!table_) return xs_;
    // laidOut_ is mutable, so a const read fills the cache once, and later reads return the same
    // vectors until ForgetTable.
    if (!laidOut_) {
        table_->LayOut(laidXs_, laidYs_);
        laidOut_ = true;
    }
    return laidXs_;
}

const std::vector<double>& ChartSeries::YValues() const {
    if (!table_) return ys_;
    // Lays out both vectors in one pass, so YValues always matches XValues.
    XValues();
    return laidYs_;
}

void ChartSeries::TakeColour(const QColor& colour) {
    // Does not notify on its own; every caller calls DataChanged afterwards.
    if (colour.isValid() && colour != pointColour_) pointColour_ = colour;
}

void ChartSeries::SetTitle(const QString& title) {
    if (title == title_) return;
    title_ = title;
    LookChanged();
}

void ChartSeries::SetColour(const QColor& colour) {
    if (colour == colour_) return;
    colour_ = colour;
    LookChanged();
}

void ChartSeries::SetPointColour(const QColor& colour) {
    if (colour == pointColour_) return;
    pointColour_ = colour;
    LookChanged();
}

void ChartSeries::SetActive(bool active) {
    if (active == active_) return;
    active_ = active;
    LookChanged();
}

void ChartSeries::SetPenWidth(int width) {
    if (width == penWidth_) return;
    penWidth_ = width;
    LookChanged();
}

void ChartSeries::SetPenStyle(Qt::PenStyle style) {
    if (style == penStyle_) return;
    penStyle_ = style;
    LookChanged();
}

void ChartSeries::SetMarks(const SeriesMarks& marks) {
    if (marks == marks_) return;
    marks_ = marks;
    LookChanged();
}

double ChartSeries::XValue(int index) const {
    if (index < 0 || index >= Count()) return kNaN;
    // A table is read point by point here, without laying it out.
    return table_ ? table_->X(index) : xs_[index];
}

double ChartSeries::YValue(int index) const {
    if (index < 0 || index >= Count()) return kNaN;
    return table_ ? table_->Y(index) : ys_[index];
}

bool ChartSeries::IsNull(int index) const {
    // Out-of-range indexes give false, even though YValue returns NaN for them.
    return index >= 0 && index < Count() && std::isnan(YValue(index));
}

QColor ChartSeries::OwnColourAt(int index) const {
    if (index < 0 || index >= static_cast<int>(ownColours_.size())) return QColor();
    return ownColours_[static_cast<std::size_t>(index)];
}

QColor ChartSeries::PointColourAt(int index) const {
    if (index < 0 || index >= Count()) return QColor();
    const QColor own = OwnColourAt(index);
    return own.isValid() ? own : DrawColour();
}

int ChartSeries::InsertPoint(double x, double y, const QColor& ownColour) {
    HoldPoints();
    int index;
    // For example, with xs_ {1,2,2} and x = 2 the point is appended at index 3; with {1,3,3,5} and
    // x = 3, upper_bound gives index 3, after both 3s.
    if (xs_.empty() || x >= xs_.back()) {
        index = Count();
        xs_.push_back(x);
        ys_.push_back(y);
    } else {
        // After every point of equal x: insertion order among equal x is kept.
        const auto pos = std::upper_bound(xs_.begin(), xs_.end(), x);
        index = static_cast<int>(pos - xs_.begin());
        xs_.insert(pos, x);
        ys_.insert(ys_.begin() + index, y);
    }
    // The first own colour adds invalid entries for the points already there; xs_ already holds
    // the new x, hence size - 1.
    if (ownColour.isValid() && ownColours_.empty()) ownColours_.resize(xs_.size() - 1);
    if (!ownColours_.empty()) ownColours_.insert(ownColours_.begin() + index, ownColour);
    return index;
}

int ChartSeries::AddXY(double x, double y, const QColor& colour) {
    // A NaN x has no place in the x order, so it is rejected.
    if (std::isnan(x)) return -1;
    TakeColour(colour);
    // The colour goes to the series through TakeColour, so the point itself gets no own colour.
    const int index = InsertPoint(x, y, QColor());
    DataChanged();
    return index;
}

int ChartSeries::AddXYInOwnColour(double x, double y, const QColor& colour) {
    if (std::isnan(x)) return -1;
    const int index = InsertPoint(x, y, colour);
    DataChanged();
    return index;
}

int ChartSeries::AddNullXY(double x, const QColor& colour) {
    return AddXY(x, kNaN, colour);
}

void ChartSeries::AddPoints(std::span<const double> xs, std::span<const double> ys, const QColor& colour) {
    const std::size_t n = std::min(xs.size(), ys.size());
    if (n == 0) return;
    HoldPoints();
    TakeColour(colour);

    // The common case (a trace read in rising frequency, no NaN x, after the points there): a plain
    // copy, without the index list below (for large traces its allocation and first touch of fresh
    // pages cost more than the copy).
    bool plain = xs_.empty() || !(xs[0] < xs_.back());
    for (std::size_t i = 0; plain && i < n; ++i) {
        if (std::isnan(xs[i]) || (i > 0 && xs[i] < xs[i - 1])) plain = false;
    }
    if (plain) {
        xs_.insert(xs_.end(), xs.begin(), xs.begin() + static_cast<std::ptrdiff_t>(n));
        ys_.insert(ys_.end(), ys.begin(), ys.begin() + static_cast<std::ptrdiff_t>(n));
        // Appends invalid entries, so the new points take the series' colour.
        if (!ownColours_.empty()) ownColours_.resize(xs_.size());
        DataChanged();
        return;
    }

    // New points in x order, ties in their given order, NaN x dropped.
    std::vector<std::size_t> order;
    order.reserve(n);
    bool sorted = true;
    double last = -std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < n; ++i) {
        if (std::isnan(xs[i])) continue;
        if (xs[i] < last) sorted = false;
        last = xs[i];
        order.push_back(i);
    }
    if (order.empty()) return;
    if (!sorted) {
        // A stable sort keeps equal x in their given order, as one-by-one AddXY calls would.
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return xs[a] < xs[b]; });
    }

    if (xs_.empty() || xs[order.front()] >= xs_.back()) {
        // The common case (a trace read in rising frequency): a plain append.
        xs_.reserve(xs_.size() + order.size());
        ys_.reserve(ys_.size() + order.size());
        for (std::size_t i : order) {
            xs_.push_back(xs[i]);
            ys_.push_back(ys[i]);
        }
        if (!ownColours_.empty()) ownColours_.resize(xs_.size());
    } else {
        // Merge; on equal x the points already there come first.
        std::vector<double> mx, my;
        std::vector<QColor> mc;
        const bool coloured = !ownColours_.empty();
        mx.reserve(xs_.size() + order.size());
        my.reserve(xs_.size() + order.size());
        if (coloured) mc.reserve(xs_.size() + order.size());
        std::size_t a = 0, b = 0;
        while (a < xs_.size() || b < order.size()) {
            // Using <= puts existing points first on ties, as InsertPoint's upper_bound does. For
            // example, existing {1,3} and new {3,2} merge to 1, 2(new), 3(existing), 3(new).
            if (b == order.size() || (a < xs_.size() && xs_[a] <= xs[order[b]])) {
                mx.push_back(xs_[a]);
                my.push_back(ys_[a]);
                if (coloured) mc.push_back(ownColours_[a]);
                ++a;
            } else {
                mx.push_back(xs[order[b]]);
                my.push_back(ys[order[b]]);
                // Merged-in points get an invalid entry and so have no own colour.
                if (coloured) mc.emplace_back();
                ++b;
            }
        }
        xs_.swap(mx);
        ys_.swap(my);
        // When no point is coloured, both vectors are empty, so the swap changes nothing.
        ownColours_.swap(mc);
    }
    DataChanged();
}

void ChartSeries::TakePoints(std::vector<double>& xs, std::vector<double>& ys, const QColor& colour) {
    const std::size_t n = std::min(xs.size(), ys.size());
    bool ascending = !table_ && xs_.empty() && n > 0 && !std::isnan(xs[0]);
    for (std::size_t i = 1; i < n; ++i) ascending &= xs[i - 1] <= xs[i];  // false for NaN
    if (!ascending) {
        AddPoints(std::span<const double>(xs.data(), n), std::span<const double>(ys.data(), n), colour);
    } else {
        TakeColour(colour);
        // Trims the longer vector to n, so both lengths match once they are swapped in.
        xs.resize(n);
        ys.resize(n);
        // The caller receives the series' earlier storage, which is cleared below but keeps its
        // capacity.
        xs_.swap(xs);
        ys_.swap(ys);
        DataChanged();
    }
    xs.clear();
    ys.clear();
}

void ChartSeries::SetYValue(int index, double y) {
    if (index < 0 || index >= Count()) return;
    HoldPoints();
    // HoldPoints leaves Count unchanged, so the index checked above stays valid for ys_.
    ys_[index] = y;
    DataChanged();
}

int ChartSeries::IndexOfX(double x) const {
    const int i = LowerBound(x);
    // A NaN x never compares equal, so it always gives -1.
    return i < Count() && XValue(i) == x ? i : -1;
}

int ChartSeries::LowerBound(double x) const {
    if (table_) return static_cast<int>(table_->LowerBound(x));
    return static_cast<int>(std::lower_bound(xs_.begin(), xs_.end(), x) - xs_.begin());
}

void ChartSeries::Delete(int index) {
    Delete(index, 1);
}

void ChartSeries::Delete(int start, int count) {
    if (start < 0 || count <= 0 || start >= Count()) return;
    HoldPoints();
    // The end is clamped: start 3 and count 10 on 5 points removes indexes 3 and 4.
    const int end = std::min(Count(), start + count);
    xs_.erase(xs_.begin() + start, xs_.begin() + end);
    ys_.erase(ys_.begin() + start, ys_.begin() + end);
    if (!ownColours_.empty()) {
        ownColours_.erase(ownColours_.begin() + start, ownColours_.begin() + end);
        // Once no own colour is left, the vector is emptied, so HasOwnColours reports false again.
        if (std::none_of(ownColours_.begin(), ownColours_.end(), [](const QColor& c) { return c.isValid(); }))
            ownColours_.clear();
    }
    DataChanged();
}

void ChartSeries::Clear() {
    // An empty series leaves the revision unchanged, so viewers do not copy its points again.
    if (IsEmpty()) return;
    xs_.clear();
    ys_.clear();
    ownColours_.clear();
    ForgetTable();
    DataChanged();
}

}  // namespace quorvel
