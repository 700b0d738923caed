#pragma once

// The shut-down's event log "log_event.txt" in the output folder: a first line "Log Quorvel",
// then one line per step, the time in the system's long format, " :" and the text. Opened and
// closed on every call; the program never reads it.

#include <QString>

#include "core/date_time_texts.h"

class QLocale;
class QTime;

#include <functional>

namespace quorvel {

class DataFileListing;

inline constexpr const char* kEventLogFileName = "log_event.txt";

// The current time in the system's long time format.
QString LongTimeNow();
// A time in the locale's long time format, without the zone name Qt's long format adds.
QString LongTimeText(const QLocale& locale, const QTime& time);

class EventLogFile {
  public:
    // Only a regular file is written (a FIFO at the path would hold the close for good). With
    // `ownFiles` given, the own files' rule decides first (DataFileListing::MayWriteOwnFile: no
    // link it does not follow, no file that is no regular file; each named once).
    explicit EventLogFile(QString folder, std::function<QString()> timeText = LongTimeNow,
                          DataFileListing* ownFiles = nullptr);

    QString Path() const { return path_; }
    // An empty file, replacing an existing one. False when it cannot be written.
    bool Start();
    // Appends one line; a missing or empty file gets "Log Quorvel" first. False on failure.
    bool Add(const QString& text);

  private:
    bool MayWrite() const;

    QString path_;
    std::function<QString()> timeText_;
    DataFileListing* ownFiles_;
};

}  // namespace quorvel
