#pragma once

// The VISA library, bound at run time by name at the first connection or search (never at
// start-up). The library tried is, in order: the one named by QUORVEL_VISA_LIBRARY, a system VISA
// (libvisa.so.0 through the loader's search path), our own libqvvisa.so in the program's folder.

#include <QString>

#include <functional>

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
    const VisaEntryPoints& Api() const { return api_; }
    // The file the loader resolved for the loaded library; empty when none is loaded.
    QString LoadedPath() const { return loadedPath_; }
    // The loaded library's version in FileVersionText form; the fallback text when none is loaded.
    QString VersionText() const;

    // Folder searched for our own library; by default the program's folder.
    void SetProgramDir(const QString& dir) { programDir_ = dir; }
    // Name of the system VISA handed to the loader (tests point it at nothing).
    void SetSystemLibraryName(const QString& name) { systemName_ = name; }
    // Ends the program at once; tests install one that records the call instead.
    void SetExitService(std::function<void(int)> exitService) { exit_ = std::move(exitService); }

    void* VisaLibraryHandle = nullptr;

  private:
    bool BindEntryPoints();

    VisaEntryPoints api_;
    QString loadedPath_;
    QString programDir_;
    QString systemName_;
    std::function<void(int)> exit_;
};

// The program's one binding.
VisaLibrary& AppVisaLibrary();

// A file's version as four dot-joined numbers ("1.2.0.0"). A blank name means the program itself.
// Our VISA library reports its own version (qvVisaVersion); another shared library gives the
// numbers of its versioned file name ("libvisa.so.21.5.0" gives "21.5.0.0"). When neither is
// known, kNoVersionText.
QString FileVersionText(const QString& fileName);

}  // namespace quorvel
