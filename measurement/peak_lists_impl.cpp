#include "measurement/peak_lists_impl.h"

#include <QHash>
#include <QStringBuilder>

#include <algorithm>
#include <array>
#include <limits>
#include <memory>

#include "core/core_context.h"
#include "core/utils_numbers.h"
#include "core/utils_waits.h"
#include "core/waits.h"
#include "measurement/correction.h"
#include "measurement/measurement_context.h"
#include "measurement/peak_results.h"
#include "platform/chart/chart_model.h"
#include "platform/widgets/string_grid.h"

namespace quorvel {

namespace {

constexpr int kPumpEvery = 200;
// While an evaluation runs, the "Peaks" caption shows the count at most this often (ms).
constexpr quint32 kCaptionEveryMs = 100;
constexpr double kNoRun = -100;

bool LimitsQuasiPeak(const QString& det) {
    return det == QLatin1String("POS") || det == QLatin1String("QPEAK");
}

bool ParseNumber(const QString& text, double& value) {
    return TryStrToFloatDotComma(text, value);
}

// Cell `col` of a peak's print grid row: n, det, f, L, lim, lim - L; the quasi-peak columns empty.
QString PeakGridCell(const PeakRows& rows, int index, int col) {
    const PeakRows::Row& row = rows.At(index);
    switch (col) {
        case 0:
            return QString::number(row.n);
        case 1:
            return rows.Detector();
        case 2:
            return Fixed2(row.f);
        case 3:
            return Fixed2(row.level);
        case 4:
            return Fixed2(row.lim);
        case 5:
            return Fixed2(row.lim - row.level);
        default:
            return QString();
    }
}

}  // namespace

// The print grid's rows of one evaluation: the first reported peaks' numbers, the texts made when
// the grid is read, as the evaluation would have written them. A trace where every point is a peak
// thus holds no texts in the grid.
class EvaluatedGridRows : public StringGridRowSource {
  public:
    explicit EvaluatedGridRows(std::shared_ptr<const PeakRows> rows) : rows_(std::move(rows)) {}
    // The grid's next row is the rows' next one.
    void Add() { ++count_; }

    int RowCount() const override { return count_; }
    QString Cell(int col, int index) const override {
        return index >= 0 && index < RowCount() ? PeakGridCell(*rows_, index, col) : QString();
    }

  private:
    std::shared_ptr<const PeakRows> rows_;
    int count_ = 0;
};

// The print grid's rows as RebuildPrintGrid makes them from a set's peak texts, hidden lists and
// quasi-peak lists, the texts made when a row is read: a chart file of hundreds of thousands of
// peaks would otherwise take twelve texts a row. The lists are taken as they stand at the rebuild
// (the copies share their storage), as the texts written then would have been.
class RebuiltGridRows : public StringGridRowSource {
  public:
    explicit RebuiltGridRows(const PeakSetResults& r)
        : texts_(r.peakTexts),
          freqs_(r.peakFreqs),
          levels_(r.peakLevels),
          qpFreqs_(r.qpFreqs),
          qpLevels_(r.qpLevels) {
        // Of the quasi-peak lines of one peak number the last one counts: each overwrites the
        // columns the one before wrote.
        for (int qi = 0; qi < r.qpTexts.size(); ++qi)
            lastQp_.insert(r.qpTexts[qi].split(QLatin1Char(';')).value(0), qi);
    }

    int RowCount() const override { return static_cast<int>(texts_.size()); }
    QString Cell(int col, int index) const override {
        if (index < 0 || index >= RowCount() || col < 0 || col >= kColumns) return QString();
        if (col >= 6 && lastQp_.isEmpty()) return QString();  // no quasi-peak line: empty
        // A row is read cell by cell: its texts are made once for all twelve.
        if (index != rowIndex_) MakeRow(index);
        return row_[static_cast<std::size_t>(col)];
    }

  private:
    static constexpr int kColumns = 12;

