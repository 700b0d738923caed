#pragma once

// The settings list of the click-rate window (ValueListEditor1) as data: its six rows with their
// start values, accepted ranges and the value other input becomes, the cleaning every input goes
// through, and the bottom-axis labels of the frame chart.

#include <QString>
#include <QStringList>

#include <array>

namespace quorvel {

// Grid rows, counted from 1 as in the grid. The program finds a row by its place, never by its
// key, so a translated key changes nothing.
enum ClickRateRow : int {
    kClickRowHigh = 1,   // "High[dBuV]": the chart's left-axis maximum
    kClickRowLow = 2,    // "Low[dBuV]": its minimum
    kClickRowFreq = 3,   // "Freq[Hz]": the centre frequency
    kClickRowLimit = 4,  // "Limit[dBuV]": the click level and video trigger level
    kClickRowAtt = 5,    // "Att[dB]": the input attenuation
    kClickRowSweep = 6,  // "Sweep[msec]": the frame time
};
inline constexpr int kClickRateRowCount = 6;

struct ClickRateRowSpec {
    const char* key;         // English key (the language engine replaces it on screen)
    const char* startValue;  // the cell's text at creation
    double low;              // accepted range
    double high;
    double fallback;  // what other input becomes
};

// The key table: the six rows in grid order.
const std::array<ClickRateRowSpec, kClickRateRowCount>& ClickRateRowTable();
// The row of a grid row number; nullptr outside 1..6.
const ClickRateRowSpec* ClickRateRowSpecOf(int row);
// The English keys in grid order, for the language engine to map the translated ones.
QStringList ClickRateRowKeys();
// The pick list of "Freq[Hz]".
QStringList ClickRateFreqPickList();

// An input cleaned as every row cleans it: every "." removed, then FreqTextToHz (first "," read as
// ".", a K, M or G suffix multiplied out), then ValidatedNumberText with the row's range: the
// whole-number text of an accepted value, else the row's fallback.
QString ValidatedClickRateText(const QString& input, const ClickRateRowSpec& row);

// The bottom-axis label of the frame chart at sample index x: the sample index itself with "Show
// Sample Numbers" ticked, else its time in whole ms (x x sweep / (sweepPoints - 1), halves to
// even).
QString ClickAxisLabel(double x, int sweepMs, int sweepPoints, bool sampleNumbers);

}  // namespace quorvel
