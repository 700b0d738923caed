// The colour of every chart role. Whoever adds points to a series passes the member of its role,
// so new points always take the current colour; the colours window replaces the members.
#pragma once

#include <QColor>

namespace quorvel {

// Colours are stored on disk as the Windows colour value: red in the lowest byte, then green,
// then blue. These two convert between that value and QColor.
QColor ColourFromPlatformValue(qint64 value);
qint64 PlatformValueFromColour(const QColor& colour);

struct ChartColours {
    QColor Raw1 = ColourFromPlatformValue(8421504);           // gray
    QColor Lim1 = ColourFromPlatformValue(255);               // red
    QColor Cable = ColourFromPlatformValue(128);              // maroon
    QColor Lisn = ColourFromPlatformValue(15780518);          // sky blue
    QColor Lim2 = ColourFromPlatformValue(16711680);          // blue
    QColor Edit = ColourFromPlatformValue(255);               // red
    QColor Set1 = ColourFromPlatformValue(65280);             // lime
    QColor Raw2 = ColourFromPlatformValue(12632256);          // silver
    QColor Set2 = ColourFromPlatformValue(16711935);          // fuchsia
    QColor Amp = ColourFromPlatformValue(8388736);            // purple
    QColor Ant = ColourFromPlatformValue(12639424);           // money green
    QColor Trace1Set1 = ColourFromPlatformValue(32768);       // green
    QColor Trace1Set2 = ColourFromPlatformValue(8388736);     // purple
    QColor Trace2Set1 = ColourFromPlatformValue(15780518);    // sky blue
    QColor Trace2Set2 = ColourFromPlatformValue(8421376);     // teal
    QColor Trace3Set1 = ColourFromPlatformValue(8388608);     // navy
    QColor Trace3Set2 = ColourFromPlatformValue(12639424);    // money green
    QColor Compensation1 = ColourFromPlatformValue(0);        // black
    QColor Compensation2 = ColourFromPlatformValue(8421504);  // gray
    QColor PeakMark1 = ColourFromPlatformValue(65280);
    QColor PeakMark2 = ColourFromPlatformValue(16711935);
    QColor RemeasureMark1 = ColourFromPlatformValue(65280);
    QColor RemeasureMark2 = ColourFromPlatformValue(16711935);
    QColor Cross = ColourFromPlatformValue(16711680);
    QColor ChartBackground = ColourFromPlatformValue(16777215);  // white
};

// The chart labels' colours, kept beside the role colours: the text (also the frame) and the box
// of every label. The colours window sets them; the label code reads them.
struct ChartLabelColours {
    QColor Text = ColourFromPlatformValue(255);          // red
    QColor Background = ColourFromPlatformValue(65535);  // yellow
};

}  // namespace quorvel
