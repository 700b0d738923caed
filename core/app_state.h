#pragma once

// The state that start-up sets once and that the main window and the layers above read:
// edition, platform checks, pick lists, start values of the source state, the one-shot flags of
// the first timer tick, and the shared lists made at start-up. Part of the CoreContext
// (core/core_context.h); tests build one without any window.

#include <QString>
#include <QStringList>

#include <array>

namespace quorvel {

// The eight lists of data-file names the project and coverage grids offer; each starts with "none".
struct FilePickLists {
    QStringList LimFileList{QStringLiteral("none")};
    QStringList CacFileList{QStringLiteral("none")};
    QStringList AmpFileList{QStringLiteral("none")};
    QStringList LscFileList{QStringLiteral("none")};
    QStringList SegFileList{QStringLiteral("none")};
    QStringList SegRtFileList{QStringLiteral("none")};
    QStringList RepFileList{QStringLiteral("none")};
    QStringList AntFileList{QStringLiteral("none")};
};

// Limits of the signal source in use (the generator panel replaces them on connection).
struct SourceLimitsRec {
    double MinLevelDbm = -20;
    double MaxLevelDbm = 0;
    qint64 MinFreqHz = 9000;
    qint64 MaxFreqHz = 3200000000LL;
};

// What the command line asked for. Arguments are compared case-sensitively.
struct CommandLineOptions {
    bool CompactLayout = false;  // first argument "s"
    bool ShiftPanels = false;    // exactly two arguments, the first "4K"
    int ShiftPixels = 0;         // the second argument; 0 when it is not an integer
};

struct AppState {
    // Edition: this build is the general edition; the receiver branches are not built.
    QString EditionWord = QStringLiteral("Halvek");
    bool ReceiverEdition = false;
    QString EditionCaptionSuffix;
    bool DeveloperMode = false;  // never set: developer controls stay hidden

    // Platform checks (docs/startup.md).
    bool Windows64 = false;
    bool OpenSslLoaded = false;         // libssl found and loaded for the mail's TLS
    bool WebView2LoaderPresent = true;  // the built-in pages use QTextBrowser, always there

    CommandLineOptions CommandLine;
    FilePickLists Files;

    int AppMode = 1;   // 1 EMC, 2 RF coverage, 3 generator, 4 immunity, 5 click rate
    int PlayMode = 0;  // 0 sweep, 1 two traces, 2 real time
    SourceLimitsRec SourceLimits;

    // Consumed by the first tick of the main window's one-second timer.
    bool LoadLastProjPending = false;
    bool StartupLanguagePending = true;
    bool StartupButtonsPending = true;

    // The Options box "Log user operation to messages": not stored, so off at every start. The
    // user-operation log writes while it is set.
    bool LogUserOperation = false;

    // Lists created empty at start-up and kept until the process ends; their owners fill them.
    std::array<QStringList, 4> CoverageLists;  // the RF coverage run
};

}  // namespace quorvel
