#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/utsname.h>
#include <unistd.h>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QUrl>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "core/path_rules.h"
#include "core/utils_os.h"
#include "platform/ini/file_read.h"

namespace quorvel {

namespace {

// The running system answers as the newest version the program knows, well above the refusal
// threshold of start-up.
constexpr int kCurrentSystemCode = 11;

// Leading decimal digits of text from pos; -1 when there are none.
int LeadingNumber(const QString& text, qsizetype& pos) {
    const qsizetype start = pos;
    while (pos < text.size() && text[pos].isDigit()) ++pos;
    if (pos == start) return -1;
    return text.mid(start, pos - start).toInt();
}

QString BaseName(const QString& path) {
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

QByteArray ReadProcFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QByteArray();
    return f.readAll();
}

// The names a process is known by: its command name, its executable (path and base name) and
// its first argument (path and base name).
QStringList ProcessNames(const QString& procDir) {
    QStringList names;
    const QString comm = QString::fromLocal8Bit(ReadProcFile(procDir + QLatin1String("/comm"))).trimmed();
    if (!comm.isEmpty()) names << comm;
    const QString exe = QFile::symLinkTarget(procDir + QLatin1String("/exe"));
    if (!exe.isEmpty()) names << exe << BaseName(exe);
    const QByteArray cmdline = ReadProcFile(procDir + QLatin1String("/cmdline"));
    const QString argv0 = QString::fromLocal8Bit(cmdline.left(cmdline.indexOf('\0')));
    if (!argv0.isEmpty()) names << argv0 << BaseName(argv0);
    return names;
}

bool IsZombie(const QString& procDir) {
    // "pid (comm) S ...": the state follows the last ")".
    const QByteArray stat = ReadProcFile(procDir + QLatin1String("/stat"));
    const qsizetype close = stat.lastIndexOf(')');
    return close >= 0 && close + 2 < stat.size() && stat[close + 2] == 'Z';
}

// Process ids (other than our own) that match `name`, from /proc.
QList<pid_t> MatchingProcesses(const QString& name) {
    QList<pid_t> pids;
    if (name.isEmpty()) return pids;
    const pid_t self = getpid();
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool ok = false;
        const pid_t pid = static_cast<pid_t>(entry.toInt(&ok));
        if (!ok || pid <= 0 || pid == self) continue;
        const QString procDir = QLatin1String("/proc/") + entry;
        if (IsZombie(procDir)) continue;
        for (const QString& candidate : ProcessNames(procDir)) {
            if (candidate.compare(name, Qt::CaseInsensitive) == 0) {
                pids << pid;
                break;
            }
        }
    }
    return pids;
}

// The running kernel's release text ("6.1.0-18-amd64"); empty when it cannot be queried.
QString RunningRelease() {
    utsname u{};
    if (uname(&u) != 0) return QString();
    return QString::fromLatin1(u.release);
}

}  // namespace

