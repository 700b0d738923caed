#pragma once

// A piece of a test run in a forked child with a deadline and budgets, for code that would block
// for ever or read without end when it is wrong (a FIFO opened for reading, /dev/zero read whole):
// the test then fails with how the child ended instead of hanging or taking the machine's memory
// and disk. The deadline is a watchdog, never a measure: a correct body ends at once.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <exception>
#include <functional>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quorvel::test {

struct ChildOutcome {
    bool returned = false;  // the body returned; text is what it returned
    QString text;           // else how the child ended
};

namespace guarded_child_detail {

// The data segment the process maps now (VmData), in bytes; 0 when unknown.
inline rlim_t MappedDataBytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmData:")) return line.mid(7).trimmed().split(' ').value(0).toULongLong() * 1024;
    return 0;
}

}  // namespace guarded_child_detail

// Limits this process: killed after `seconds` (SIGALRM), at most `extraMb` more mapped data than
// it has now, no file larger than `fileMb` (a write past it fails).
inline void GuardThisProcess(unsigned seconds = 20, rlim_t extraMb = 512, rlim_t fileMb = 64) {
    const rlim_t data = guarded_child_detail::MappedDataBytes();
    alarm(seconds);
    if (data > 0) {
        const rlimit limit{data + extraMb * 1024 * 1024, data + extraMb * 1024 * 1024};
        setrlimit(RLIMIT_DATA, &limit);
    }
    signal(SIGXFSZ, SIG_IGN);
    const rlimit fileLimit{fileMb * 1024 * 1024, fileMb * 1024 * 1024};
    setrlimit(RLIMIT_FSIZE, &fileLimit);
}

// Runs body in a child process guarded as above; the text body returns comes back through a
// pipe. The child is forked: a body that needs threads the test process started before (Qt's
// painting uses a pool) must run in a fresh process instead (a death test in the "threadsafe"
// style, with GuardThisProcess).
inline ChildOutcome RunInGuardedChild(const std::function<QString()>& body, unsigned seconds = 20,
                                      rlim_t extraMb = 512, rlim_t fileMb = 64) {
    int fds[2];
    if (pipe(fds) != 0) return {false, QStringLiteral("no pipe")};
    const pid_t pid = fork();
    if (pid < 0) return {false, QStringLiteral("no fork")};
    if (pid == 0) {
        close(fds[0]);
        GuardThisProcess(seconds, extraMb, fileMb);
        // Nothing may leave the body: the child would go on with the parent's tests.
        QByteArray bytes;
        int code = 0;
        try {
            bytes = body().toUtf8();
        } catch (const std::exception& e) {
            bytes = QByteArray("the body threw: ") + e.what();
            code = 3;
        } catch (...) {
            bytes = "the body threw";
            code = 3;
        }
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t n =
                write(fds[1], bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
            if (n <= 0) break;
            done += n;
        }
        close(fds[1]);
        _exit(code);
    }
    close(fds[1]);
    QByteArray bytes;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        bytes.append(buffer, n);
    }
    close(fds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {true, QString::fromUtf8(bytes)};
    if (WIFEXITED(status) && WEXITSTATUS(status) == 3) return {false, QString::fromUtf8(bytes)};
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM)
        return {false, QStringLiteral("the child was still busy after %1 s").arg(seconds)};
    if (WIFSIGNALED(status))
        return {false, QStringLiteral("the child ended by signal %1 (%2)")
                           .arg(WTERMSIG(status))
                           .arg(QString::fromLocal8Bit(strsignal(WTERMSIG(status))))};
    return {false, QStringLiteral("the child ended with status %1").arg(WEXITSTATUS(status))};
}

}  // namespace quorvel::test
