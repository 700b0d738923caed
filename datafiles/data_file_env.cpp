/*
 * Implements the environment's accessors, each of which falls back to the program's own panel,
 * dialogs service or local clock when no override is set, and the path resolution that turns a
 * caller's or file's path into one that names a file here.
 */
#include "datafiles/data_file_env.h"

#include <QDir>

#include "core/data_paths.h"
#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "core/path_rules.h"
#include "platform/dialogs/dialogs.h"

namespace quorvel {

void DataFileEnv::SetFolders(const DataPaths& paths) {
    ProgramFolder = paths.ProgramFolder;
    DataFileFolder = paths.DataFileFolder;
    CableFolder = paths.CableFolder;
    LisnFolder = paths.LisnFolder;
    AmpFolder = paths.AmplifierFolder;
    AntFolder = paths.AntennaFolder;
}

QString DataFileEnv::Text(int number) const {
    return Catalogue->Text(number);
}

MessagePanel& DataFileEnv::Panel() const {
    return Messages ? *Messages : MainMessagePanel();
}

Dialogs& DataFileEnv::Boxes() const {
    return Prompts ? *Prompts : AppDialogs();
}

QDateTime DataFileEnv::CurrentTime() const {
    return Now ? Now() : QDateTime::currentDateTime();
}

void DataFileEnv::AddMessage(int colour, const QString& text) const {
    Panel().AddMessage(colour, text);
}

QString DataFileEnv::ResolvePath(const QString& path) const {
    if (path.isEmpty()) return path;
    QString p = ToForwardSlashes(path);
    // A relative path is joined to the program folder, except one that the Windows drive check
    // accepts, which stays as given.
    if (QDir::isRelativePath(p) && !IsWindowsDrivePath(p)) p = QDir(ProgramFolder).filePath(p);
    const bool folder = p.endsWith(QLatin1Char('/'));
    p = QDir::cleanPath(p);
    // cleanPath drops a trailing "/", so "data/" would come back as "data"; the flag restores it
    // so that a folder path still ends in "/".
    if (folder && !p.endsWith(QLatin1Char('/'))) p += QLatin1Char('/');
    return ResolvePathCaseInsensitive(p);
}

QString FileNameOf(const QString& path) {
    const QString p = ToForwardSlashes(path);
    // lastIndexOf gives -1 when there is no "/", so mid(0) returns the whole text: "a\b.lim" gives
    // "b.lim" and "b.lim" stays "b.lim".
    return p.mid(p.lastIndexOf(QLatin1Char('/')) + 1);
}

}  // namespace quorvel