// Nothing is compiled: a mask as long as a damaged project value costs a walk over it, no more.
// The one backtracking point makes the walk linear in the name for each "*".
bool FileNameMatchesMask(QStringView name, QStringView mask) {
    qsizetype n = 0, m = 0;
    qsizetype starMask = -1, starName = 0;
    while (n < name.size()) {
        if (m < mask.size() && mask[m] == u'*') {
            starMask = m++;
            starName = n;
        } else if (m < mask.size() && (mask[m] == u'?' || mask.sliced(m, 1).compare(
                                                              name.sliced(n, 1), Qt::CaseInsensitive) == 0)) {
            ++m;
            ++n;
        } else if (starMask >= 0) {
            m = starMask + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == u'*') ++m;
    return m == mask.size();
}

QString KernelVersionText(const QString& release) {
    qsizetype pos = 0;
    const int major = LeadingNumber(release, pos);
    if (major < 0) return QString();
    int minor = 0;
    if (pos < release.size() && release[pos] == QLatin1Char('.')) {
        ++pos;
        minor = std::max(0, LeadingNumber(release, pos));
    }
    return QString::number(major) + QLatin1Char('-') + QString::number(minor);
}

int WindowsVersionCode() {
    return WindowsVersionText().isEmpty() ? -1 : kCurrentSystemCode;
}

QString WindowsVersionText() {
    return KernelVersionText(RunningRelease());
}

std::optional<bool> IsWindows64() {
    utsname u{};
    if (uname(&u) != 0) return std::nullopt;
    return QByteArray(u.machine).contains("64");
}

bool KillProcessByName(const QString& name) {
    bool result = false;
    for (pid_t pid : MatchingProcesses(name)) result = ::kill(pid, SIGTERM) == 0;
    return result;
}

bool IsProcessRunning(const QString& name) {
    return !MatchingProcesses(name).isEmpty();
}

void ListFilesRecursive(const QString& root, const QString& pattern, QStringList& list) {
    const QString normalizedPattern = ToForwardSlashes(pattern);
    const QString normalizedRoot = ToForwardSlashes(root);

    const qsizetype slash = normalizedPattern.lastIndexOf(QLatin1Char('/'));
    const QString folder = normalizedPattern.left(slash + 1);
    const QString mask = normalizedPattern.mid(slash + 1);
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);

    QString relativeFolder = folder;
    if (!normalizedRoot.isEmpty()) relativeFolder.remove(normalizedRoot, Qt::CaseSensitive);
    // Compared by our own matcher, not as a name filter: the mask is often a plain file name
    // from a project, which Qt would compile as a pattern (and warn about in full when it cannot).
    const QStringList files = dir.entryList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    for (const QString& file : files)
        if (FileNameMatchesMask(file, mask)) list.append(relativeFolder + file);

    // Symbolic links to folders are not followed: a link back up the tree would never end.
    const QStringList subFolders = dir.entryList(
        QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name | QDir::IgnoreCase);
    for (const QString& sub : subFolders) {
        if (sub.startsWith(QLatin1Char('.'))) continue;
        ListFilesRecursive(root, folder + sub + QLatin1Char('/') + mask, list);
    }
}

bool GetLocalIpAddresses(QStringList& list) {
    list.clear();
    for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback()) {
            list.append(address.toString());
        }
    }
    return true;
}

bool OpenLink(const QString& target) {
    const QUrl url(target.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) return false;
    return QDesktopServices::openUrl(url);
}

namespace {

// Opens the file at path for writing (with `flags` added: O_APPEND, O_TRUNC), making it when
// missing, only when it is a regular file: anything else there is refused before an open (a FIFO
// would hold the open until a reader comes, for good at the close), and the open file is looked
// at again (something put at the path in between; the open does not wait for it). Hands the
// descriptor to `file`, which closes it. False with the reason in *error.
bool OpenRegularForWriting(QFile& file, const QString& path, int flags, QIODevice::OpenMode mode,
                           QString* error) {
    const auto refuse = [&](const QString& why) {
        if (error) *error = why;
        return false;
    };
    const QString notRegular = FileRefusalText(FileReadStatus::NotRegular);
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::stat(name.constData(), &st) == 0 && !S_ISREG(st.st_mode)) return refuse(notRegular);
    int fd = -1;
    do {
        fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return refuse(QString::fromLocal8Bit(std::strerror(errno)));
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return refuse(notRegular);
    }
    if (!file.open(fd, mode, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return refuse(file.errorString());
    }
    return true;
}

}  // namespace

bool EmptyRegularFile(const QString& path, QString* error) {
    QFile file;
    return OpenRegularForWriting(file, path, O_TRUNC, QIODevice::WriteOnly, error);
}

bool AppendWholeBytes(const QString& path, const QByteArray& bytes, QString* error) {
    // Unbuffered: a failed write must not stay in a buffer that the close would write later,
    // after the file has been cut back.
    QFile file;
    if (!OpenRegularForWriting(file, path, O_APPEND,
                               QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered, error))
        return false;
    const qint64 before = file.size();
    if (file.write(bytes) == bytes.size()) return true;
    if (error) *error = file.errorString();
    file.resize(before);
    return false;
}

}  // namespace quorvel
