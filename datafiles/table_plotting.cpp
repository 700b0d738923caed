#include "datafiles/table_plotting.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <utility>

#include "core/number_format.h"
#include "core/utils_waits.h"
#include "datafiles/table_document.h"
#include "datafiles/table_file_io.h"
#include "platform/chart/chart_model.h"
#include "platform/chart/table_points.h"
#include "platform/dialogs/dialogs.h"

namespace quorvel {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
// Frequencies from here on are no 64-bit whole number of Hz, which every other reader of a
// frequency refuses; they would also be so large that adding 4 kHz no longer moves x.
constexpr double kBeyondHz = 9223372036854775808.0;  // 2^63

struct Extremes {
    double fMin, fMax, lMin, lMax;
    void Widen(double f, double l) {
        // Only numbers widen them: a text that does not parse leaves them alone.
        if (!std::isnan(f)) {
            fMin = std::min(fMin, f);
            fMax = std::max(fMax, f);
        }
        if (!std::isnan(l)) {
            lMin = std::min(lMin, l);
            lMax = std::max(lMax, l);
        }
    }
};

// Hz to whole kHz, rounded half away from zero. In 64 bits: a table above 2.1 THz would put its
// points at the 32-bit rounding's largest value.
double WholeKhz(double hz) {
    return static_cast<double>(RoundHalfAway64(hz / 1000));
}

double ParseOrNaN(const QString& text) {
    const std::optional<double> v = ParsePlainReal(text);
    return v ? *v : std::numeric_limits<double>::quiet_NaN();
}

// One row pair as steps 1 to 6 read it.
struct Pair {
    bool present = false;  // all four texts there
    bool parsed = false;   // and all four numbers
    double f1 = 0, f2 = 0, l1 = 0, l2 = 0;
};

// One row's texts as the pairs read them: each row is the second row of one pair and the first of
// the next, so the rows are read from the grid once, the last one kept.
class RowReader {
  public:
    RowReader(const TableDocument& table, bool commaLevels) : table_(table), commaLevels_(commaLevels) {}

    struct Row {
        bool present = false;  // both texts there
        double f = 0, l = 0;   // NaN for a text that does not parse
    };
    const Row& Read(int r) {
        if (r == lastRow_) return last_;
        lastRow_ = r;
        last_ = Row{};
        const QString f = WithoutDots(table_.Cell(1, r));
        QString l = table_.Cell(2, r);
        if (f.isEmpty() || l.isEmpty()) return last_;
        last_.present = true;
        if (commaLevels_) l.replace(QLatin1Char(','), QLatin1Char('.'));
        last_.f = ParseOrNaN(f);
        last_.l = ParseOrNaN(l);
        return last_;
    }

