/*
 * Holds the 26-panel table of file keys, captions and default platform colour values, and a role
 * table that ties 23 of the panels to ChartColours members and chart series. Reading falls back to
 * the default key by key. Writing clears the file and writes all 26 keys with auto-flush off, so
 * one Flush decides success. The three Apply functions push the panel colours into ChartModel: all
 * of them at creation, all of them plus existing points for the defaults, or a single panel.
 */
#include "core/colour_settings.h"

#include "core/data_paths.h"
#include "platform/chart/chart_model.h"
#include "platform/ini/ini_file.h"

namespace quorvel {

namespace {

// clang-format off
constexpr std::array<ColourPanelInfo, kColourPanelCount> kPanels = {{
    {"Ser1", "Raw Data Set1", 8421504},        // gray
    {"Ser2", "Limit Set1", 255},               // red
    {"Ser3", "Cable Cor", 128},                // maroon
    {"Ser4", "Lisn/Att Cor", 15780518},        // sky blue
    {"Ser5", "Limit Set2", 16711680},          // blue
    {"Ser6", "Show Data", 255},                // red
    {"Ser7", "Cor Data Set1", 65280},          // lime
    {"Ser8", "Raw Data Set2", 12632256},       // silver
    {"Ser9", "Cor Data Set2", 16711935},       // fuchsia
    {"Ser10", "Amp Cor", 8388736},             // purple
    {"Ser11", "Ant Cor", 12639424},            // money green
    {"Marker11", "Marker o Set1", 65280},      // lime
    {"Cross", "Cross", 16711680},              // blue
    {"ChartBG", "Chart BG", 16777215},         // white
    {"Marker12", "Marker o Set2", 16711935},   // fuchsia
    {"Marker21", "Marker x Set1", 65280},      // lime
    {"Marker22", "Marker x Set2", 16711935},   // fuchsia
    {"Trace1Seg1", "Trace1 Set1", 32768},      // green
    {"Trace1Seg2", "Trace1 Set2", 8388736},    // purple
    {"Trace2Seg1", "Trace2 Set1", 15780518},   // sky blue
    {"Trace2Seg2", "Trace2 Set2", 8421376},    // teal
    {"Trace3Seg1", "Trace3 Set1", 8388608},    // navy
    {"Trace3Seg2", "Trace3 Set2", 12639424},   // money green
    {"ChartGrid", "Chart Grid", 8421504},      // gray
    {"LabelsTxt", "Labels Text", 255},         // red
    {"LabelsBG", "Labels BG", 65535},          // yellow
}};
// clang-format on

// What a panel colours in the store: its member of ChartColours, its series, whether the
// series' own colour follows at once, and the companion series whose points follow.
struct PanelRole {
    ColourPanel panel;
    // A pointer to a member, so a single loop can copy every panel into the matching ChartColours
    // field.
    QColor ChartColours::*member;
    int series;      // 0: none
    bool ownColour;  // the series' colour is set with its points
    int companion;   // 0: none
};

// The grid, labels-text and labels-background panels have no row, because the chart keeps those
// colours outside ChartColours. Rows are looked up by panel, so their order does not matter.
constexpr PanelRole kRoles[] = {
    {ColourPanel::RawDataSet1, &ChartColours::Raw1, ChartRole::Raw1, true, 0},
    {ColourPanel::LimitSet1, &ChartColours::Lim1, ChartRole::Lim1, true, ChartRole::Margin1},
    {ColourPanel::CableCor, &ChartColours::Cable, ChartRole::Cable, true, 0},
    {ColourPanel::LisnAttCor, &ChartColours::Lisn, ChartRole::Lisn, true, 0},
    {ColourPanel::LimitSet2, &ChartColours::Lim2, ChartRole::Lim2, true, ChartRole::Margin2},
    {ColourPanel::ShowData, &ChartColours::Edit, ChartRole::Edit, true, 0},
    {ColourPanel::CorDataSet1, &ChartColours::Set1, ChartRole::Set1, true, ChartRole::SegSet1},
    {ColourPanel::RawDataSet2, &ChartColours::Raw2, ChartRole::Raw2, true, 0},
    {ColourPanel::CorDataSet2, &ChartColours::Set2, ChartRole::Set2, true, ChartRole::SegSet2},
    {ColourPanel::AmpCor, &ChartColours::Amp, ChartRole::Amp, true, 0},
    {ColourPanel::AntCor, &ChartColours::Ant, ChartRole::Ant, false, 0},
    {ColourPanel::MarkerOSet1, &ChartColours::PeakMark1, 0, false, 0},
    {ColourPanel::Cross, &ChartColours::Cross, 0, false, 0},
    {ColourPanel::ChartBG, &ChartColours::ChartBackground, 0, false, 0},
    {ColourPanel::MarkerOSet2, &ChartColours::PeakMark2, 0, false, 0},
    {ColourPanel::MarkerXSet1, &ChartColours::RemeasureMark1, 0, false, 0},
    {ColourPanel::MarkerXSet2, &ChartColours::RemeasureMark2, 0, false, 0},
    {ColourPanel::Trace1Set1, &ChartColours::Trace1Set1, ChartRole::Trace1Set1, false, 0},
    {ColourPanel::Trace1Set2, &ChartColours::Trace1Set2, ChartRole::Trace1Set2, false, 0},
    {ColourPanel::Trace2Set1, &ChartColours::Trace2Set1, ChartRole::Trace2Set1, false, 0},
    {ColourPanel::Trace2Set2, &ChartColours::Trace2Set2, ChartRole::Trace2Set2, false, 0},
    {ColourPanel::Trace3Set1, &ChartColours::Trace3Set1, ChartRole::Trace3Set1, false, 0},
    {ColourPanel::Trace3Set2, &ChartColours::Trace3Set2, ChartRole::Trace3Set2, false, 0},
};

// A linear search over 23 rows.
const PanelRole* RoleOf(ColourPanel panel) {
    for (const PanelRole& role : kRoles)
        if (role.panel == panel) return &role;
    return nullptr;  // grid and labels: no member
}

void CopyPanelsToChartColours(const ColourPanelValues& panels, ChartColours& colours) {
    // Only the 23 role panels are copied; the grid and the labels are set separately by the
    // caller.
    for (const PanelRole& role : kRoles) colours.*role.member = At(panels, role.panel);
}

}  // namespace

const std::array<ColourPanelInfo, kColourPanelCount>& ColourPanelTable() {
    return kPanels;
}

ColourPanelValues DefaultColourPanels() {
    ColourPanelValues values;
    // Index i matches the ColourPanel value, because kPanels is in enumerator order.
    for (int i = 0; i < kColourPanelCount; ++i) values[i] = ColourFromPlatformValue(kPanels[i].defaultValue);
    return values;
}

qint64 TextColourFor(qint64 colour) {
    const auto v = static_cast<quint32>(colour);
    // The byte masks ignore anything above 24 bits. Gray 8421504 (0x808080) gives 128+128+128 =
    // 384, so white text. Yellow 65535 gives 255+255+0 = 510, so black text.
    const int sum = int(v & 0xFF) + int((v >> 8) & 0xFF) + int((v >> 16) & 0xFF);
    return sum <= 384 ? 16777215 : 0;
}

QColor TextColourFor(const QColor& colour) {
    // The QColor is converted to a platform value and back, so both overloads pick by the same
    // sum.
    return ColourFromPlatformValue(TextColourFor(PlatformValueFromColour(colour)));
}

ColourPanelValues ReadColourFile(const QString& path) {
    const IniFile ini(path, SettingsFileRules(path));
    const QString section = QString::fromLatin1(kColourSection);
    ColourPanelValues values;
    for (int i = 0; i < kColourPanelCount; ++i) {
        // -1 never is a stored colour; it stands for "not readable".
        const int value = ini.ReadInteger(section, QString::fromLatin1(kPanels[i].key), -1);
        // A value such as 0x1000000 is an integer but not a colour, so the panel gets its default.
        const bool colour = value >= 0 && value <= 0xFFFFFF;
        values[i] = ColourFromPlatformValue(colour ? value : kPanels[i].defaultValue);
    }
    return values;
}

bool WriteColourFile(const QString& path, const ColourPanelValues& panels, QString* why) {
    IniFile ini(path, SettingsFileRules(path));
    // Auto-flush is turned off and the file is cleared, so the 26 writes stay in memory until the
    // Flush below, which alone decides the result.
    ini.SetAutoFlush(false);
    ini.Clear();
    const QString section = QString::fromLatin1(kColourSection);
    for (int i = 0; i < kColourPanelCount; ++i)
        ini.WriteInteger(section, QString::fromLatin1(kPanels[i].key),
                         static_cast<int>(PlatformValueFromColour(panels[i])));
    if (ini.Flush()) return true;
    // why is set only on failure; on success the caller's string is left as it was.
    if (why) *why = ini.LastErrorReason();
    return false;
}

void ApplyColoursAtCreation(const ColourPanelValues& panels, ChartModel& chart) {
    // The role colours have to be in chart.Colours() before ApplySeriesColours reads them back.
    CopyPanelsToChartColours(panels, chart.Colours());
    chart.SetGridColour(At(panels, ColourPanel::ChartGrid));
    chart.SetBackColour(At(panels, ColourPanel::ChartBG));
    chart.LabelColours().Text = At(panels, ColourPanel::LabelsText);
    chart.LabelColours().Background = At(panels, ColourPanel::LabelsBG);
    chart.ApplySeriesColours(chart.Colours());
}

void ApplyAllColours(const ColourPanelValues& panels, ChartModel& chart) {
    // The point loops below read the ChartColours this call has just filled.
    ApplyColoursAtCreation(panels, chart);
    const ChartColours& c = chart.Colours();
    for (const RoleColour& row : kSeriesRoleColours) chart.Series(row.series).SetPointColour(c.*row.colour);
    // The second table gives series the point colour of another role's member, such as margins
    // taking their limit's colour.
    for (const RoleColour& row : kBorrowedPointColours)
        chart.Series(row.series).SetPointColour(c.*row.colour);
}

void ApplyPanelColour(ColourPanel panel, const QColor& colour, ChartModel& chart) {
    // The grid and label panels have no role row, so they return here. Chart BG breaks instead, so
    // its role member is also set below.
    switch (panel) {
        case ColourPanel::ChartGrid:
            chart.SetGridColour(colour);
            return;
        case ColourPanel::LabelsText:
            chart.LabelColours().Text = colour;
            return;
        case ColourPanel::LabelsBG:
            chart.LabelColours().Background = colour;
            return;
        case ColourPanel::ChartBG:
            chart.SetBackColour(colour);
            break;
        default:
            break;
    }
    const PanelRole* role = RoleOf(panel);
    // Only the grid and label panels lack a role, and they have already returned.
    if (role == nullptr) return;
    chart.Colours().*role->member = colour;
    // Series 0 marks the markers, the cross and the chart background: only their role colour
    // changes.
    if (role->series == 0) return;
    ChartSeries& series = chart.Series(role->series);
    series.SetPointColour(colour);
    // ownColour is false for Ant Cor and the six trace panels, so only their points change.
    if (role->ownColour) series.SetColour(colour);
    // For example, Limit Set1 also recolours Margin1's points, and Cor Data Set1 also recolours
    // SegSet1's points.
    if (role->companion != 0) chart.Series(role->companion).SetPointColour(colour);
}

}  // namespace quorvel
