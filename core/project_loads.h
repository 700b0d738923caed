#pragma once

// What the frame's first tick asks of the project code (measurement/'s Projects): load the last
// project and packages, then make the working segment tables. Core declares it, the project code
// implements it, the composition root sets it on the CoreContext. The default loads nothing.

namespace quorvel {

class ProjectLoads {
  public:
    virtual ~ProjectLoads() = default;
    // The remembered packages, then the last project, without dialogs.
    virtual void LoadLastProject() = 0;
    // Working segment tables from the real-time (true) or the sweep tables.
    virtual void CopySegments(bool realTime) = 0;
};

class NoProjectLoads : public ProjectLoads {
  public:
    void LoadLastProject() override {}
    void CopySegments(bool) override {}
};

}  // namespace quorvel
