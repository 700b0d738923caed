#include "core/event_log.h"

#include <QFileInfo>
#include <QLocale>
#include <QTime>

#include "core/data_file_listing.h"
#include "core/path_rules.h"
#include "core/utils_os.h"

namespace quorvel {

QString LongTimeNow() {
    return LongTimeText(QLocale::system(), QTime::currentTime());
}

QString LongTimeText(const QLocale& locale, const QTime& time) {
    return locale.toString(time, LongTimeFormatWithoutZone(locale));
}

EventLogFile::EventLogFile(QString folder, std::function<QString()> timeText, DataFileListing* ownFiles)
    : timeText_(std::move(timeText)), ownFiles_(ownFiles) {
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    path_ = WithTrailingSlash(folder) + QString::fromLatin1(kEventLogFileName);
}

bool EventLogFile::MayWrite() const {
    return ownFiles_ == nullptr || ownFiles_->MayWriteOwnFile(path_);
}

bool EventLogFile::Start() {
    // Truncated through a link, a file of someone else's would become the log.
    if (!MayWrite()) return false;
    return EmptyRegularFile(path_);
}

bool EventLogFile::Add(const QString& text) {
    if (!MayWrite()) return false;
    QByteArray bytes;
    // A new file, or the empty one Start leaves, begins with the title line.
    if (QFileInfo(path_).size() == 0) bytes += "Log Quorvel\n";
    bytes += (timeText_() + QStringLiteral(" :") + text).toUtf8() + '\n';
    return AppendWholeBytes(path_, bytes);
}

}  // namespace quorvel
