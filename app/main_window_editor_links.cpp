/*
 * Carries the table editor's notices to the main window. The Setup menu entries are looked up by
 * name on each call. The unit boxes are shown or hidden through the chart panel, and the shared
 * chart display state records the same flag.
 */
#include "app/main_window_editor_links.h"

#include <QAction>

#include "core/ui/main_window.h"
#include "platform/chart/chart_display_state.h"
#include "results/ui/chart_panel.h"

namespace quorvel {

const char* SetupEntryOfKind(int kind) {
    static constexpr const char* kEntries[] = {
        nullptr, "N1", "EditCable1", "EditLISN1", "EditSegments1", "EditAmplifier1", "EditAntenna1"};
    // Kinds outside 1..6, 0 included, give null.
    return kind >= 1 && kind <= 6 ? kEntries[kind] : nullptr;
}

void MainWindowEditorLinks::CheckSetupEntry(int kind) {
    for (int k = 1; k <= 6; ++k)
        if (QAction* entry = main_.MenuAction(QString::fromLatin1(SetupEntryOfKind(k))))
            entry->setChecked(k == kind);
}

void MainWindowEditorLinks::SetUnitBoxesVisible(bool visible) {
    panel_.SetUnitBoxesVisible(visible);
    display_.UnitBoxesVisible = visible;
}

void MainWindowEditorLinks::SetSetupEntriesEnabled(bool enabled) {
    for (int k = 1; k <= 6; ++k)
        if (QAction* entry = main_.MenuAction(QString::fromLatin1(SetupEntryOfKind(k))))
            entry->setEnabled(enabled);
}

}  // namespace quorvel
