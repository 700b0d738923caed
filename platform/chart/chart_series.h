// One series of the chart store: its look and its points. Points are kept in ascending x; a point
// whose x equals existing ones goes after them, so readers that walk a series see the order in
// which equal-x points were added (a break point stays right after the point it breaks).
// x is frequency in kHz, y level in dBuV; a NaN y is a null point: not drawn and not joined to
// its neighbours, so the line breaks there.
#pragma once

#include <QColor>
#include <QString>
#include <cstdint>
#include <span>
#include <vector>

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
    // colour per series holds all points; recolouring sets it for every existing point.
    QColor PointColour() const { return pointColour_; }
    void SetPointColour(const QColor& colour);
    QColor DrawColour() const { return pointColour_.isValid() ? pointColour_ : colour_; }

    bool Active() const { return active_; }
    void SetActive(bool active);
    int PenWidth() const { return penWidth_; }
    void SetPenWidth(int width);
    Qt::PenStyle PenStyle() const { return penStyle_; }
    void SetPenStyle(Qt::PenStyle style);
    const SeriesMarks& Marks() const { return marks_; }
    void SetMarks(const SeriesMarks& marks);

    int Count() const { return static_cast<int>(xs_.size()); }
    bool IsEmpty() const { return xs_.empty(); }
    // NaN for an index outside the series.
    double XValue(int index) const;
    double YValue(int index) const;
    bool IsNull(int index) const;
    const std::vector<double>& XValues() const { return xs_; }
    const std::vector<double>& YValues() const { return ys_; }

    // Adds one point in x order and returns its index; -1 (nothing added) for a NaN x.
    // An invalid colour keeps the current point colour.
    int AddXY(double x, double y, const QColor& colour = QColor());
    int AddNullXY(double x, const QColor& colour = QColor());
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
    std::uint64_t dataRevision_ = 0;
};

}  // namespace quorvel
