#pragma once

// The data root and the folder layout built from it. Everything the program keeps (settings
// files, data files, packages, report templates, exports) lives below one data root: the program
// folder, or the folder named on the first line of "p2src.cfg" beside the program.
//
// All folders here end with "/". Trees copied from Windows may hold "\" separators and names in
// another case; both are accepted (core/path_rules.h).

#include <QList>
#include <QString>
#include <QStringList>

#include "platform/ini/ini_file.h"

namespace quorvel {

class MessageCatalogue;
class MessagePanel;

// One (folder, mask) row from which the pick lists and file dialogs are filled.
struct FileMaskRow {
    QString folder;  // ends with "/"
    QString mask;    // "*.lim", "*.seg_rt*", ...
};

struct DataPaths {
    QString ProgramFolder;  // the folder of the executable
    QString DataRoot;

    // The settings files under the data root.
    QString UserSettingsPath;       // "quorvel.ini"
    QString ExpertSettingsPath;     // "emc_set.ini"
    QString ColourSettingsPath;     // "emc_color.ini"
    QString LastProjectPath;        // "emc_prj.ini"
    QString InstrumentAddressPath;  // "emc_ip.ini"
    QString SerialSettingsPath;     // "aslr.ini": the relay port's serial settings

    QString DataFileFolder;  // "src/": limit, correction and segment files
    QString ReportFolder;    // "rep/": report templates

    // The correction tables' folders below the data-file folder, where their file dialogs open.
    QString CableFolder;         // "src/comp/others/"
    QString LisnFolder;          // "src/comp/lisn/"
    QString AmplifierFolder;     // "src/comp/amplifiers/"
    QString AntennaFolder;       // "src/comp/antennas/"
    QString CurrentProbeFolder;  // "src/comp/current probes/"

    // The data-file folder, then "src/Immunity/", "src/Generator/", "src/Coverage/", "src/Temcell/":
    // projects and the four package kinds. The immunity folder is also the "*.icl" row's folder:
    // one folder, whatever its letter case, for the packages and the calibrations.
    QStringList PackageFolders;

    // The pick-list rows, in their fixed order. The four "src_1210" rows of the table editor's
    // alternative import stay beside the program and do not follow the data root.
    QList<FileMaskRow> DataPathTable;

    // The data root's "out" folder (no trailing "/"): the output folder to fall back to, and the
    // home of the coverage log, the KML tracks and the mails' chart picture.
    QString DefaultOutPath;

    // Where exports, saved files and the event log go (no trailing "/"). Starts as
    // DefaultOutPath; the stored output folder replaces it once the settings are read.
    QString OutPath;

    // The links on the way to the layout's folders that the start does not follow (a target
    // missing or out of the data root), each named once with red line 404 at the start; the walk
    // of the data folders does not name them again. Folder paths with a trailing "/".
    QStringList LinksNotFollowed;

    // Why the start named "app_string.csv" beside the program with red line 403
    // (LanguageTableFileRefusal, core/language_table.h); empty when it did not. The language
    // engine's first application does not name the file again for the same reason.
    QString LanguageTableRefusal;

