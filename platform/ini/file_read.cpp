#include "platform/ini/file_read.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

#include <algorithm>
#include <limits>

namespace quorvel {

namespace {

FileBytes Refused(FileReadStatus status, const QString& error) {
    FileBytes result;
    result.status = status;
    result.error = error;
    return result;
}

FileBytes Refused(FileReadStatus status, qint64 maxBytes) {
    return Refused(status, FileRefusalText(status, maxBytes));
}

#ifdef Q_OS_UNIX

QString ErrnoText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

FileReadStatus StatusOf(const struct stat& st, qint64 maxBytes) {
    if (!S_ISREG(st.st_mode)) return FileReadStatus::NotRegular;
    if (st.st_size > maxBytes) return FileReadStatus::TooLarge;
    return FileReadStatus::Read;
}

// Opens the file for reading when it is a regular file within the cap: Read with *fd open (and
// *st its status), else why not with nothing open. Looked at before anything is opened (opening
// a device may do something by itself), opened without blocking and checked again on the open
// file: a FIFO put at the path in between neither blocks the open nor gets read.
FileBytes OpenChecked(const QString& path, qint64 maxBytes, int* fd, struct stat* st) {
    const QByteArray name = QFile::encodeName(path);
    if (::stat(name.constData(), st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return {};
        return Refused(FileReadStatus::Failed, ErrnoText(errno));
    }
    if (const FileReadStatus status = StatusOf(*st, maxBytes); status != FileReadStatus::Read)
        return Refused(status, maxBytes);
    do {
        *fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (*fd < 0 && errno == EINTR);
    if (*fd < 0) {
        if (errno == ENOENT) return {};
        return Refused(FileReadStatus::Failed, ErrnoText(errno));
    }
    FileBytes result;
    if (::fstat(*fd, st) != 0) {
        result = Refused(FileReadStatus::Failed, ErrnoText(errno));
    } else if (const FileReadStatus status = StatusOf(*st, maxBytes); status != FileReadStatus::Read) {
        result = Refused(status, maxBytes);
    } else {
        result.status = FileReadStatus::Read;
        return result;
    }
    ::close(*fd);
    *fd = -1;
    return result;
}

#endif

}  // namespace

QString FileRefusalText(FileReadStatus status, qint64 maxBytes) {
    switch (status) {
        case FileReadStatus::NotRegular:
            return QStringLiteral("not a regular file");
        case FileReadStatus::TooLarge:
            return QStringLiteral("larger than %1 MB").arg(maxBytes / (1024 * 1024));
        default:
            return {};
    }
}

#ifdef Q_OS_UNIX

FileBytes ReadRegularFile(const QString& path, qint64 maxBytes) {
    int fd = -1;
    struct stat st {};
    FileBytes result = OpenChecked(path, maxBytes, &fd, &st);
    if (result.status != FileReadStatus::Read) return result;
    // Room for one byte more than the file holds, to see it grow while it is read; never more
    // than one byte past the cap.
    QByteArray bytes(static_cast<qsizetype>(std::min<qint64>(st.st_size, maxBytes) + 1), Qt::Uninitialized);
    qint64 done = 0;
    for (;;) {
        if (done == bytes.size()) {
            if (done > maxBytes) {
                result = Refused(FileReadStatus::TooLarge, maxBytes);
                break;
            }
            bytes.resize(
                static_cast<qsizetype>(std::min<qint64>(maxBytes + 1, std::max<qint64>(2 * done, 4096))));
        }
        const ssize_t n = ::read(fd, bytes.data() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            result = Refused(FileReadStatus::Failed, ErrnoText(errno));
            break;
        }
        if (n == 0) break;
        done += n;
    }
    if (result.status == FileReadStatus::Read) {
        bytes.truncate(static_cast<qsizetype>(done));
        result.bytes = std::move(bytes);
    }
    ::close(fd);
    return result;
}

FileBytes ProbeRegularFile(const QString& path, qint64 maxBytes) {
    int fd = -1;
    struct stat st {};
    FileBytes result = OpenChecked(path, maxBytes, &fd, &st);
    if (fd >= 0) ::close(fd);
    return result;
}

FileReadStatus CheckRegularFile(const QString& path, qint64 maxBytes) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? FileReadStatus::Missing : FileReadStatus::Failed;
    return StatusOf(st, maxBytes);
}

bool ExistsButNotRegular(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && !S_ISREG(st.st_mode);
}

#else

namespace {

// Opens file (its name set) for reading when it is a regular file within the cap: Read when it
// is open, else why not.
FileBytes OpenChecked(QFile& file, qint64 maxBytes) {
    const QFileInfo info(file.fileName());
    if (!info.exists()) return {};
    if (!info.isFile()) return Refused(FileReadStatus::NotRegular, maxBytes);
    if (info.size() > maxBytes) return Refused(FileReadStatus::TooLarge, maxBytes);
    if (!file.open(QIODevice::ReadOnly)) return Refused(FileReadStatus::Failed, file.errorString());
    FileBytes result;
    result.status = FileReadStatus::Read;
    return result;
}

}  // namespace

FileBytes ReadRegularFile(const QString& path, qint64 maxBytes) {
    QFile file(path);
    FileBytes result = OpenChecked(file, maxBytes);
    if (result.status != FileReadStatus::Read) return result;
    result.bytes = file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError) return Refused(FileReadStatus::Failed, file.errorString());
    if (result.bytes.size() > maxBytes) return Refused(FileReadStatus::TooLarge, maxBytes);
    return result;
}

FileBytes ProbeRegularFile(const QString& path, qint64 maxBytes) {
    QFile file(path);
    return OpenChecked(file, maxBytes);
}

FileReadStatus CheckRegularFile(const QString& path, qint64 maxBytes) {
    const QFileInfo info(path);
    if (!info.exists()) return FileReadStatus::Missing;
    if (!info.isFile()) return FileReadStatus::NotRegular;
    return info.size() > maxBytes ? FileReadStatus::TooLarge : FileReadStatus::Read;
}

bool ExistsButNotRegular(const QString& path) {
    const QFileInfo info(path);
    return info.exists() && !info.isFile();
}

#endif

bool SomethingAt(const QString& path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

bool LinkLeavesFolder(const QString& path, const QString& folder) {
    const QFileInfo info(path);
    if (!info.isSymLink()) return false;
    // A link to nothing or in a loop: the test for existence follows the link and fails. Asked
    // first, because for a loop the real path comes back as the link's own path, inside.
    if (!info.exists()) return true;
    // The real path of the target, every link resolved.
    const QString target = info.canonicalFilePath();
    const QString bound = QDir(folder).canonicalPath();
    if (target.isEmpty() || bound.isEmpty()) return true;
    return !target.startsWith(bound.endsWith(QLatin1Char('/')) ? bound : bound + QLatin1Char('/'));
}

QString LinkRefusalText(const QString& folder) {
    return QStringLiteral("a link to nothing, in a loop or out of ") + QDir::toNativeSeparators(folder);
}

FileReadStatus OpenRegularFile(QFile& file, QIODevice::OpenMode extraMode) {
    // Looked at before the open: opening a FIFO waits until someone writes into it.
    const FileReadStatus status = CheckRegularFile(file.fileName(), std::numeric_limits<qint64>::max());
    if (status == FileReadStatus::NotRegular) return status;
    if (!file.open(QIODevice::ReadOnly | extraMode))
        return status == FileReadStatus::Missing ? FileReadStatus::Missing : FileReadStatus::Failed;
    // Looked at again on the open file: a device put at the path would be read without end.
    if (file.isSequential()) {
        file.close();
        return FileReadStatus::NotRegular;
    }
    return FileReadStatus::Read;
}

}  // namespace quorvel
