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
#include <csignal>

#include "core/path_rules.h"
#include "core/utils_os.h"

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

bool AppendWholeBytes(const QString& path, const QByteArray& bytes, QString* error) {
    // Unbuffered: a failed write must not stay in a buffer that the close would write later,
    // after the file has been cut back.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        if (error) *error = file.errorString();
        return false;
    }
    const qint64 before = file.size();
    if (file.write(bytes) == bytes.size()) return true;
    if (error) *error = file.errorString();
    file.resize(before);
    return false;
}

}  // namespace quorvel
