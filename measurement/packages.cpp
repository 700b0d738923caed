/*
 * Saves and loads the package files of the coverage, generator, immunity and EN 61000-4-20 modes
 * as INI files. Both directions start from the kind's folder and file entries in the project
 * memory's [Files] section. They pick a folder and a file name through a dialog, or on load from
 * the remembered name during auto-load. They end by writing the folder value and name back to
 * memory and putting a "[folder name]" stamp into a caption. Most keys come from the schema tables
 * in table order; the immunity file is written and read here as one bridge row plus four set-up
 * sections.
 */
#include <QDir>
#include <QFileInfo>

#include <functional>
#include <optional>

#include "core/core_context.h"
#include "core/data_paths.h"
#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "core/path_rules.h"
#include "core/utils_numbers.h"
#include "datafiles/data_file_env.h"
#include "datafiles/table_file_io.h"
#include "measurement/measurement_context.h"
#include "measurement/packages.h"
#include "measurement/projects.h"
#include "platform/dialogs/dialogs.h"
#include "platform/ini/ini_file.h"

namespace quorvel {

namespace {

// Section of the project memory that holds each kind's folder key and file key.
const QString kFiles = QStringLiteral("Files");

// Keeps everything up to and including the last slash, after turning backslashes into slashes:
// "C:\pkg\a.cov" gives "C:/pkg/". A path with no slash gives an empty string, because lastIndexOf
// returns -1 and left(0) is empty.
QString FolderOf(const QString& path) {
    const QString p = ToForwardSlashes(path);
    return p.left(p.lastIndexOf(QLatin1Char('/')) + 1);
}

// The schema tables and layout hold Latin-1 C strings; this turns each into a QString for the INI
// and control calls.
QString Latin(const char* text) {
    return QString::fromLatin1(text);
}

// Returns a reference to the ProjectState member holding the kind's package folder, so the caller
// can assign to it directly. Tem and any value outside the four cases both end up at
// TemPackageFolder.
QString& FolderVariable(ProjectState& state, PackageKind kind) {
    switch (kind) {
        case PackageKind::Coverage:
            return state.CoveragePackageFolder;
        case PackageKind::Generator:
            return state.GeneratorPackageFolder;
        case PackageKind::Immunity:
            return state.ImmunityPackageFolder;
        case PackageKind::Tem:
            break;
    }
    return state.TemPackageFolder;
}

// Writes each key into its own section in table order. The value comes from the callback, which
// reads the matching control.
void WriteKeys(IniFile& ini, std::span<const PackageKey> keys,
               const std::function<QString(const PackageKey&)>& value) {
    for (const PackageKey& key : keys) ini.WriteString(Latin(key.section), Latin(key.key), value(key));
}

}  // namespace

// Reads the whole file before the caller changes anything. On refusal the reason goes to the main
// messages in red and, when a window kind is given, also to that package window. Returning nullopt
// tells the caller to leave everything as it was.
std::optional<IniFile> Projects::ReadForLoad(const QString& path, std::optional<PackageKind> window) {
    DataFileRead read = ReadDataFile(path);
    if (!read.Refused()) return std::move(read.file);
    AddMessage(kMessageRed, read.notRead);
    if (window) TellPackageWindow(*window, read.notRead);
    return std::nullopt;
}

void Projects::SavePackage(PackageKind kind) {
    const PackageKindLayout& layout = PackageLayout(kind);
    const QString src = SrcFolder();
    const QString extension = Latin(layout.extension);
    const MemoryHold memoryHold(*this, kind);
    const IniFile& memory = Memory();
    // The folder entry is relative to the source folder; an empty one means the source folder
    // itself.
    const QString folderValue = memory.ReadString(kFiles, Latin(layout.folderKey), QString());
    // Only Tem has a non-empty default ("test.tem"), so a Tem save never falls back to the
    // layout's default folder below.
    const QString remembered = memory.ReadString(
        kFiles, Latin(layout.fileKey), kind == PackageKind::Tem ? QStringLiteral("test.tem") : QString());
    QString& folder = FolderVariable(state, kind);
    // Example: src "D:/app/" and a stored folder "pkg\cov" give "D:/app/pkg/cov/".
    folder = src + WithTrailingSlash(ToForwardSlashes(folderValue));
    // With no remembered file the layout's defaultFolder index picks a folder from PackageFolders;
    // an index that isn't there yields src.
    if (remembered.isEmpty() && kind != PackageKind::Tem)
        folder = m_.core.paths.PackageFolders.value(layout.defaultFolder, src);
    // A folder that doesn't resolve to an existing directory is replaced by the source folder, so
    // the dialog never opens on a missing path.
    if (!QFileInfo(env_.ResolvePath(folder)).isDir()) folder = src;

    FileDialogRequest request;
    request.title = MessageText(layout.saveTitle);
    request.folder = env_.ResolvePath(folder);
    // For "cov" the filter reads "cov|*.cov".
    request.filter = extension + QStringLiteral("|*.") + extension;
    request.defaultExtension = extension;
    // With nothing remembered the suggested name is "test." plus the extension, e.g. "test.gen".
    request.fileName = remembered.isEmpty() ? QStringLiteral("test.") + extension : remembered;
    request.overwritePrompt = true;
    const std::optional<QString> chosen = AppDialogs().SaveFileName(request);
    // Cancel or an empty name returns before any file, memory or caption change.
    if (!chosen || chosen->isEmpty()) return;
    const QString path = ToForwardSlashes(*chosen);

    // The file holds only what is written now; the old one stays until the new one is complete.
    IniFile ini(path);
    // Auto-flush off and Clear: the file's content is built from scratch in memory and only
    // FinishSave puts it on disk.
    ini.SetAutoFlush(false);
    ini.Clear();
    const QString app = QStringLiteral("Application");
    ini.WriteString(app, QStringLiteral("Software"), table_file::kSoftwareName);
    ini.WriteString(app, QStringLiteral("Version"), table_file::kProgramVersionName);
    ini.WriteString(app, QStringLiteral("Date"), SaveDateText(env_.CurrentTime()));
    switch (kind) {
        case PackageKind::Coverage:
            // The coverage table's control field is the grid row number as text, so toInt gives
            // the row, e.g. "14" for ATT.
            WriteKeys(ini, CoveragePackageKeys(),
                      [&](const PackageKey& k) { return coverageGrid_->Value(Latin(k.control).toInt()); });
            break;
        case PackageKind::Generator:
            WriteKeys(ini, GeneratorPackageKeys(),
                      [&](const PackageKey& k) { return generator->Text(Latin(k.control)); });
            break;
        case PackageKind::Tem:
            WriteKeys(ini, TemPackageKeys(),
                      [&](const PackageKey& k) { return tem->Text(Latin(k.control)); });
            break;
        case PackageKind::Immunity: {
            ImmunityPackageControls& w = *immunity;
            // The file rows as the window names them for a package: a sub-folder is kept, a file
            // in the row's usual folder stays a bare name.
            ini.WriteString(QStringLiteral("SetUp"), QStringLiteral("CAL"),
                            w.PackageFileText(Latin(kImmunityBridgeRow)));
            // Set-ups 0 to 3 go to sections "SetUp0" to "SetUp3"; each gets its own
            // Start/Stop/Single from the window's set-up.
            for (int n = 0; n < 4; ++n) {
                const QString section = QStringLiteral("SetUp") + QString::number(n);
                const ImmunitySetup setup = w.Setup(n);
                ini.WriteString(section, QStringLiteral("Start_Hz"), setup.Start);
                ini.WriteString(section, QStringLiteral("Stop_Hz"), setup.Stop);
                ini.WriteString(section, QStringLiteral("Single"), setup.Single);
                // Step, dwell and mode are single rows of the window, so the same text is written
                // into all four sections.
                ini.WriteString(section, QStringLiteral("Step_Pct"), w.Text(Latin(kImmunityStepRow)));
                ini.WriteString(section, QStringLiteral("Dwell"), w.Text(Latin(kImmunityDwellRow)));
                ini.WriteString(section, QStringLiteral("Mode"), w.Text(Latin(kImmunityModeRow)));
                ini.WriteString(section, QStringLiteral("CAL"), w.PackageFileText(Latin(kImmunityCalRow)));
                ini.WriteString(QStringLiteral("Setup") + QString::number(n), QStringLiteral("Probe"),
                                w.PackageFileText(Latin(kImmunityProbeRow)));
            }
            break;
        }
    }
    // If the save doesn't complete, memory, folder variable and captions keep their previous
    // values.
    if (!FinishSave(ini, kind)) return;

    const QString name = NameWithoutFolder(path);
    // The folder value stored in memory and shown in the stamp is derived from the saved path
    // relative to src.
    const QString value = PackageFolderValue(path, src);
    WriteMemory(Latin(layout.folderKey), Latin(layout.fileKey), value, name);
    // The kind's folder variable now holds the saved file's own folder, e.g. "D:/app/pkg/cov/".
    folder = FolderOf(path);
    // Stamp example: value "pkg" and name "a.cov" give "[pkg a.cov]".
    state.ProjectStampText = QLatin1Char('[') + value + QLatin1Char(' ') + name + QLatin1Char(']');
    // Tem's modeIndex is -1, so its caption goes to the EN 61000-4-20 window; the other kinds use
    // the main caption entry named by modeIndex.
    if (kind == PackageKind::Tem)
        tem->SetCaption(QStringLiteral("EN 61000-4-20 Mode  ") + state.ProjectStampText);
    else
        SetCaption(layout.modeIndex, QStringLiteral("Quorvel") + m_.core.state.EditionCaptionSuffix +
                                         QStringLiteral("  ") + state.ProjectStampText);
}

// Chooses the file (dialog, or the remembered one during auto-load), reads it whole, then updates
// folder, caption and memory, and finally fills the window's controls from the file, with the
// table default for every missing key.
void Projects::LoadPackage(PackageKind kind) {
    // A calibration or test reads the immunity rows while it runs (they are locked then): no
    // package is loaded into them, and the window's messages stay. The immunity window covers the
    // main window's messages, so it says so in its own as well.
    if (kind == PackageKind::Immunity && immunity->RowsLocked()) {
        const QString refused = MessageText(project_text::kImmunityPackageRefused);
        AddMessage(kMessageRed, refused);
        immunity->AddMemoLine(refused);
        return;
    }
    const PackageKindLayout& layout = PackageLayout(kind);
    const QString src = SrcFolder();
    const QString extension = Latin(layout.extension);
    const MemoryHold memoryHold(*this, kind);
    const IniFile& memory = Memory();
    // Not const: a dialog load replaces it with the value derived from the chosen path.
    QString folderValue = memory.ReadString(kFiles, Latin(layout.folderKey), QString());
    const QString remembered = memory.ReadString(kFiles, Latin(layout.fileKey), QString());
    QString& folder = FolderVariable(state, kind);
    // Unlike the save, Tem gets no special default here: an empty remembered name sends every kind
    // to its layout's default folder.
    folder = remembered.isEmpty() ? m_.core.paths.PackageFolders.value(layout.defaultFolder, src)
                                  : src + WithTrailingSlash(ToForwardSlashes(folderValue));

    // During auto-load no dialog is shown and only the remembered file is tried.
    const bool dialog = !m_.core.frame.AutoLoadActive;
    QString name;
    QString path;
    QString chosenFolder;
    if (dialog) {
        FileDialogRequest request;
        request.title = MessageText(layout.loadTitle);
        // An empty folder variable falls back to the source folder.
        request.folder = env_.ResolvePath(folder.isEmpty() ? src : folder);
        request.filter = extension + QStringLiteral("|*.") + extension;
        request.defaultExtension = extension;
        request.fileName = remembered;
        request.homeKeyOnSelection = true;
        const std::optional<QString> chosen = AppDialogs().OpenFileName(request);
        if (!chosen || chosen->isEmpty()) return;
        path = env_.ResolvePath(*chosen);
        // The name comes from the text as chosen; the path is resolved through the environment
        // before reading.
        name = NameWithoutFolder(ToForwardSlashes(*chosen));
        chosenFolder = FolderOf(path);
    } else {
        // Auto-load with no remembered file loads nothing and leaves the window untouched.
        if (remembered.isEmpty()) return;
        name = remembered;
        chosenFolder = src + WithTrailingSlash(ToForwardSlashes(folderValue));
        // An empty stored folder means the file sits directly in src; otherwise it is src, the
        // stored folder and the name, e.g. "D:/app/" + "pkg/gen/" + "a.gen".
        path = env_.ResolvePath(folderValue.isEmpty() ? src + name : chosenFolder + name);
    }
    // Read whole before anything changes: a file that is refused leaves the window's rows, its
    // caption and the memory as they were.
    const std::optional<IniFile> file = ReadForLoad(path, kind);
    if (!file) return;
    const IniFile& ini = *file;
    // The folder variable changes only after the read has succeeded.
    folder = chosenFolder;
    // Auto-load keeps the stored folder value, so memory is rewritten with the same pair.
    if (dialog) folderValue = PackageFolderValue(path, src);
    state.ProjectStampText = QLatin1Char('[') + folderValue + QLatin1Char(' ') + name + QLatin1Char(']');
    if (kind != PackageKind::Tem) {
        SetCaption(layout.modeIndex, QStringLiteral("Quorvel") + m_.core.state.EditionCaptionSuffix +
                                         QStringLiteral("  ") + state.ProjectStampText);
    } else {
        // The start-up load names its file in the caption as the dialog's does, without the line.
        if (dialog) AddMessage(kMessageBlack, MessageText(project_text::kTemLoaded));
        tem->SetCaption(QStringLiteral("EN 61000-4-20 Mode ") + state.ProjectStampText);
    }
    // Memory is updated before the controls are filled, so a later auto-load picks this file.
    WriteMemory(Latin(layout.folderKey), Latin(layout.fileKey), folderValue, name);

    // A key missing from the file reads as the table's def value.
    const auto read = [&](const PackageKey& k) {
        return ini.ReadString(Latin(k.section), Latin(k.key), Latin(k.def));
    };
    switch (kind) {
        case PackageKind::Coverage:
            for (const PackageKey& k : CoveragePackageKeys()) {
                QString value = read(k);
                const QString key = Latin(k.key);
                // An ATT key present but empty also becomes "auto"; def covers only a missing key.
                if (key == QLatin1String("ATT") && value.isEmpty()) value = QStringLiteral("auto");
                // Only these three coverage values go through RemoveDots before reaching the grid;
                // the others go in as read.
                if (key == QLatin1String("Sweep") || key == QLatin1String("RBW") ||
                    key == QLatin1String("SPAN"))
                    value = RemoveDots(value);
                coverageGrid_->SetValue(Latin(k.control).toInt(), value);
            }
            break;
        case PackageKind::Generator:
            for (const PackageKey& k : GeneratorPackageKeys()) generator->SetText(Latin(k.control), read(k));
            break;
        case PackageKind::Tem:
            for (const PackageKey& k : TemPackageKeys()) tem->SetText(Latin(k.control), read(k));
            break;
        case PackageKind::Immunity: {
            ImmunityPackageControls& w = *immunity;
            // A missing bridge entry reads as "none".
            w.SetPackageFileText(
                Latin(kImmunityBridgeRow),
                ini.ReadString(QStringLiteral("SetUp"), QStringLiteral("CAL"), QStringLiteral("none")));
            // The set-up currently shown in the window also has its Start/Stop/Single rows set
            // directly, not only its stored set-up.
            const int current = w.CurrentSetup();
            for (int n = 0; n < 4; ++n) {
                const QString section = QStringLiteral("SetUp") + QString::number(n);
                // Defaults per set-up index: 0 and 1 use 150000 to 80000000 Hz, 2 and 3 use
                // 1000000 to 400000000 Hz.
                const ImmunitySetupDefaults& d = kImmunitySetupDefaults[n];
                const ImmunitySetup setup{
                    RemoveDots(ini.ReadString(section, QStringLiteral("Start_Hz"), Latin(d.start))),
                    RemoveDots(ini.ReadString(section, QStringLiteral("Stop_Hz"), Latin(d.stop))),
                    RemoveDots(ini.ReadString(section, QStringLiteral("Single"), Latin(d.single)))};
                w.SetSetup(n, setup);
                if (n == current) {
                    w.SetText(Latin(kImmunityStartRow), setup.Start);
                    w.SetText(Latin(kImmunityStopRow), setup.Stop);
                    w.SetText(Latin(kImmunitySingleRow), setup.Single);
                }
            }
            // Every set-up section holds the shared rows; the last one read stays.
            for (int n = 0; n < 4; ++n) {
                const QString section = QStringLiteral("SetUp") + QString::number(n);
                w.SetText(
                    Latin(kImmunityStepRow),
                    RemoveDots(ini.ReadString(section, QStringLiteral("Step_Pct"), QStringLiteral("1"))));
                w.SetText(Latin(kImmunityDwellRow),
                          RemoveDots(ini.ReadString(section, QStringLiteral("Dwell"), QStringLiteral("1"))));
                w.SetText(Latin(kImmunityModeRow), RemoveDots(ini.ReadString(section, QStringLiteral("Mode"),
                                                                             QStringLiteral("sweep"))));
                // A missing calibration entry leaves the row empty, unlike the probe and bridge
                // rows, which read as "none".
                w.SetPackageFileText(Latin(kImmunityCalRow),
                                     ini.ReadString(section, QStringLiteral("Cal"), QString()));
                w.SetPackageFileText(
                    Latin(kImmunityProbeRow),
                    ini.ReadString(section, QStringLiteral("Probe"), QStringLiteral("none")));
            }
            // The memo is emptied first, so after a load it holds only the loaded line.
            w.ClearMemo();
            w.AddMemoLine(QStringLiteral("Info: Project ") + name + QStringLiteral(" loaded"));
            break;
        }
    }
}

}  // namespace quorvel
