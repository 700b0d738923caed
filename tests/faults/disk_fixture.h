// Real file-system faults for the writers' tests. CI runs as root, for whom a chmod'ed folder
// stays writable, so the faults are made the way the kernel really reports them:
// - a missing folder, and a plain file where the folder should be;
// - a file-size limit (RLIMIT_FSIZE with SIGXFSZ ignored): writes past it fail with EFBIG;
// - a read-only folder and a full one: a tmpfs mounted in a private mount namespace (read-only
//   remount, or a 2 MiB tmpfs filled up: ENOSPC).
// Each case runs in a forked child, so the limit and the mounts never reach the test process; the
// child sends what it saw back through a pipe and leaves with _exit (the parent's temporary
// folders are not its to remove). Where the namespace is not allowed the case is skipped.

#pragma once

#include <QByteArray>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <functional>

namespace quorvel::disk_faults {

enum class DiskFault { MissingFolder, FileForFolder, FileTooBig, ReadOnly, Full };

inline const char* FaultName(DiskFault f) {
    switch (f) {
        case DiskFault::MissingFolder:
            return "missing folder";
        case DiskFault::FileForFolder:
            return "a file where the folder should be";
        case DiskFault::FileTooBig:
            return "file size limit (EFBIG)";
        case DiskFault::ReadOnly:
            return "read-only folder";
        case DiskFault::Full:
            return "full disk (ENOSPC)";
    }
    return "?";
}

inline constexpr DiskFault kAllFaults[] = {DiskFault::MissingFolder, DiskFault::FileForFolder,
                                           DiskFault::FileTooBig, DiskFault::ReadOnly, DiskFault::Full};

// Bytes of the file the failed save must keep.
inline const QByteArray kOldBytes = "[Old]\r\nKept=1\r\n";
// The file-size limit: larger than the old file, smaller than anything the writers write.
inline constexpr rlim_t kSizeLimit = 48;

inline bool WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size() &&
           file.flush();
}

inline QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What the child saw of one failed save and of the save after it.
struct Outcome {
    static Outcome Skipped(const QString& why) {
        Outcome o;
        o.skipped = true;
        o.note = why;
        return o;
    }

    bool skipped = false;
    QString note;      // why skipped, or what the child could not prepare
    QStringList seen;  // panel lines and box texts the failed save produced
    bool targetExists = false;
    QByteArray targetBytes;   // the file at the chosen path after the failed save
    QStringList leftovers;    // other files in the folder after it (temporary files)
    QStringList seenAfter;    // panel lines and box texts of the save once the disk is fine
    bool savedAfter = false;  // that save left a non-empty file
};

inline QDataStream& operator<<(QDataStream& s, const Outcome& o) {
    return s << o.skipped << o.note << o.seen << o.targetExists << o.targetBytes << o.leftovers << o.seenAfter
             << o.savedAfter;
}
inline QDataStream& operator>>(QDataStream& s, Outcome& o) {
    return s >> o.skipped >> o.note >> o.seen >> o.targetExists >> o.targetBytes >> o.leftovers >>
           o.seenAfter >> o.savedAfter;
}

// Runs body in a forked child and returns its outcome. A child that dies reports that in note.
inline Outcome RunInChild(const std::function<Outcome()>& body) {
    int fds[2];
    if (pipe(fds) != 0) return Outcome::Skipped(QStringLiteral("no pipe"));
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out << body();
        }
        qint64 done = 0;
        while (done < bytes.size()) {
            const ssize_t n = write(fds[1], bytes.constData() + done, size_t(bytes.size() - done));
            if (n <= 0) break;
            done += n;
        }
        close(fds[1]);
        _exit(0);
    }
    close(fds[1]);
    QByteArray bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        bytes.append(buffer, n);
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    Outcome outcome;
    QDataStream in(bytes);
    in >> outcome;
    if (in.status() != QDataStream::Ok)
        outcome.note = QStringLiteral("the child ended without an outcome, status %1").arg(status);
    return outcome;
}

