/*
 * Holds the fixed tables of the signal generator panel. These are every edit box with its start
 * text and lock group, the box names each fixed-frequency and sweep button reads, and where the
 * pulse boxes stand on the timing diagram. Each table is a function-local static built on first
 * call and returned by reference, so the name pointers stay valid for the program's life.
 * GeneratorBoxFor searches the main table by name. The row tables repeat the same names, so the
 * panel can reach a box's text and state through them.
 */
#include "applications/generator_boxes.h"

#include <cstring>

namespace quorvel {

namespace {
using G = GeneratorBoxGroup;
}  // namespace

// The 77 rows are 12 frequency and amplitude pairs (24), 6 sweeps of five boxes (30), 10 pulse
// boxes, 4 manual boxes, 6 read-outs, 2 markers and one focus box. FormCreate creates the panel's
// boxes from these rows. Frequency start texts put dots between groups of three digits, the form
// the panel writes back after reading a frequency.
const std::array<GeneratorBoxRow, 77>& GeneratorBoxTable() {
    static const std::array<GeneratorBoxRow, 77> kRows = {{
        // Fixed frequencies: frequency and amplitude of buttons 1 to 12.
        {"Edit6", "100.000", G::Fixed},
        {"Edit20", "-20", G::Fixed},
        {"Edit7", "300.000", G::Fixed},
        {"Edit21", "-20", G::Fixed},
        {"Edit8", "600.000", G::Fixed},
        {"Edit22", "-20", G::Fixed},
        {"Edit2", "900.000", G::Fixed},
        {"Edit23", "-20", G::Fixed},
        {"Edit3", "1.000.000", G::Fixed},
        {"Edit24", "-20", G::Fixed},
        {"Edit4", "5.000.000", G::Fixed},
        {"Edit25", "-20", G::Fixed},
        {"Edit1", "10.000.000", G::Fixed},
        {"Edit37", "-20", G::Fixed},
        {"Edit32", "50.000.000", G::Fixed},
        {"Edit38", "-20", G::Fixed},
        {"Edit33", "70.000.000", G::Fixed},
        {"Edit39", "-20", G::Fixed},
        {"Edit34", "100.000.000", G::Fixed},
        {"Edit40", "-20", G::Fixed},
        {"Edit35", "500.000.000", G::Fixed},
        {"Edit41", "-20", G::Fixed},
        {"Edit36", "900.000.000", G::Fixed},
        {"Edit42", "-20", G::Fixed},
        // Sweeps: start, stop, step, dwell (ms) and amplitude of buttons 13 to 18.
        {"Edit5", "100.000", G::Sweep},
        {"Edit9", "100.000.000", G::Sweep},
        {"Edit26", "10.000", G::Sweep},
        {"Edit43", "1000", G::Sweep},
        {"Edit49", "-20", G::Sweep},
        {"Edit10", "100.000.000", G::Sweep},
        {"Edit11", "500.000.000", G::Sweep},
        {"Edit27", "10.000.000", G::Sweep},
        {"Edit44", "1000", G::Sweep},
        {"Edit50", "-20", G::Sweep},
        {"Edit12", "500.000.000", G::Sweep},
        {"Edit13", "1.000.000.000", G::Sweep},
        {"Edit28", "10.000.000", G::Sweep},
        {"Edit45", "1000", G::Sweep},
        {"Edit51", "-20", G::Sweep},
        {"Edit14", "1.000.000.000", G::Sweep},
        {"Edit15", "1.200.000.000", G::Sweep},
        {"Edit29", "10.000.000", G::Sweep},
        {"Edit46", "1000", G::Sweep},
        {"Edit52", "-20", G::Sweep},
        {"Edit16", "1.200.000.000", G::Sweep},
        {"Edit17", "1.300.000.000", G::Sweep},
        {"Edit30", "10.000.000", G::Sweep},
        {"Edit47", "1000", G::Sweep},
        {"Edit53", "-20", G::Sweep},
        {"Edit18", "1.300.000.000", G::Sweep},
        {"Edit19", "1.500.000.000", G::Sweep},
        {"Edit31", "10.000.000", G::Sweep},
        {"Edit48", "1000", G::Sweep},
        {"Edit54", "-20", G::Sweep},
        // Power pulse.
        {"LabeledEdit1", "0", G::Pulse},
        {"LabeledEdit3", "3", G::Pulse},
        {"LabeledEdit4", "1000", G::Pulse},
        {"LabeledEdit6", "1000", G::Pulse},
        {"LabeledEdit7", "3", G::Pulse},
        {"LabeledEdit8", "1000", G::Pulse},
        {"LabeledEdit9", "1000", G::Pulse},
        {"LabeledEdit2", "150.000", G::Pulse},
        {"LabeledEdit5", "-15", G::Pulse},
        {"LabeledEdit10", "-3", G::Pulse},
        // Manual stepping.
        {"LabeledEdit17", "150.000", G::Manual},
        {"LabeledEdit18", "-15", G::Manual},
        {"LabeledEdit19", "100.000", G::Manual},
        {"LabeledEdit20", "1", G::Manual},
        // dBm to power and field strength.
        {"Edit75", "0", G::Readout},
        {"Edit76", "", G::Readout},
        {"LabeledEdit13", "", G::Readout},
        {"LabeledEdit14", "", G::Readout},
        {"LabeledEdit15", "", G::Readout},
        {"LabeledEdit16", "", G::Readout},
        // Frequency and level last sent.
        {"Edit55", "", G::Marker},
        {"Edit56", "", G::Marker},
        // The focus box of the cursor keys.
        {"edit77", "dummy", G::Manual},
    }};
    return kRows;
}

const GeneratorBoxRow* GeneratorBoxFor(const char* name) {
    // A linear scan comparing with strcmp that returns the first matching row; name must not be
    // null.
    for (const GeneratorBoxRow& row : GeneratorBoxTable())
        if (std::strcmp(row.name, name) == 0) return &row;
    return nullptr;
}

const std::array<FixedFrequencyRow, 12>& FixedFrequencyRows() {
    // Entry i serves button i + 1 (RunFixedFrequency indexes with n - 1). Both names must also
    // appear in GeneratorBoxTable, or the panel finds no box for them.
    static const std::array<FixedFrequencyRow, 12> kRows = {{
        {"Edit6", "Edit20"},
        {"Edit7", "Edit21"},
        {"Edit8", "Edit22"},
        {"Edit2", "Edit23"},
        {"Edit3", "Edit24"},
        {"Edit4", "Edit25"},
        {"Edit1", "Edit37"},
        {"Edit32", "Edit38"},
        {"Edit33", "Edit39"},
        {"Edit34", "Edit40"},
        {"Edit35", "Edit41"},
        {"Edit36", "Edit42"},
    }};
    return kRows;
}

const std::array<SweepRow, 6>& SweepRows() {
    // Row i serves button 13 + i (RunFrequencySweep indexes with n - 13). The five names must
    // match Sweep rows of GeneratorBoxTable.
    static const std::array<SweepRow, 6> kRows = {{
        {"Edit5", "Edit9", "Edit26", "Edit43", "Edit49"},
        {"Edit10", "Edit11", "Edit27", "Edit44", "Edit50"},
        {"Edit12", "Edit13", "Edit28", "Edit45", "Edit51"},
        {"Edit14", "Edit15", "Edit29", "Edit46", "Edit52"},
        {"Edit16", "Edit17", "Edit30", "Edit47", "Edit53"},
        {"Edit18", "Edit19", "Edit31", "Edit48", "Edit54"},
    }};
    return kRows;
}

}  // namespace quorvel

namespace quorvel {

const std::array<PulseBoxPlace, 9>& PulseBoxPlaces() {
    // Nine of the ten pulse boxes have a place; the frequency box kFreq has none. Only the first
    // four place their right edge at x. Example: kHigh has its left edge at 30 % and its top at 98
    // % from the bottom, which DiagramPanelY turns into a pixel row.
    static const std::array<PulseBoxPlace, 9> kPlaces = {{
        {pulse::kT0, 22, true, 13},
        {pulse::kStepUp, 20, true, 55},
        {pulse::kT1, 25, true, 75},
        {pulse::kT3, 55, true, 75},
        {pulse::kHigh, 30, false, 98},
        {pulse::kT2, 65, false, 75},
        {pulse::kStepDown, 70, false, 55},
        {pulse::kLow, 30, false, 13},
        {pulse::kT4, 72, false, 13},
    }};
    return kPlaces;
}

}  // namespace quorvel
