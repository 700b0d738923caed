#include "platform/chart/table_points.h"

#include <algorithm>
#include <limits>
#include <queue>

#include "platform/chart/chart_series.h"

namespace quorvel {

namespace {

// Levels computed together for the cache: 8 KB a block.
constexpr int kCacheShift = 10;
constexpr std::int64_t kCacheBlock = std::int64_t{1} << kCacheShift;

// One pass of AddSteps per power of two crossed (about 55 up to the largest frequency a table
// may hold), or one per point at x <= 0: a bound no table reaches.
constexpr int kMaxStepPasses = 4096;

}  // namespace

void ResetUpperVectorState() {
#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
    static const bool avx = __builtin_cpu_supports("avx");
    // Our code is built without AVX: no value of ours lives in the upper halves.
    if (avx) __asm__ volatile("vzeroupper");
#endif
}

std::int64_t TableRun::LowerK(double at) const {
    if (count == 1 || !(at > x0)) return 0;
    const double t = std::ceil((at - x0) / step);
    std::int64_t k = t >= static_cast<double>(count - 1) ? count - 1 : static_cast<std::int64_t>(t);
    // The quotient may be off by a step where it rounds; the exact sums decide.
    while (k > 0 && X(k - 1) >= at) --k;
    while (k < count - 1 && X(k) < at) ++k;
    return k;
}

TablePoints::TablePoints(std::vector<TableRun> runs) : runs_(std::move(runs)) {
    firsts_.reserve(runs_.size() + 1);
    std::int64_t first = 0;
    for (const TableRun& run : runs_) {
        firsts_.push_back(first);
        first += run.count;
    }
    firsts_.push_back(first);
}

std::size_t TablePoints::RunOf(std::int64_t index) const {
    const auto it = std::upper_bound(firsts_.begin(), firsts_.end() - 1, index);
    return static_cast<std::size_t>(it - firsts_.begin()) - 1;
}

double TablePoints::X(std::int64_t index) const {
    const std::size_t r = RunOf(index);
    return runs_[r].X(index - firsts_[r]);
}

double TablePoints::Y(std::int64_t index) const {
    const std::size_t r = RunOf(index);
    return runs_[r].Level(runs_[r].X(index - firsts_[r]));
}

std::int64_t TablePoints::LowerBound(double x) const {
    if (std::isnan(x)) return 0;  // as std::lower_bound over the values answers
    // The runs' last x ascend as their points do.
    const auto it = std::partition_point(runs_.begin(), runs_.end(),
                                         [x](const TableRun& run) { return run.LastX() < x; });
    if (it == runs_.end()) return Count();
    const auto r = static_cast<std::size_t>(it - runs_.begin());
    return firsts_[r] + it->LowerK(x);
}

std::int64_t TablePoints::UpperBound(double x) const {
    if (std::isnan(x)) return Count();
    // Above x is not below the next double after x.
    return LowerBound(std::nextafter(x, std::numeric_limits<double>::infinity()));
}

void TablePoints::LayOut(std::vector<double>& xs, std::vector<double>& ys) const {
    xs.clear();
    ys.clear();
    xs.reserve(static_cast<std::size_t>(Count()));
    ys.reserve(static_cast<std::size_t>(Count()));
    ForEach([&](double x, double y) {
        xs.push_back(x);
        ys.push_back(y);
    });
}

double TablePoints::CachedY(std::int64_t index) const {
    std::int64_t first = 0, end = 0;
    return CachedBlock(index, first, end)[index - first];
}

const double* TablePoints::CachedBlock(std::int64_t index, std::int64_t& first, std::int64_t& last) const {
    if (cache_.empty()) cache_.resize(static_cast<std::size_t>((Count() + kCacheBlock - 1) >> kCacheShift));
    std::unique_ptr<double[]>& block = cache_[static_cast<std::size_t>(index >> kCacheShift)];
    const std::int64_t begin = index & ~(kCacheBlock - 1);
    const std::int64_t end = std::min(begin + kCacheBlock, Count());
    first = begin;
    last = end;
    if (!block) {
        block = std::make_unique<double[]>(static_cast<std::size_t>(end - begin));
        ResetUpperVectorState();
        std::size_t r = RunOf(begin);
        for (std::int64_t i = begin; i < end; ++i) {
            while (i >= firsts_[r + 1]) ++r;
            const TableRun& run = runs_[r];
            block[static_cast<std::size_t>(i - begin)] = run.Level(run.X(i - firsts_[r]));
        }
    }
    return block.get();
}

std::vector<std::int64_t> TablePoints::ColumnPicks(double lower, double upper,
                                                   const std::vector<double>& bounds) const {
    std::vector<std::int64_t> picks;
    ResetUpperVectorState();
    const std::int64_t inFirst = LowerBound(lower);
    const std::int64_t inEnd = std::max(inFirst, UpperBound(upper));
    if (inFirst > 0) picks.push_back(inFirst - 1);
    const std::size_t columns = bounds.size() > 1 ? bounds.size() - 1 : 0;
    std::vector<std::int64_t> candidates;
    std::int64_t b = inFirst;
    for (std::size_t c = 0; c < columns && b < inEnd; ++c) {
        const std::int64_t e = c + 1 == columns ? inEnd : std::clamp(LowerBound(bounds[c + 1]), b, inEnd);
        if (e == b) continue;
        // The column's ends and, where runs meet inside it, the ends of both runs.
        candidates.clear();
        candidates.push_back(b);
        for (std::size_t r = RunOf(b) + 1; r < runs_.size() && firsts_[r] < e; ++r) {
            candidates.push_back(firsts_[r] - 1);
            candidates.push_back(firsts_[r]);
        }
        candidates.push_back(e - 1);
        std::int64_t low = -1, high = -1;
        double lowY = 0, highY = 0;
        for (std::int64_t i : candidates) {
            const double y = Y(i);
            if (std::isnan(y)) continue;
            if (low < 0 || y < lowY) {
                low = i;
                lowY = y;
            }
            if (high < 0 || y > highY) {
                high = i;
                highY = y;
            }
        }
        std::int64_t four[4] = {b, low < 0 ? b : low, high < 0 ? b : high, e - 1};
        std::sort(four, four + 4);
        for (int k = 0; k < 4; ++k)
            if (k == 0 || four[k] != four[k - 1]) picks.push_back(four[k]);
        b = e;
    }
    if (inEnd < Count()) picks.push_back(inEnd);
    return picks;
}

std::shared_ptr<const TablePoints> TablePoints::Lowered(double d) const {
    std::vector<TableRun> runs = runs_;
    for (TableRun& run : runs) {
        if (run.lowered != 0) return nullptr;
        run.lowered = d;
    }
    return std::make_shared<const TablePoints>(std::move(runs));
}

// ---- building -------------------------------------------------------------------------------------

std::int64_t TablePointsBuilder::CountBelowHighest(double x0, double step, std::int64_t count) const {
    if (count <= 0 || !(x0 < highestX_)) return 0;
    if (count == 1) return 1;
    const double below = std::ceil((highestX_ - x0) / step);
    return below < static_cast<double>(count) ? static_cast<std::int64_t>(below) : count;
}

void TablePointsBuilder::Append(const TableRun& run) {
    if (!(run.x0 >= LastX())) ascending_ = false;  // NaN too, as Flush sees it
    below_ += CountBelowHighest(run.x0, run.step, run.count);
    if (run.LastX() > highestX_) highestX_ = run.LastX();
    runs_.push_back(run);
    count_ += run.count;
}

void TablePointsBuilder::AddPoint(double x, double y, double lowered) {
    TableRun run;
    run.x0 = x;
    run.p = y;
    run.lowered = lowered;
    Append(run);
}

bool TablePointsBuilder::AddSteps(double x0, double x1, double step, TableRun rule, bool skipNonPositive) {
    if (!(x1 > x0)) return true;
    if (!(step > 0) || !std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(step)) return false;
    // The runs go in at once; a pair that cannot be stepped takes them out again.
    const std::size_t runsBefore = runs_.size();
    const std::int64_t countBefore = count_;
    const bool ascendingBefore = ascending_;
    const double highestBefore = highestX_;
    const std::int64_t belowBefore = below_;
    const auto fail = [&] {
        runs_.resize(runsBefore);
        count_ = countBefore;
        ascending_ = ascendingBefore;
        highestX_ = highestBefore;
        below_ = belowBefore;
        return false;
    };
    rule.step = step;
    double x = x0;
    for (int pass = 0; x < x1; ++pass) {
        if (pass == kMaxStepPasses) return fail();
        std::int64_t n = 1;
        if (x > 0) {
            // Up to the next power of two every sum x + step * k is exact when step is a whole
            // number of the doubles' spacing there; beyond it the accumulated x is rounded once.
            const int e = std::ilogb(x);
            const double end = std::ldexp(1.0, e + 1);
            const double spacing = std::max(std::ldexp(1.0, e - std::numeric_limits<double>::digits + 1),
                                            std::numeric_limits<double>::denorm_min());
            if (std::fmod(step, spacing) != 0) return fail();
            const double limit = std::min(x1, end);
            const double t = std::ceil((limit - x) / step);
            n = t > 1 ? static_cast<std::int64_t>(t) : 1;
            while (n > 1 && x + step * static_cast<double>(n - 1) >= limit) --n;
            while (x + step * static_cast<double>(n) < limit) ++n;
        }
        if (!(skipNonPositive && x <= 0)) {
            TableRun run = rule;
            run.x0 = x;
            run.count = n;
            Append(run);
        }
        const double last = x + step * static_cast<double>(n - 1);
        const double next = last + step;
        if (!(next > last)) return fail();
        x = next;
    }
    return true;
}

namespace {

// The first k of a run whose x is not below `at` (or, with `above`, is above it); the run's count
// when there is none.
std::int64_t FirstKFrom(const TableRun& run, double at, bool above) {
    if (above) at = std::nextafter(at, std::numeric_limits<double>::infinity());
    if (at > run.LastX()) return run.count;
    return run.LowerK(at);
}

// The runs' points in x order, as a stable sort of the points laid out one after the other
// would put them (equal x in the order they were added). Each stretch of a run that no other
// run's point falls into stays one run: rows that go back once cost a few runs more. Points of
// runs that interleave are stretches of one point each.
std::vector<TableRun> MergedInXOrder(const std::vector<TableRun>& runs) {
    struct Head {
        double x;
        std::size_t run;
        std::int64_t k;
        // The heap's top is the smallest x, the run added first among equal x.
        bool operator<(const Head& o) const { return x != o.x ? x > o.x : run > o.run; }
    };
    std::vector<TableRun> merged;
    std::priority_queue<Head> heads;
    for (std::size_t r = 0; r < runs.size(); ++r) heads.push({runs[r].x0, r, 0});
    while (!heads.empty()) {
        const Head head = heads.top();
        heads.pop();
        const TableRun& run = runs[head.run];
        std::int64_t end = run.count;
        if (!heads.empty()) {
            // Up to the next run's head: its x, and on equal x the run added first goes first.
            const Head& next = heads.top();
            end = std::max(head.k + 1, FirstKFrom(run, next.x, head.run < next.run));
        }
        TableRun stretch = run;
        stretch.x0 = run.X(head.k);
        stretch.count = end - head.k;
        merged.push_back(stretch);
        if (end < run.count) heads.push({run.X(end), head.run, end});
    }
    return merged;
}

// Whether runs out of order are better laid out point by point: when their stretches could take
// more memory than the points (a run is 64 bytes, a point 16) and the points are few enough to be
// laid out and sorted (kSortedAtMost). Above that they stay runs whatever their number: the
// drawing bounds the points that can interleave, not the rising ones around them. A point added
// below the highest x before it splits a stretch and ends its own, and the next point of its run
// may start another: at most three stretches each, one for every other run. Decided before the
// merge, so a table whose runs interleave throughout is not merged only to be laid out after all;
// a swapped pair near the start of a long table stays runs.
constexpr std::int64_t kSortedAtMost = std::int64_t{1} << 22;

bool LayOutRatherThanMerge(std::size_t runs, std::int64_t count, std::int64_t below) {
    constexpr std::int64_t kPointsPerRun = sizeof(TableRun) / (2 * sizeof(double));
    const std::int64_t mostStretches = 1 + static_cast<std::int64_t>(runs) + 3 * below;
    return count <= kSortedAtMost && mostStretches * kPointsPerRun > count;
}

}  // namespace

void TablePointsBuilder::Flush(ChartSeries& series, const QColor& colour) {
    std::vector<TableRun> runs = std::move(runs_);
    runs_.clear();
    const std::int64_t count = count_;
    const std::int64_t below = below_;
    count_ = 0;
    ascending_ = true;
    highestX_ = -std::numeric_limits<double>::infinity();
    below_ = 0;
    if (count == 0) return;
    bool ascending = !std::isnan(runs.front().x0);
    bool numbers = ascending;
    for (std::size_t i = 1; i < runs.size(); ++i) {
        numbers = numbers && !std::isnan(runs[i].x0);
        ascending = ascending && runs[i].x0 >= runs[i - 1].LastX();
    }
    if (series.IsEmpty() && numbers) {
        if (ascending) {
            series.SetTablePoints(std::make_shared<const TablePoints>(std::move(runs)), colour);
            return;
        }
        // Out of order (rows that go back): put in x order, as runs where that costs less.
        if (!LayOutRatherThanMerge(runs.size(), count, below)) {
            series.SetTablePoints(std::make_shared<const TablePoints>(MergedInXOrder(runs)), colour);
            return;
        }
    }
    // Points with no number for x, runs that interleave point by point, or a series that holds
    // points already: one by one, which the series sorts.
    std::vector<double> xs, ys;
    TablePoints(std::move(runs)).LayOut(xs, ys);
    series.AddPoints(xs, ys, colour);
}

}  // namespace quorvel
