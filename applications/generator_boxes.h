#pragma once

// The signal generator panel's edit boxes: one row per box with its objectName and start value,
// and the rows and columns the actions read. The *.gen package reads and writes the same boxes
// by objectName (GeneratorPanel::BoxText, SetBoxText).

#include <array>

namespace quorvel {

enum class GeneratorBoxGroup {
    Fixed,    // "Fixed Frequencies": read-only while an action runs
    Sweep,    // "Frequency Sweep": read-only while an action runs
    Pulse,    // "Power Pulse Timing": read-only while an action runs
    Manual,   // "Manual stepping": never locked
    Readout,  // "dBm-->V/m"
    Marker,   // the frequency and level last sent
};

struct GeneratorBoxRow {
    const char* name;        // objectName
    const char* startValue;  // text after creation
    GeneratorBoxGroup group;
};

// Every box of the panel, in the order the window lays them out.
const std::array<GeneratorBoxRow, 77>& GeneratorBoxTable();
// The row of a box; nullptr for a name not in the table.
const GeneratorBoxRow* GeneratorBoxFor(const char* name);

// Action buttons 1 to 12.
struct FixedFrequencyRow {
    const char* frequency;
    const char* amplitude;
};
const std::array<FixedFrequencyRow, 12>& FixedFrequencyRows();

// Action buttons 13 to 18. The dwell box holds milliseconds.
struct SweepRow {
    const char* start;
    const char* stop;
    const char* step;
    const char* dwell;
    const char* amplitude;
};
const std::array<SweepRow, 6>& SweepRows();

// The power pulse boxes (action button 19).
namespace pulse {
inline constexpr const char* kT0 = "LabeledEdit1";
inline constexpr const char* kStepUp = "LabeledEdit3";
inline constexpr const char* kT1 = "LabeledEdit4";
inline constexpr const char* kT2 = "LabeledEdit6";
inline constexpr const char* kStepDown = "LabeledEdit7";
inline constexpr const char* kT3 = "LabeledEdit8";
inline constexpr const char* kT4 = "LabeledEdit9";
inline constexpr const char* kFreq = "LabeledEdit2";
inline constexpr const char* kLow = "LabeledEdit5";
inline constexpr const char* kHigh = "LabeledEdit10";
}  // namespace pulse

// Manual stepping (action button 20).
namespace manual {
inline constexpr const char* kFreq = "LabeledEdit17";
inline constexpr const char* kAmp = "LabeledEdit18";
inline constexpr const char* kFreqInc = "LabeledEdit19";
inline constexpr const char* kAmpInc = "LabeledEdit20";
}  // namespace manual

// Read-outs.
inline constexpr const char* kMarkerFreqBox = "Edit55";
inline constexpr const char* kMarkerLevelBox = "Edit56";
inline constexpr const char* kReadoutDbmBox = "Edit75";
inline constexpr const char* kReadoutPowerBox = "Edit76";
inline constexpr std::array<const char*, 4> kReadoutCellBoxes = {"LabeledEdit13", "LabeledEdit14",
                                                                 "LabeledEdit15", "LabeledEdit16"};

}  // namespace quorvel

namespace quorvel {

// Where the pulse boxes stand over the timing diagram, in percent of it: the left or the right
// edge at `x`, the top at `top` (counted from the bottom, as the diagram's points).
struct PulseBoxPlace {
    const char* name;
    int x;
    bool rightEdge;
    int top;
};
const std::array<PulseBoxPlace, 9>& PulseBoxPlaces();

}  // namespace quorvel
