#include "instruments/visa_binding.h"

#include <dlfcn.h>
#include <link.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <cstdlib>

#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "platform/dialogs/dialogs.h"

#ifndef QV_PROGRAM_VERSION
#define QV_PROGRAM_VERSION ""
#endif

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

QString VersionFromHandle(void* handle, const QString& path) {
    if (auto fn = reinterpret_cast<QvVisaVersionFn>(dlsym(handle, "qvVisaVersion"))) {
        const QString v = FourPartVersion(QString::fromLatin1(fn()));
        if (!v.isEmpty()) return v;
    }
    const QString v = SonameVersion(path);
    return v.isEmpty() ? QString::fromLatin1(kNoVersionText) : v;
}

QString HandlePath(void* handle, const QString& fallback) {
    struct link_map* map = nullptr;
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

VisaLibrary::VisaLibrary()
    : systemName_(QString::fromLatin1(kSystemVisaLibrary)), exit_([](int code) { std::_Exit(code); }) {}

VisaLibrary::~VisaLibrary() = default;  // the library stays mapped until the process ends

bool VisaLibrary::LoadVisaLibrary() {
    if (VisaLibraryHandle) return true;

    // The environment's choice is taken alone: a test or a user who names a library must not end
    // up talking to real instruments through another one.
    QStringList candidates;
    const QByteArray env = qgetenv(kVisaLibraryEnv);
    if (!env.isEmpty()) {
        candidates << QString::fromLocal8Bit(env);
    } else {
        if (!systemName_.isEmpty()) candidates << systemName_;
        QString dir = programDir_;
        if (dir.isEmpty() && QCoreApplication::instance()) dir = QCoreApplication::applicationDirPath();
        if (!dir.isEmpty()) candidates << QDir(dir).filePath(QString::fromLatin1(kOwnVisaLibrary));
    }

    void* handle = nullptr;
    QString name;
    for (const QString& candidate : candidates) {
        handle = dlopen(candidate.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
        if (handle) {
            name = candidate;
            break;
        }
    }
    if (!handle) {
        ReportLoadFailure();
        return false;
    }

    VisaLibraryHandle = handle;
    loadedPath_ = HandlePath(handle, name);
    if (!BindEntryPoints()) {
        AppDialogs().MessageDlg(MessageText(291), DialogKind::Error, buttons::kOk);
        UnloadVisaLibrary();
        exit_(1);
        return false;  // only reached when the exit service returns (tests)
    }
    return true;
}

bool VisaLibrary::BindEntryPoints() {
    auto bind = [this](const char* symbol, auto& slot) {
        slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(dlsym(VisaLibraryHandle, symbol));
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
    if (VisaLibraryHandle) dlclose(VisaLibraryHandle);
    VisaLibraryHandle = nullptr;
    api_ = VisaEntryPoints{};
    loadedPath_.clear();
}

QString VisaLibrary::VersionText() const {
    if (!VisaLibraryHandle) return QString::fromLatin1(kNoVersionText);
    return VersionFromHandle(VisaLibraryHandle, loadedPath_);
}

VisaLibrary& AppVisaLibrary() {
    static VisaLibrary library;
    return library;
}

QString FileVersionText(const QString& fileName) {
    const QString name = fileName.trimmed();
    if (name.isEmpty()) {
        QString v;
        if (QCoreApplication::instance()) v = FourPartVersion(QCoreApplication::applicationVersion());
        if (v.isEmpty()) v = FourPartVersion(QString::fromLatin1(QV_PROGRAM_VERSION));
        return v.isEmpty() ? QString::fromLatin1(kNoVersionText) : v;
    }
    VisaLibrary& visa = AppVisaLibrary();
    if (visa.IsLoaded() &&
        QFileInfo(name).canonicalFilePath() == QFileInfo(visa.LoadedPath()).canonicalFilePath())
        return visa.VersionText();
    // Only our own library is opened to ask it; any other file is judged by its name, so that
    // looking at a version never runs a foreign library's initialisation.
    if (QFileInfo(name).fileName().startsWith(QLatin1String("libqvvisa")) && QFileInfo::exists(name)) {
        if (void* handle = dlopen(name.toLocal8Bit().constData(), RTLD_LAZY | RTLD_LOCAL)) {
            const QString v = VersionFromHandle(handle, name);
            dlclose(handle);
            return v;
        }
    }
    const QString v = SonameVersion(name);
    return v.isEmpty() ? QString::fromLatin1(kNoVersionText) : v;
}

}  // namespace quorvel