    void MakeRow(int index) const {
        const QStringList fields = texts_.at(index).split(QLatin1Char(';'));
        const auto field = [&](int i) { return i < fields.size() ? fields[i] : QString(); };
        double value = 0;
        const QString marginText = ParseNumber(field(3), value) ? Fixed2(value) : QStringLiteral("--");
        const QString limitText = ParseNumber(field(4), value) ? Fixed2(value) : QStringLiteral("--");
        double dlim = 0;
        QString dlimText = QStringLiteral("--");
        if (ParseNumber(field(5), value)) {
            dlim = value;
            dlimText = Fixed2(value);
        }
        const QString det = fields.size() > 6 ? fields[6] : QStringLiteral("-");
        if (!LimitsQuasiPeak(det)) dlim = 0;
        const QString n = field(0);
        bool isInt = false;
        const int peak = n.toInt(&isInt) - 1;
        const auto entry = [&](const PeakTextList& list) {
            return isInt && peak >= 0 && peak < list.size() ? list[peak] : QString();
        };
        row_ = {n, det, entry(freqs_), entry(levels_), limitText, marginText};
        const int qi = lastQp_.value(n, -1);
        if (qi >= 0 && dlim != 0) {
            double qpLevel = 0;
            const QString qpLevelText = qi < qpLevels_.size() ? qpLevels_[qi] : QString();
            row_[6] = QStringLiteral("QP");
            row_[7] = qi < qpFreqs_.size() ? qpFreqs_[qi] : QString();
            row_[8] = qpLevelText;
            row_[9] = dlimText;
            row_[10] = ParseNumber(qpLevelText, qpLevel) ? Fixed2(dlim - qpLevel) : QStringLiteral("--");
        }
        rowIndex_ = index;
    }