// In the child: a private mount namespace, so the tmpfs below stays the child's.
inline QString EnterPrivateMounts() {
    if (unshare(CLONE_NEWNS) != 0)
        return QStringLiteral("unshare(CLONE_NEWNS) not allowed: ") + strerror(errno);
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return QStringLiteral("making the mounts private failed: ") + strerror(errno);
    return QString();
}

// One prepared fault around folder/fileName. Made in the child.
class FaultSite {
  public:
    FaultSite(DiskFault fault, const QString& base, const QString& fileName)
        : fault_(fault), base_(base), fileName_(fileName) {}

    // Empty when the fault is in place; else why not (the case is skipped).
    QString Prepare() {
        switch (fault_) {
            case DiskFault::MissingFolder:
                folder_ = base_ + "/missing";
                return QString();
            case DiskFault::FileForFolder:
                folder_ = base_ + "/blocked";
                return WriteBytes(folder_, "not a folder") ? QString()
                                                           : QStringLiteral("cannot make the file");
            case DiskFault::FileTooBig: {
                folder_ = base_ + "/limited";
                QDir().mkpath(folder_);
                if (!WriteBytes(Target(), kOldBytes)) return QStringLiteral("cannot write the old file");
                std::signal(SIGXFSZ, SIG_IGN);
                getrlimit(RLIMIT_FSIZE, &saved_);
                rlimit limit = saved_;
                limit.rlim_cur = kSizeLimit;
                if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return QStringLiteral("setrlimit failed");
                return QString();
            }
            case DiskFault::ReadOnly:
            case DiskFault::Full: {
                folder_ = base_ + (fault_ == DiskFault::Full ? "/full" : "/readonly");
                QDir().mkpath(folder_);
                if (QString why = EnterPrivateMounts(); !why.isEmpty()) return why;
                const QByteArray dir = QFile::encodeName(folder_);
                if (mount("tmpfs", dir.constData(), "tmpfs", 0, "size=2m") != 0)
                    return QStringLiteral("mounting a tmpfs failed: ") + strerror(errno);
                if (!WriteBytes(Target(), kOldBytes)) return QStringLiteral("cannot write the old file");
                if (fault_ == DiskFault::ReadOnly) {
                    if (mount("tmpfs", dir.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=2m") != 0)
                        return QStringLiteral("the read-only remount failed: ") + strerror(errno);
                    return QString();
                }
                QFile filler(Filler());
                if (!filler.open(QIODevice::WriteOnly)) return QStringLiteral("no filler");
                const QByteArray block(4096, 'x');
                while (filler.write(block) == block.size() && filler.flush()) {
                }
                return QString();
            }
        }
        return QStringLiteral("unknown fault");
    }

    // Takes the fault away where the user could: room again, the limit lifted. Returns the
    // folder the next save goes to (a good folder beside it where the folder itself stays bad).
    QString Heal() {
        switch (fault_) {
            case DiskFault::FileTooBig:
                setrlimit(RLIMIT_FSIZE, &saved_);
                return folder_;
            case DiskFault::Full:
                QFile::remove(Filler());
                return folder_;
            default: {
                const QString good = base_ + "/good";
                QDir().mkpath(good);
                return good;
            }
        }
    }

    bool HasOldFile() const {
        return fault_ == DiskFault::FileTooBig || fault_ == DiskFault::ReadOnly || fault_ == DiskFault::Full;
    }
    QString Folder() const { return folder_; }
    QString Target() const { return folder_ + "/" + fileName_; }
    QString Filler() const { return folder_ + "/filler.bin"; }

    // Files in the folder other than the target and the filler.
    QStringList Leftovers() const {
        QStringList names =
            QDir(folder_).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
        names.removeAll(fileName_);
        names.removeAll(QStringLiteral("filler.bin"));
        return names;
    }

  private:
    DiskFault fault_;
    QString base_;
    QString fileName_;
    QString folder_;
    rlimit saved_{};
};

}  // namespace quorvel::disk_faults
