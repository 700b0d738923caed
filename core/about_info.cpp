#include "core/about_info.h"

#include <QSysInfo>

#include "qv_version.h"

namespace quorvel {

QString BuildBitsText() {
    return QString::number(QSysInfo::WordSize) + QLatin1Char('b');
}

QString AboutVersionText(const QString& buildBits) {
    return QString::fromLatin1(kQuorvelVersionText) + QStringLiteral(" NSIS ") + buildBits;
}

QString StatusPanel6Text(const QString& systemVersionText, bool windows64) {
    return systemVersionText + (windows64 ? QStringLiteral("-6 ") : QStringLiteral("-3 ")) +
           QString::fromLatin1(kQuorvelVersionText) + QStringLiteral(" #") +
           QString::fromLatin1(kQuorvelBuildNumber);
}

QUrl UpdatePageUrl(const QString& host) {
    const QString trimmed = host.trimmed();
    if (trimmed.isEmpty()) return {};
    // Only a host and a port: anything that would change the scheme, the path or add a user is
    // refused rather than guessed at.
    for (QChar c : trimmed)
        if (!(c.isLetterOrNumber() || c == QLatin1Char('.') || c == QLatin1Char('-') ||
              c == QLatin1Char(':')))
            return {};
    QUrl url(QStringLiteral("https://") + trimmed + QString::fromLatin1(kUpdatePagePath), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) return {};
    return url;
}

}  // namespace quorvel