    PeakTextList texts_, freqs_, levels_;
    QStringList qpFreqs_, qpLevels_;
    QHash<QString, int> lastQp_;
    mutable int rowIndex_ = -1;
    mutable std::array<QString, kColumns> row_;
};

PeakListsImpl::PeakListsImpl(MeasurementContext& m) : m_(m), remeasure_(m) {}

// ---- Clearing -------------------------------------------------------------------------------------

void PeakListsImpl::ResetPrintGrid(PeakSetResults& r) {
    r.printGrid.SetRowCount(2);
}

QString PeakListsImpl::PeaksCaptionFor(int set) const {
    return (set == 1 ? QStringLiteral("Peaks Set1") : QStringLiteral("Peaks Set2")) +
           m_.peakResults.Set(set).peakCountText;
}

void PeakListsImpl::RefreshCaption() {
    PeakListView& view = *m_.peakView;
    const QString caption = view.PeaksCaption();
    if (caption.contains(QLatin1String("Peaks Set1")))
        view.SetPeaksCaption(PeaksCaptionFor(1));
    else if (caption.contains(QLatin1String("Peaks Set2")))
        view.SetPeaksCaption(PeaksCaptionFor(2));
}

void PeakListsImpl::ClearPeakList(int set) {
    // A new trace starts (a pass, a chart load, a clear button): the quasi-peak texts of the old
    // one would be paired with the new peaks in the chart file, the print grid and the CSV.
    m_.peakResults.Set(set).qpTexts.clear();
    ClearEvaluatedLists(set);
}

void PeakListsImpl::ClearEvaluatedLists(int set) {
    // The peak list with its text list and count, the quasi-peak list, the hidden lists and the
    // print grid.
    PeakSetResults& r = m_.peakResults.Set(set);
    captionPending_ = false;  // a count not yet shown goes with the list
    r.ClearPeakLines();
    r.peakTexts.clear();
    r.peakCountText.clear();
    r.qpLines.clear();
    r.peakFreqs.clear();
    r.peakLevels.clear();
    r.qpFreqs.clear();
    r.qpLevels.clear();
    ResetPrintGrid(r);
    RefreshCaption();
    m_.peakView->ShowPeakResults(set);
}

void PeakListsImpl::ClearAllPeaks() {
    for (int set : {1, 2}) ClearPeakList(set);
    m_.peakView->SetBusyCursor(true);
    m_.view->RepaintChart();
    m_.peakView->SetBusyCursor(false);
}

void PeakListsImpl::ClearPeaks() {
    const int set = m_.state.ChosenSet == 2 ? 2 : 1;
    PeakSetResults& r = m_.peakResults.Set(set);
    captionPending_ = false;  // a count not yet shown goes with the list
    r.ClearPeakLines();
    r.peakTexts.clear();
    r.peakCountText.clear();
    r.peakFreqs.clear();
    r.peakLevels.clear();
    ResetPrintGrid(r);
    RefreshCaption();
    m_.peakView->ShowPeakResults(set);
}

void PeakListsImpl::ClearQuasiPeaks() {
    const int set = m_.state.ChosenSet == 2 ? 2 : 1;
    PeakSetResults& r = m_.peakResults.Set(set);
    r.qpLines.clear();
    r.qpFreqs.clear();
    r.qpLevels.clear();
    r.qpTexts.clear();
    m_.peakView->ShowPeakResults(set);
}

// ---- The evaluation -------------------------------------------------------------------------------

EvaluationRequest PeakListsImpl::RequestFor(int set, int limitRole, bool repaint) const {
    EvaluationRequest q;
    q.set = set;
    q.rawRole = set == 1 ? ChartRole::Raw1 : ChartRole::Raw2;
    q.correctedRole = set == 1 ? ChartRole::Set1 : ChartRole::Set2;
    q.limitRole = limitRole;
    q.margin = m_.peakResults.Gap(set);
    q.colour = set == 1 ? m_.chart.Colours().Set1 : m_.chart.Colours().Set2;
    q.repaint = repaint;
    return q;
}

void PeakListsImpl::EvaluatePeaks(int set) {
    const int s = set == 2 ? 2 : 1;
    EvaluatePeaks(RequestFor(s, s == 1 ? ChartRole::Lim1 : ChartRole::Lim2, false));
}

void PeakListsImpl::DisplayPeaks() {
    m_.peakView->SetBusyCursor(true);
    switch (m_.core.frame.TemEvaluationSet) {
        case -1: {
            const int set = m_.state.ChosenSet == 2 ? 2 : 1;
            EvaluatePeaks(RequestFor(set, set == 1 ? ChartRole::Lim1 : ChartRole::Lim2, true));
            break;
        }
        case 1:
        case 2: {
            const int limit = m_.core.frame.TemEvaluationSet == 1 ? ChartRole::Lim1 : ChartRole::Lim2;
            EvaluatePeaks(RequestFor(1, limit, true));
            EvaluatePeaks(RequestFor(2, limit, true));
            break;
        }
        default:
            break;
    }
    m_.peakView->SetBusyCursor(false);
}

void PeakListsImpl::EvaluatePeaks(const EvaluationRequest& request) {
    if (evaluating_) {
        // Asked again from the events the running evaluation pumps: once more afterwards.
        const auto same = [&](const EvaluationRequest& q) {
            return q.set == request.set && q.limitRole == request.limitRole;
        };
        const auto it = std::find_if(pending_.begin(), pending_.end(), same);
        if (it == pending_.end())
            pending_.push_back(request);
        else
            *it = request;
        return;
    }
    evaluating_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{evaluating_};
    RunEvaluation(request);
    while (!pending_.empty()) {
        const EvaluationRequest next = pending_.front();
        pending_.erase(pending_.begin());
        RunEvaluation(next);
    }
}

// What the peaks of one evaluation share: the set's results, their rows of numbers and the grid's
// rows.
struct PeakListsImpl::Report {
    Report(PeakSetResults& results, std::shared_ptr<PeakRows> peakRows, EvaluatedGridRows& grid)
        : r(results), rows(std::move(peakRows)), texts(rows), gridRows(grid) {}

