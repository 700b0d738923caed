#pragma once

// The VISA library, bound at run time by name at the first connection or search (never at
// start-up). The library tried is, in order: the one named by QUORVEL_VISA_LIBRARY, a system VISA
// (libvisa.so.0 through the loader's search path), our own libqvvisa.so in the program's folder.

#include <QString>
#include <QStringList>

#include <optional>

#include "core/shutdown.h"
#include "core/wired.h"
#include "platform/visa/visa_api.h"

namespace quorvel {

// The eleven entry points; null until bound (viClear may stay null: it is never called).
struct VisaEntryPoints {
    ViOpenFn viOpen = nullptr;
    ViOpenDefaultRMFn viOpenDefaultRM = nullptr;
    ViFindRsrcFn viFindRsrc = nullptr;
    ViFindNextFn viFindNext = nullptr;
    ViWriteFn viWrite = nullptr;
    ViReadFn viRead = nullptr;
    ViCloseFn viClose = nullptr;
    ViFlushFn viFlush = nullptr;
    ViClearFn viClear = nullptr;
    ViGetAttributeFn viGetAttribute = nullptr;
    ViSetAttributeFn viSetAttribute = nullptr;
};

inline constexpr const char* kVisaLibraryEnv = "QUORVEL_VISA_LIBRARY";
inline constexpr const char* kSystemVisaLibrary = "libvisa.so.0";
inline constexpr const char* kOwnVisaLibrary = "libqvvisa.so";
// The simulated VISA library (tools/analyzer_sim), built with the program like our own.
inline constexpr const char* kSimVisaLibrary = "libqvvisa_sim.so";
inline constexpr const char* kNoVersionText =
    "no version specification found, missing or damaged ni visa driver";

class VisaLibrary {
  public:
    VisaLibrary();
    ~VisaLibrary();
    VisaLibrary(const VisaLibrary&) = delete;
    VisaLibrary& operator=(const VisaLibrary&) = delete;

    // True when a library is loaded and bound. A second call returns at once. A missing library
    // gives message 290 (red panel line and error box) and false, and the next call tries again;
    // a missing entry point other than viClear gives message 291 and ends the program.
    bool LoadVisaLibrary();
    // Closes the library (shut-down). The entry points are cleared; a later load binds again.
    void UnloadVisaLibrary();

    bool IsLoaded() const { return VisaLibraryHandle != nullptr; }
    // Our own VISA library is loaded (libqvvisa.so): it takes a serial port by its device name
    // ("ASRL/dev/ttyUSB0::INSTR"), so a port it does not find there is not there. The simulated
    // library exports the same version entry but, like other libraries, knows its ports by number.
    bool IsOwnLibraryLoaded() const;
    const VisaEntryPoints& Api() const { return api_; }
    // The file the loader resolved for the loaded library; empty when none is loaded.
    QString LoadedPath() const { return loadedPath_; }
    // The library's version in FileVersionText form. Before the first load it is read from the
    // file a load would take now, without loading it; the fallback text when there is none.
    QString VersionText() const;
    // The file LoadVisaLibrary would load now (environment, system VISA, our own library beside
    // the program), found as the loader would find it; empty when there is none.
    QString ResolveLibraryPath() const;

    // Folder searched for our own library; by default the program's folder.
    void SetProgramDir(const QString& dir) { programDir_ = dir; }
    // Name of the system VISA handed to the loader (tests point it at nothing).
    void SetSystemLibraryName(const QString& name) { systemName_ = name; }
    // Folders searched for a bare library name when resolving the file; by default the loader's.
    void SetSearchDirs(const QStringList& dirs) { searchDirs_ = dirs; }
    // Ends the program at once (by default the immediate exit; the composition root passes the
    // program's, tests one that records the call). Not owned; nullptr puts the default back.
    void SetExitService(ProcessExit* exit) { exit_.Set(exit); }

    void* VisaLibraryHandle = nullptr;

  private:
    bool BindEntryPoints();
    // The names handed to the loader, in order.
    QStringList Candidates() const;

    VisaEntryPoints api_;
    QString loadedPath_;
    QString programDir_;
    QString systemName_;
    std::optional<QStringList> searchDirs_;
    Wired<ProcessExit, ImmediateProcessExit> exit_;
};

// A file's version as four dot-joined numbers ("1.2.0.0"). A blank name means the program itself.
// No library is loaded to answer: our VISA library's version is known when the program is built;
// another shared library gives the numbers of its versioned file name, following links
// ("libvisa.so.0" -> "libvisa.so.21.5.0" gives "21.5.0.0"). A bare name is looked up as the
// loader would. When nothing is known, kNoVersionText. The program's binding, when given, answers
// for the file it has loaded.
QString FileVersionText(const QString& fileName, const VisaLibrary* binding = nullptr);

// The folders the loader searches for a bare library name: those of LD_LIBRARY_PATH, those
// listed in the loader's configuration file (with its includes), then the default ones.
QStringList LibrarySearchDirs(const QByteArray& ldLibraryPath, const QString& configFile);
QStringList LibrarySearchDirs();  // this process's
// The file the loader takes for `name`: a name with a "/" as it is, a bare name from the first
// folder that holds it. Empty when there is none.
QString FindLibraryFile(const QString& name, const QStringList& dirs);

}  // namespace quorvel
