#pragma once

// Reading a whole file from the user's disk (settings, projects, packages, tables, the translation
// table). Only a regular file is read, and only up to a size far above any real one: a FIFO in its
// place would block the open until someone writes into it, and a link to a device such as
// /dev/zero would be read until memory runs out. Such a file reads as missing; the caller says so.

#include <QByteArray>
#include <QIODevice>
#include <QString>

class QFile;

namespace quorvel {

// The largest file read whole: a table of a million rows is about 30 MB; the program's own files
// are far smaller.
inline constexpr qint64 kMaxReadFileBytes = qint64{64} * 1024 * 1024;

enum class FileReadStatus {
    Read,        // the bytes are the file's
    Missing,     // nothing at the path (or a dangling link)
    NotRegular,  // a FIFO, a device, a socket or a folder: not opened at all
    TooLarge,    // a regular file larger than the cap
    Failed,      // there, but the open or a read failed (no permission, an I/O error)
};

struct FileBytes {
    FileReadStatus status = FileReadStatus::Missing;
    QByteArray bytes;  // only with Read
    QString error;     // why the file was not read; empty with Read and Missing
};

// Why a file of that status was not read, as a line shows it ("not a regular file", "larger
// than 64 MB"); empty for Read and Missing, the system's reason for Failed comes with FileBytes.
QString FileRefusalText(FileReadStatus status, qint64 maxBytes = kMaxReadFileBytes);

// The whole file at path (links followed) when it is a regular file of at most maxBytes.
FileBytes ReadRegularFile(const QString& path, qint64 maxBytes = kMaxReadFileBytes);

// What ReadRegularFile would answer, as far as the file's status tells without opening it:
// Missing, NotRegular, TooLarge, Failed (the status cannot be had), else Read.
FileReadStatus CheckRegularFile(const QString& path, qint64 maxBytes = kMaxReadFileBytes);

// What ReadRegularFile would answer short of reading (no bytes): the file is opened and closed
// again, so one that is there but may not be read (no permission) answers Failed with the
// system's reason, as the read would.
FileBytes ProbeRegularFile(const QString& path, qint64 maxBytes = kMaxReadFileBytes);

// Opens `file` (its name set) for reading when it is a regular file, of any size (for readers
// without a cap: chart files, CSV imports): Read when it is open; NotRegular when it is no
// regular file (nothing opened, or closed again should one have been put at the path in
// between); Missing or Failed when the open failed (the file's errorString says why).
FileReadStatus OpenRegularFile(QFile& file, QIODevice::OpenMode extraMode = {});

// True for a path that exists (links followed) and is not a regular file: nothing may be written
// over it (a rewrite through a link to a device would put a file in the device's place).
bool ExistsButNotRegular(const QString& path);

// True when anything is at the path, a link to nothing or in a loop included: something the user
// put there and would look for, where a reader that follows links finds nothing.
bool SomethingAt(const QString& path);

// True for a path that is a link (or a chain of links) to nothing, in a loop, or whose target does
// not lie inside folder or below it; false for anything else at the path, and for nothing there.
bool LinkLeavesFolder(const QString& path, const QString& folder);
// Why such a link is not followed: "a link to nothing, in a loop or out of " and the folder.
QString LinkRefusalText(const QString& folder);

}  // namespace quorvel
