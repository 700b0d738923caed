#pragma once

// The user's marks set by clicking into the main chart, without the window: the numbered markers
// of each set with their texts, the second-limit rule, the delta markers A and B with their box
// text, the harmonic marks of a frequency, the copy of a set's markers into its peak display and
// the margin lines. The chart panel (results/ui) feeds them the clicked values and shows the
// results.

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

#include "results/chart_overlay.h"

namespace quorvel {

class ChartModel;

// Catalogue numbers of the texts these marks show.
namespace MarkerMessage {
inline constexpr int kOutOfMarkersSet1 = 141;  // "Info: out of markers for set 1"
inline constexpr int kOutOfMarkersSet2 = 142;  // "Info: out of markers for set 2"
inline constexpr int kPeaksToBack = 147;
inline constexpr int kPeaksToFront = 148;
inline constexpr int kDrawGapLines = 149;
inline constexpr int kRemeasureToBack = 150;
inline constexpr int kRemeasureToFront = 151;
inline constexpr int kMarkersToBack = 152;
inline constexpr int kMarkersToFront = 153;
}  // namespace MarkerMessage

// The second limit at a marker: 0, then LIM1's value when Set1's detector is "POS" or "QPEAK",
// then Lim2's instead when Set2's detector is one of them.
double SecondLimitValue(const QString& set1Detector, const QString& set2Detector, double lim1At,
                        double lim2At);

// Marker number n of `set` at x kHz with the interpolated level, the set's limit and the second
// limit. Formats with the process-wide separator (the frequency display leaves it at ".").
marker MakeMarker(int set, int n, double x, double level, double limit, double lim2);
// The text a marker is drawn with right after its click: N, the frequency, the level in the
// display unit and the unit word.
QString MarkerClickText(int n, double x, double level, double unitOffset, const QString& unitText);

enum class MarkerAddResult { Added, Full };
// Appends the marker as the set's next one; a set holding 50 refuses it (and keeps its count).
MarkerAddResult AddMarker(MarkerTable& table, const marker& m);
// "Clear Last": one marker fewer, never below none.
void RemoveLastMarker(MarkerTable& table);

// ---- Delta markers --------------------------------------------------------------------------------

// MarkerDeltaFreq (only when both frequencies are set) and MarkerDeltaLevel.
void UpdateDeltaDifferences(ChartMarks& marks);
// The delta box text for the ticked unit boxes (dBuV, dBpW, dBm, tested in that order): the A
// line, the B line, or both with the difference line, joined by CR. Nothing when neither marker
// is set: the box keeps its text.
std::optional<QString> DeltaBoxText(const ChartMarks& marks, const std::array<bool, 3>& unitTicked);
// "Clear ΔMrk": both markers, their lists and the differences to 0.
void ClearDeltaMarkers(ChartMarks& marks);

// ---- Harmonics -------------------------------------------------------------------------------------

// The entries "n=freq" of the harmonic marks of f for n = 1 .. order: n x f when `multiples`,
// else f / n; the frequency in general format (15 digits) with the process-wide separator.
QStringList HarmonicEntries(double f, int order, bool multiples);

// ---- Copy into the peak display ---------------------------------------------------------------------

// What "Copy Markers" puts into a set's peak display, replacing all it held (quasi-peak lists and
// lines emptied, the print grid back to its header rows before these rows).
struct MarkerPeakCopy {
    QStringList peakList;   // the set's peak list box: s_dbuV + " Margin " + gap + "dB"
    QStringList freqs;      // the hidden frequency list
    QStringList levels;     // the hidden level list
    QStringList peakLines;  // "n;f;L;margin;lim;lim2;"
    // Print grid rows 2 .. count + 1, columns 0 .. 5: n, "", frequency, dBuV, lim, gap.
    std::vector<QStringList> gridRows;
};
// Every text is written from the markers' numbers with the current separator; the Set1 grid's
// frequency is the three-decimal form of a "." text. Nothing when a marker holds a number that
// cannot be written, so the display is never left half filled.
std::optional<MarkerPeakCopy> BuildMarkerPeakCopy(const MarkerTable& table, int set);

// The peak display of a set as "Copy Markers" fills it. The peak lists implement it; the
// composition root sets it. The default changes nothing.
class MarkerPeakDisplay {
  public:
    virtual ~MarkerPeakDisplay() = default;
    virtual void ReplacePeakDisplay(int set, const MarkerPeakCopy& copy) = 0;
};

class NoMarkerPeakDisplay : public MarkerPeakDisplay {
  public:
    void ReplacePeakDisplay(int, const MarkerPeakCopy&) override {}
};

// ---- Margin lines (Ctrl+L) --------------------------------------------------------------------------

// "Margin1" = LIM1 lowered by gap1 and "Margin2" = Lim2 lowered by gap2, point by point, each in
// its limit's colour.
void DrawMarginLines(ChartModel& chart, double gap1, double gap2);

}  // namespace quorvel
