#include "core/data_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

#include "core/data_file_listing.h"
#include "core/language_table.h"
#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "core/path_rules.h"
#include "platform/ini/file_read.h"
#include "platform/ini/text_file.h"

namespace quorvel {

namespace {

// The first line of a small text file, read as every text file is (platform/ini/text_file.h),
// its blanks trimmed. Only its start is read: the line is all that is wanted. Empty with *why set
// when the file cannot be opened or its bytes are no text.
QString FirstLine(const QString& path, QString* why) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *why = file.errorString();
        return {};
    }
    const TextBytes text = DecodeTextFile(file.read(64 * 1024));
    if (!text.isText) {
        *why = NotTextReason(text.nulAt);
        return {};
    }
    QString line;
    ForEachTextLine(text.bytes, [&](qsizetype offset, qsizetype size) {
        if (offset == 0) line = DecodeTextLine(QByteArrayView(text.bytes).sliced(offset, size));
    });
    return line.trimmed();
}

}  // namespace

QString DataPaths::FolderOfMask(const QString& mask) const {
    for (const FileMaskRow& row : DataPathTable)
        if (row.mask == mask) return row.folder;
    return {};
}

DataRootResult ResolveDataRoot(const QString& programFolder) {
    DataRootResult result;
    const QString program = WithTrailingSlash(QDir::cleanPath(ToForwardSlashes(programFolder)));
    result.DataRoot = program;

    const QString cfgPath = ResolvePathCaseInsensitive(program + QStringLiteral("p2src.cfg"));
    const QFileInfo cfg(cfgPath);
    if (!cfg.exists()) return result;
    // A FIFO would block the start in the open, a link to a device never end.
    if (!cfg.isFile()) {
        result.ErrorMessage =
            QStringLiteral("Error: cannot read %1 (not a regular file); data folder is the program folder %2")
                .arg(QDir::toNativeSeparators(cfgPath), program);
        return result;
    }

    QString why;
    const QString line = FirstLine(cfgPath, &why);
    if (!why.isEmpty()) {
        result.ErrorMessage =
            QStringLiteral("Error: cannot read %1 (%2); data folder is the program folder %3")
                .arg(QDir::toNativeSeparators(cfgPath), why, program);
        return result;
    }
    if (line.isEmpty()) {
        result.ErrorMessage =
            QStringLiteral("Error: %1 names no data folder; data folder is the program folder %2")
                .arg(QDir::toNativeSeparators(cfgPath), program);
        return result;
    }

    // A drive letter means nothing here; such a line is reported as a folder that is not found.
    QString named = ToForwardSlashes(line);
    if (!IsWindowsDrivePath(named) && QDir::isRelativePath(named)) named = program + named;
    named = ResolvePathCaseInsensitive(QDir::cleanPath(named));

    const QFileInfo info(named);
    if (!IsWindowsDrivePath(named) && info.isDir()) {
        result.DataRoot = WithTrailingSlash(info.absoluteFilePath());
    } else if (!IsWindowsDrivePath(named) && info.isFile()) {
        result.DataRoot = WithTrailingSlash(info.absolutePath());
    } else {
        result.ErrorMessage =
            QStringLiteral(
                "Error: data folder not found: %1 (named in %2); data folder is the program folder %3")
                .arg(line, QDir::toNativeSeparators(cfgPath), program);
        return result;
    }
    result.Redirected = true;
    return result;
}

