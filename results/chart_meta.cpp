/*
 * Turns a chart file's meta record into display text and parses that text back into project grid
 * rows. MetaVersionText and MetaBuildNumber cut pieces out of the stored version string, and the
 * caption helpers strip the label prefixes so only file names remain. BuildMetaTree makes three
 * nodes: the program, the traces and the project. The project node's child lines have the form
 * "KEY: value", the same form ApplyMetaEntry splits to write one value into its grid row.
 */
#include "results/chart_meta.h"

#include "core/number_format.h"
#include "measurement/project_state.h"
#include "platform/widgets/value_list_model.h"

namespace quorvel {

namespace {

// Removes every space, including inner ones, not just those at the ends.
QString NonBlank(QString text) {
    text.remove(QLatin1Char(' '));
    return text;
}

}  // namespace

QString MetaVersionText(const QString& ver) {
    // Both positions are turned 1-based so that a missing marker gives 0 and a "BN=" at the very
    // start gives 1.
    const qsizetype p = ver.indexOf(QLatin1String("ver:")) + 1;  // 1-based, 0 when absent
    const qsizetype q = ver.indexOf(QLatin1String("BN=")) + 1;
    if (q <= 0) return QString();
    // Characters p + 2 .. q - 1, counted from 1.
    const qsizetype from = p + 2;
    // Gives an empty text when "BN=" sits at or before the start position.
    if (from > q - 1) return QString();
    return NonBlank(ver.mid(from - 1, q - from));
}

qint64 MetaBuildNumber(const QString& ver) {
    // For "BN= 345", the text after the marker is " 345", which becomes "345" and then 345. A
    // missing marker or a non-numeric rest gives 0.
    const qsizetype q = ver.indexOf(QLatin1String("BN="));
    if (q < 0) return 0;
    return ParsePlainInt64(NonBlank(ver.mid(q + 3))).value_or(0);
}

QString MetaWindowCaption(const QString& chartLabelCaption) {
    QString caption = QStringLiteral("Chart Meta Data");
    // "Chart:" alone has 6 characters, so only a label showing more than the prefix adds a name.
    // The prefix is removed wherever it appears, in any case.
    if (chartLabelCaption.size() > 5) {
        QString name = chartLabelCaption;
        name.remove(QLatin1String("Chart:"), Qt::CaseInsensitive);
        caption += QStringLiteral(": ") + name;
    }
    return caption;
}

QString MetaTraceFileText(const QString& traceLabelCaption) {
    // "Trace1:" has 7 characters, so a label holding only its prefix gives an empty text.
    if (traceLabelCaption.size() <= 7) return QString();
    QString text = traceLabelCaption;
    for (const char* key : {"Trace1:", "Trace2:", "Trace3:"})
        text.remove(QLatin1String(key), Qt::CaseInsensitive);
    return text;
}

std::array<MetaTreeNode, 3> BuildMetaTree(const my_chart_meta& meta,
                                          const std::array<QString, 3>& traceCaptions) {
    std::array<MetaTreeNode, 3> tree;
    tree[0].text = QStringLiteral("Quorvel: ");
    tree[0].children = {QStringLiteral("VER: ") + MetaVersionText(meta.ver),
                        QStringLiteral("BN: ") + QString::number(MetaBuildNumber(meta.ver))};
    tree[1].text = QStringLiteral("Traces: ");
    for (int k = 0; k < 3; ++k)
        tree[1].children << QStringLiteral("Trace%1: ").arg(k + 1) +
                                MetaTraceFileText(traceCaptions[size_t(k)]);
    tree[2].text = QStringLiteral("Proj: ") + meta.proj;
    // The pairs point into `meta`, and their order is the order of the children.
    const std::pair<const char*, const QString*> entries[] = {
        {"Start: ", &meta.lowF},      {"Stop: ", &meta.highF}, {"High: ", &meta.highP},
        {"Low: ", &meta.lowP},        {"LIM1: ", &meta.lim1},  {"LIM2: ", &meta.lim2},
        {"CABLE: ", &meta.cable},     {"LISN: ", &meta.lisn},  {"AMP: ", &meta.amp},
        {"ANT: ", &meta.ant},         {"GAP1: ", &meta.gap1},  {"GAP2: ", &meta.gap2},
        {"SEG1: ", &meta.seg1},       {"SEG2: ", &meta.seg2},  {"SEG1_RT: ", &meta.seg1_rt},
        {"SEG2_RT: ", &meta.seg2_rt}, {"MEMO: ", &meta.inf},
    };
    for (const auto& [key, value] : entries) tree[2].children << QString::fromLatin1(key) + *value;
    return tree;
}

// Returns false when the entry has no ": ", an unknown key, a Start/Stop that is not an integer,
// or an empty High/Low.
bool ApplyMetaEntry(const QString& entry, ValueListModel& grid) {
    const qsizetype colon = entry.indexOf(QLatin1String(": "));
    if (colon < 0) return false;
    const QString key = entry.left(colon);
    const QString rest = entry.mid(colon + 2);
    const auto orNone = [&rest](const char* empty) {
        return rest.isEmpty() ? QString::fromLatin1(empty) : rest;
    };

    if (key == QLatin1String("Start") || key == QLatin1String("Stop")) {
        const auto value = ParsePlainInt64(rest);
        if (!value) return false;
        // The grid gets the parsed number formatted again, not the entry's own text.
        grid.SetValue(key == QLatin1String("Start") ? ProjectRow::ChartStart : ProjectRow::ChartStop,
                      QString::number(*value));
        return true;
    }
    if (key == QLatin1String("High") || key == QLatin1String("Low")) {
        if (rest.isEmpty()) return false;
        grid.SetValue(key == QLatin1String("High") ? ProjectRow::High : ProjectRow::Low, rest);
        return true;
    }
    const struct {
        const char* key;
        int row;
        const char* empty;
    } rows[] = {
        {"LIM1", ProjectRow::Limit1, "none"},    {"LIM2", ProjectRow::Limit2, "none"},
        {"CABLE", ProjectRow::Cable, "none"},    {"LISN", ProjectRow::Lisn, "none"},
        {"ANT", ProjectRow::Ant, "none"},        {"AMP", ProjectRow::Amp, "none"},
        {"SEG1", ProjectRow::Seg1Sweep, "none"}, {"SEG1_RT", ProjectRow::Seg1RealTime, "none"},
        {"SEG2", ProjectRow::Seg2Sweep, "none"}, {"SEG2_RT", ProjectRow::Seg2RealTime, "none"},
        {"GAP1", ProjectRow::Margin1, "0"},      {"GAP2", ProjectRow::Margin2, "0"},
        {"MEMO", ProjectRow::Memo, ""},
    };
    for (const auto& r : rows) {
        if (key != QLatin1String(r.key)) continue;
        grid.SetValue(r.row, orNone(r.empty));
        return true;
    }
    return false;
}

}  // namespace quorvel
