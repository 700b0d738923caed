/*
 * Holds the seventy chart series, the two axes, the colours and the draw order, and gathers every
 * change into one notification. Axis setters and the model's colour and draw-order setters return
 * early when nothing changes; otherwise they call MarkChanged, which emits Changed once until a
 * viewer calls TakeChanges. The constructor fills each series from the start table or from its
 * range's defaults. Lookups outside 1 .. 70 get a spare series instead of failing.
 */
#include "platform/chart/chart_model.h"

#include <QtGlobal>
#include <algorithm>

namespace quorvel {

// ---- axis -------------------------------------------------------------------------------------

bool ChartAxis::SetMinimum(double value) {
    // A value equal to the maximum is accepted and leaves a zero-width range; only a strictly
    // larger one is refused.
    if (value > maximum_) return false;
    // Setting the current value again still returns true, but the model is not marked as changed.
    if (value != minimum_) {
        minimum_ = value;
        owner_->MarkChanged();
    }
    return true;
}

bool ChartAxis::SetMaximum(double value) {
    if (value < minimum_) return false;
    if (value != maximum_) {
        maximum_ = value;
        owner_->MarkChanged();
    }
    return true;
}

void ChartAxis::SetMinMax(double minimum, double maximum) {
    // The order of the arguments does not matter: SetMinMax(120, -11) stores -11 .. 120.
    if (minimum > maximum) std::swap(minimum, maximum);
    // The comparison comes after the swap, so reversed arguments that name the current range cause
    // no change mark.
    if (minimum == minimum_ && maximum == maximum_) return;
    minimum_ = minimum;
    maximum_ = maximum;
    owner_->MarkChanged();
}

void ChartAxis::SetLogarithmic(bool on) {
    if (on == logarithmic_) return;
    logarithmic_ = on;
    owner_->MarkChanged();
}

void ChartAxis::SetTitle(const QString& title) {
    if (title == title_) return;
    title_ = title;
    owner_->MarkChanged();
}

void ChartAxis::SetTitleVisible(bool visible) {
    if (visible == titleVisible_) return;
    titleVisible_ = visible;
    owner_->MarkChanged();
}

// ---- start state of the series ----------------------------------------------------------------

namespace {

// One row of the start table; series missing from it take their range's defaults in SetUpSeries.
struct SeriesStart {
    int number;
    const char* title;
    // Read with QColor::fromRgb, so red is the high byte here, the opposite of the stored Windows
    // value.
    quint32 rgb;  // 0xRRGGBB
    int penWidth;
    Qt::PenStyle penStyle;
    bool active;
    SeriesKind kind;
};

// Start state as the main window builds it: view boxes ticked except "Cor" (so the correction and
// fade series are hidden), "Segm." unticked, "Edit", "Master" and "Math" hidden. Line widths are
// the defaults of the width settings (raw, correction and margin 1, limits 2).
constexpr SeriesStart kStart[] = {
    {1, "Raw1", 0x808080, 1, Qt::SolidLine, true, SeriesKind::Line},
    {2, "LIM1", 0xFF0000, 2, Qt::SolidLine, true, SeriesKind::Line},
    {3, "Cable", 0x800000, 1, Qt::SolidLine, false, SeriesKind::Line},
    {4, "Lisn", 0xA6CAF0, 1, Qt::SolidLine, false, SeriesKind::Line},
    {5, "Lim2", 0x0000FF, 2, Qt::SolidLine, true, SeriesKind::Line},
    {6, "Edit", 0x000000, 1, Qt::SolidLine, false, SeriesKind::Line},
    {7, "Set1", 0x00FF00, 1, Qt::SolidLine, true, SeriesKind::Line},
    {8, "Raw2", 0xC0C0C0, 1, Qt::SolidLine, true, SeriesKind::Line},
    {9, "Set2", 0xFF00FF, 1, Qt::SolidLine, true, SeriesKind::Line},
    {10, "Amp", 0x800080, 1, Qt::SolidLine, false, SeriesKind::Line},
    {11, "Ant", 0xC0DCC0, 1, Qt::SolidLine, false, SeriesKind::Line},
    {12, "Trace1 S1", 0x008000, 1, Qt::SolidLine, true, SeriesKind::Line},
    {13, "Trace1 S2", 0x800080, 1, Qt::SolidLine, true, SeriesKind::Line},
    // Margins are drawn in their limit's colour, segment borders in their set's colour.
    {14, "Margin1", 0xFF0000, 1, Qt::DotLine, true, SeriesKind::Line},
    {15, "Margin2", 0x0000FF, 1, Qt::DotLine, true, SeriesKind::Line},
    {16, "Master", 0x000000, 2, Qt::SolidLine, false, SeriesKind::Line},
    {17, "Seg S1", 0x00FF00, 1, Qt::SolidLine, false, SeriesKind::Point},
    {18, "Seg S2", 0xFF00FF, 1, Qt::SolidLine, false, SeriesKind::Point},
    {19, "Trace2 S1", 0xA6CAF0, 1, Qt::SolidLine, true, SeriesKind::Line},
    {20, "Trace2 S2", 0x008080, 1, Qt::SolidLine, true, SeriesKind::Line},
    {21, "Trace3 S1", 0x000080, 1, Qt::SolidLine, true, SeriesKind::Line},
    {22, "Trace3 S2", 0xC0DCC0, 1, Qt::SolidLine, true, SeriesKind::Line},
    {23, "", 0x000000, 1, Qt::SolidLine, true, SeriesKind::Line},
    {24, "", 0x000000, 1, Qt::SolidLine, true, SeriesKind::Line},
    {25, "", 0x0000FF, 1, Qt::SolidLine, false, SeriesKind::Line},  // replaced points, blue
    {26, "", 0x000000, 1, Qt::SolidLine, false, SeriesKind::Line},  // compensation Set1, black
    {27, "Math", 0xFF0000, 1, Qt::SolidLine, false, SeriesKind::Line},
    {28, "", 0x0000FF, 1, Qt::SolidLine, false, SeriesKind::Line},
    {29, "", 0x808080, 1, Qt::SolidLine, false, SeriesKind::Line},  // compensation Set2, grey
};

}  // namespace

// ---- model ------------------------------------------------------------------------------------

ChartModel::ChartModel(QObject* parent)
    : QObject(parent),
      bottomAxis_(this, 9, 30000, true, QStringLiteral(" ")),
      leftAxis_(this, -11, 120, false, QStringLiteral("dBµV (dBµV/m, dBµA, dBµA/m)")),
      backColour_(0xA0, 0xA0, 0xA4),
      gridColour_(0x80, 0x80, 0x80) {
    // The series must exist before anything reads them. The axes are already built in the
    // initialiser list: bottom 9 .. 30000 logarithmic, left -11 .. 120 linear.
    SetUpSeries();
    // Owned by no model: their changes mark nothing and signal nothing.
    detachedSeries_.reset(new ChartSeries(nullptr, 0, SeriesKind::Line));
    detachedSeries_->active_ = false;
    // Built through a non-const pointer so it can be made inactive before it is stored as const.
    auto* empty = new ChartSeries(nullptr, 0, SeriesKind::Line);
    empty->active_ = false;
    emptySeries_.reset(empty);
}

ChartModel::~ChartModel() = default;

void ChartModel::SetUpSeries() {
    series_.reserve(kSeriesCount);
    for (int n = 1; n <= kSeriesCount; ++n) {
        // A linear search for each number. The table lists 1 .. 29, so every later number falls to
        // the defaults below.
        const auto* row = std::find_if(std::begin(kStart), std::end(kStart),
                                       [n](const SeriesStart& s) { return s.number == n; });
        const SeriesKind kind = row != std::end(kStart) ? row->kind : SeriesKind::Line;
        series_.emplace_back(new ChartSeries(this, n, kind));
        ChartSeries& s = *series_.back();
        if (row != std::end(kStart)) {
            s.title_ = QString::fromUtf8(row->title);
            s.colour_ = QColor::fromRgb(row->rgb);
            s.penWidth_ = row->penWidth;
            s.penStyle_ = row->penStyle;
            s.active_ = row->active;
        } else if (n <= ChartRole::ExtraLimit2Last) {
            // Extra limit lines: black until their file gives a colour, limit line width.
            s.colour_ = Qt::black;
            s.penWidth_ = 2;
        } else {
            // The current-probe correction is drawn in green and kept hidden.
            s.colour_ = QColor(0x00, 0x80, 0x00);
            s.active_ = false;
        }
        // The starting draw order is plain numeric: Series1 at the bottom, Series70 on top.
        drawOrder_.push_back(n);
    }
}

ChartSeries& ChartModel::Series(int number) {
    // Series n is stored at index n - 1, so Series70 is at index 69.
    if (number >= 1 && number <= kSeriesCount) return *series_[number - 1];
    qWarning("chart series %d does not exist", number);
    // Emptied each time, so nothing written through an earlier unknown number shows up here.
    ChartSeries& s = *detachedSeries_;
    // The title, colours, pen, points, own colours and table are all reset, so the caller starts
    // from a blank series whatever an earlier bad call wrote.
    s.title_.clear();
    s.colour_ = QColor();
    s.pointColour_ = QColor();
    s.active_ = false;
    s.penWidth_ = 1;
    s.penStyle_ = Qt::SolidLine;
    s.xs_.clear();
    s.ys_.clear();
    s.ownColours_.clear();
    s.ForgetTable();
    // The revision still advances on every call, so this series never reports the same data
    // revision twice.
    ++s.dataRevision_;
    return s;
}

const ChartSeries& ChartModel::Series(int number) const {
    if (number >= 1 && number <= kSeriesCount) return *series_[number - 1];
    qWarning("chart series %d does not exist", number);
    // Built inactive and empty and never written afterwards, so readers see a blank, hidden series
    // numbered 0.
    return *emptySeries_;
}

void ChartModel::SetBackColour(const QColor& colour) {
    if (colour == backColour_) return;
    backColour_ = colour;
    MarkChanged();
}

void ChartModel::SetGridColour(const QColor& colour) {
    if (colour == gridColour_) return;
    gridColour_ = colour;
    MarkChanged();
}

void ChartModel::SetDrawOrder(const std::vector<int>& order) {
    // The list must have exactly 70 entries whose sorted copy reads 1 .. 70. For a list with 5
    // twice and no 6, sorted[5] is 5 rather than 6, so the whole order is ignored.
    if (static_cast<int>(order.size()) != kSeriesCount) return;
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < kSeriesCount; ++i)
        if (sorted[i] != i + 1) return;
    // An identical order marks nothing.
    if (order == drawOrder_) return;
    drawOrder_ = order;
    MarkChanged();
}

void ChartModel::ApplySeriesColours(const ChartColours& c) {
    // c.*row.colour reads the member the row points at, so Series7 takes c.Set1. The margins and
    // segment borders of kBorrowedPointColours are not touched here.
    for (const RoleColour& row : kSeriesRoleColours) Series(row.series).SetColour(c.*row.colour);
}

void ChartModel::MarkChanged() {
    // Already flagged: later changes in the same round stay silent, so a burst of point writes
    // yields a single Changed.
    if (changed_) return;
    changed_ = true;
    emit Changed();
}

bool ChartModel::TakeChanges() {
    // Reading emits nothing. The next MarkChanged after this call starts a new round and emits
    // again.
    const bool was = changed_;
    changed_ = false;
    return was;
}

}  // namespace quorvel
