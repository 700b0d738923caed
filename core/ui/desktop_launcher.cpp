/*
 * Hands launches to Qt: a program starts detached with its argument list and working folder, and a
 * document opens by its local-file URL.
 */
#include "core/ui/desktop_launcher.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace quorvel {

bool DesktopLauncher::StartDetached(const QString& program, const QStringList& arguments,
                                    const QString& workingFolder) {
    return QProcess::startDetached(program, arguments, workingFolder);
}

bool DesktopLauncher::OpenDocument(const QString& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

}  // namespace quorvel
