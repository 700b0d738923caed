#include "core/event_log.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTime>

#include "core/utils_os.h"

namespace quorvel {

QString LongTimeNow() {
    return LongTimeText(QLocale::system(), QTime::currentTime());
}

QString LongTimeText(const QLocale& locale, const QTime& time) {
    return locale.toString(time, WithoutZoneName(locale.timeFormat(QLocale::LongFormat)));
}

QString WithoutZoneName(const QString& format) {
    QString out;
    bool quoted = false;  // text in single quotes is literal
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        if (c == QLatin1Char('\'')) quoted = !quoted;
        if (quoted || c != QLatin1Char('t')) {
            out += c;
            ++i;
            continue;
        }
        while (i < format.size() && format[i] == QLatin1Char('t')) ++i;
        // "(t)" goes whole; so do the blanks that separated the zone from the time.
        if (out.endsWith(QLatin1Char('(')) && i < format.size() && format[i] == QLatin1Char(')')) {
            out.chop(1);
            ++i;
        }
        while (!out.isEmpty() && out.back().isSpace()) out.chop(1);
        if (out.isEmpty())
            while (i < format.size() && format[i].isSpace()) ++i;
    }
    return out;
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
    QByteArray bytes;
    // A new file, or the empty one Start leaves, begins with the title line.
    if (QFileInfo(path_).size() == 0) bytes += "Log Quorvel\n";
    bytes += (timeText_() + QStringLiteral(" :") + text).toUtf8() + '\n';
    return AppendWholeBytes(path_, bytes);
}

}  // namespace quorvel
