/*
 * Finds, loads and binds a VISA shared library at run time, and reports library file versions
 * without loading them. Candidates lists names in order, and LoadVisaLibrary hands each to the
 * loader until one opens, records the path the loader resolved and binds the entry points.
 * ResolveLibraryPath repeats that search by hand over LibrarySearchDirs, so a version can be read
 * before any load. A version comes from the library's qvVisaVersion export, the build version for
 * libraries built with the program, or the numbers after ".so." in the file name, normalised to
 * four parts or else the fallback text.
 */
#include "instruments/visa_binding.h"

#include <dlfcn.h>  // dlinfo
#include <link.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <cstdlib>

#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "core/run_time_library.h"
#include "platform/dialogs/dialogs.h"
#include "qv_version.h"

namespace quorvel {
namespace {

using QvVisaVersionFn = const char* (*)();

// "1.2" -> "1.2.0.0"; four parts at most, each a 16-bit number. Empty when the text holds none.
QString FourPartVersion(const QString& text) {
    static const QRegularExpression numbers(QStringLiteral("^\\d+(\\.\\d+){0,3}"));
    const auto match = numbers.match(text.trimmed());
    if (!match.hasMatch()) return {};
    QStringList parts = match.captured(0).split(QLatin1Char('.'));
    for (const QString& part : parts) {
        bool ok = false;
        // One part above 65535 rejects the whole text: "70000.1" gives an empty result.
        if (part.toUInt(&ok) > 0xFFFF || !ok) return {};
    }
    while (parts.size() < 4) parts << QStringLiteral("0");
    return parts.join(QLatin1Char('.'));
}

// The numbers after ".so." in a versioned shared-object name, following symbolic links.
QString SonameVersion(const QString& path) {
    QFileInfo info(path);
    const QString real = info.exists() ? info.canonicalFilePath() : path;
    const QString name = QFileInfo(real).fileName();
    const int at = name.indexOf(QLatin1String(".so."));
    if (at < 0) return {};
    return FourPartVersion(name.mid(at + 4));
}

bool IsNamed(const QString& path, const char* library) {
    const QString name = QFileInfo(path).fileName();
    // An exact name or the name followed by a dot: "libqvvisa.so.1" counts as the own library,
    // "libqvvisa_sim.so" does not.
    return name == QLatin1String(library) || name.startsWith(QLatin1String(library) + '.');
}

bool IsOwnLibrary(const QString& path) {
    return IsNamed(path, kOwnVisaLibrary);
}

// The version of a library file, judged without loading it. The two libraries built with the
// program carry its version.
QString LibraryFileVersion(const QString& path) {
    if (path.isEmpty()) return QString::fromLatin1(kNoVersionText);
    const bool builtHere = IsOwnLibrary(path) || IsNamed(path, kSimVisaLibrary);
    // The build version is used only when it parses; otherwise the file name's numbers decide.
    QString v = builtHere ? FourPartVersion(QString::fromLatin1(QV_FILE_VERSION)) : QString();
    if (v.isEmpty()) v = SonameVersion(path);
    return v.isEmpty() ? QString::fromLatin1(kNoVersionText) : v;
}

// Folders named in a loader configuration file; "include" lines name further files (wildcards
// allowed in the file name). `depth` stops include loops.
void AddConfigDirs(const QString& configFile, QStringList& dirs, int depth) {
    // Nine levels of includes at most (depth 0 to 8), which stops files that include each other.
    if (depth > 8) return;
    QFile file(configFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return;
    const QString base = QFileInfo(configFile).absolutePath();
    while (!file.atEnd()) {
        QString line = QString::fromLocal8Bit(file.readLine());
        // With no '#', indexOf gives -1 and left(-1) keeps the whole line.
        line = line.left(line.indexOf(QLatin1Char('#'))).trimmed();
        if (line.isEmpty()) continue;
        // "include" must be followed by whitespace; the rest is split on spaces and empty pieces
        // are skipped.
        if (line.startsWith(QLatin1String("include")) && line.size() > 7 && line[7].isSpace()) {
            for (const QString& pattern : line.mid(8).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                // A relative pattern is resolved against the configuration file's folder; only the
                // file-name part may hold wildcards, and matches are read in name order.
                const QFileInfo info(QDir(base), pattern);
                const QDir folder(info.absolutePath());
                const QStringList names = folder.entryList({info.fileName()}, QDir::Files, QDir::Name);
                for (const QString& name : names) AddConfigDirs(folder.filePath(name), dirs, depth + 1);
            }
            continue;
        }
        // Only absolute folders are kept; other lines are ignored.
        if (line.startsWith(QLatin1Char('/'))) dirs << line;
    }
}

QString VersionFromHandle(void* handle, const QString& path) {
    // The library's own version export wins when it parses; otherwise the file name's numbers are
    // used.
    if (QvVisaVersionFn fn = nullptr; BindEntryPoint(handle, "qvVisaVersion", fn)) {
        const QString v = FourPartVersion(QString::fromLatin1(fn()));
        if (!v.isEmpty()) return v;
    }
    const QString v = SonameVersion(path);
    return v.isEmpty() ? QString::fromLatin1(kNoVersionText) : v;
}

QString HandlePath(void* handle, const QString& fallback) {
    struct link_map* map = nullptr;
    // The link map gives the file the loader actually resolved; the candidate name is used when
    // dlinfo fails or the name is empty.
    if (dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name && *map->l_name)
        return QString::fromLocal8Bit(map->l_name);
    return fallback;
}

void ReportLoadFailure() {
    const QString text = MessageText(290);
    AddMessage(kMessageRed, text);
    AppDialogs().MessageDlg(text, DialogKind::Error, buttons::kOk);
}

}  // namespace

VisaLibrary::VisaLibrary() : systemName_(QString::fromLatin1(kSystemVisaLibrary)) {}

VisaLibrary::~VisaLibrary() = default;  // the library stays mapped until the process ends

QStringList VisaLibrary::Candidates() const {
    // The environment's choice is taken alone: a test or a user who names a library must not end
    // up talking to real instruments through another one.
    QStringList candidates;
    const QByteArray env = qgetenv(kVisaLibraryEnv);
    if (!env.isEmpty()) {
        candidates << QString::fromLocal8Bit(env);
    } else {
        // An empty system name skips the system VISA.
        if (!systemName_.isEmpty()) candidates << systemName_;
        QString dir = programDir_;
        // A set program folder wins; otherwise the application's folder, and only when an
        // application object exists. With neither, the own library is not tried.
        if (dir.isEmpty() && QCoreApplication::instance()) dir = QCoreApplication::applicationDirPath();
        if (!dir.isEmpty()) candidates << QDir(dir).filePath(QString::fromLatin1(kOwnVisaLibrary));
    }
    return candidates;
}

QString VisaLibrary::ResolveLibraryPath() const {
    // The search folders set on this object replace the process's own.
    const QStringList dirs = searchDirs_ ? *searchDirs_ : LibrarySearchDirs();
    for (const QString& candidate : Candidates()) {
        const QString file = FindLibraryFile(candidate, dirs);
        if (!file.isEmpty()) return file;
    }
    return {};
}

bool VisaLibrary::LoadVisaLibrary() {
    // A second call returns at once, without binding again.
    if (VisaLibraryHandle) return true;

    const QStringList candidates = Candidates();
    void* handle = nullptr;
    QString name;
    for (const QString& candidate : candidates) {
        // The loader does its own search for a bare name; a name with a path is opened as it is.
        handle = OpenRunTimeLibrary(candidate.toLocal8Bit().constData());
        if (handle) {
            name = candidate;
            break;
        }
    }
    // The handle stays null, so the next call tries every candidate again.
    if (!handle) {
        ReportLoadFailure();
        return false;
    }

    // Stored before binding, because BindEntryPoints reads this handle and UnloadVisaLibrary
    // closes it.
    VisaLibraryHandle = handle;
    loadedPath_ = HandlePath(handle, name);
    if (!BindEntryPoints()) {
        AppDialogs().MessageDlg(MessageText(291), DialogKind::Error, buttons::kOk);
        UnloadVisaLibrary();
        exit_->ExitNow(1);
        return false;  // only reached when the exit service returns (tests)
    }
    return true;
}

bool VisaLibrary::BindEntryPoints() {
    // Each lookup's result is ignored; success is judged from the filled slots. viClear is not
    // checked, so a library without it still loads.
    auto bind = [this](const char* symbol, auto& slot) {
        (void)BindEntryPoint(VisaLibraryHandle, symbol, slot);
    };
    bind("viOpen", api_.viOpen);
    bind("viOpenDefaultRM", api_.viOpenDefaultRM);
    bind("viFindRsrc", api_.viFindRsrc);
    bind("viFindNext", api_.viFindNext);
    bind("viWrite", api_.viWrite);
    bind("viRead", api_.viRead);
    bind("viClose", api_.viClose);
    bind("viFlush", api_.viFlush);
    bind("viClear", api_.viClear);
    bind("viGetAttribute", api_.viGetAttribute);
    bind("viSetAttribute", api_.viSetAttribute);
    return api_.viOpen && api_.viOpenDefaultRM && api_.viFindRsrc && api_.viFindNext && api_.viWrite &&
           api_.viRead && api_.viClose && api_.viGetAttribute && api_.viSetAttribute && api_.viFlush;
}

void VisaLibrary::UnloadVisaLibrary() {
    CloseRunTimeLibrary(VisaLibraryHandle);
    VisaLibraryHandle = nullptr;
    // Cleared so no entry point keeps pointing into the closed library.
    api_ = VisaEntryPoints{};
    loadedPath_.clear();
}

bool VisaLibrary::IsOwnLibraryLoaded() const {
    return VisaLibraryHandle && IsOwnLibrary(loadedPath_);
}

QString VisaLibrary::VersionText() const {
    // Before a load, the version comes from the file a load would take now.
    if (!VisaLibraryHandle) return LibraryFileVersion(ResolveLibraryPath());
    return VersionFromHandle(VisaLibraryHandle, loadedPath_);
}

QString FileVersionText(const QString& fileName, const VisaLibrary* binding) {
    const QString name = fileName.trimmed();
    // A blank name means the program: its application version, then the build version.
    if (name.isEmpty()) {
        QString v;
        if (QCoreApplication::instance()) v = FourPartVersion(QCoreApplication::applicationVersion());
        if (v.isEmpty()) v = FourPartVersion(QString::fromLatin1(QV_FILE_VERSION));
        return v.isEmpty() ? QString::fromLatin1(kNoVersionText) : v;
    }
    const QString file = FindLibraryFile(name, LibrarySearchDirs());
    // When the named file is the loaded one (compared after following links), the binding answers,
    // which can use the library's own export.
    if (binding && binding->IsLoaded() && !file.isEmpty() &&
        QFileInfo(file).canonicalFilePath() == QFileInfo(binding->LoadedPath()).canonicalFilePath())
        return binding->VersionText();
    return LibraryFileVersion(file);
}

QStringList LibrarySearchDirs(const QByteArray& ldLibraryPath, const QString& configFile) {
    QStringList dirs;
    // Both ':' and ';' separate folders, and empty parts are dropped: "/a::/b;/c" gives /a, /b and
    // /c.
    for (const QByteArray& dir : ldLibraryPath.split(':')) {
        for (const QByteArray& part : dir.split(';'))
            if (!part.isEmpty()) dirs << QString::fromLocal8Bit(part);
    }
    AddConfigDirs(configFile, dirs, 0);
    dirs << QStringLiteral("/lib64") << QStringLiteral("/usr/lib64") << QStringLiteral("/lib")
         << QStringLiteral("/usr/lib");
    // removeDuplicates keeps the first occurrence, so the earlier sources keep their priority.
    dirs.removeDuplicates();
    return dirs;
}

QStringList LibrarySearchDirs() {
    return LibrarySearchDirs(qgetenv("LD_LIBRARY_PATH"), QStringLiteral("/etc/ld.so.conf"));
}

QString FindLibraryFile(const QString& name, const QStringList& dirs) {
    if (name.trimmed().isEmpty()) return {};
    // A name with a '/' is taken as a path, relative to the working folder, and is not searched
    // for.
    if (name.contains(QLatin1Char('/'))) {
        const QFileInfo info(name);
        return info.isFile() ? info.absoluteFilePath() : QString();
    }
    for (const QString& dir : dirs) {
        const QFileInfo info(QDir(dir), name);
        if (info.isFile()) return info.absoluteFilePath();
    }
    return {};
}

}  // namespace quorvel