DataPaths BuildDataPaths(const QString& programFolder, const QString& dataRoot) {
    DataPaths p;
    p.ProgramFolder = WithTrailingSlash(QDir::cleanPath(ToForwardSlashes(programFolder)));
    p.DataRoot = WithTrailingSlash(QDir::cleanPath(ToForwardSlashes(dataRoot)));
    const QString& root = p.DataRoot;
    auto under = [&root](const char* relative) {
        return ResolvePathCaseInsensitive(root + QLatin1String(relative));
    };

    p.UserSettingsPath = under("quorvel.ini");
    p.ExpertSettingsPath = under("emc_set.ini");
    p.ColourSettingsPath = under("emc_color.ini");
    p.LastProjectPath = under("emc_prj.ini");
    p.InstrumentAddressPath = under("emc_ip.ini");
    p.SerialSettingsPath = under("aslr.ini");

    p.DataFileFolder = under("src/");
    p.ReportFolder = under("rep/");
    p.CableFolder = under("src/comp/others/");
    p.LisnFolder = under("src/comp/lisn/");
    p.AmplifierFolder = under("src/comp/amplifiers/");
    p.AntennaFolder = under("src/comp/antennas/");
    p.CurrentProbeFolder = under("src/comp/current probes/");
    // Looked up once for the packages and the calibrations alike. When both "src/Immunity/" and
    // "src/immunity/" exist, the exact spelling wins, the one the start makes in a new data root.
    const QString immunity = under("src/Immunity/");
    p.PackageFolders = {p.DataFileFolder, immunity, under("src/Generator/"), under("src/Coverage/"),
                        under("src/Temcell/")};

    const QString src = p.DataFileFolder;
    const QString alternative = ResolvePathCaseInsensitive(p.ProgramFolder + QStringLiteral("src_1210/"));
    p.DataPathTable = {
        {src, QStringLiteral("*.cac")},         {src, QStringLiteral("*.amp")},
        {src, QStringLiteral("*.lim")},         {src, QStringLiteral("*.lsc")},
        {src, QStringLiteral("*.seg")},         {src, QStringLiteral("*.seg_rt*")},
        {src, QStringLiteral("*.ant")},         {p.ReportFolder, QStringLiteral("*.rep")},
        {immunity, QStringLiteral("*.icl")},    {alternative, QStringLiteral("*.lim")},
        {alternative, QStringLiteral("*.cac")}, {alternative, QStringLiteral("*.lsc")},
        {alternative, QStringLiteral("*.seg")},
    };

    p.DefaultOutPath = under("out");
    p.OutPath = p.DefaultOutPath;
    return p;
}

QString ApplicationFolder() {
    return WithTrailingSlash(QCoreApplication::applicationDirPath());
}

QString FileNotReadLine(const QString& path, qint64 maxBytes) {
    const QString why = TextFileRefusal(path, maxBytes);
    if (why.isEmpty()) return {};
    return FileNotReadLine(path, why);
}

QString FileNotReadLine(const QString& path, const QString& why, const MessageCatalogue& catalogue) {
    return catalogue.Text(kFileNotReadText) + QLatin1Char(' ') + QDir::toNativeSeparators(path) +
           QStringLiteral(" (") + why + QLatin1Char(')');
}

QString FileNotReadLine(const QString& path, const QString& why) {
    return FileNotReadLine(path, why, TheMessageCatalogue());
}

QString FileNotReadLine(const IniFile& ini, const MessageCatalogue& catalogue) {
    const QString why = ini.LoadRefusal();
    if (why.isEmpty()) return {};
    return FileNotReadLine(ini.FileName(), why, catalogue);
}

QString FileNotReadLine(const IniFile& ini) {
    return FileNotReadLine(ini, TheMessageCatalogue());
}

DataFileRead ReadDataFile(const QString& path, const MessageCatalogue& catalogue) {
    DataFileRead read{IniFile(path), false, QString(), QString()};
    read.why = read.file.LoadRefusal();
    const QFileInfo info(path);
    // Read as nothing by the file, but something the user put there and would look for.
    if (read.why.isEmpty() && !info.exists() && info.isSymLink())
        read.why = QStringLiteral("a link to nothing or in a loop");
    read.found = !read.why.isEmpty() || info.exists();
    if (!read.why.isEmpty()) read.notRead = FileNotReadLine(path, read.why, catalogue);
    return read;
}

