/*
 * Holds the main menu as a static table of MenuEntrySpec rows. Each row names its parent menu
 * (nullptr for the menu bar), its own object name and its caption. Booleans left out take the
 * struct defaults, in the order submenu, visible, enabled, checkable, checked. A parent row comes
 * before every row that names it, so a builder can create each menu before adding its entries in a
 * single pass.
 */
#include "core/main_menu_table.h"

namespace quorvel {

// The rows follow menu order, so a builder that appends them in sequence reproduces the menu
// layout.
const std::vector<MenuEntrySpec>& MainMenuEntries() {
    // The function-local static is built once, thread-safely, on first use, and later calls return
    // the same vector. EMC1 is the only entry that starts checked. ImportCSV1 and Receiver1 start
    // hidden and disabled, SASER1 starts hidden but enabled, and ClickRateCISPR141 is hidden,
    // disabled and checkable. The Mode entries and the first six Setup entries are checkable. In
    // Qt captions a doubled ampersand shows one literal "&", as in "Chart && Traces".
    static const std::vector<MenuEntrySpec> kEntries = {
        {nullptr, "File1", "File", true},
        {"File1", "load1", "Load Emc Proj"},
        {"File1", "updateexisting1", "Save Emc Proj"},
        {"File1", "Utilities1", "Utilities", true},
        {"Utilities1", "SaveasCSV1", "Export as CSV File"},
        // Shown again when the expert setting ENA_MENU_IMPORT_CSV is on.
        {"Utilities1", "ImportCSV1", "Import CSV", false, false, false},
        {"Utilities1", "Chart2", "Print Report"},
        {"Utilities1", "LoadCompensation1", "Load Zero Compensation"},
        {"Utilities1", "SaveasZero1", "Save as Zero Compensation"},
        {"Utilities1", "LoadGeneratorSettings1", "Load Generator Settings"},
        {"Utilities1", "SaveGenratorSettings1", "Save Generator Settings"},
        {"Utilities1", "LoadEN61000Settings1", "Load EN 61000-4-20 Settings"},
        {"Utilities1", "SaveEN61000Settings1", "Save EN 61000-4-20 Settings"},
        {"Utilities1", "SaveChartdrw1", "Save Chart (drw)", true},
        {"SaveChartdrw1", "chartonly1", "Chart only"},
        {"SaveChartdrw1", "chartonly2", "Chart && Traces"},
        {"Utilities1", "LoadChartdrw1", "Load Chart (drw)", true},
        {"LoadChartdrw1", "all1", "All Data"},
        {"LoadChartdrw1", "rawdata1", "Raw Data"},
        {"Utilities1", "LoadReferenceTrace1", "Load Reference Trace", true},
        {"LoadReferenceTrace1", "race11", "Trace1"},
        {"LoadReferenceTrace1", "race21", "Trace2"},
        {"LoadReferenceTrace1", "race31", "Trace3"},
        {"Utilities1", "SaveMath1", "Save Math", true},
        {"SaveMath1", "oSet11", "To Chart as Set1"},
        {"SaveMath1", "oSet21", "To Chart as Set2"},
        // "svg" takes the place of a Windows metafile, which Linux cannot show.
        {"Utilities1", "ExportasImage1", "Export as Image", true},
        {"ExportasImage1", "png1", "png"},
        {"ExportasImage1", "wmf2", "svg"},
        {"File1", "Exit1", "Exit"},

        {nullptr, "Device1", "Device", true},
        {"Device1", "Visa1", "SA USB"},
        {"Device1", "CP1", "SA TCP"},
        {"Device1", "SASER1", "SA SER", false, false, true},
        {"Device1", "SGUSB1", "SG USB"},
        {"Device1", "SGTCP1", "SG TCP"},
        {"Device1", "GPS1", "GPS USB"},
        {"Device1", "RelaisSer1", "Relay USB"},
        // Offered only by the receiver edition.
        {"Device1", "Receiver1", "Receiver", false, false, false},

        {nullptr, "Mode1", "Mode", true},
        {"Mode1", "EMC1", "EMC", false, true, true, true, true},
        {"Mode1", "Power1", "RF Coverage", false, true, true, true},
        {"Mode1", "G1", "Generator", false, true, true, true},
        {"Mode1", "Immunity1", "Immunity", false, true, true, true},
        {"Mode1", "ClickRateCISPR141", "ClickRate", false, false, false, true},
        {"Mode1", "ools1", "Tools", true},
        {"ools1", "dBCalc1", "dBCalc"},
        {"ools1", "Tilmora1", "Tilmora"},

        {nullptr, "Setup1", "Setup", true},
        // The first six are ticked while the table editor is open on their kind of table.
        {"Setup1", "N1", "Edit Limit", false, true, true, true},
        {"Setup1", "EditCable1", "Edit Cable", false, true, true, true},
        {"Setup1", "EditLISN1", "Edit LISN", false, true, true, true},
        {"Setup1", "EditAntenna1", "Edit Antenna", false, true, true, true},
        {"Setup1", "EditAmplifier1", "Edit Gain", false, true, true, true},
        {"Setup1", "EditSegments1", "Edit Segments", false, true, true, true},
        {"Setup1", "EditReport1", "Edit Report"},
        {"Setup1", "EditColors1", "Edit Colors"},
        {"Setup1", "Mail1", "Mail Alert"},
        {"Setup1", "Option1", "Options"},

        {nullptr, "About1", "About", true},
        {"About1", "About2", "About"},
        {"About1", "WhatsNew1", "What\u00B4s New"},
        {"About1", "FunctionMatrix1", "Function Matrix"},
    };
    // The vector and the string literals it points to live until program exit, so callers may keep
    // references or pointers into it.
    return kEntries;
}

}  // namespace quorvel
