#pragma once

// What the Options window asks of the project code (the project grid, the project files and the
// last-project memory; measurement/'s Projects): the segment files again after the real-time
// analyzer type changed, the real-time file names remembered per type, and the editors of the
// grid's file rows. Core declares it, the project code implements it, the composition root sets
// it on the CoreContext. The default has no project: nothing loaded, every name "none".

#include <QString>

namespace quorvel {

// The project grid's "Seg-Set1 RealTime" and "Seg-Set2 RealTime" values for one analyzer type.
struct RealTimeFileNames {
    QString set1 = QStringLiteral("none");
    QString set2 = QStringLiteral("none");
};

class ProjectFilesLink {
  public:
    virtual ~ProjectFilesLink() = default;
    // A project has been loaded since the program started.
    virtual bool ProjectLoaded() = 0;
    // The loaded project's segment files read again for the current Ena_RTSA_Type.
    virtual void ReloadSegmentFiles() = 0;
    // The real-time segment files remembered for the type ("R" or "S"); "none" until a project
    // or the grid sets them.
    virtual RealTimeFileNames RememberedRealTimeFiles(const QString& type) = 0;
    // The grid's file rows ("Limit1", "Limit2", "Cable Cor", "Amp Cor", "Ant Cor", "Lisn/Att Cor",
    // the four segment rows and "Report", by their current keys): a button that opens a file
    // dialog (true) or a pick list (false).
    virtual void UseFileDialogEditors(bool on) = 0;
};

class NoProjectFilesLink : public ProjectFilesLink {
  public:
    bool ProjectLoaded() override { return false; }
    void ReloadSegmentFiles() override {}
    RealTimeFileNames RememberedRealTimeFiles(const QString&) override { return {}; }
    void UseFileDialogEditors(bool) override {}
};

}  // namespace quorvel
