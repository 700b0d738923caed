/*
 * Saves and loads the measurement project, an ini file with extension prj, and finds the data
 * files it names under the source and report folders. A settings ini called the last-project
 * memory keeps the project's package folder and file name. MemoryHold opens that memory only for
 * the outermost caller and flushes it once when the last hold ends, so nested calls share one
 * file. Loading reads the project whole, then sets caption, memory and markers, fills the project
 * and coverage grids from [SetUp] and [SetUp2], and applies the project items in a fixed order.
 * Saving writes the grid back and remembers the chosen file.
 */
#include <QFileInfo>

#include <algorithm>

#include "core/core_context.h"
#include "core/data_paths.h"
#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "core/number_format.h"
#include "core/path_rules.h"
#include "core/settings_files.h"
#include "core/utils_numbers.h"
#include "core/utils_os.h"
#include "datafiles/data_file_env.h"
#include "datafiles/table_file_io.h"
#include "measurement/measurement_context.h"
#include "measurement/packages.h"
#include "measurement/projects.h"
#include "platform/dialogs/dialogs.h"
#include "platform/ini/file_read.h"
#include "platform/ini/ini_file.h"

namespace quorvel {

namespace {

// What the resolvers return when nothing matches, and what a missing file key reads as.
// CheckProjectFileFound never reports it.
const QString kNone = QStringLiteral("none");
const QString kFiles = QStringLiteral("Files");
const QString kSetUp = QStringLiteral("SetUp");
const QString kSetUp2 = QStringLiteral("SetUp2");

// Asks the listing under `root` for the bare name, with any folder stripped, and sorts the result
// case-insensitively. stable_sort keeps the listing's order among names that differ only in case.
// An empty name returns nothing without listing.
QStringList SearchSorted(DataFileListing& files, const QString& root, const QString& name) {
    QStringList found;
    if (name.isEmpty()) return found;
    files.ListFiles(root, root + NameWithoutFolder(ToForwardSlashes(name)), found);
    std::stable_sort(found.begin(), found.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return found;
}

// The folder of a path with a trailing "/".
QString FolderOf(const QString& path) {
    const QString p = ToForwardSlashes(path);
    // lastIndexOf gives -1 when there is no "/", so left(0) yields an empty folder. "a/b/c.prj"
    // gives "a/b/".
    return p.left(p.lastIndexOf(QLatin1Char('/')) + 1);
}

// A folder value of "emc_prj.ini" ("Emc\", "emc/") as a path part with a trailing "/".
QString FolderPart(const QString& value) {
    return WithTrailingSlash(ToForwardSlashes(value));
}

// The red line of a project or package file that was not rewritten, and why.
QString NotSavedLine(const IniFile& ini) {
    return MessageText(project_text::kProjectNotSaved) + QLatin1Char(' ') + ini.FileName() +
           QStringLiteral(" (") + ini.LastErrorReason() + QLatin1Char(')');
}

}  // namespace

// Trace: filePath "/d/src/Emc/x.prj" with srcFolder "/d/src/" gives folder "/d/src/Emc/" and src
// "/d/src". Removing src leaves "/Emc/", dropping the first "/" leaves "Emc/", and the result is
// "Emc\". The path is empty when srcFolder is empty only if the file has no folder.
QString PackageFolderValue(const QString& filePath, const QString& srcFolder) {
    QString folder = FolderOf(filePath);
    QString src = ToForwardSlashes(srcFolder);
    if (src.endsWith(QLatin1Char('/'))) src.chop(1);
    if (!src.isEmpty()) folder.remove(src);
    const qsizetype first = folder.indexOf(QLatin1Char('/'));
    if (first >= 0) folder.remove(first, 1);
    // Written with Windows separators: the files travel between both systems.
    return folder.replace(QLatin1Char('/'), QLatin1Char('\\'));
}

// A plain integer is kept only within 1..100, so "150" becomes "3". Other text keeps its leading
// digits as a number: "12abc" gives "12" and "007x" gives "7". Text without a leading digit gives
// "0".
QString ProjectSpanText(const QString& text) {
    if (const auto n = ParsePlainInt(text)) return (*n >= 1 && *n <= 100) ? text : QStringLiteral("3");
    qsizetype digits = 0;
    while (digits < text.size() && text.at(digits).isDigit()) ++digits;
    if (digits == 0) return QStringLiteral("0");
    return QString::number(text.left(digits).toLongLong());
}

// ---- Name resolution ---------------------------------------------------------------------------

QString Projects::ResolveDataFile(const QString& name) const {
    // The first match in case-insensitive order under the source folder, or "none".
    const QStringList found = SearchSorted(m_.core.files, SrcFolder(), name);
    return found.isEmpty() ? kNone : found.front();
}

QString Projects::ResolveReportFile(const QString& name) const {
    const QStringList found = SearchSorted(m_.core.files, RepFolder(), name);
    // Report templates are searched under the report folder, not the source folder.
    return found.isEmpty() ? kNone : found.front();
}

QString Projects::ResolveSegmentFile(const QString& name, const QString& package) const {
    const QStringList found = SearchSorted(m_.core.files, SrcFolder(), name);
    if (found.isEmpty()) return kNone;
    // A namesake in the project's own folder wins. The folder is kept in its own letters, so
    // "Emc/" and "emc/" side by side are told apart; older memories kept it in lower case, which
    // the tree need not be: in other letters only when no namesake matches exactly.
    const QString folder = ToForwardSlashes(package);
    if (folder.isEmpty()) return found.front();
    // The first pass matches the folder in its own letters, the second in any letters. Each scans
    // from the end of the sorted list, so the last match wins. With "Emc/a.seg" and "emc/a.seg"
    // found and package "emc/", the exact-case path is taken.
    for (Qt::CaseSensitivity cs : {Qt::CaseSensitive, Qt::CaseInsensitive}) {
        for (qsizetype i = found.size() - 1; i >= 0; --i)
            if (found[i].contains(folder, cs)) return found[i];
    }
    return found.front();
}

// "none" is never reported. An empty real-time name stays silent, but an empty sweep name is
// reported. A found name is never reported. A reported name also becomes the pending missing file
// of the frame.
void Projects::CheckProjectFileFound(const QString& name, bool realTime) {
    if (name == kNone) return;
    if (!SearchSorted(m_.core.files, SrcFolder(), name).isEmpty()) return;
    if (realTime && name.isEmpty()) return;
    AddMessage(kMessageRed, MessageText(project_text::kFileNotFound) + QLatin1Char(' ') + name);
    m_.core.frame.MissingFileName = name;
    m_.core.frame.MissingFilePending = true;
}

// ---- Memory and captions -------------------------------------------------------------------------

Projects::MemoryHold::MemoryHold(Projects& projects, std::optional<PackageKind> window)
    : projects_(projects) {
    // Only the outermost hold opens the memory and sets the window to tell. Nested holds only
    // count, so they share the outer hold's file and window.
    if (projects_.memoryHolds_++ > 0) return;
    projects_.memoryWindow_ = window;
    const QString& path = projects_.m_.core.paths.LastProjectPath;
    projects_.memory_ = std::make_unique<IniFile>(path, SettingsFileRules(path));
    // Writes stay buffered until the last hold flushes, so one load or save writes the memory file
    // once.
    projects_.memory_->SetAutoFlush(false);
}

Projects::MemoryHold::~MemoryHold() {
    // Only the last hold to end flushes and closes; an earlier one just counts down.
    if (--projects_.memoryHolds_ > 0) return;
    if (!projects_.memory_->Flush()) {
        // The last-project memory is a settings file: its line says so, so that it is not read
        // as the project (which was loaded or saved all the same).
        const QString line =
            SettingsNotWrittenLine(projects_.memory_->FileName(), projects_.memory_->LastErrorReason());
        AddMessage(kMessageRed, line);
        if (projects_.memoryWindow_) projects_.TellPackageWindow(*projects_.memoryWindow_, line);
    }
    projects_.memory_.reset();
    projects_.memoryWindow_.reset();
}

IniFile& Projects::Memory() {
    // Only valid while a MemoryHold is alive, because memory_ is reset when the last one ends.
    return *memory_;
}

void Projects::WriteMemory(const QString& folderKey, const QString& fileKey, const QString& folder,
                           const QString& file) {
    Memory().WriteString(kFiles, folderKey, folder);
    Memory().WriteString(kFiles, fileKey, file);
}

void Projects::SetCaption(int modeIndex, const QString& caption) {
    // An index outside the stored mode captions changes only the window caption.
    if (modeIndex >= 0 && modeIndex < static_cast<int>(m_.core.frame.ModeCaptionTexts.size()))
        m_.core.frame.ModeCaptionTexts[static_cast<size_t>(modeIndex)] = caption;
    m_.view->SetWindowCaption(caption);
}

bool Projects::FinishSave(IniFile& ini, std::optional<PackageKind> window) {
    // A failed flush is reported in red and, for a package, also in that package's window. Callers
    // stop when this returns false.
    if (ini.Flush()) return true;
    const QString line = NotSavedLine(ini);
    AddMessage(kMessageRed, line);
    if (window) TellPackageWindow(*window, line);
    return false;
}

void Projects::TellPackageWindow(PackageKind kind, const QString& line) {
    switch (kind) {
        case PackageKind::Coverage:
            coverageLines->AddPackageLine(line);
            break;
        case PackageKind::Generator:
            generator->AddPackageLine(line);
            break;
        case PackageKind::Immunity:
            immunity->AddPackageLine(line);
            break;
        case PackageKind::Tem:
            // A window of its own beside the main window: the main window's messages stay seen.
            break;
    }
}

// ---- Save ----------------------------------------------------------------------------------------

void Projects::SaveProjectFile() {
    // Held across the whole save, so the name read here and the memory written after the save go
    // to one file, flushed when the hold ends.
    const MemoryHold hold(*this);
    const QString proj = Memory().ReadString(kFiles, QStringLiteral("proj"), QString());
    if (state.ProjectFolder.isEmpty()) state.ProjectFolder = SrcFolder();
    FileDialogRequest request;
    request.title = MessageText(project_text::kSaveProjectTitle);
    // A folder stored in other letters (lower case by earlier versions) opens where it is.
    request.folder = env_.ResolvePath(state.ProjectFolder);
    request.filter = QStringLiteral("prj|*.prj");
    request.defaultExtension = QStringLiteral("prj");
    // Suggests the remembered project's name, or "test.prj" when none is remembered.
    request.fileName = proj.isEmpty() ? QStringLiteral("test.prj") : proj;
    request.overwritePrompt = true;
    const std::optional<QString> chosen = AppDialogs().SaveFileName(request);
    // A cancelled or empty choice writes nothing.
    if (!chosen || chosen->isEmpty()) return;
    const QString path = ToForwardSlashes(*chosen);

    IniFile ini(path);
    // Buffered so that the whole project is written by the one Flush in FinishSave.
    ini.SetAutoFlush(false);
    ini.WriteString(QStringLiteral("Application"), QStringLiteral("Software"), table_file::kSoftwareName);
    ini.WriteString(QStringLiteral("Application"), QStringLiteral("Version"),
                    table_file::kProgramVersionName);
    ini.WriteString(QStringLiteral("Application"), QStringLiteral("Date"), SaveDateText(env_.CurrentTime()));
    // The section is rebuilt, so any key not written below is gone from it afterwards.
    ini.EraseSection(kSetUp);
    const ValueListModel& g = *grid_;
    // File rows are stored as bare names; loading finds them again in the data folders.
    const auto name = [&](int row) { return NameWithoutFolder(g.Value(row)); };
    const std::pair<QString, QString> keys[] = {
        {QStringLiteral("Start_Hz"), g.Value(ProjectRow::ChartStart)},
        {QStringLiteral("Stop_Hz"), g.Value(ProjectRow::ChartStop)},
        {QStringLiteral("High_Pegel"), g.Value(ProjectRow::High)},
        {QStringLiteral("Low_Pegel"), g.Value(ProjectRow::Low)},
    };
    for (const auto& [key, value] : keys) ini.WriteString(kSetUp, key, value);
    // The margins go under this spelling; the section is the same.
    ini.WriteString(QStringLiteral("SetUP"), QStringLiteral("GAP1"), g.Value(ProjectRow::Margin1));
    ini.WriteString(QStringLiteral("SetUP"), QStringLiteral("GAP2"), g.Value(ProjectRow::Margin2));
    const std::pair<QString, QString> files[] = {
        {QStringLiteral("LIM1"), name(ProjectRow::Limit1)},
        {QStringLiteral("LIM2"), name(ProjectRow::Limit2)},
        {QStringLiteral("CABLE"), name(ProjectRow::Cable)},
        {QStringLiteral("AMP"), name(ProjectRow::Amp)},
        {QStringLiteral("ANT"), name(ProjectRow::Ant)},
        {QStringLiteral("LISN"), name(ProjectRow::Lisn)},
        {QStringLiteral("SEG1"), name(ProjectRow::Seg1Sweep)},
        {QStringLiteral("SEG2"), name(ProjectRow::Seg2Sweep)},
        {QStringLiteral("SEG1_RTR"), state.RtSegFileNamesR[0]},
        {QStringLiteral("SEG2_RTR"), state.RtSegFileNamesR[1]},
        {QStringLiteral("SEG1_RTS"), state.RtSegFileNamesS[0]},
        {QStringLiteral("SEG2_RTS"), state.RtSegFileNamesS[1]},
        {QStringLiteral("REP"), name(ProjectRow::Report)},
        {QStringLiteral("SPAN"), g.Value(ProjectRow::DriftSpan)},
        {QStringLiteral("IMP"), g.Value(ProjectRow::Impedance)},
        {QStringLiteral("REMEASURETIME"), g.Value(ProjectRow::QpDwell)},
    };
    for (const auto& [key, value] : files) ini.WriteString(kSetUp, key, value);
    // A failed write leaves the memory, the project folder and the caption as they were.
    if (!FinishSave(ini)) return;

    const QString fileName = NameWithoutFolder(path);
    // The folder is stored relative to the source folder, so loading rebuilds the path as source
    // folder + package + name.
    WriteMemory(QStringLiteral("package"), QStringLiteral("proj"), PackageFolderValue(path, SrcFolder()),
                fileName);
    state.ProjectFolder = FolderOf(path);
    // For "test.prj" the stamp is "[test.prj]", which the caption then shows.
    state.ProjectStampText = QLatin1Char('[') + fileName + QLatin1Char(']');
    SetCaption(0, QStringLiteral("Quorvel") + m_.core.state.EditionCaptionSuffix + QLatin1Char(' ') +
                      state.ProjectStampText + QLatin1Char(' ') + m_.state.ZeroCompensationCaption);
}

// ---- Load ----------------------------------------------------------------------------------------

void Projects::ReadProjectRows(const IniFile& ini, const QString& package) {
    ValueListModel& g = *grid_;
    // Every key is read from [SetUp]. An absent key yields `def`, which is empty unless one is
    // given.
    const auto read = [&](const char* key, const QString& def = QString()) {
        return ini.ReadString(kSetUp, QString::fromLatin1(key), def);
    };
    g.SetValue(ProjectRow::ChartStart, RemoveDots(read("Start_Hz")));
    g.SetValue(ProjectRow::ChartStop, RemoveDots(read("Stop_Hz")));
    g.SetValue(ProjectRow::High, RemoveDots(read("High_Pegel")));
    g.SetValue(ProjectRow::Low, RemoveDots(read("Low_Pegel")));
    g.SetValue(ProjectRow::Detector, read("Det"));
    g.SetValue(ProjectRow::Sweep, RemoveDots(read("Sweep")));
    g.SetValue(ProjectRow::Rbw, RemoveDots(read("RBW")));
    // SPAN defaults to 3 and then passes through ProjectSpanText, which holds a plain number to
    // 1..100.
    g.SetValue(ProjectRow::DriftSpan, ProjectSpanText(RemoveDots(read("SPAN", QStringLiteral("3")))));
    g.SetValue(ProjectRow::PreAmp, read("PREAMP"));
    g.SetValue(ProjectRow::Impedance, read("IMP", QStringLiteral("50")));
    g.SetValue(ProjectRow::QpDwell, read("REMEASURETIME", QStringLiteral("2")));
    // For each data file row: report it if missing, then store the resolved path. An absent key
    // reads as "none", which resolves to "none" without a report.
    const auto dataRow = [&](const char* key, int row) {
        const QString value = read(key, kNone);
        CheckProjectFileFound(value, false);
        g.SetValue(row, ResolveDataFile(value));
    };
    dataRow("LIM1", ProjectRow::Limit1);
    dataRow("LIM2", ProjectRow::Limit2);
    dataRow("CABLE", ProjectRow::Cable);
    dataRow("AMP", ProjectRow::Amp);
    dataRow("ANT", ProjectRow::Ant);
    const QString att = read("ATT", QStringLiteral("auto"));
    // An ATT key that is present but empty also becomes "auto".
    g.SetValue(ProjectRow::Attenuator, att.isEmpty() ? QStringLiteral("auto") : att);
    dataRow("LISN", ProjectRow::Lisn);
    const std::pair<const char*, int> segRows[] = {{"SEG1", ProjectRow::Seg1Sweep},
                                                   {"SEG2", ProjectRow::Seg2Sweep}};
    // Segment rows prefer a namesake in the project's package folder over other matches.
    for (const auto& [key, row] : segRows) {
        const QString value = read(key, kNone);
        CheckProjectFileFound(value, false);
        g.SetValue(row, ResolveSegmentFile(value, package));
    }
    const char* rtKeys[4] = {"SEG1_RTR", "SEG2_RTR", "SEG1_RTS", "SEG2_RTS"};
    // Indices 0 and 1 are the R names of sets 1 and 2, and 2 and 3 the S names; i % 2 picks the
    // set. All four are kept whatever type is enabled, so saving writes all four back.
    for (int i = 0; i < 4; ++i) {
        const QString value = read(rtKeys[i]);
        const size_t set = static_cast<size_t>(i % 2);
        (i < 2 ? state.RtSegFileNamesR : state.RtSegFileNamesS)[set] = value;
        (i < 2 ? state.RtSegPathsR : state.RtSegPathsS)[set] = ResolveSegmentFile(value, package);
    }
    const QString type = m_.core.settings.Ena_RTSA_Type;
    // Only the enabled real-time type fills the visible rows and is checked, with `first` picking
    // the R keys (0) or the S keys (2). Empty names there are not reported.
    if (type == QLatin1String("R") || type == QLatin1String("S")) {
        const int first = type == QLatin1String("R") ? 0 : 2;
        for (int set = 0; set < 2; ++set) {
            const QString value = read(rtKeys[first + set]);
            CheckProjectFileFound(value, true);
            g.SetValue(set == 0 ? ProjectRow::Seg1RealTime : ProjectRow::Seg2RealTime,
                       ResolveSegmentFile(value, package));
        }
    }
    g.SetValue(ProjectRow::Margin1, read("GAP1"));
    g.SetValue(ProjectRow::Margin2, read("GAP2"));
    const QString report = read("REP");
    g.SetValue(ProjectRow::Report, ResolveReportFile(report));
    // A template the row cannot take although something is there under its name (a FIFO, a
    // folder, a link to nothing or out of the data root) is named with why; a missing one stays
    // silent.
    if (g.Value(ProjectRow::Report) == kNone && !report.isEmpty() && report != kNone)
        m_.core.files.MayReadRememberedFile(
            env_.ResolvePath(RepFolder() + NameWithoutFolder(ToForwardSlashes(report))));

    // The coverage grid from [SetUp2], with its defaults for older files.
    ValueListModel& c = *coverageGrid_;
    // Each coverage key is read with its default, and its control text, as an integer, gives the
    // row it fills.
    for (const PackageKey& key : CoveragePackageKeys()) {
        QString value = ini.ReadString(kSetUp2, QString::fromLatin1(key.key), QString::fromLatin1(key.def));
        const QString name = QString::fromLatin1(key.key);
        if (name == QLatin1String("ATT") && value.isEmpty()) value = QStringLiteral("auto");
        if (name == QLatin1String("Sweep") || name == QLatin1String("RBW") || name == QLatin1String("SPAN"))
            value = RemoveDots(value);
        c.SetValue(QString::fromLatin1(key.control).toInt(), value);
    }
}

void Projects::LoadProjectFile() {
    // Each file row is looked up twice, the report once: one walk of the data folders serves all.
    const ListingHold hold(m_.core.files);
    // Taken after the listing hold, so the memory is open while the data folders are listed.
    const MemoryHold memoryHold(*this);
    FrameState& frame = m_.core.frame;
    const QString src = SrcFolder();
    const IniFile& memory = Memory();
    QString package = memory.ReadString(kFiles, QStringLiteral("package"), QString());
    QString proj = memory.ReadString(kFiles, QStringLiteral("proj"), QString());
    // Where the remembered project would be. At start-up it must pass MayReadRememberedFile,
    // otherwise it need only exist. If neither holds, proj is cleared and the dialog offers no
    // name.
    const QString remembered = env_.ResolvePath(src + FolderPart(package) + proj);
    // The start reads the remembered project on its own, with no dialog: not through a link the
    // program does not follow, and what is there and not read is named with why. The dialog
    // only offers the name.
    if (!proj.isEmpty() &&
        (frame.AutoLoadActive ? m_.core.files.MayReadRememberedFile(remembered) : Exists(remembered)))
        state.ProjectFolder = src + FolderPart(package);
    else
        proj.clear();

    // At start-up, each package kind gets its folder from the memory, even with no file
    // remembered. A kind is loaded only when its remembered file passes MayReadRememberedFile. All
    // of this happens before the project is read.
    if (frame.AutoLoadActive) {
        for (PackageKind kind :
             {PackageKind::Generator, PackageKind::Coverage, PackageKind::Immunity, PackageKind::Tem}) {
            const PackageKindLayout& layout = PackageLayout(kind);
            const QString folder =
                memory.ReadString(kFiles, QString::fromLatin1(layout.folderKey), QString());
            const QString file = memory.ReadString(kFiles, QString::fromLatin1(layout.fileKey), QString());
            const QString folderPath = src + FolderPart(folder);
            switch (kind) {
                case PackageKind::Generator:
                    state.GeneratorPackageFolder = folderPath;
                    break;
                case PackageKind::Coverage:
                    state.CoveragePackageFolder = folderPath;
                    break;
                case PackageKind::Immunity:
                    state.ImmunityPackageFolder = folderPath;
                    break;
                case PackageKind::Tem:
                    state.TemPackageFolder = folderPath;
                    break;
            }
            if (!file.isEmpty() && m_.core.files.MayReadRememberedFile(env_.ResolvePath(folderPath + file)))
                LoadPackage(kind);
        }
        m_.view->SetWindowCaption(QStringLiteral("Quorvel") + m_.core.state.EditionCaptionSuffix);
    }

    QString path;
    QString name;
    QString projectFolder;
    // Interactive load: the dialog starts in the project folder, or in the source folder when none
    // is known. The package value is then recomputed from the path that was chosen.
    if (!frame.AutoLoadActive) {
        FileDialogRequest request;
        request.title = MessageText(project_text::kLoadProjectTitle);
        request.folder = env_.ResolvePath(state.ProjectFolder.isEmpty() ? src : state.ProjectFolder);
        request.filter = QStringLiteral("prj|*.prj");
        request.defaultExtension = QStringLiteral("prj");
        request.fileName = proj;
        request.homeKeyOnSelection = true;
        const std::optional<QString> chosen = AppDialogs().OpenFileName(request);
        if (!chosen || chosen->isEmpty()) return;
        path = env_.ResolvePath(*chosen);
        name = NameWithoutFolder(ToForwardSlashes(*chosen));
        // Nothing there: "not found". Something that is no regular file is refused below, with why.
        if (!QFileInfo::exists(path)) {
            AppDialogs().MessageDlg(MessageText(project_text::kFileNotFound) + QLatin1Char('\r') + name,
                                    DialogKind::Error, buttons::kOk);
            return;
        }
        projectFolder = FolderOf(path);
        package = PackageFolderValue(path, src);
    } else {
        // At start-up with no readable remembered project, nothing more happens.
        if (proj.isEmpty()) return;
        name = proj;
        projectFolder = src + FolderPart(package);
        // An empty package means the project sits directly in the source folder.
        path = env_.ResolvePath(package.isEmpty() ? src + proj : src + FolderPart(package) + proj);
    }
    // Read whole before anything changes: a refused project leaves the grids, the caption, the
    // markers and the memory as they were.
    const std::optional<IniFile> ini = ReadForLoad(path, std::nullopt);
    if (!ini) return;
    state.ProjectFolder = projectFolder;
    state.ProjectStampText = QLatin1Char('[') + package + QLatin1Char(' ') + name + QLatin1Char(']');
    SetCaption(0, QStringLiteral("Quorvel") + m_.core.state.EditionCaptionSuffix + QLatin1Char(' ') +
                      state.ProjectStampText + QLatin1Char(' ') + m_.state.ZeroCompensationCaption);
    WriteMemory(QStringLiteral("package"), QStringLiteral("proj"), package, name);
    // Old set markers are cleared and the chart is repainted before the grids change.
    markers->ClearSetMarkers();
    m_.view->RepaintChart();

    // Both grids are filled before any project item is applied below.
    ReadProjectRows(*ini, package);

    AddMessage(kMessageBlack, MessageText(project_text::kLoadingItems));
    // Chart range and levels are applied first, then the files, then the remaining items.
    for (const char* item : {"START_HZ", "STOP_HZ", "HIGH_PEGEL", "LOW_PEGEL"})
        ApplyProjectItem(QString::fromLatin1(item));
    AddMessage(kMessageBlack, MessageText(project_text::kLoadFiles));
    // The margins before the limits, so the margin lines use the project's margins.
    for (const char* item : {"CABLE", "AMPL", "ANT", "LISN", "SEG1", "SEG2", "SEG1_RT", "SEG2_RT", "GAP1",
                             "GAP2", "REP", "LIM1", "LIM2"})
        ApplyProjectItem(QString::fromLatin1(item));
    AddMessage(kMessageBlack, MessageText(project_text::kLoadFilesDone));
    for (const char* item : {"High_dBm", "Low_dBm", "CABLE_FF", "AMP_FF", "ANT_FF"})
        ApplyProjectItem(QString::fromLatin1(item));
    // The two tracking items are applied only when the TG_FieldValue setting is on.
    if (m_.core.settings.TG_FieldValue) {
        ApplyProjectItem(QStringLiteral("AMPL_TRACK"));
        ApplyProjectItem(QStringLiteral("TC"));
    }
    // With real-time enabled, a set that has segments but no real-time segments gets a red
    // warning.
    if (m_.core.settings.Ena_RTSA) {
        if (!m_.tables.Set1Segments.Empty() && m_.tables.Set1RtSegments.Empty())
            AddMessage(kMessageRed, MessageText(project_text::kNoRtSegSet1));
        if (!m_.tables.Set2Segments.Empty() && m_.tables.Set2RtSegments.Empty())
            AddMessage(kMessageRed, MessageText(project_text::kNoRtSegSet2));
    }
    // Set only when the load got this far; any earlier return leaves the flag as it was.
    state.ProjectLoaded = true;
    m_.run.UpdateEstimatedTime();
}

// Re-reads only the segment rows of the remembered project and applies the segment items again,
// without a dialog.
void Projects::ReloadSegmentFiles() {
    const ListingHold hold(m_.core.files);
    const MemoryHold memoryHold(*this);
    const QString src = SrcFolder();
    const IniFile& memory = Memory();
    const QString package = memory.ReadString(kFiles, QStringLiteral("package"), QString());
    QString proj = memory.ReadString(kFiles, QStringLiteral("proj"), QString());
    // Something there, a regular file or not: what is not read is named below.
    const bool direct = !proj.isEmpty() && SomethingAt(env_.ResolvePath(src + proj));
    const bool inPackage = !proj.isEmpty() && SomethingAt(env_.ResolvePath(src + FolderPart(package) + proj));
    if (!direct && inPackage) state.ProjectFolder = src + FolderPart(package);
    if (!direct && !inPackage) proj.clear();
    const QString path = env_.ResolvePath(package.isEmpty() ? src + proj : src + FolderPart(package) + proj);
    // Read on its own, as the start reads it: not through a link the program does not follow,
    // and a file that is there but not read is named with why (its segment rows are then none).
    const DataFileRead project = !proj.isEmpty() && m_.core.files.MayReadRememberedFile(path, nullptr, true)
                                     ? ReadDataFile(path)
                                     : DataFileRead{IniFile(QString()), false, QString(), QString()};
    if (project.Refused()) AddMessage(kMessageRed, project.notRead);
    const IniFile& ini = project.file;
    const auto read = [&](const char* key) {
        return ini.ReadString(kSetUp, QString::fromLatin1(key), QString());
    };
    // Unlike ReadProjectRows, these rows use ResolveDataFile, so no package namesake is preferred
    // and nothing is reported as missing.
    grid_->SetValue(ProjectRow::Seg1Sweep, ResolveDataFile(read("SEG1")));
    grid_->SetValue(ProjectRow::Seg2Sweep, ResolveDataFile(read("SEG2")));
    const QString type = m_.core.settings.Ena_RTSA_Type;
    if (type == QLatin1String("R") || type == QLatin1String("S")) {
        const bool r = type == QLatin1String("R");
        grid_->SetValue(ProjectRow::Seg1RealTime, ResolveDataFile(read(r ? "SEG1_RTR" : "SEG1_RTS")));
        grid_->SetValue(ProjectRow::Seg2RealTime, ResolveDataFile(read(r ? "SEG2_RTR" : "SEG2_RTS")));
    }
    AddMessage(kMessageBlack, MessageText(project_text::kReloadSeg));
    for (const char* item : {"SEG1", "SEG2", "SEG1_RT", "SEG2_RT"})
        ApplyProjectItem(QString::fromLatin1(item));
    AddMessage(kMessageBlack, MessageText(project_text::kReloadSegDone));
}

// Returns true when no file is remembered for the kind or nothing is at its path. Otherwise the
// file must pass MayReadRememberedFile.
bool Projects::MayLoadRememberedPackage(PackageKind kind) {
    const MemoryHold memoryHold(*this);
    const PackageKindLayout& layout = PackageLayout(kind);
    const QString folder = Memory().ReadString(kFiles, QString::fromLatin1(layout.folderKey), QString());
    const QString file = Memory().ReadString(kFiles, QString::fromLatin1(layout.fileKey), QString());
    if (file.isEmpty()) return true;
    const QString path = env_.ResolvePath(SrcFolder() + FolderPart(folder) + file);
    if (!SomethingAt(path)) return true;
    return m_.core.files.MayReadRememberedFile(path);
}

// ---- Dispatch and start-up -----------------------------------------------------------------------

void Projects::SaveForMode() {
    // AppMode 1 is the project and 2 to 4 the coverage, generator and immunity packages. Any other
    // mode does nothing.
    switch (m_.core.state.AppMode) {
        case 1:
            SaveProjectFile();
            break;
        case 2:
            SavePackage(PackageKind::Coverage);
            break;
        case 3:
            SavePackage(PackageKind::Generator);
            break;
        case 4:
            SavePackage(PackageKind::Immunity);
            break;
        default:
            break;
    }
}

void Projects::LoadForMode() {
    switch (m_.core.state.AppMode) {
        case 1:
            LoadProjectFile();
            break;
        case 2:
            LoadPackage(PackageKind::Coverage);
            break;
        case 3:
            LoadPackage(PackageKind::Generator);
            break;
        case 4:
            LoadPackage(PackageKind::Immunity);
            break;
        default:
            break;
    }
}

void Projects::LoadLastProject() {
    // Loads whatever the current mode uses: the project or one package.
    LoadForMode();
}

// Calls the free CopySegments once per set, pairing that set's real-time or sweep table with
// Set1Segments or Set2Segments. The qualified name keeps the call from resolving to this member.
void Projects::CopySegments(bool realTime) {
    SegmentTables& t = m_.tables;
    quorvel::CopySegments(realTime ? t.Set1RtSegments : t.Set1SweepSegments, t.Set1Segments);
    quorvel::CopySegments(realTime ? t.Set2RtSegments : t.Set2SweepSegments, t.Set2Segments);
}

}  // namespace quorvel
