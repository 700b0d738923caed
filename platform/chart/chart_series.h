// One series of the chart store: its look and its points. Points are kept in ascending x; a point
// whose x equals existing ones goes after them, so readers that walk a series see the order in
// which equal-x points were added (a break point stays right after the point it breaks).
// x is frequency in kHz, y level in dBuV; a NaN y is a null point: not drawn and not joined to
// its neighbours, so the line breaks there.
// A point may have a colour of its own (a coverage reading without a GPS fix in red); the others
// and the legend entry keep the series' colour.
// A series drawn from a table keeps the table's runs instead (platform/chart/table_points.h): its
// points are computed when read, and every reader below sees the same points either way.
#pragma once

#include <QColor>
#include <QString>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/chart/table_points.h"

namespace quorvel {

class ChartModel;

enum class SeriesKind { Line, Point };

// The marks of a series: a text drawn beside a point. Only the first point's mark is shown, its
// text coming from the chart's display state (the captions of the extra limit lines).
struct SeriesMarks {
    bool Visible = false;
    QColor FontColour = QColor(0, 0, 0);
    int FontSize = 8;
    bool FrameVisible = true;
    bool ArrowVisible = true;
    int Angle = 0;
    Qt::Alignment Alignment = Qt::AlignHCenter;
    // Distance in pixels between the point and the mark; a negative length puts the mark below it.
    int ArrowLength = 8;
    bool operator==(const SeriesMarks&) const = default;
};

class ChartSeries {
  public:
    ChartSeries(const ChartSeries&) = delete;
    ChartSeries& operator=(const ChartSeries&) = delete;

    int Number() const { return number_; }
    SeriesKind Kind() const { return kind_; }

    const QString& Title() const { return title_; }
    void SetTitle(const QString& title);

    // The series' own colour (legend, and points added without a colour of their own).
    QColor Colour() const { return colour_; }
    void SetColour(const QColor& colour);
    // The colour its points are drawn in. Every writer passes its role's current colour, so one
    // colour per series holds all points; recolouring sets it for every existing point. The
    // legend entry shows it too.
    QColor PointColour() const { return pointColour_; }
    void SetPointColour(const QColor& colour);
    QColor DrawColour() const { return pointColour_.isValid() ? pointColour_ : colour_; }
    // The colour one point is drawn in: its own colour (AddXYInOwnColour), else DrawColour();
    // invalid for an index outside the series.
    QColor PointColourAt(int index) const;
    // The point's own colour, invalid when it has none.
    QColor OwnColourAt(int index) const;
    bool HasOwnColours() const { return !ownColours_.empty(); }

    bool Active() const { return active_; }
    void SetActive(bool active);
    int PenWidth() const { return penWidth_; }
    void SetPenWidth(int width);
    Qt::PenStyle PenStyle() const { return penStyle_; }
    void SetPenStyle(Qt::PenStyle style);
    const SeriesMarks& Marks() const { return marks_; }
    void SetMarks(const SeriesMarks& marks);

    int Count() const { return table_ ? static_cast<int>(table_->Count()) : static_cast<int>(xs_.size()); }
    bool IsEmpty() const { return Count() == 0; }
    // NaN for an index outside the series.
    double XValue(int index) const;
    double YValue(int index) const;
    bool IsNull(int index) const;
    // The points as two vectors. A series drawn from a table lays them out on the first call and
    // keeps them until its points change (the memory the table saves): readers that can walk a
    // long table use ForEachPoint, XValue/YValue or Table() instead.
    const std::vector<double>& XValues() const;
    const std::vector<double>& YValues() const;
    // Every point in order, as f(x, y).
    template <class F>
    void ForEachPoint(F&& f) const {
        if (table_) {
            table_->ForEach(f);
            return;
        }
        for (std::size_t i = 0; i < xs_.size(); ++i) f(xs_[i], ys_[i]);
    }

    // The table the points are drawn from, or nullptr for a series that holds its points one by
    // one. Any change of the points but Clear() turns the series into one that holds them.
    const TablePoints* Table() const { return table_.get(); }
    std::shared_ptr<const TablePoints> SharedTable() const { return table_; }
    // Replaces the points with a table's (nothing changes for an empty one); the colour as for
    // AddPoints.
    void SetTablePoints(std::shared_ptr<const TablePoints> table, const QColor& colour = QColor());

    // Adds one point in x order and returns its index; -1 (nothing added) for a NaN x.
    // An invalid colour keeps the current point colour.
    int AddXY(double x, double y, const QColor& colour = QColor());
    int AddNullXY(double x, const QColor& colour = QColor());
    // Adds one point as AddXY does, drawn in a colour of its own: the series' colours (the
    // legend's and the other points') stay. An invalid colour gives a point without one.
    int AddXYInOwnColour(double x, double y, const QColor& colour);
    // Adds many points at once; the result is the same as adding them one by one in order.
    // Points with a NaN x are skipped. Sizes must match; the shorter length is used otherwise.
    void AddPoints(std::span<const double> xs, std::span<const double> ys, const QColor& colour = QColor());
    // Adds the points as AddPoints does, taking the vectors' storage instead of copying them when
    // the series is empty and xs ascend (as a series' x values do); the vectors come back empty,
    // holding the series' earlier storage for the caller to reuse.
    void TakePoints(std::vector<double>& xs, std::vector<double>& ys, const QColor& colour = QColor());
    // Replaces the level of an existing point (max hold, fades); out-of-range indexes are ignored.
    void SetYValue(int index, double y);
    // Index of the first point at exactly x, or -1.
    int IndexOfX(double x) const;
    // Index of the first point with an x not below x (Count() when there is none).
    int LowerBound(double x) const;
    void Delete(int index);
    void Delete(int start, int count);
    void Clear();

    // Grows with every change of the points, so a viewer copies them only when they changed.
    std::uint64_t DataRevision() const { return dataRevision_; }

  private:
    friend class ChartModel;
    ChartSeries(ChartModel* owner, int number, SeriesKind kind);
    void LookChanged();
    void DataChanged();
    void TakeColour(const QColor& colour);
    // Puts one point in x order (its own colour, or none for an invalid one); returns its index.
    int InsertPoint(double x, double y, const QColor& ownColour);
    // Before a change of single points: a table's points become the series' own.
    void HoldPoints();
    // The table and its laid-out points dropped (the series' own points stay as they are).
    void ForgetTable();

    ChartModel* owner_;
    int number_;
    SeriesKind kind_;
    QString title_;
    QColor colour_;
    QColor pointColour_;
    bool active_ = true;
    int penWidth_ = 1;
    Qt::PenStyle penStyle_ = Qt::SolidLine;
    SeriesMarks marks_;
    std::vector<double> xs_;
    std::vector<double> ys_;
    // Empty while no point has a colour of its own; else one entry per point, invalid for the
    // points drawn in the series' colour.
    std::vector<QColor> ownColours_;
    std::shared_ptr<const TablePoints> table_;
    // A table's points laid out for XValues()/YValues(), made on demand.
    mutable std::vector<double> laidXs_;
    mutable std::vector<double> laidYs_;
    mutable bool laidOut_ = false;
    std::uint64_t dataRevision_ = 0;
};

}  // namespace quorvel