    // Folder of the first DataPathTable row with this mask (exact text); empty when there is none.
    QString FolderOfMask(const QString& mask) const;
};

// Result of reading "p2src.cfg".
struct DataRootResult {
    QString DataRoot;         // always an existing folder, ending with "/"
    bool Redirected = false;  // true when "p2src.cfg" named the folder in use
    QString ErrorMessage;     // non-empty when "p2src.cfg" was present but unusable (a red line)
};

// The data root for a program in programFolder: the program folder itself, or the folder on the
// first line of its "p2src.cfg" (absolute, or relative to the program folder; a file names its
// folder). A line naming no existing folder gives the program folder and an error message that
// names the path. The current folder is not touched.
DataRootResult ResolveDataRoot(const QString& programFolder);

// The whole layout for a program folder and a data root, every entry looked up regardless of case.
// Windows and readers take their folders from it and join no folder names of their own, so that
// each folder is one folder for all of them.
DataPaths BuildDataPaths(const QString& programFolder, const QString& dataRoot);

// The running program's folder (ending with "/").
QString ApplicationFolder();

// Catalogue text of the red line for a file that is there but is read as missing: not a regular
// file (a FIFO, a link to a device), larger than any real file, not readable (no permission)
// (platform/ini/file_read.h), or no text (platform/ini/text_file.h).
inline constexpr int kFileNotReadText = 403;

// Catalogue text of the box of an import that refuses a file whose bytes are no text
// (platform/ini/text_file.h): "Error: not a text file the import reads (UTF-8, Windows-1252 or
// UTF-16), nothing imported:". Both CSV imports show it, with the path and why.
inline constexpr int kNotTextFileText = 412;

// Message number of the red line for a data folder that could not be made.
inline constexpr int kDataFolderNotMade = 405;  // "Error: data folder not made:"

// What MakeDataFolders did not do.
struct DataFoldersMade {
    QString NotMade;               // the first folder that could not be made, the reason in brackets
    QStringList LinksNotFollowed;  // as DataPaths::LinksNotFollowed, in the order met
};

// Makes the folders of the layout that are missing: the data-file folder with the package folders
// and the correction tables' folders below it ("comp/others", "comp/lisn", "comp/amplifiers",
// "comp/antennas"), the report folder and the default output folder "out". A folder that exists
// in another letter case is taken as it is. Nothing is made, or looked at, through a link the
// program does not follow (FolderLinkNotFollowed, core/data_file_listing.h): a link at any depth
// whose target is missing or lies out of the data root; a link inside the data root is followed.
// Stops at the first folder that could not be made.
DataFoldersMade MakeDataFolders(const DataPaths& paths);

// Resolves the data root for programFolder, makes its missing folders (MakeDataFolders) and
// returns its layout, reporting to `messages`: the red error line of a bad "p2src.cfg", then
// "Info: datapath " + root, then the red line 405 with the first folder that could not be made,
// then red line 404 with each link not followed, then one red line (FileNotReadLine) for each
// file the start reads whole that will be read as missing: the settings files under the data
// root and "app_string.csv" in the program folder.
// The composition root runs it once, before any window, into its CoreContext.
DataPaths SetUpDataPaths(const QString& programFolder, MessagePanel& messages);

// Line 403 for a file that is there but read as missing, built here and nowhere else: text 403
// (from `catalogue`, the program's when not given), a blank, the path, and why in brackets.
QString FileNotReadLine(const QString& path, const QString& why, const MessageCatalogue& catalogue);
// The same line for the reason a reader met itself (IniFile::LoadRefusal).
QString FileNotReadLine(const QString& path, const QString& why);
// The line for a file read as missing (TextFileRefusal: a file that would be read is read, to
// tell whether it is text); empty when the file is missing or would be read.
QString FileNotReadLine(const QString& path, qint64 maxBytes = kMaxReadFileBytes);
// The same for a file an IniFile has read: the line when it refused what is at its path
// (LoadRefusal), else empty. The file is not read again.
QString FileNotReadLine(const IniFile& ini);
QString FileNotReadLine(const IniFile& ini, const MessageCatalogue& catalogue);

// A data file as its reader gets it (ReadDataFile).
struct DataFileRead {
    IniFile file;     // as read; empty when nothing is there or what is there was refused
    bool found;       // something is at the path, a link to nothing or in a loop included
    QString why;      // why what is there was read as missing, else empty
    QString notRead;  // line 403 with the path and why, else empty
    bool Refused() const { return !notRead.isEmpty(); }
};

// Reads the data file at path (a table, a segment file, a project, a package, a report
// template): every reader of a data file reads it here, so that a file that is there but is read
// as missing (no regular file, larger than the read limit, not readable, no text, a link to
// nothing or in a loop) is never taken as missing without a word: its line 403 comes with the
// file, from `catalogue`.
DataFileRead ReadDataFile(const QString& path, const MessageCatalogue& catalogue);
DataFileRead ReadDataFile(const QString& path);

// The settings files below the data root ("quorvel.ini", "emc_set.ini", "emc_color.ini",
// "emc_prj.ini", "emc_ip.ini", "aslr.ini") hold a few kilobytes: a hundred keys, a dozen paths.
// One larger than this is no settings file and is read as missing, with line 403.
inline constexpr qint64 kMaxSettingsFileBytes = qint64{1024} * 1024;

// How a settings file is read and written: up to kMaxSettingsFileBytes, and, as the walk of the
// data folders does, never through a link whose target is missing or lies outside the data root
// (the folder the file is in).
IniFileRules SettingsFileRules(const QString& path);

// The red line for a settings file that will be read as missing although something is there:
// for a link SettingsFileRules refuses, message 404 with the path, as the walk of the data
// folders gives it; for anything else FileNotReadLine with the settings cap. Empty otherwise.
QString SettingsFileLine(const QString& path);
}  // namespace quorvel
