/*
 * Names the four mode windows, holds the five-row mode table and applies one row through a
 * ModeView. SwitchAppMode looks up the row, stores the mode in AppState, and sets the menu's check
 * marks, Load and Save captions, the Utilities entry and the window caption. It then shows the
 * row's window, hides the listed ones, disables every other mode window and, last, sets the main
 * window's own controls. Where the row asks for it, the analyzer is then switched to its spectrum
 * mode. The enable and disable steps come in this order so that keyboard focus always has an
 * enabled target to move to.
 */
#include "core/app_mode.h"

#include <algorithm>

#include "core/app_state.h"
#include "core/frame_tick.h"

namespace quorvel {

QString ModeWindowName(ModeWindow window) {
    switch (window) {
        case ModeWindow::CoverageFrame:
            return QStringLiteral("Frame141");
        case ModeWindow::GeneratorPanel:
            return QStringLiteral("Form31");
        case ModeWindow::ImmunityWindow:
            return QStringLiteral("Form26");
        case ModeWindow::ClickRateWindow:
            return QStringLiteral("Form28");
    }
    // Reached only for a value outside the four enumerators, such as an integer cast to
    // ModeWindow; the caller then gets an empty name.
    return {};
}

const std::vector<AppModeRow>& AppModeTable() {
    using W = ModeWindow;
    // A function-local static is built once, on the first call, and lives until exit, so the row
    // pointers that AppModeRowFor returns never dangle.
    static const std::vector<AppModeRow> kRows = {
        {1,
         "EMC1",
         "Load Emc Proj",
         "Save Emc Proj",
         true,
         std::nullopt,
         {W::ImmunityWindow, W::ClickRateWindow, W::CoverageFrame, W::GeneratorPanel},
         false},
        {2,
         "Power1",
         "Load Cov Proj",
         "Save Cov Proj",
         false,
         W::CoverageFrame,
         {W::GeneratorPanel, W::ImmunityWindow, W::ClickRateWindow},
         false},
        {3,
         "G1",
         "Load Gen Proj",
         "Save Gen Proj",
         false,
         W::GeneratorPanel,
         {W::ImmunityWindow, W::ClickRateWindow, W::CoverageFrame},
         true},
        // Modes 4 and 5 leave the coverage frame and the generator panel as they are.
        {4,
         "Immunity1",
         "Load Imm Proj",
         "Save Imm Proj",
         false,
         W::ImmunityWindow,
         {W::ClickRateWindow},
         true},
        {5,
         "ClickRateCISPR141",
         "Load CR Proj",
         "Save CR Proj",
         false,
         W::ClickRateWindow,
         {W::ImmunityWindow},
         true},
    };
    return kRows;
}

// A linear search over the five rows; the result points into the static table.
const AppModeRow* AppModeRowFor(int mode) {
    for (const AppModeRow& row : AppModeTable())
        if (row.mode == mode) return &row;
    return nullptr;
}

bool SwitchAppMode(int mode, AppState& state, const FrameState& frame, ModeView& view,
                   InstrumentLink& instruments) {
    const AppModeRow* row = AppModeRowFor(mode);
    // An unknown mode returns before anything is touched, so AppState and the view keep their old
    // values.
    if (!row) return false;
    state.AppMode = mode;
    for (const AppModeRow& other : AppModeTable())
        view.SetMenuEntryChecked(QString::fromLatin1(other.entryName), other.mode == mode);
    const QString load = QString::fromLatin1(kLoadEntryName);
    const QString save = QString::fromLatin1(kSaveEntryName);
    view.SetMenuEntryEnabled(load, true);
    view.SetMenuEntryEnabled(save, true);
    view.SetMenuEntryCaption(load, QString::fromLatin1(row->loadCaption));
    view.SetMenuEntryCaption(save, QString::fromLatin1(row->saveCaption));
    view.SetMenuEntryEnabled(QString::fromLatin1(kUtilitiesEntryName), row->utilitiesEnabled);
    // The row lookup has already limited mode to 1..5, so the caption index is 0..4.
    view.SetWindowCaption(frame.ModeCaptionTexts[static_cast<size_t>(mode - 1)]);
    // Every mode window covers the main window's own controls. Enabled before the mode windows
    // hide, so that the focus can go back to them; disabled once the mode's window is shown.
    const bool ownControls = !row->shown.has_value();
    if (ownControls) view.SetOwnControlsEnabled(true);
    if (row->shown) {
        view.SetModeWindowEnabled(*row->shown, true);
        view.SetModeWindowVisible(*row->shown, true);
    }
    for (ModeWindow window : row->hidden) view.SetModeWindowVisible(window, false);
    // A covered window left in the Tab chain would let Space start its actions unseen.
    for (ModeWindow window : kModeWindows)
        if (window != row->shown &&
            std::find(row->hidden.begin(), row->hidden.end(), window) == row->hidden.end())
            view.SetModeWindowEnabled(window, false);
    if (!ownControls) view.SetOwnControlsEnabled(false);
    // Only rows 3 to 5 set this flag, so the analyzer is asked last, after every window change.
    if (row->selectsSpectrumMode) instruments.SelectAnalyzerSpectrumMode();
    return true;
}

}  // namespace quorvel
