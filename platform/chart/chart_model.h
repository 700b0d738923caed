// The main chart's series store: the live data of every trace while the program runs. The
// measurement, data-file and results code write it; the chart widget only displays it.
//
// Series are addressed by their fixed number, Series1 .. Series70:
//   Series1 "Raw1", Series2 "LIM1", Series3 "Cable", Series4 "Lisn", Series5 "Lim2",
//   Series6 "Edit", Series7 "Set1", Series8 "Raw2", Series9 "Set2", Series10 "Amp", Series11 "Ant",
//   Series12/Series13 "Trace1 S1"/"Trace1 S2", Series14/Series15 "Margin1"/"Margin2",
//   Series16 "Master", Series17/Series18 "Seg S1"/"Seg S2" (segment border points),
//   Series19/Series20 "Trace2 S1"/"Trace2 S2", Series21/Series22 "Trace3 S1"/"Trace3 S2",
//   Series23, Series24 (spare), Series25/Series28 the points a fade replaced (Set1/Set2),
//   Series26/Series29 the fade and zero compensation (Set1/Set2), Series27 "Math",
//   Series30..Series49 the extra lines of limit 1, Series50..Series69 those of limit 2,
//   Series70 the current-probe correction.
#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <memory>
#include <vector>

#include "platform/chart/chart_colours.h"
#include "platform/chart/chart_series.h"

namespace quorvel {

// Series numbers by role.
namespace ChartRole {
enum : int {
    Raw1 = 1,
    Lim1 = 2,
    Cable = 3,
    Lisn = 4,
    Lim2 = 5,
    Edit = 6,
    Set1 = 7,
    Raw2 = 8,
    Set2 = 9,
    Amp = 10,
    Ant = 11,
    Trace1Set1 = 12,
    Trace1Set2 = 13,
    Margin1 = 14,
    Margin2 = 15,
    Master = 16,
    SegSet1 = 17,
    SegSet2 = 18,
    Trace2Set1 = 19,
    Trace2Set2 = 20,
    Trace3Set1 = 21,
    Trace3Set2 = 22,
    Spare23 = 23,
    Spare24 = 24,
    FadeKept1 = 25,
    Compensation1 = 26,
    Math = 27,
    FadeKept2 = 28,
    Compensation2 = 29,
    ExtraLimit1First = 30,
    ExtraLimit1Last = 49,
    ExtraLimit2First = 50,
    ExtraLimit2Last = 69,
    CurrentProbe = 70,
};
}  // namespace ChartRole

// A series and the member of ChartColours it is drawn in.
struct RoleColour {
    int series;
    QColor ChartColours::*colour;
};

// The series drawn in their own role's colour: Series1 .. Series13 and Series19 .. Series22.
inline constexpr RoleColour kSeriesRoleColours[] = {
    {ChartRole::Raw1, &ChartColours::Raw1},
    {ChartRole::Lim1, &ChartColours::Lim1},
    {ChartRole::Cable, &ChartColours::Cable},
    {ChartRole::Lisn, &ChartColours::Lisn},
    {ChartRole::Lim2, &ChartColours::Lim2},
    {ChartRole::Edit, &ChartColours::Edit},
    {ChartRole::Set1, &ChartColours::Set1},
    {ChartRole::Raw2, &ChartColours::Raw2},
    {ChartRole::Set2, &ChartColours::Set2},
    {ChartRole::Amp, &ChartColours::Amp},
    {ChartRole::Ant, &ChartColours::Ant},
    {ChartRole::Trace1Set1, &ChartColours::Trace1Set1},
    {ChartRole::Trace1Set2, &ChartColours::Trace1Set2},
    {ChartRole::Trace2Set1, &ChartColours::Trace2Set1},
    {ChartRole::Trace2Set2, &ChartColours::Trace2Set2},
    {ChartRole::Trace3Set1, &ChartColours::Trace3Set1},
    {ChartRole::Trace3Set2, &ChartColours::Trace3Set2},
};

// The series whose points take another role's colour: the margins their limit's, the segment
// borders their set's.
inline constexpr RoleColour kBorrowedPointColours[] = {
    {ChartRole::Margin1, &ChartColours::Lim1},
    {ChartRole::Margin2, &ChartColours::Lim2},
    {ChartRole::SegSet1, &ChartColours::Set1},
    {ChartRole::SegSet2, &ChartColours::Set2},
};

class ChartModel;

// One axis of the chart. Ranges are always set by code (project rows, zoom, chart files).
class ChartAxis {
  public:
    double Minimum() const { return minimum_; }
    double Maximum() const { return maximum_; }
    // Refused (false, nothing changed) when the new minimum lies above the maximum or the new
    // maximum below the minimum; equal values are allowed.
    bool SetMinimum(double value);
    bool SetMaximum(double value);
    // Sets both; a minimum above the maximum is swapped.
    void SetMinMax(double minimum, double maximum);
    bool Logarithmic() const { return logarithmic_; }
    void SetLogarithmic(bool on);
    const QString& Title() const { return title_; }
    void SetTitle(const QString& title);
    // A hidden title keeps its text (the table editor hides the level title while it is open).
    bool TitleVisible() const { return titleVisible_; }
    void SetTitleVisible(bool visible);

