#include "applications/coverage_log.h"

#include <QFile>
#include <QFileInfo>

#include "core/path_rules.h"
#include "core/utils_os.h"

namespace quorvel {

QString CoverageLogPath(const QString& outFolder) {
    return WithTrailingSlash(outFolder) + QStringLiteral("coverage.txt");
}

bool AppendCoverageLog(const QString& path, const QString& line, QString& error) {
    const bool created = !QFileInfo::exists(path);
    QByteArray bytes;
    if (created) bytes += QByteArray(kCoverageLogHeader) + "\r\n";
    bytes += line.toUtf8() + "\r\n";
    if (AppendWholeBytes(path, bytes, &error)) return true;
    // A file this call made and could not fill goes again, so the next append writes the header.
    if (created) QFile::remove(path);
    return false;
}

}  // namespace quorvel
