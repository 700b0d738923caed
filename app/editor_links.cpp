/*
 * Turns the table editor's notices into changes to the main window's Setup menu and level unit
 * boxes, and rebuilds the file pick lists of the project and coverage grids. FillProjectPickLists
 * first stores the new lists in the core state, and both grids then take their lists from that
 * stored copy.
 */
#include "app/editor_links.h"

#include <QAction>
#include <QCheckBox>

#include "core/core_context.h"
#include "core/startup.h"
#include "core/ui/main_window.h"
#include "platform/chart/chart_display_state.h"

namespace quorvel {

const char* SetupEntryOfKind(int kind) {
    static constexpr const char* kEntries[] = {
        nullptr, "N1", "EditCable1", "EditLISN1", "EditSegments1", "EditAmplifier1", "EditAntenna1"};
    // Slot 0 is null so that a kind indexes the table directly: kind 3 gives "EditLISN1", while 0
    // or 7 give null.
    return kind >= 1 && kind <= 6 ? kEntries[kind] : nullptr;
}

void MainWindowEditorLinks::CheckSetupEntry(int kind) {
    // An entry the menu lacks is skipped. Kind 0, or any value outside 1..6, matches no k, so all
    // six entries end up unticked.
    for (int k = 1; k <= 6; ++k)
        if (QAction* entry = main_.MenuAction(QString::fromLatin1(SetupEntryOfKind(k))))
            entry->setChecked(k == kind);
}

void MainWindowEditorLinks::SetUnitBoxesVisible(bool visible) {
    const MainWindowControls& c = main_.Controls();
    for (QCheckBox* box : {c.unitDbm, c.unitDbpw, c.unitDbuv})
        if (box != nullptr) box->setVisible(visible);
    display_.UnitBoxesVisible = visible;
}

QPoint MainWindowEditorLinks::TopLeft() {
    return main_.pos();
}

void MainWindowEditorLinks::SetSetupEntriesEnabled(bool enabled) {
    for (int k = 1; k <= 6; ++k)
        if (QAction* entry = main_.MenuAction(QString::fromLatin1(SetupEntryOfKind(k))))
            entry->setEnabled(enabled);
}

namespace {

void ApplyFileLists(ValueListModel& rows, const FilePickLists& f) {
    const std::pair<const char*, const QStringList*> kRows[] = {
        {"Limit1", &f.LimFileList},
        {"Limit2", &f.LimFileList},
        {"Cable Cor", &f.CacFileList},
        {"Lisn/Att Cor", &f.LscFileList},
        {"Amp Cor", &f.AmpFileList},
        {"Ant Cor", &f.AntFileList},
        {"Seg-Set1 Sweep", &f.SegFileList},
        {"Seg-Set2 Sweep", &f.SegFileList},
        {"Seg-Set1 RealTime", &f.SegRtFileList},
        {"Seg-Set2 RealTime", &f.SegRtFileList},
        {"Report", &f.RepFileList},
    };
    for (const auto& [key, list] : kRows) {
        const int row = rows.FindRow(QString::fromLatin1(key));
        // Only a row above zero gets its list; any other result leaves the grid as it was. Both
        // limit rows share one list, and so do the two rows of each segment kind.
        if (row > 0) rows.SetPickList(row, *list);
    }
}

}  // namespace

void StartupPickListRebuild::FillProjectPickLists() {
    core_.state.Files = BuildFilePickLists(core_.paths);
    ApplyFileLists(main_.ProjectRows(), core_.state.Files);
    ApplyFileLists(main_.CoverageRows(), core_.state.Files);
}

}  // namespace quorvel
