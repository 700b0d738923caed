#pragma once

// The chart's markers as a project load sees them: a loaded project starts without the markers
// of either set. The chart layer (results/) implements it; the composition root sets it on
// Projects::markers. The default changes nothing.

namespace quorvel {

class ProjectMarkers {
  public:
    virtual ~ProjectMarkers() = default;
    // Both sets' marker counts to 0.
    virtual void ClearSetMarkers() = 0;
};

class NoProjectMarkers : public ProjectMarkers {
  public:
    void ClearSetMarkers() override {}
};

}  // namespace quorvel
