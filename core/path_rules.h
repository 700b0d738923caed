#pragma once

// The rules for paths that come from files and settings, in one place: trees copied from Windows
// may hold "\" separators, drive letters and names in another case; data files name paths below
// the data root. Everything that turns such a text into a path goes through these routines.

#include <QString>

namespace quorvel {

// "\" separators become "/".
QString ToForwardSlashes(QString path);

// The folder with a trailing "/" added when it has none; an empty text stays empty.
QString WithTrailingSlash(const QString& folder);

// True for "C:\..." and "C:/..." paths, which name nothing on this system.
bool IsWindowsDrivePath(const QString& path);

// When an absolute path does not exist, looks its components up regardless of case and returns
// the existing spelling as far as one exists; the components after that keep their own spelling.
// Keeps a trailing "/". Relative and existing paths come back unchanged.
QString ResolvePathCaseInsensitive(const QString& path);

// Whether `path` names the folder `root` or something below it. Both may use "\"; a relative path
// is taken relative to root. The test is on the cleaned text (".." steps are applied first, so
// "root/../x" is outside); symbolic links are not followed.
bool IsPathUnderRoot(const QString& path, const QString& root);

}  // namespace quorvel
