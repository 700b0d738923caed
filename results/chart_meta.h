#pragma once

// The chart meta data window's rules without the window: the version and build read back from a
// chart file's version text, the window caption, the tree of entries, and the reload of chosen
// entries into the project grid. An entry "Key: value" acts on its exact key only: a value that
// happens to hold another key ("LISN: LISN_ANT.lsc", a segment file called "High...") must not
// set that key's row too, or the next reload applies the wrong corrections.

#include <QString>
#include <QStringList>

#include <array>

#include "results/chart_file_format.h"

namespace quorvel {

class ValueListModel;

// The version digits of a stored version text ("V 0 9 . 1 9  BN=4 3 5 5 0 " -> "09.19"): the
// non-blank characters between "ver:" (or the start) plus two and "BN="; empty without "BN=".
QString MetaVersionText(const QString& ver);
// The non-blank characters after "BN=" as an integer; 0 when there is no "BN=" or no number.
qint64 MetaBuildNumber(const QString& ver);
// "Chart Meta Data", or "Chart Meta Data: " + the chart label's caption without "Chart:" (any
// case) when that caption is longer than 5 characters.
QString MetaWindowCaption(const QString& chartLabelCaption);
// A trace label's caption without "Trace1:", "Trace2:", "Trace3:" (any case) when longer than 7
// characters; otherwise empty.
QString MetaTraceFileText(const QString& traceLabelCaption);

struct MetaTreeNode {
    QString text;
    QStringList children;
};
// "Quorvel: " (VER, BN), "Traces: " (Trace1 .. Trace3), "Proj: " + proj (17 entries).
std::array<MetaTreeNode, 3> BuildMetaTree(const my_chart_meta& meta,
                                          const std::array<QString, 3>& traceCaptions);

// One chosen entry written into the grid: "Start"/"Stop" only as whole numbers, "High"/"Low"
// only when not empty, file rows "none" and margins "0" when empty, "MEMO" as it is. Any other
// key (the top entries, version, build, traces) sets nothing. True when a row was written.
bool ApplyMetaEntry(const QString& entry, ValueListModel& grid);

}  // namespace quorvel
