// The points of a series drawn from a table (limit lines and correction tables), kept as runs
// instead of one by one. Between two table rows the drawing puts a point every 4 kHz: a table
// from 9 kHz to 50 GHz is 12.5 million points, but only a few dozen runs, each a start, a count
// and the rule that gives a point's level. A point's x and level are computed when asked for,
// with the same arithmetic that drew them, so every reader sees exactly the points the drawing
// made.
#pragma once

#include <QColor>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace quorvel {

class ChartSeries;

// Called before a run of level computations. A library routine that leaves the upper halves of
// the AVX registers in use (Qt's string hashing does) makes every later call of a libm routine
// built for AVX (log10) pay a state transition: 130 ns instead of 7 ns a call on the machines
// measured. The routine clears that state where the processor has it; elsewhere it does nothing.
void ResetUpperVectorState();

// How a run's levels follow from x.
enum class TableLevelRule : std::uint8_t {
    Fixed,   // y = p
    Linear,  // y = (x - p) * q + r
    Log,     // y = log10(x) * q + r
};

// Points x = x0 + step * k for k = 0 .. count - 1. Within a run every such sum is exact (a run
// never crosses a power of two), so it equals the x that adding step point by point gives.
struct TableRun {
    double x0 = 0;
    double step = 0;
    std::int64_t count = 1;
    TableLevelRule rule = TableLevelRule::Fixed;
    double p = 0, q = 0, r = 0;
    // Subtracted from every level: the margin line below a limit (0 for the line itself).
    double lowered = 0;

    double X(std::int64_t k) const { return x0 + step * static_cast<double>(k); }
    double LastX() const { return X(count - 1); }
    double Level(double x) const {
        double y;
        switch (rule) {
            case TableLevelRule::Linear:
                y = (x - p) * q + r;
                break;
            case TableLevelRule::Log:
                y = std::log10(x) * q + r;
                break;
            default:
                y = p;
                break;
        }
        return y - lowered;
    }
    // The first k whose x is not below `at`, for an `at` not above the run's last x.
    std::int64_t LowerK(double at) const;
};

class TablePoints {
  public:
    // Runs in ascending x (each starts at or after the previous run's last x), none empty.
    explicit TablePoints(std::vector<TableRun> runs);

    std::int64_t Count() const { return firsts_.back(); }
    const std::vector<TableRun>& Runs() const { return runs_; }
    // The index of a run's first point.
    std::int64_t FirstIndex(std::size_t run) const { return firsts_[run]; }
    // The run holding a point (index 0 .. Count() - 1).
    std::size_t RunOf(std::int64_t index) const;

    double X(std::int64_t index) const;
    double Y(std::int64_t index) const;
    // The first index whose x is not below x, or whose x is above x; Count() when there is none.
    std::int64_t LowerBound(double x) const;
    std::int64_t UpperBound(double x) const;

    // Every point in order, as f(x, y).
    template <class F>
    void ForEach(F&& f) const {
        ResetUpperVectorState();
        for (const TableRun& run : runs_)
            for (std::int64_t k = 0; k < run.count; ++k) {
                const double x = run.X(k);
                f(x, run.Level(x));
            }
    }

    // Every point into xs and ys (emptied first), in order.
    void LayOut(std::vector<double>& xs, std::vector<double>& ys) const;

    // Y through a cache of computed levels, filled a block of points at a time: for readers that
    // take most of the points of a stretch again and again (the peak evaluation's walk over a
    // logarithmic table). The cache holds only the blocks asked for.
    double CachedY(std::int64_t index) const;
    // The cached block holding a point: its levels from index first on, up to end.
    const double* CachedBlock(std::int64_t index, std::int64_t& first, std::int64_t& end) const;

    // The points a plot needs to look as the whole table does, by index in x order: the point
    // just outside [lower, upper] on either side, so lines run to the edges, and in every pixel
    // column between two neighbouring `bounds` (lower first, upper last) its first, lowest,
    // highest and last point. A run's levels rise or fall with x, so those are found among the
    // ends of the runs' stretches in the column, without computing the points in between.
    std::vector<std::int64_t> ColumnPicks(double lower, double upper,
                                          const std::vector<double>& bounds) const;

    // The same points with every level lowered by d, or nullptr when these are lowered already.
    std::shared_ptr<const TablePoints> Lowered(double d) const;

  private:
    std::vector<TableRun> runs_;
    std::vector<std::int64_t> firsts_;  // each run's first index, then the count
    mutable std::vector<std::unique_ptr<double[]>> cache_;
};

// Collects the points of a drawing as runs, then hands them to a series.
class TablePointsBuilder {
  public:
    std::int64_t Count() const { return count_; }
    // Whether the points so far ascend in x (each run starting at or after the last x before it),
    // so that Flush hands them over as runs; out of order they are laid out one by one.
    bool Ascending() const { return ascending_; }
    // The x of the last point added; -infinity before the first.
    double LastX() const {
        return runs_.empty() ? -std::numeric_limits<double>::infinity() : runs_.back().LastX();
    }
    // The highest x of the points added (a NaN x aside); -infinity before the first.
    double HighestX() const { return highestX_; }
    // How many of `count` points from x0 on, `step` apart (one point: any step), lie below
    // HighestX(). Only such points fall between points added before: the others go after them all.
    std::int64_t CountBelowHighest(double x0, double step, std::int64_t count) const;
    // The points added so far that lay below the highest x of those added before them. They bound
    // what Flush makes of points out of order: every other point joins the stretch of its run or
    // starts the run's first.
    std::int64_t PointsBelowHighest() const { return below_; }
    // Room for that many runs (a drawing of n rows makes at least about n).
    void Reserve(std::size_t runs) { runs_.reserve(runs); }
    // One point (x, y - lowered).
    void AddPoint(double x, double y, double lowered = 0);
    // The stepped points from x0 while x < x1, x growing by adding step to the previous x, each
    // with its level from `rule` (its x0, step and count are set here). With skipNonPositive, a
    // point at x <= 0 is left out (no logarithm there). The steps are counted: false, with
    // nothing added, when they would not reach x1 in exact steps (x so large that adding step no
    // longer moves it by step).
    bool AddSteps(double x0, double x1, double step, TableRun rule, bool skipNonPositive);
    // Into the series (which the caller has emptied): as runs when they ascend; out of order, put
    // in x order as runs, or point by point as ChartSeries::AddPoints puts them where the runs
    // could take more memory than the points. The builder is empty afterwards.
    void Flush(ChartSeries& series, const QColor& colour);

  private:
    void Append(const TableRun& run);

    std::vector<TableRun> runs_;
    std::int64_t count_ = 0;
    bool ascending_ = true;
    double highestX_ = -std::numeric_limits<double>::infinity();
    std::int64_t below_ = 0;
};

}  // namespace quorvel
