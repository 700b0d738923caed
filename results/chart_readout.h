#pragma once

// The cursor read-out of the main chart: the level of a series at a frequency, the texts of the
// frequency box and the two level boxes, and the segment-info label. Headless; the chart panel
// calls them on every mouse move.

#include <QChar>
#include <QColor>
#include <QString>
#include <array>

#include "platform/chart/chart_display_state.h"
#include "platform/chart/chart_model.h"

namespace quorvel {

class SegTable;

// The series' y at x: exact at an x found at index 1 or more, otherwise interpolated between the
// bracketing points (a point found at index 0 falls through and gives its own level). status is
// '^' inside the series' x range; '!' and 0 outside it or for an empty series. A one-point series
// gives 0.
double InterpolateSeriesY(const ChartSeries& series, QChar& status, double x);

// One entry of the trace selectors ComboBox4 and ComboBox5.
struct ReadOutItem {
    const char* text;
    int series;
    bool level;        // level + unit offset and the unit word; else the plain value and `unit`
    const char* unit;  // for correction items: " dB " or " dB"
    QColor ChartColours::*colour;
};
const std::array<ReadOutItem, 10>& ReadOutItems();
inline constexpr int kReadOutSet1Cor = 0;
inline constexpr int kReadOutSet2Cor = 2;

// The text of a level box for item `index` at x, e.g. "^ -60.00 dBm"; empty for no item.
QString ReadOutText(const ChartModel& chart, const ChartDisplayState& display, int index, double x);
// Read-out 1 while the table editor is open: the "Edit" series with the editor's unit word.
QString EditorReadOutText(const ChartModel& chart, const ChartDisplayState& display,
                          const QString& editorUnit, double x);
inline const QString kEditorOtherReadOut = QStringLiteral("--");
// The frequency box: 3 decimals below 100 kHz and whole kHz above with the high-resolution option,
// whole kHz otherwise.
QString FreqReadOutText(double khz, bool highResolution);
// Whether the mouse's frequency updates the boxes: above the axis minimum, at most 1 kHz beyond
// the maximum.
bool ReadOutInRange(const ChartAxis& bottom, double khz);
// The two lines of the segment-info label for the segments of each set that hold x (rounded to
// whole kHz); a set without such a segment gives empty fields.
QString SegmentInfoText(const SegTable& set1, const SegTable& set2, double khz);

}  // namespace quorvel
