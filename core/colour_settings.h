#pragma once

// The user's chart colours: the 26 colour panels of the colours window, their file
// "emc_color.ini" and what each colour does to the chart store. Headless; the window
// (core/ui/colours_window.h) shows the panels and reaches the main window's controls.
//
// Colours are kept as QColor; the file holds the platform colour value (red in the lowest byte,
// platform/chart/chart_colours.h).

#include <QColor>
#include <QString>

#include <array>

namespace quorvel {

class ChartModel;

// The panels in the order of the file's keys; Panel1 .. Panel26 of the window.
enum class ColourPanel {
    RawDataSet1,  // Ser1
    LimitSet1,    // Ser2
    CableCor,     // Ser3
    LisnAttCor,   // Ser4
    LimitSet2,    // Ser5
    ShowData,     // Ser6
    CorDataSet1,  // Ser7
    RawDataSet2,  // Ser8
    CorDataSet2,  // Ser9
    AmpCor,       // Ser10
    AntCor,       // Ser11
    MarkerOSet1,  // Marker11
    Cross,        // Cross
    ChartBG,      // ChartBG
    MarkerOSet2,  // Marker12
    MarkerXSet1,  // Marker21
    MarkerXSet2,  // Marker22
    Trace1Set1,   // Trace1Seg1
    Trace1Set2,   // Trace1Seg2
    Trace2Set1,   // Trace2Seg1
    Trace2Set2,   // Trace2Seg2
    Trace3Set1,   // Trace3Seg1
    Trace3Set2,   // Trace3Seg2
    ChartGrid,    // ChartGrid
    LabelsText,   // LabelsTxt
    LabelsBG,     // LabelsBG
};
inline constexpr int kColourPanelCount = 26;

struct ColourPanelInfo {
    const char* key;      // in section "Colors" of "emc_color.ini"
    const char* caption;  // the panel's caption
    qint64 defaultValue;  // platform colour value
};

// The 26 panels in file order (the index is the ColourPanel value).
const std::array<ColourPanelInfo, kColourPanelCount>& ColourPanelTable();
inline const ColourPanelInfo& PanelInfo(ColourPanel panel) {
    return ColourPanelTable()[static_cast<size_t>(panel)];
}

inline constexpr const char* kColourSection = "Colors";
// Catalogue text of a failed write: "Error: file not saved, the old file is kept:".
inline constexpr int kColourFileNotSaved = 372;

using ColourPanelValues = std::array<QColor, kColourPanelCount>;
inline QColor& At(ColourPanelValues& values, ColourPanel panel) {
    return values[static_cast<size_t>(panel)];
}
inline const QColor& At(const ColourPanelValues& values, ColourPanel panel) {
    return values[static_cast<size_t>(panel)];
}

ColourPanelValues DefaultColourPanels();

// The text colour that stays readable on a fill: white (16777215) when red + green + blue, each
// the byte of the colour, is at most 384; black (0) otherwise.
qint64 TextColourFor(qint64 colour);
QColor TextColourFor(const QColor& colour);

// Reads the panels from "emc_color.ini": a missing file, a missing key, a value that is not an
// integer or not a colour (outside 0 .. 0xFFFFFF) gives the panel's default.
ColourPanelValues ReadColourFile(const QString& path);

// Replaces the file in one step by section "Colors" with the 26 keys in file order; anything
// else the file held is gone. On failure the old file stays as it was, false is returned and
// `why` (when given) says why.
bool WriteColourFile(const QString& path, const ColourPanelValues& panels, QString* why = nullptr);

// ---- What the colours do to the chart store -------------------------------------------------

// As at the window's creation: the role colours from the panels, the grid, the background and
// the label colours; the series colour of Series1 .. Series13 and Series19 .. Series22. Points
// already in the series keep their colour.
void ApplyColoursAtCreation(const ColourPanelValues& panels, ChartModel& chart);

// As "Set to Default" does it: everything of ApplyColoursAtCreation, and every existing point of
// Series1 .. Series15 and Series17 .. Series22 recoloured (margins in their limit's colour,
// segment borders in their set's colour).
void ApplyAllColours(const ColourPanelValues& panels, ChartModel& chart);

// One panel's choice: its role colour (none for the grid and the labels), and
// - "Raw Data Set1/2", "Limit Set1/2", "Cable Cor", "Lisn/Att Cor", "Show Data", "Cor Data
//   Set1/2", "Amp Cor": the series' colour and its existing points, and the points of its
//   companion (Limit: the margin; Cor Data: the segment borders);
// - "Ant Cor" and the six trace panels: the existing points only (the series' own colour
//   follows at the next start or with the defaults);
// - "Chart BG": the chart's background; "Chart Grid": its grid; "Labels Text" and "Labels BG":
//   the label colours kept for the labels;
// - the marks and the cross: the role colour only (read when they are drawn).
void ApplyPanelColour(ColourPanel panel, const QColor& colour, ChartModel& chart);

}  // namespace quorvel
