#pragma once

// What the table editor asks of the program around it. Each interface has a do-nothing default
// beside it; the composition root (app/) sets the implementations.

#include <QPoint>

namespace quorvel {

// Rebuilding the project grid's pick lists of data files, so that files saved in the editor can
// be picked (measurement/'s Projects implements it).
class ProjectPickLists {
  public:
    virtual ~ProjectPickLists() = default;
    virtual void FillProjectPickLists() = 0;
};

class NoProjectPickLists : public ProjectPickLists {
  public:
    void FillProjectPickLists() override {}
};

// The main window as the editor's openers and closing touch it: the check marks of the six
// editor entries of the Setup menu, the level unit boxes, the window's position, and the
// openers' availability while an import runs.
class EditorMainWindow {
  public:
    virtual ~EditorMainWindow() = default;
    // Ticks the entry of the kind (1 to 6) and unticks the other five; 0 unticks all six.
    virtual void CheckSetupEntry(int kind) = 0;
    // The three unit boxes "dBm", "dBpW", "dBuV".
    virtual void SetUnitBoxesVisible(bool visible) = 0;
    // The main window's top-left corner on the screen.
    virtual QPoint TopLeft() = 0;
    // The six editor entries of the Setup menu.
    virtual void SetSetupEntriesEnabled(bool enabled) = 0;
};

class NoEditorMainWindow : public EditorMainWindow {
  public:
    void CheckSetupEntry(int) override {}
    void SetUnitBoxesVisible(bool) override {}
    QPoint TopLeft() override { return {}; }
    void SetSetupEntriesEnabled(bool) override {}
};

}  // namespace quorvel
