/*
 * Start-up helpers: PrepareStartup fills the AppState and the data paths before the windows exist,
 * setting ctx.paths last, after the command line and the edition fields. The remaining functions
 * turn settings, arguments and screen measures into values the main window applies: file pick
 * lists, captions, panel and logo widths, pen widths and a minimum size. Most are pure functions
 * of their arguments. The pick-list builders walk the data folders through a DataFileListing.
 * WriteFreshUserSettings writes the settings file only when none is there yet.
 */
#include "core/startup.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

#include "core/core_context.h"
#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "core/run_time_library.h"
#include "core/settings_files.h"
#include "core/utils_os.h"
#include "core/utils_waits.h"
#include "platform/chart/chart_model.h"
#include "platform/dialogs/dialogs.h"

namespace quorvel {

void PrepareStartup(CoreContext& ctx, const QString& programFolder, const QStringList& arguments,
                    MessagePanel& messages) {
    AppState& state = ctx.state;
    // When the check gives no answer, Windows64 keeps its previous value and a red line reports
    // it.
    if (const auto is64 = IsWindows64()) {
        state.Windows64 = *is64;
    } else {
        messages.AddMessage(kMessageRed, QString::fromLatin1(kIsWindows64Error));
    }
    BuildMessageCatalogue();

    // The mail's TLS comes from the system's libssl; the built-in pages need no loader here.
    state.OpenSslLoaded = LoadTlsLibrary();
    state.WebView2LoaderPresent = true;

    if (WindowsVersionCode() <= 6) {
        AppDialogs().ShowMessage(QStringLiteral("Operating System not supported "));
        // Queued, so the quit is delivered once the event loop runs; this call returns and the
        // rest of the preparation still runs.
        QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                                  Qt::QueuedConnection);
    }

    state.CommandLine = ParseCommandLine(arguments);

    state.EditionWord = QStringLiteral("Halvek");
    state.ReceiverEdition = false;
    state.EditionCaptionSuffix.clear();

    // Data root and folder layout, once for the whole run; reports "Info: datapath" (and a bad
    // "p2src.cfg").
    ctx.paths = SetUpDataPaths(programFolder, messages);
}

CommandLineOptions ParseCommandLine(const QStringList& arguments) {
    CommandLineOptions options;
    // "s" as the first argument sets the compact layout whatever follows it; "4K" needs exactly
    // one more argument, e.g. {"4K", "200"} shifts the panels by 200 pixels, while {"4K", "x"}
    // shifts them by 0.
    if (!arguments.isEmpty() && arguments.first() == QLatin1String("s")) options.CompactLayout = true;
    if (arguments.size() == 2 && arguments.first() == QLatin1String("4K")) {
        options.ShiftPanels = true;
        bool ok = false;
        const int n = arguments.at(1).toInt(&ok);
        options.ShiftPixels = ok ? n : 0;
    }
    return options;
}

std::optional<QSize> MinimumWindowSize(int monitorWidth) {
    // E.g. a monitor width of 1920 gives 1800 by 900, 1366 gives 1300 by 600, and 1280 gives no
    // minimum.
    if (monitorWidth >= 1900) return QSize(1800, 900);
    if (monitorWidth >= 1300) return QSize(1300, 600);
    return std::nullopt;
}

