#pragma once

// What the table editor's notices do to the main window, connected by the composition root
// (ConnectWindowNotices): the Setup menu's check marks and availability, the level unit boxes.

namespace quorvel {

class ChartPanel;
class MainWindow;
struct ChartDisplayState;

class MainWindowEditorLinks {
  public:
    MainWindowEditorLinks(MainWindow& main, ChartPanel& panel, ChartDisplayState& display)
        : main_(main), panel_(panel), display_(display) {}
    // Ticks the entry of the kind (1 to 6) and unticks the other five; 0 unticks all six.
    void CheckSetupEntry(int kind);
    // The three unit boxes "dBm", "dBpW", "dBuV".
    void SetUnitBoxesVisible(bool visible);
    // The six editor entries of the Setup menu.
    void SetSetupEntriesEnabled(bool enabled);

  private:
    MainWindow& main_;
    ChartPanel& panel_;  // the unit boxes
    ChartDisplayState& display_;
};

// The Setup menu entries of the six table kinds, by kind 1 .. 6.
const char* SetupEntryOfKind(int kind);

}  // namespace quorvel
