/*
 * Reads and writes the immunity window's point tables as INI files. Calibration and bridge files
 * share one reader that differs only in the value key and in whether FWD is read. Calibration and
 * forward-power files share one writer. Index 0 of the table holds the Level, points start at 1,
 * and the table's count follows the points read.
 */
#include "applications/immunity_files.h"

#include "core/data_paths.h"
#include "core/message_panel.h"
#include "datafiles/table_file_io.h"
#include "platform/ini/ini_file.h"

namespace quorvel {

namespace {

const QString kApplication = QStringLiteral("Application");
const QString kData = QStringLiteral("Data");

QString Key(const char* name, int i) {
    return QString::fromLatin1(name) + QString::number(i);
}

// The numbered points of a file: valueKey into p, and FWDN into mark when withForward.
TableRead ReadPoints(FrepowTable& table, const QString& path, const char* valueKey, bool withForward) {
    const DataFileRead file = ReadDataFile(path);
    const IniFile& ini = file.file;
    TableRead read;
    // A file that is there but is read as empty (no regular file, too large, no text, a link to
    // nothing) says why, in the main window's messages and, through notRead, in the window that
    // read it.
    read.notRead = file.notRead;
    if (!read.notRead.isEmpty()) AddMessage(kMessageRed, read.notRead);
    table[0].p = ini.ReadString(kData, QStringLiteral("Level"), QString());
    int i = 1;
    // Points are read from Freq1 up to the first missing or empty Freq key, so a gap ends the
    // table there.
    for (;; ++i) {
        const QString freq = ini.ReadString(kData, Key("Freq", i), QString());
        if (freq.isEmpty()) break;
        // One point past capacity marks the read as truncated; i is then kImmunityTablePoints + 1,
        // so the count is the full table.
        if (i > kImmunityTablePoints) {
            read.truncated = true;
            break;
        }
        frepow& point = table[i];
        point.f = freq;
        // A point without its value key reads as "0", and one without FWD gets the mark "NaN".
        point.p = ini.ReadString(kData, Key(valueKey, i), QStringLiteral("0"));
        if (withForward) point.mark = ini.ReadString(kData, Key("FWD", i), QStringLiteral("NaN"));
    }
    read.points = i - 1;
    table.SetCount(read.points);
    return read;
}

bool WritePoints(const FrepowTable& table, const QString& path, const QString& dateText, bool forward,
                 QString* error) {
    IniFile ini(path);
    // With auto-flush off, the whole file goes out at Flush. Clear drops every key of the file
    // being replaced. A failure's reason is handed back only when error is given.
    ini.SetAutoFlush(false);
    ini.Clear();
    ini.WriteString(kApplication, QStringLiteral("Software"), table_file::kSoftwareName);
    ini.WriteString(kApplication, QStringLiteral("Version"), table_file::kProgramVersionName);
    ini.WriteString(kApplication, QStringLiteral("Date"), dateText);
    // A forward-power file has no Level but carries each point's mark under FWD; both kinds write
    // p under TG.
    if (!forward) ini.WriteString(kData, QStringLiteral("Level"), table[0].p);
    const int n = table.Count();
    for (int i = 1; i <= n; ++i) {
        ini.WriteString(kData, Key("Freq", i), table[i].f);
        ini.WriteString(kData, Key("TG", i), table[i].p);
        if (forward) ini.WriteString(kData, Key("FWD", i), table[i].mark);
    }
    const bool ok = ini.Flush();
    if (!ok && error != nullptr) *error = ini.LastErrorReason();
    return ok;
}

}  // namespace

TableRead LoadCalibrationFile(FrepowTable& table, const QString& path) {
    return ReadPoints(table, path, "TG", true);
}

TableRead LoadBridgeFile(FrepowTable& table, const QString& path) {
    return ReadPoints(table, path, "Lev", false);
}

bool WriteCalibrationFile(const FrepowTable& table, const QString& path, const QString& dateText,
                          QString* error) {
    return WritePoints(table, path, dateText, false, error);
}

bool WriteForwardPowerFile(const FrepowTable& table, const QString& path, const QString& dateText,
                           QString* error) {
    return WritePoints(table, path, dateText, true, error);
}

bool IsDialogMode(const QString& mode) {
    // The comparison ignores case, so "Dialog" and "DIALOG" both count.
    return mode.toLower() == QLatin1String("dialog");
}

}  // namespace quorvel