DataFileRead ReadDataFile(const QString& path) {
    return ReadDataFile(path, TheMessageCatalogue());
}

IniFileRules SettingsFileRules(const QString& path) {
    return IniFileRules{kMaxSettingsFileBytes, QFileInfo(path).path()};
}

QString SettingsFileLine(const QString& path) {
    if (LinkLeavesFolder(path, QFileInfo(path).path())) return LinkOutOfDataRootLine(path);
    return FileNotReadLine(path, kMaxSettingsFileBytes);
}

DataFoldersMade MakeDataFolders(const DataPaths& paths) {
    DataFoldersMade made;
    QStringList folders{paths.DataFileFolder};
    folders += paths.PackageFolders;
    // Where the file dialogs of the correction tables open.
    folders << paths.CableFolder << paths.LisnFolder << paths.AmplifierFolder << paths.AntennaFolder
            << paths.ReportFolder << WithTrailingSlash(paths.DefaultOutPath);
    for (const QString& wanted : folders) {
        // Looked up again: a folder may have come in other letters since the layout was built.
        const QString folder = ResolvePathCaseInsensitive(wanted);
        if (const QString link = FolderLinkNotFollowed(folder, paths.DataRoot); !link.isEmpty()) {
            if (!made.LinksNotFollowed.contains(link)) made.LinksNotFollowed << link;
            continue;
        }
        if (QFileInfo(folder).isDir()) continue;
        std::error_code error;
        std::filesystem::create_directories(std::filesystem::path(QFile::encodeName(folder).toStdString()),
                                            error);
        if (error || !QFileInfo(folder).isDir()) {
            const QString reason =
                error ? QString::fromLocal8Bit(error.message().c_str()) : QStringLiteral("not a folder");
            made.NotMade =
                QDir::toNativeSeparators(folder) + QStringLiteral(" (") + reason + QLatin1Char(')');
            return made;
        }
    }
    return made;
}

DataPaths SetUpDataPaths(const QString& programFolder, MessagePanel& messages) {
    const DataRootResult root = ResolveDataRoot(programFolder);
    if (!root.ErrorMessage.isEmpty()) messages.AddMessage(kMessageRed, root.ErrorMessage);
    const DataFoldersMade made = MakeDataFolders(BuildDataPaths(programFolder, root.DataRoot));
    // Built once the folders are there, so that every entry names a folder on disk.
    DataPaths paths = BuildDataPaths(programFolder, root.DataRoot);
    paths.LinksNotFollowed = made.LinksNotFollowed;
    messages.AddMessage(kMessageBlack, QStringLiteral("Info: datapath ") + paths.DataRoot);
    if (!made.NotMade.isEmpty())
        messages.AddMessage(kMessageRed, MessageText(kDataFolderNotMade) + QLatin1Char(' ') + made.NotMade);
    for (const QString& link : made.LinksNotFollowed)
        messages.AddMessage(kMessageRed, LinkOutOfDataRootLine(link));
    // The readers take such a file as missing (a FIFO would block the start, a link to /dev/zero
    // fill the memory); the line says why the defaults came.
    for (const QString& path :
         {paths.UserSettingsPath, paths.ExpertSettingsPath, paths.ColourSettingsPath, paths.LastProjectPath,
          paths.InstrumentAddressPath, paths.SerialSettingsPath}) {
        if (const QString line = SettingsFileLine(path); !line.isEmpty())
            messages.AddMessage(kMessageRed, line);
    }
    // The translation table is taken as missing for what makes it no table as well.
    paths.LanguageTableRefusal = LanguageTableFileRefusal(paths.ProgramFolder);
    if (!paths.LanguageTableRefusal.isEmpty())
        messages.AddMessage(
            kMessageRed, FileNotReadLine(QDir(paths.ProgramFolder).filePath(QStringLiteral("app_string.csv")),
                                         paths.LanguageTableRefusal));
    return paths;
}

}  // namespace quorvel