    PeakSetResults& r;
    std::shared_ptr<PeakRows> rows;
    std::shared_ptr<const PeakRowTexts> texts;  // the same rows, as the lists hold them
    EvaluatedGridRows& gridRows;
};

void PeakListsImpl::ReportPeak(Report& report, double f, double level, double lim, double dlim) {
    PeakSetResults& r = report.r;
    const int n = static_cast<int>(r.peakLines.size()) + 1;
    // The line, the text and the hidden lists read their texts from the peak's row when asked
    // (hundreds of thousands of peaks at times).
    report.rows->Add({f, level, lim, dlim, n});
    const int index = report.rows->Count() - 1;
    const std::shared_ptr<const PeakRowTexts>& rows = report.texts;
    r.AddPeakRow(rows, index);
    // The count (" [n]") and the caption follow at the next pump: nothing can read them before.
    captionPending_ = true;
    pendingCount_ = n;
    r.peakTexts.AppendRow(rows, index, PeakTextKind::Text);
    // Row n + 1 of the print grid: the evaluation's rows, unless the grid was changed meanwhile
    // (cleared from a pumped event): then as texts, where the grid stands. The grid's rows are the
    // first peaks of the evaluation, so its row i is the rows' row i.
    const int row = n + 1;
    if (r.printGrid.Source() == &report.gridRows && r.printGrid.RowCount() == row &&
        report.gridRows.RowCount() == index) {
        report.gridRows.Add();
    } else {
        r.printGrid.SetRowCount(row + 1);
        for (int col = 0; col < 12; ++col)
            r.printGrid.SetCell(col, row, PeakGridCell(*report.rows, index, col));
    }
    r.peakFreqs.AppendRow(rows, index, PeakTextKind::Freq);
    r.peakLevels.AppendRow(rows, index, PeakTextKind::Level);
}

void PeakListsImpl::RefreshPendingCaption(int set, bool now) {
    if (!captionPending_) return;
    // The count of the last reported peak, as its report would have set it.
    m_.peakResults.Set(set).peakCountText =
        QLatin1String(" [") % QString::number(pendingCount_) % QLatin1Char(']');
    // The caption and the list at most every kCaptionEveryMs while the evaluation runs: each
    // repaints, and at every pump (every 200 points) that would be a third of an evaluation where
    // every point is a peak.
    const quint32 tick = AppWaits().TickMs();
    if (!now && tick - captionTick_ < kCaptionEveryMs) return;
    captionPending_ = false;
    captionTick_ = tick;
    RefreshCaption();
    // The peaks found so far show with their count; the end of the evaluation shows them anyway.
    if (!now) m_.peakView->ShowPeakResults(set);
}

void PeakListsImpl::RunEvaluation(const EvaluationRequest& q) {
    ChartModel& chart = m_.chart;
    PeakSetResults& r = m_.peakResults.Set(q.set);
    PeakListView& view = *m_.peakView;
    const RunFlags& flags = m_.core.runFlags;

    // 1. The corrected series and the set's lists emptied; the quasi-peak texts stay.
    ChartSeries& corrected = chart.Series(q.correctedRole);
    corrected.Clear();
    ClearEvaluatedLists(q.set);
    const auto peakRows = std::make_shared<PeakRows>(m_.tables.Working(q.set).SetDetector());
    const auto gridRows = std::make_shared<EvaluatedGridRows>(peakRows);
    r.printGrid.AppendSourceRows(gridRows);
    Report report{r, peakRows, *gridRows};
    captionPending_ = false;
    captionTick_ = AppWaits().TickMs();
    view.ShowPeakResults(q.set);

    // The raw trace as it is now: what the events pumped below do to the series does not reach
    // this evaluation. The corrected points keep the raw x, so that copy is the output's x too.
    const ChartSeries& rawSeries = chart.Series(q.rawRole);
    rawX_.assign(rawSeries.XValues().begin(), rawSeries.XValues().end());
    rawY_.assign(rawSeries.YValues().begin(), rawSeries.YValues().end());

    const bool maxFilter = view.MaxFilterTicked();
    const bool fader = view.FaderCompensationTicked();
    const int compensationRole =
        m_.state.ChosenSet == 2 ? ChartRole::Compensation2 : ChartRole::Compensation1;
    const bool tem = m_.core.frame.TemEvaluationSet != -1;
    const double length = m_.peakResults.I2ELength;
    const double distance = m_.peakResults.I2EDistance;
    const bool dlimFrom1 = LimitsQuasiPeak(m_.tables.Set1Segments.SetDetector());
    const bool dlimFrom2 = LimitsQuasiPeak(m_.tables.Set2Segments.SetDetector());

    SeriesCursor lisn(chart.Series(ChartRole::Lisn));
    SeriesCursor ant(chart.Series(ChartRole::Ant));
    SeriesCursor amp(chart.Series(ChartRole::Amp));
    SeriesCursor cable(chart.Series(ChartRole::Cable));
    SeriesCursor compensation(chart.Series(compensationRole));
    SeriesCursor limit(chart.Series(q.limitRole));
    SeriesCursor lim1(chart.Series(ChartRole::Lim1));
    SeriesCursor lim2(chart.Series(ChartRole::Lim2));

    const std::size_t count = std::min(rawX_.size(), rawY_.size());
    // Filled a block at a time: growing it to the full size first would zero it all in vain.
    outY_.clear();
    outY_.reserve(count);
    const double* const rawX = rawX_.data();
    const double* const rawY = rawY_.data();
    std::size_t evaluated = 0;
    const bool probe = length > 0 && distance > 0;  // else the current-to-field term is 0

    // 3. The run state.
    int runCount = 0;
    bool run = false;
    bool pending = false;
    double runMax = kNoRun;
    double maxF = 0, maxLim = 0, maxDlim = 0;

    // The points go in blocks from one pump to the next, each table sampled over a block in a walk
    // of its own (SeriesCursor::SampleBlock keeps the walk in registers). The tables change only
    // while events are pumped, so a block sees the values the point-by-point order would; the sums
    // keep that order's operand order.
    std::array<qint64, kPumpEvery> ks;
    std::array<double, kPumpEvery> at, corrections, values, lims, dlims;
    std::array<int, kPumpEvery> covered;
    for (std::size_t begin = 0; begin < count; begin += kPumpEvery) {
        RefreshPendingCaption(q.set, false);
        ProcessMessages();
        if (flags.StopRequested) break;
        const std::size_t n = std::min<std::size_t>(kPumpEvery, count - begin);
        const double* const xs = rawX + begin;
        const double* const ys = rawY + begin;
        double* const cor = corrections.data();
        double* const v = values.data();
        for (std::size_t i = 0; i < n; ++i) {
            ks[i] = RoundHalfAwayKhz(xs[i]);
            at[i] = static_cast<double>(ks[i]);
        }
        if (tem) {
            std::copy(ys, ys + n, cor);
        } else {
            cable.SampleBlock(at.data(), n, v);
            for (std::size_t i = 0; i < n; ++i) cor[i] = ys[i] - v[i];
            lisn.SampleBlock(at.data(), n, v);
            for (std::size_t i = 0; i < n; ++i) cor[i] -= v[i];
            ant.SampleBlock(at.data(), n, v);
            for (std::size_t i = 0; i < n; ++i) cor[i] += v[i];
            amp.SampleBlock(at.data(), n, v);
            for (std::size_t i = 0; i < n; ++i) cor[i] -= v[i];
            if (probe)
                for (std::size_t i = 0; i < n; ++i) cor[i] += CurrentToFieldTerm(ks[i], length, distance);
        }
        if (fader) {
            compensation.SampleBlock(at.data(), n, v);
            for (std::size_t i = 0; i < n; ++i) cor[i] += v[i];
        }
        outY_.insert(outY_.end(), cor, cor + n);
        // The detector limit: LIM2's when Set2's first segment limits quasi-peaks, else LIM1's
        // when Set1's does, else 0. The cursors only go forward, so one not needed may skip points.
        if (dlimFrom2)
            lim2.SampleBlock(at.data(), n, dlims.data());
        else if (dlimFrom1)
            lim1.SampleBlock(at.data(), n, dlims.data());
        else
            std::fill(dlims.begin(), dlims.begin() + static_cast<std::ptrdiff_t>(n), 0.0);
        limit.SampleBlock(at.data(), n, lims.data(), covered.data());

        bool stopped = false;
        for (std::size_t i = 0; i < n; ++i) {
            if (flags.StopRequested) {
                stopped = true;
                break;
            }
            evaluated = begin + i + 1;
            if (covered[i] != 1) continue;
            const double x = xs[i];
            const double level = cor[i];
            const double lim = lims[i];
            if (level > lim - q.margin) {
                run = true;
                if (++runCount > 15) {
                    // The 16th point closes the run and still belongs to it.
                    runCount = 0;
                    run = false;
                }
                if (level > runMax) {
                    runMax = level;
                    maxF = x;
                    maxLim = lim;
                    maxDlim = dlims[i];
                    pending = true;
                }
                if (!maxFilter) ReportPeak(report, x, level, lim, dlims[i]);
            } else {
                run = false;
                runCount = 0;
            }
            if (!run && pending) {
                pending = false;
                if (maxFilter) ReportPeak(report, maxF, runMax, maxLim, maxDlim);
                runMax = kNoRun;
            }
        }
        if (stopped) break;
    }
    RefreshPendingCaption(q.set, true);
    // Only the evaluated points: after a Stop the rest of the trace is not shown as corrected. The
    // series takes the working vectors' storage and hands back its own for the next evaluation.
    rawX_.resize(evaluated);
    outY_.resize(evaluated);
    corrected.TakePoints(rawX_, outY_, q.colour);
    view.ShowPeakResults(q.set);
    if (q.repaint) m_.view->RepaintChart();
}

// ---- The print grids ------------------------------------------------------------------------------

void PeakListsImpl::RebuildPrintGrid() {
    for (int set : {1, 2}) {
        PeakSetResults& r = m_.peakResults.Set(set);
        ResetPrintGrid(r);
        if (!r.peakTexts.isEmpty()) r.printGrid.AppendSourceRows(std::make_shared<RebuiltGridRows>(r));
        m_.peakView->ShowPeakResults(set);
    }
}

// ---- Selection ------------------------------------------------------------------------------------

void PeakListsImpl::SelectBoxClicked(int set, bool ticked) {
    m_.peakView->SetSelectBoxTicked(set, ticked);
    SelectMaxPeaks(set, m_.core.settings.MaxPeaks);
}

void PeakListsImpl::SetSelectBoxTicked(int set, bool ticked) {
    SelectBoxClicked(set == 2 ? 2 : 1, ticked);
}

void PeakListsImpl::SelectMaxPeaks(int set, int count) {
    PeakSetResults& r = m_.peakResults.Set(set);
    PeakListView& view = *m_.peakView;
    if (r.peakLines.isEmpty()) {
        // Unticking runs the box's handler again, which deselects (nothing).
        view.SetSelectBoxTicked(set, false);
        r.SelectAll(false);
    }
    if (view.SelectBoxTicked(set) && count <= 20) {
        std::vector<bool> chosen(static_cast<std::size_t>(r.peakLines.size()), false);
        // Each level read once, not once per pass.
        const int readable = static_cast<int>(std::min<qsizetype>(r.peakLevels.size(), r.peakLines.size()));
        std::vector<double> levels(static_cast<std::size_t>(readable), 0);
        std::vector<bool> isNumber(levels.size(), false);
        for (int j = 0; j < readable; ++j)
            isNumber[static_cast<std::size_t>(j)] =
                r.peakLevels.NumberAt(j, levels[static_cast<std::size_t>(j)]);
        for (int i = 0; i < count; ++i) {
            double best = -10000;
            int index = 0;
            for (int j = 0; j < readable; ++j) {
                const auto at = static_cast<std::size_t>(j);
                if (chosen[at] || !isNumber[at]) continue;
                const double level = levels[at];
                if (level > best) {
                    best = level;
                    index = j;
                }
            }
            if (index < static_cast<int>(chosen.size())) {
                chosen[static_cast<std::size_t>(index)] = true;
                r.selected[static_cast<std::size_t>(index)] = true;
            }
        }
    } else if (view.SelectBoxTicked(set)) {
        r.SelectAll(true);
    } else {
        r.SelectAll(false);
    }
    view.ShowPeakResults(set);
}

void PeakListsImpl::PeakListClicked(int set, const std::vector<bool>& selection) {
    PeakSetResults& r = m_.peakResults.Set(set);
    for (std::size_t i = 0; i < r.selected.size(); ++i) r.selected[i] = i < selection.size() && selection[i];
    m_.peakView->SetSelectBoxTicked(set, false);
}

void PeakListsImpl::SetMeasureEntriesEnabled(bool enabled) {
    m_.peakView->SetMeasureEntriesEnabled(enabled);
}

// ---- Marks ----------------------------------------------------------------------------------------

void PeakListsImpl::DrawPeakNumbers(int set, int mode) {
    const PeakSetResults& r = m_.peakResults.Set(set);
    if (r.peakFreqs.isEmpty()) return;
    const ChartAxis& bottom = m_.chart.BottomAxis();
    const ChartAxis& left = m_.chart.LeftAxis();
    const auto shown = [&](double f, double l) {
        return f > bottom.Minimum() && f < bottom.Maximum() && l > left.Minimum() && l < left.Maximum();
    };
    const auto inside = [&](const QString& fText, const QString& lText, double& f, double& l) {
        return ParseNumber(fText, f) && ParseNumber(lText, l) && shown(f, l);
    };
    const ChartColours& colours = m_.chart.Colours();
    ChartMarkDrawing& marks = *m_.chartMarks;
    double f = 0, l = 0;
    if (mode == 0 || mode == 1) {
        const QColor colour = set == 1 ? colours.PeakMark1 : colours.PeakMark2;
        for (int i = 0; i < r.peakFreqs.size() && i < r.peakLevels.size(); ++i)
            if (r.peakFreqs.NumberAt(i, f) && r.peakLevels.NumberAt(i, l) && shown(f, l))
                marks.DrawPeakMark(i + 1, colour, f, l);
    }
    if (mode == 0 || mode == 2) {
        const QColor colour = set == 1 ? colours.RemeasureMark1 : colours.RemeasureMark2;
        for (int i = 0; i < r.qpFreqs.size() && i < r.qpLevels.size(); ++i)
            if (inside(r.qpFreqs[i], r.qpLevels[i], f, l)) marks.DrawRemeasureMark(colour, f, l);
    }
}

void PeakListsImpl::PeakListDoubleClicked(int set, bool quasi, int index) {
    if (set == 2 && quasi) return;  // the set-2 quasi-peak list has no double-click action
    const PeakSetResults& r = m_.peakResults.Set(set);
    const qsizetype freqCount = quasi ? r.qpFreqs.size() : r.peakFreqs.size();
    const qsizetype levelCount = quasi ? r.qpLevels.size() : r.peakLevels.size();
    if (index < 0 || index >= freqCount || index >= levelCount) return;
    double f = 0, l = 0;
    if (!ParseNumber(quasi ? r.qpFreqs.at(index) : r.peakFreqs.at(index), f) ||
        !ParseNumber(quasi ? r.qpLevels.at(index) : r.peakLevels.at(index), l))
        return;
    m_.peakView->SetBusyCursor(true);
    m_.view->RepaintChart();
    m_.peakView->SetBusyCursor(false);
    m_.chartMarks->DrawPeakCrosshair(f, l);
}

// ---- Re-measurement -------------------------------------------------------------------------------

void PeakListsImpl::MeasureConsiderDrift() {
    Measure(true);
}

void PeakListsImpl::MeasureIgnoreDrift() {
    Measure(false);
}

}  // namespace quorvel