QStringList BuildFilePickList(const DataPaths& paths, const QString& mask, DataFileListing& files) {
    // "none" always heads the list, so a mask whose folder is unknown yields that single entry.
    QStringList list{QStringLiteral("none")};
    const QString folder = paths.FolderOfMask(mask);
    if (folder.isEmpty()) return list;
    QStringList found;
    files.ListFiles(folder, folder + mask, found);
    // One order for the whole tree: a sub-folder's files sort in among the folder's own.
    std::stable_sort(found.begin(), found.end(), [](const QString& a, const QString& b) {
        // stable_sort keeps the listing's order for names that differ only in case.
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return list + found;
}

QStringList BuildFilePickList(const DataPaths& paths, const QString& mask) {
    DataFileListing files(&paths);
    return BuildFilePickList(paths, mask, files);
}

FilePickLists BuildFilePickLists(const DataPaths& paths, DataFileListing& files) {
    FilePickLists lists;
    const struct {
        const char* mask;
        QStringList* list;
    } rows[] = {
        {"*.lim", &lists.LimFileList}, {"*.cac", &lists.CacFileList}, {"*.amp", &lists.AmpFileList},
        {"*.lsc", &lists.LscFileList}, {"*.seg", &lists.SegFileList}, {"*.seg_rt*", &lists.SegRtFileList},
        {"*.rep", &lists.RepFileList}, {"*.ant", &lists.AntFileList},
    };
    // The eight lists share one walk of each folder.
    const ListingHold hold(files);
    for (const auto& row : rows) *row.list = BuildFilePickList(paths, QString::fromLatin1(row.mask), files);
    return lists;
}

FilePickLists BuildFilePickLists(const DataPaths& paths) {
    DataFileListing files(&paths);
    return BuildFilePickLists(paths, files);
}

PlayButtonLook PlayButtonFor(bool enaTrace2, bool enaRtsa) {
    // Realtime wins when both flags are set; each look carries two numbers besides its caption.
    if (enaRtsa) return {2, QStringLiteral("Play realtime"), 4};
    if (enaTrace2) return {1, QStringLiteral("Play 2 traces simultaneous"), 5};
    return {0, QStringLiteral("Play sweep"), 0};
}

QString MaxPeaksCaption(int maxPeaks) {
    // Above 20 the caption offers all peaks; 20 and below name the count, e.g. 5 gives "select 5
    // maxpeaks".
    if (maxPeaks > 20) return QStringLiteral("select all peaks");
    return QStringLiteral("select ") + QString::number(maxPeaks) + QStringLiteral(" maxpeaks");
}

int LanguagePosition(const QString& language) {
    static const char* const kOrder[] = {"EN", "CN", "DE", "FR", "IT"};
    // The match is case-sensitive: "de" gives -1, as does any language outside the five.
    for (int i = 0; i < 5; ++i)
        if (language == QLatin1String(kOrder[i])) return i;
    return -1;
}

std::array<int, 10> StatusPanelWidths(std::optional<double> monitorScale, double pixelsPerInch) {
    static constexpr int kBase[10] = {80, 50, 10, 150, 150, 850, 170, 50, 170, 70};
    double scale = monitorScale.value_or(1.0);
    // A missing, zero, negative or NaN scale counts as 1, and a scale above 1 is cut to 1, so only
    // the pixel density can enlarge the panels.
    if (!(scale > 0)) scale = 1.0;
    if (scale > 1.0) scale = 1.0;
    // E.g. scale 1 at 144 pixels per inch gives f = 1.2, so the 850 base becomes 1020 and the 50s
    // become 60.
    const double f = scale * pixelsPerInch / 120.0;
    std::array<int, 10> widths{};
    for (int i = 0; i < 10; ++i) widths[i] = RoundHalfAway(f * kBase[i]);
    return widths;
}

int SplashLogoWidth(double pixelsPerInch) {
    // At 96 pixels per inch the splash logo is 200 wide and the main logo below is 176; nearbyint
    // rounds in the current rounding mode.
    return static_cast<int>(std::nearbyint(pixelsPerInch * 250.0 / 120.0));
}

int MainLogoWidth(double pixelsPerInch) {
    return static_cast<int>(std::nearbyint(pixelsPerInch * 220.0 / 120.0));
}

void ApplyLineWidths(ChartModel& chart, const Settings& settings) {
    chart.Series(ChartRole::Margin1).SetPenWidth(settings.MarginLineWidth);
    chart.Series(ChartRole::Margin2).SetPenWidth(settings.MarginLineWidth);
    chart.Series(ChartRole::Raw1).SetPenWidth(settings.RawLineWidth);
    chart.Series(ChartRole::Raw2).SetPenWidth(settings.RawLineWidth);
    chart.Series(ChartRole::Set1).SetPenWidth(settings.CorLineWidth);
    chart.Series(ChartRole::Set2).SetPenWidth(settings.CorLineWidth);
    chart.Series(ChartRole::Lim1).SetPenWidth(settings.LimLineWidth);
    chart.Series(ChartRole::Lim2).SetPenWidth(settings.LimLineWidth);
    // The extra limit series, first to last inclusive, take the limit pen width as well.
    for (int n = ChartRole::ExtraLimit1First; n <= ChartRole::ExtraLimit2Last; ++n)
        chart.Series(n).SetPenWidth(settings.LimLineWidth);
}

std::array<QString, 4> RunBoxCaptions(bool haveWingdings3) {
    if (haveWingdings3)
        return {QStringLiteral("Q"), QStringLiteral("£"), QStringLiteral("/"), QStringLiteral("1")};
    return {QStringLiteral("R"), QStringLiteral("M"), QStringLiteral("ND"), QStringLiteral("D")};
}

int RightSideOverflow(int panel2Right, int clientRight, int chartPanelSlack) {
    // The overflow is clamped to 0..chartPanelSlack: e.g. 1900, 1880 and a slack of 10 give 10,
    // and a panel inside the client area gives 0.
    return std::max(0, std::min(panel2Right - clientRight, chartPanelSlack));
}

bool LoadTlsLibrary() {
    // Loaded with global symbols, as the TLS back-ends loaded after it expect.
    return OpenRunTimeLibrary(kTlsLibrary, LibraryScope::Global) != nullptr;
}

bool WriteFreshUserSettings(const Settings& settings, const QString& path) {
    // An existing file is left untouched and reported as false, the same answer a failed save
    // gives.
    if (QFileInfo::exists(path)) return false;
    return SaveAllOptions(settings, path);
}

}  // namespace quorvel
