/*
 * Forwards the instrument layer's requests to the Options window, the coverage mode and the
 * project grid. The impedance is read from the grid at each call.
 */
#include "app/options_window_links.h"

#include "core/ui/options_window.h"
#include "measurement/project_state.h"
#include "platform/widgets/value_list_model.h"

namespace quorvel {

void OptionsWindowIoEvents::ShowErrorBoxChanged(bool on) {
    options_.ShowErrorBoxFollows(on);
}

void OptionsWindowIoEvents::StopCoverageTimer() {
    coverage_.StopTimer();
}

void OptionsWindowCommandHost::Trace2OptionCleared() {
    options_.ShowRunModeBoxes();
}

QString OptionsWindowCommandHost::ProjectImpedance() {
    return projectGrid_.Value(ProjectRow::Impedance);
}

}  // namespace quorvel
