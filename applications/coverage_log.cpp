#include "applications/coverage_log.h"

#include <QFile>

namespace quorvel {

QString CoverageLogPath(const QString& dataRoot) {
    QString root = dataRoot;
    if (!root.isEmpty() && !root.endsWith(QLatin1Char('/'))) root += QLatin1Char('/');
    return root + QStringLiteral("out/coverage.txt");
}

bool AppendCoverageLog(const QString& path, const QString& line, QString& error) {
    QFile file(path);
    const bool created = !file.exists();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        error = file.errorString();
        return false;
    }
    QByteArray bytes;
    if (created) bytes += QByteArray(kCoverageLogHeader) + "\r\n";
    bytes += line.toUtf8() + "\r\n";
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        error = file.errorString();
        return false;
    }
    return true;
}

}  // namespace quorvel