  private:
    const TableDocument& table_;
    const bool commaLevels_;
    int lastRow_ = -1;
    Row last_;
};

Pair ReadPair(RowReader& rows, int r, Extremes& extremes) {
    Pair p;
    const RowReader::Row first = rows.Read(r);
    const RowReader::Row& second = rows.Read(r + 1);
    if (!first.present || !second.present) return p;
    p.present = true;
    p.f1 = first.f;
    p.f2 = second.f;
    p.l1 = first.l;
    p.l2 = second.l;
    extremes.Widen(p.f1, p.l1);
    extremes.Widen(p.f2, p.l2);
    p.parsed = !std::isnan(p.f1) && !std::isnan(p.f2) && !std::isnan(p.l1) && !std::isnan(p.l2);
    return p;
}

// The guarded slope step: fails for equal frequencies, for frequencies of 0 Hz or below and for
// frequencies beyond 64-bit Hz.
struct Slopes {
    double s = 0;  // level per kHz
    double g = 0;  // level per decade
    double b = 0;  // log intercept
};
std::optional<Slopes> SlopesOf(const Pair& p) {
    if (!(p.f1 > 0) || !(p.f2 > 0)) return std::nullopt;
    if (!(p.f1 < kBeyondHz) || !(p.f2 < kBeyondHz)) return std::nullopt;
    const double dx = p.f2 / 1000 - p.f1 / 1000;
    const double dlog = std::log10(p.f2 / 1000) - std::log10(p.f1 / 1000);
    if (dx == 0 || dlog == 0) return std::nullopt;
    Slopes sl;
    sl.s = (p.l2 - p.l1) / dx;
    sl.g = (p.l2 - p.l1) / dlog;
    sl.b = p.l1 - std::log10(p.f1 / 1000) * sl.g;
    if (!std::isfinite(sl.s) || !std::isfinite(sl.g) || !std::isfinite(sl.b)) return std::nullopt;
    return sl;
}

// The level rules of a stepped pair: "lin" from the pair's start x0, "log" over log10(x).
TableRun LevelRule(bool linear, double x0, double l1, const Slopes& sl) {
    TableRun rule;
    if (linear) {
        rule.rule = TableLevelRule::Linear;
        rule.p = x0;
        rule.q = sl.s;
        rule.r = l1;
    } else {
        rule.rule = TableLevelRule::Log;
        rule.q = sl.g;
        rule.r = sl.b;
    }
    return rule;
}

// Why a pair's steps were not added.
enum class StepResult {
    Added,
    Inexact,     // the steps cannot be taken exactly: the old text alone
    OverCap,     // past kMaxPlotPoints
    OutOfOrder,  // past kMaxOutOfOrderPlotPoints drawn below the highest x reached before them
};

// Rows out of frequency order: the first row whose point lies below the highest x the drawing had
// reached. Only the points drawn below that x can fall between points drawn before and be cut
// into stretches when the series is made (TablePointsBuilder::Flush), so only they are bounded;
// the points above it rise and stay runs.
struct OrderWatch {
    int firstBackRow = 0;  // 0: the drawing has not gone back
};

// Whether `adding` more points, `below` of them below the highest x drawn, keep the builder's
// points within the caps (a drawing ends at a pair whose points are refused or cannot be added).
// `backRow` is the row that goes back if these are the first below.
StepResult Admit(const TablePointsBuilder& builder, OrderWatch& order, int backRow, double adding,
                 std::int64_t below) {
    const double total = static_cast<double>(builder.Count()) + adding;
    if (total > static_cast<double>(kMaxPlotPoints)) return StepResult::OverCap;
    if (below == 0) return StepResult::Added;
    if (order.firstBackRow == 0) order.firstBackRow = backRow;
    if (builder.PointsBelowHighest() + below > kMaxOutOfOrderPlotPoints) return StepResult::OutOfOrder;
    return StepResult::Added;
}

// Steps from x0 while x < x1, x growing by 4.0 each time (accumulated), into each target with
// its levels lowered by the target's amount; the pair starts at `row`. Nothing is added when
// the steps would pass a point cap or cannot be taken exactly.
StepResult Step(OrderWatch& order, int row, double x0, double x1, const TableRun& rule, bool skipNonPositive,
                std::initializer_list<std::pair<TablePointsBuilder*, double>> targets) {
    if (!(x1 > x0)) return StepResult::Added;
    const double steps = std::ceil((x1 - x0) / kPlotStepKhz);
    if (!std::isfinite(steps)) return StepResult::OverCap;
    // Frequencies below 2^63 Hz are fewer than 2.4e15 steps apart: the count fits.
    const TablePointsBuilder& first = *targets.begin()->first;
    const std::int64_t below = first.CountBelowHighest(x0, kPlotStepKhz, static_cast<std::int64_t>(steps));
    if (const StepResult caps = Admit(first, order, row, steps, below); caps != StepResult::Added)
        return caps;
    for (const auto& [points, lowered] : targets) {
        TableRun lowering = rule;
        lowering.lowered = lowered;
        if (!points->AddSteps(x0, x1, kPlotStepKhz, lowering, skipNonPositive)) return StepResult::Inexact;
    }
    return StepResult::Added;
}

// "1,000,000"
QString GroupedCount(long long n) {
    QString digits = QString::number(n);
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3) digits.insert(i, QLatin1Char(','));
    return digits;
}

