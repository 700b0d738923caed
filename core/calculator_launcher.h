#pragma once

// Starting other programs from the main window: the calculator (Mode > Tools) and the editor for
// a file picked from the project grid's pop-up list. Programs start with argument lists, files
// open through the desktop; nothing goes through a shell. Tests put a spy in place of the
// launcher.

#include <QString>
#include <QStringList>

namespace quorvel {

class ProcessLauncher {
  public:
    virtual ~ProcessLauncher() = default;
    // Starts the program detached, with these arguments, in that working folder.
    virtual bool StartDetached(const QString& program, const QStringList& arguments,
                               const QString& workingFolder) = 0;
    // Opens the file with the desktop's program for it.
    virtual bool OpenDocument(const QString& path) = 0;
};

// Until the composition root sets the desktop launcher (core/ui/desktop_launcher.h), nothing is
// started.
class NoProcessLauncher : public ProcessLauncher {
  public:
    bool StartDetached(const QString&, const QStringList&, const QString&) override { return false; }
    bool OpenDocument(const QString&) override { return false; }
};

// "tools/tilmora" beside the program; programFolder ends with "/".
QString CalculatorProgramPath(const QString& programFolder);

// The program's visual styles in the order of the Options window's style list; the stored
// [Style] index points into it.
const QStringList& ProgramStyleNames();
// The name of the style at the stored index; empty for an index outside the list (the system
// look stays, and the calculator then picks its own default).
QString StoredStyleName(int styleIndex);

// Starts the calculator with the style name as its one argument, from the program folder. The
// result is not checked: a missing calculator is not reported.
void StartCalculator(ProcessLauncher& launcher, const QString& programFolder, const QString& styleName);

// The file a click in the pop-up file list opens: the selected entry's path (a relative one lies
// in the data-file folder, DataPaths::DataFileFolder), or, with nothing selected, the grid's
// selected file in that folder.
QString PickedFilePath(const QString& selectedPath, const QString& selectedGridFile,
                       const QString& dataFileFolder);

}  // namespace quorvel