  private:
    friend class ChartModel;
    ChartAxis(ChartModel* owner, double minimum, double maximum, bool logarithmic, const QString& title)
        : owner_(owner), minimum_(minimum), maximum_(maximum), logarithmic_(logarithmic), title_(title) {}
    ChartModel* owner_;
    double minimum_;
    double maximum_;
    bool logarithmic_;
    QString title_;
    bool titleVisible_ = true;
};

class ChartModel : public QObject {
    Q_OBJECT
  public:
    static constexpr int kSeriesCount = 70;

    explicit ChartModel(QObject* parent = nullptr);
    ~ChartModel() override;

    int SeriesCount() const { return kSeriesCount; }
    // number 1 .. SeriesCount(). Any other number gives a detached empty series numbered 0: it is
    // never drawn, whatever is written to it is dropped by the next such call, and nothing throws
    // (callers run inside Qt slots). Callers that must know test Number() != 0.
    ChartSeries& Series(int number);
    const ChartSeries& Series(int number) const;

    ChartAxis& BottomAxis() { return bottomAxis_; }  // frequency, kHz
    const ChartAxis& BottomAxis() const { return bottomAxis_; }
    ChartAxis& LeftAxis() { return leftAxis_; }  // level, dBuV
    const ChartAxis& LeftAxis() const { return leftAxis_; }

    QColor BackColour() const { return backColour_; }
    void SetBackColour(const QColor& colour);
    QColor GridColour() const { return gridColour_; }
    void SetGridColour(const QColor& colour);

    // Series numbers from the bottom of the drawing to the top; every number exactly once.
    const std::vector<int>& DrawOrder() const { return drawOrder_; }
    // Ignored unless the list holds every series number exactly once.
    void SetDrawOrder(const std::vector<int>& order);

    // The colour table every writer passes as point colour; held here for all to read.
    ChartColours& Colours() { return colours_; }
    const ChartColours& Colours() const { return colours_; }
    // The chart labels' text and box colours; the grid's colour is GridColour().
    ChartLabelColours& LabelColours() { return labelColours_; }
    const ChartLabelColours& LabelColours() const { return labelColours_; }
    // Gives the series of kSeriesRoleColours the colours of their roles.
    void ApplySeriesColours(const ChartColours& colours);

    // Called by the series and axes on every change. Emits Changed() only on the first change
    // after the last TakeChanges(), so a viewer is told once however many points arrive.
    void MarkChanged();
    bool HasChanges() const { return changed_; }
    // Returns whether anything changed since the last call and starts a new round.
    bool TakeChanges();

  signals:
    void Changed();

  private:
    void SetUpSeries();

    std::vector<std::unique_ptr<ChartSeries>> series_;
    std::unique_ptr<ChartSeries> detachedSeries_;     // handed out for unknown numbers, emptied each time
    std::unique_ptr<const ChartSeries> emptySeries_;  // the read-only answer for unknown numbers
    ChartAxis bottomAxis_;
    ChartAxis leftAxis_;
    QColor backColour_;
    QColor gridColour_;
    std::vector<int> drawOrder_;
    ChartColours colours_;
    ChartLabelColours labelColours_;
    bool changed_ = false;
};

}  // namespace quorvel
