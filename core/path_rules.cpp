/*
 * Turns path texts from files and settings into usable paths: backslashes become slashes, folders
 * get a trailing slash, drive-letter paths are detected, missing absolute paths are looked up
 * regardless of case, and a path is tested against a root folder. ResolvePathCaseInsensitive
 * rebuilds a path component by component from "/", joining with WithTrailingSlash. IsPathUnderRoot
 * runs both texts through ToForwardSlashes and QDir::cleanPath before it compares them.
 */
#include "core/path_rules.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

namespace quorvel {

QString ToForwardSlashes(QString path) {
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path;
}

QString WithTrailingSlash(const QString& folder) {
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/'))) return folder;
    return folder + QLatin1Char('/');
}

bool IsWindowsDrivePath(const QString& path) {
    static const QRegularExpression kDrive(QStringLiteral("^[A-Za-z]:[\\\\/]"));
    return kDrive.match(path).hasMatch();
}

QString ResolvePathCaseInsensitive(const QString& path) {
    if (path.isEmpty() || QFileInfo::exists(path) || !QDir::isAbsolutePath(path)) return path;
    const bool trailingSlash = path.endsWith(QLatin1Char('/'));
    const QStringList parts = QDir::cleanPath(path).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString current = QStringLiteral("/");
    // After one component is not found, the folders below it cannot be listed, so no further
    // lookup is tried.
    bool searching = true;  // once a component is missing, the rest is kept as spelled
    for (const QString& part : parts) {
        const QString exact = WithTrailingSlash(current) + part;
        if (!searching || QFileInfo::exists(exact)) {
            current = exact;
            continue;
        }
        const QStringList entries = QDir(current).entryList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        QString found;
        for (const QString& entry : entries) {
            if (entry.compare(part, Qt::CaseInsensitive) == 0) {
                found = entry;
                break;
            }
        }
        // A miss keeps the component as spelled and ends the search for every later component.
        searching = !found.isEmpty();
        current = WithTrailingSlash(current) + (searching ? found : part);
    }
    return trailingSlash ? WithTrailingSlash(current) : current;
}

bool IsPathUnderRoot(const QString& path, const QString& root) {
    if (root.isEmpty()) return false;
    const QString cleanRoot = QDir::cleanPath(ToForwardSlashes(root));
    QString candidate = ToForwardSlashes(path);
    // The relative part is joined before cleaning, so its ".." steps can climb out: root "/d" with
    // "../x" cleans to "/x", which is outside.
    if (QDir::isRelativePath(candidate)) candidate = cleanRoot + QLatin1Char('/') + candidate;
    candidate = QDir::cleanPath(candidate);
    if (candidate == cleanRoot) return true;
    // The added "/" keeps a sibling with a longer name out: "/data2/f" does not start with
    // "/data/".
    return candidate.startsWith(WithTrailingSlash(cleanRoot));
}

}  // namespace quorvel
