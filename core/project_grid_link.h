#pragma once

// What the Options window and the colours window (core/ui) ask of the project grid, which the
// measurement layer builds (measurement/ui/project_grid_strip.h): the two real-time segment rows
// a repaint in new colours and the Esc key's close of the grid's pop-up file list.

#include "core/project_files_link.h"

namespace quorvel {

class ProjectGridLink {
  public:
    virtual ~ProjectGridLink() = default;
    // The "Seg-Set1 RealTime" and "Seg-Set2 RealTime" rows shown (real-time mode) or hidden.
    virtual void ShowRealTimeRows(bool visible) = 0;
    // Those two rows' values.
    virtual void SetRealTimeFiles(const RealTimeFileNames& names) = 0;
    // The grid painted anew: its file rows carry their series' colours.
    virtual void Repaint() = 0;
    // Esc: the pop-up file list, where shown, cleared and hidden.
    virtual void CloseFileList() = 0;
};

class NoProjectGridLink : public ProjectGridLink {
  public:
    void ShowRealTimeRows(bool) override {}
    void SetRealTimeFiles(const RealTimeFileNames&) override {}
    void Repaint() override {}
    void CloseFileList() override {}
};

}  // namespace quorvel