// What the error box adds after its text for a pair refused for a cap.
QString CapText(StepResult result, const OrderWatch& order) {
    if (result == StepResult::OverCap)
        return QStringLiteral(": more than ") + GroupedCount(kMaxPlotPoints) + QStringLiteral(" points");
    if (result == StepResult::OutOfOrder)
        return QStringLiteral(": rows out of frequency order from row ") +
               QString::number(order.firstBackRow) + QStringLiteral(", more than ") +
               GroupedCount(kMaxOutOfOrderPlotPoints) + QStringLiteral(" points from there");
    return {};
}

void ShowError(const TablePlotEnv& env, const QString& text) {
    (env.Boxes ? *env.Boxes : AppDialogs()).ShowMessage(text);
}

QString IntegerText(double v) {
    if (std::fabs(v) < 9.0e18) return QString::number(static_cast<qint64>(v));
    return FormatGeneral(v, 15);
}

// Fits the axes to the extremes; the edit texts with their own rounding. Nothing after a level
// extreme that is no finite number (the block stops there, as a failed conversion would).
std::optional<RangeEditTexts> Autoscale(const TablePlotEnv& env, const Extremes& e, bool evenEdits) {
    if (!std::isfinite(e.fMin) || !std::isfinite(e.fMax)) return std::nullopt;
    if (env.Chart) env.Chart->BottomAxis().SetMinMax(WholeKhz(e.fMin), WholeKhz(e.fMax));
    if (!std::isfinite(e.lMin) || !std::isfinite(e.lMax)) return std::nullopt;
    if (env.Chart) env.Chart->LeftAxis().SetMinMax(RoundHalfAway(e.lMin), RoundHalfAway(e.lMax));
    const auto text = [evenEdits](double v) {
        return evenEdits ? IntegerText(static_cast<double>(RoundHalfEven64(v)))
                         : IntegerText(RoundHalfAway64(v));
    };
    return RangeEditTexts{text(e.fMin), text(e.fMax), text(e.lMin), text(e.lMax)};
}

}  // namespace

std::optional<RangeEditTexts> PlotLimitWithMargin(const TableDocument& table, const TablePlotEnv& env,
                                                  ChartSeries& limitSeries, ChartSeries& marginSeries,
                                                  const QColor& limitColour, const QColor& marginColour,
                                                  int autoscale, double margin) {
    limitSeries.Clear();
    marginSeries.Clear();
    Extremes extremes{10000, 0, 0, 0};
    const bool linear = table.CheckBox2;
    const bool withMargin = margin != 0.0;
    TablePointsBuilder limit, lowered;
    OrderWatch order;
    bool failed = false;
    StepResult refused = StepResult::Added;
    const int rows = table.RowCount();
    RowReader rowReader(table, false);
    // A long table makes a run or two a row: grown a run at a time, the runs would be copied
    // again and again.
    limit.Reserve(static_cast<std::size_t>(rows));
    if (withMargin) lowered.Reserve(static_cast<std::size_t>(rows));
    for (int r = 1; r <= rows && !failed; ++r) {
        const Pair p = ReadPair(rowReader, r, extremes);
        if (!p.parsed) continue;
        const std::optional<Slopes> sl = SlopesOf(p);
        if (!sl) {
            failed = true;
            break;
        }
        const double x0 = env.HighResLimFile ? p.f1 / 1000 : WholeKhz(p.f1);
        const double x1 = env.HighResLimFile ? p.f2 / 1000 : WholeKhz(p.f2);
        if (sl->s == 0) {
            // Two points; a descending pair goes back from its second row on.
            const std::int64_t first = limit.CountBelowHighest(x0, 0, 1);
            const std::int64_t below = first + (x1 < std::max(limit.HighestX(), x0) ? 1 : 0);
            refused = Admit(limit, order, first > 0 ? r : r + 1, 2, below);
            if (refused != StepResult::Added) {
                failed = true;
                break;
            }
            limit.AddPoint(x0, p.l1);
            limit.AddPoint(x1, p.l2);
            if (withMargin) {
                lowered.AddPoint(x0, p.l1, margin);
                lowered.AddPoint(x1, p.l2, margin);
            }
            continue;
        }
        // No logarithm at x = 0: the whole-kHz start of a row below 0.5 kHz has no point.
        const TableRun rule = LevelRule(linear, x0, p.l1, *sl);
        refused = withMargin ? Step(order, r, x0, x1, rule, !linear, {{&limit, 0.0}, {&lowered, margin}})
                             : Step(order, r, x0, x1, rule, !linear, {{&limit, 0.0}});
        if (refused != StepResult::Added) failed = true;
    }
    limit.Flush(limitSeries, limitColour);
    lowered.Flush(marginSeries, marginColour);
    if (failed) {
        ShowError(env, QStringLiteral("error in data definition") + CapText(refused, order));
        return std::nullopt;
    }
    if (autoscale != 1) return std::nullopt;
    return Autoscale(env, extremes, false);
}

