#pragma once

// What the Options window and the colours window (core/ui) ask of the project grid, which the
// measurement layer builds (measurement/ui/project_grid_strip.h): the two real-time segment rows
// and a repaint in new colours.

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
};

class NoProjectGridLink : public ProjectGridLink {
  public:
    void ShowRealTimeRows(bool) override {}
    void SetRealTimeFiles(const RealTimeFileNames&) override {}
    void Repaint() override {}
};

}  // namespace quorvel
