#pragma once

// The headless rules of the program's start-up: command line, window size, pick lists, the
// effects of the settings on the main window, status-bar widths, platform library checks, and
// the creation of a fresh "quorvel.ini". The windows apply what these return.

#include <QSize>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

#include "core/app_state.h"
#include "core/data_file_listing.h"
#include "core/data_paths.h"
#include "core/settings.h"

namespace quorvel {

class ChartModel;
struct CoreContext;
class MessagePanel;

// The steps of the main window's construction that come before its controls, run by the
// composition root just before it makes the main window, in this order: Windows64 (a failed
// query adds a red line), the message catalogue, the TLS library, the system check (an
// unsupported system gets its box and the program ends once the event loop runs), the command
// line, the edition, then the data root and the folder layout (SetUpDataPaths).
void PrepareStartup(CoreContext& ctx, const QString& programFolder, const QStringList& arguments,
                    MessagePanel& messages);

// The arguments after the program name.
CommandLineOptions ParseCommandLine(const QStringList& arguments);

// Minimum (and normal) window size for a monitor W pixels wide: 1300 x 600 for 1300..1899,
// 1800 x 900 from 1900; nothing for a narrower monitor.
std::optional<QSize> MinimumWindowSize(int monitorWidth);

// One pick list: "none", then every file matching `mask` below the mask's folder of the paths
// (sub-folders too), relative to that folder, in alphabetical order ignoring case. Only "none"
// when the paths hold no folder for the mask. The start-up and the project grid's rebuild
// (FillProjectPickLists) both build their lists with it, from the run's listing of the data
// folders; without one, from a walk of its own.
QStringList BuildFilePickList(const DataPaths& paths, const QString& mask, DataFileListing& files);
QStringList BuildFilePickList(const DataPaths& paths, const QString& mask);
// The eight pick lists, masks in the order *.lim, *.cac, *.amp, *.lsc, *.seg, *.seg_rt*, *.rep,
// *.ant; each folder is walked once for all eight.
FilePickLists BuildFilePickLists(const DataPaths& paths, DataFileListing& files);
FilePickLists BuildFilePickLists(const DataPaths& paths);

// The Play button after Ena_Trace2 and Ena_RTSA.
struct PlayButtonLook {
    int playMode = 0;
    QString hint;
    int image = 0;
};
PlayButtonLook PlayButtonFor(bool enaTrace2, bool enaRtsa);

// Caption of the two "select" boxes: "select all peaks" above 20, else "select N maxpeaks".
QString MaxPeaksCaption(int maxPeaks);

// Position of a stored language in the language box's fixed order (EN 0, CN 1, DE 2, FR 3, IT 4);
// -1 for anything else. The box holds only EN and CN, so a higher position selects nothing.
int LanguagePosition(const QString& language);

// Status-bar panel widths 0..9 for the window's monitor scale factor (width / 1920; nullopt when
// it could not be found) and the pixels per inch of the first monitor.
std::array<int, 10> StatusPanelWidths(std::optional<double> monitorScale, double pixelsPerInch);

// Logo widths from the first monitor's pixels per inch (rounded to the nearest, ties to even).
int SplashLogoWidth(double pixelsPerInch);
int MainLogoWidth(double pixelsPerInch);

// Pen widths from the line-width settings: raw, corrected, margin and limit lines.
void ApplyLineWidths(ChartModel& chart, const Settings& settings);

// Run-box captions "S", "M", "ND", "D": symbols of "Wingdings 3" when it is installed, else letters.
std::array<QString, 4> RunBoxCaptions(bool haveWingdings3);

// Z of the automatic right-side fit: how far the right-hand panel's right edge lies past the
// client area's right edge, as far as the chart panel can give up that room (its width less its
// least width); 0 when the panel fits or the chart panel has no room to give.
int RightSideOverflow(int panel2Right, int clientRight, int chartPanelSlack);

// Loads the TLS library the mail uses when the system has it (kTlsLibrary, core/run_time_library.h's
// rule); the result is only noted.
inline constexpr const char* kTlsLibrary = "libssl.so.3";
bool LoadTlsLibrary();

// First start: writes a complete "quorvel.ini" from the current values when none exists at the
// path. True when a file was written.
bool WriteFreshUserSettings(const Settings& settings, const QString& path);

}  // namespace quorvel