std::optional<RangeEditTexts> PlotGridTable(const TableDocument& table, const TablePlotEnv& env,
                                            ChartSeries& series, const QColor& colour, int autoscale) {
    series.Clear();
    Extremes extremes{kInf, 0, kInf, -kInf};
    const bool linear = table.CheckBox2;
    const bool reduction = table.CheckBox1;
    const int step = env.EditorActive && reduction ? table.ReductionStep() : 1;
    TablePointsBuilder points;
    OrderWatch order;
    int lastVisited = 0;
    bool seenPair = false;
    const int rows = table.RowCount();
    points.Reserve(static_cast<std::size_t>(rows / step + 1));
    RowReader rowReader(table, true);
    for (int r = 1; r <= rows - 1; r += step) {
        lastVisited = r;
        const Pair p = ReadPair(rowReader, r, extremes);
        if (p.present) seenPair = true;
        if (!p.parsed) continue;
        if (reduction) {
            points.AddPoint(WholeKhz(p.f1), p.l1);
            continue;
        }
        const std::optional<Slopes> sl = SlopesOf(p);
        const double x0 = p.f1 / 1000;
        const double x1 = p.f2 / 1000;
        const StepResult stepped =
            sl ? Step(order, r, x0, x1, LevelRule(linear, x0, p.l1, *sl), false, {{&points, 0.0}})
               : StepResult::Inexact;
        if (stepped != StepResult::Added) {
            points.Flush(series, colour);
            ShowError(env, QStringLiteral("error in data definition: ") + QString::number(r + 1) +
                               QLatin1Char(' ') + FormatGeneral(p.f1) + QLatin1Char(' ') +
                               FormatGeneral(p.f2) + QLatin1Char(' ') + FormatGeneral(p.l1) +
                               QLatin1Char(' ') + FormatGeneral(p.l2) + CapText(stepped, order));
            return std::nullopt;
        }
    }
    if (lastVisited > 0) {
        QString level = table.Cell(2, lastVisited);
        level.replace(QLatin1Char(','), QLatin1Char('.'));
        const std::optional<double> f = ParsePlainReal(WithoutDots(table.Cell(1, lastVisited)));
        const std::optional<double> l = ParsePlainReal(level);
        if (f && l) points.AddPoint(WholeKhz(*f), *l);
    }
    points.Flush(series, colour);
    if (autoscale != 1 || !seenPair || extremes.fMin == kInf) return std::nullopt;
    return Autoscale(env, extremes, true);
}

}  // namespace quorvel
