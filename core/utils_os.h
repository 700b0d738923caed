#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace quorvel {

// Operating-system services (see docs/platform-services.md). The monitor routines
// FormMonitorIndex and MonitorScaleFactor need windows and live in core/ui/monitor.h.

// The running system's version code; start-up refuses codes of 6 and below. -1 when the version
// cannot be queried.
int WindowsVersionCode();
// Major + "-" + minor of the running system; empty when the version cannot be queried.
QString WindowsVersionText();
// Major + "-" + minor of a kernel release text ("6.1.0-18-amd64" gives "6-1", "5" gives "5-0");
// empty when the text does not begin with a number.
QString KernelVersionText(const QString& release);
// Whether the system is a 64-bit one; nullopt when the query fails (callers report
// kIsWindows64Error).
std::optional<bool> IsWindows64();
inline constexpr const char* kIsWindows64Error = "IsWindows64: bad process handle";
// Processes whose executable name, with or without its path, equals `name` ignoring case.
bool KillProcessByName(const QString& name);
bool IsProcessRunning(const QString& name);
// Appends every file matching `pattern` (folder + mask) in the folder and in its sub-folders not
// beginning with ".", each as its folder with `root` removed plus the file name. The mask matches
// as on Windows: "*" any run of characters, "?" any one, every other character itself in either
// case.
void ListFilesRecursive(const QString& root, const QString& pattern, QStringList& list);
// A file name against a mask as the file search of Windows compares them: "*" stands for any run
// of characters, "?" for any one, everything else for itself in either case ("[" too).
bool FileNameMatchesMask(QStringView name, QStringView mask);
// Clears `list` and fills it with the machine's IPv4 addresses (loopback excluded).
bool GetLocalIpAddresses(QStringList& list);
// Appends bytes to the file at path, making it when missing. A write that fails part-way (no
// space, a size limit) cuts the file back to its size before, so the file never ends in half a
// line and the next append starts on a line of its own. Only a regular file is written: anything
// else at the path (a FIFO, a device, a folder) is refused before it is opened, "not a regular
// file". False with the reason in error.
bool AppendWholeBytes(const QString& path, const QByteArray& bytes, QString* error = nullptr);
// Empties the file at path, making it when missing; only a regular file, as AppendWholeBytes.
// False with the reason in error.
bool EmptyRegularFile(const QString& path, QString* error = nullptr);
// Opens a web address in the desktop's browser. Only "http" and "https" addresses are opened;
// false for anything else. Callers do not check the result.
bool OpenLink(const QString& target);

}  // namespace quorvel
