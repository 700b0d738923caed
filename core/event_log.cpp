#include "core/event_log.h"

#include <QFile>
#include <QLocale>
#include <QTime>

namespace quorvel {

QString LongTimeNow() {
    return QLocale::system().toString(QTime::currentTime(), QLocale::LongFormat);
}

EventLogFile::EventLogFile(QString folder, std::function<QString()> timeText)
    : timeText_(std::move(timeText)) {
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    path_ = folder + QString::fromLatin1(kEventLogFileName);
}

bool EventLogFile::Start() {
    QFile file(path_);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

bool EventLogFile::Add(const QString& text) {
    QFile file(path_);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) return false;
    QByteArray bytes;
    // A new file, or the empty one Start leaves, begins with the title line.
    if (file.size() == 0) bytes += "Log Quorvel\n";
    bytes += (timeText_() + QStringLiteral(" :") + text).toUtf8() + '\n';
    return file.write(bytes) == bytes.size();
}

}  // namespace quorvel
