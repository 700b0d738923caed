#pragma once

// The table editor's links to the main window, set by the composition root: the Setup menu's
// check marks and availability, the level unit boxes and the window's position.

#include "datafiles/editor_links.h"

namespace quorvel {

class ChartPanel;
class MainWindow;
struct ChartDisplayState;

class MainWindowEditorLinks : public EditorMainWindow {
  public:
    MainWindowEditorLinks(MainWindow& main, ChartPanel& panel, ChartDisplayState& display)
        : main_(main), panel_(panel), display_(display) {}
    void CheckSetupEntry(int kind) override;
    void SetUnitBoxesVisible(bool visible) override;
    QPoint TopLeft() override;
    void SetSetupEntriesEnabled(bool enabled) override;

  private:
    MainWindow& main_;
    ChartPanel& panel_;  // the unit boxes
    ChartDisplayState& display_;
};

// The Setup menu entries of the six table kinds, by kind 1 .. 6.
const char* SetupEntryOfKind(int kind);

}  // namespace quorvel
