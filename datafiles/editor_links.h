#pragma once

// What the table editor asks of the program around it, with its do-nothing default; the
// composition root (app/) sets the implementation. What the editor tells the main window goes by
// its signals (datafiles/ui/table_editor_window.h).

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

}  // namespace quorvel
