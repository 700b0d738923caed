/*
 * Implements the main window's side of the lower layers' interfaces. Connection events rewrite
 * status panels and the run strip, the coverage timer drives a QTimer, and the mode entries toggle
 * menu actions found by name. The immunity links load a package and read a status panel, and the
 * generator fan-out sends one call to two receivers.
 */
#include "app/main_window_links.h"

#include <QAction>
#include <QLabel>

#include "app/app_context.h"
#include "core/ui/main_window.h"
#include "core/ui/main_window_frame.h"
#include "measurement/packages.h"
#include "measurement/ui/run_strip.h"

namespace quorvel {

void MainWindowConnectionEvents::MainStatusChanged(const MainStatusTexts& texts) {
    const MainWindowControls& c = main_.Controls();
    const std::pair<int, const QString*> panels[] = {
        {0, &texts.panel0}, {3, &texts.panel3}, {4, &texts.panel4}, {8, &texts.panel8}};
    // Only panels 0, 3, 4 and 8 are rewritten; the others keep their text.
    for (const auto& [i, text] : panels) c.statusPanels[static_cast<size_t>(i)]->setText(*text);
    main_.Frame().ShowConnectionState();
}

void MainWindowConnectionEvents::ZeroSpanOptionsChanged(ZeroSpanOptions options) {
    runStrip_.EnableZeroSpanOptions(options.firstEnabled, options.secondEnabled);
}

void MainWindowConnectionEvents::AnalyzerIdentified() {
    measurement_.run.UpdateEstimatedTime();
}

void MainWindowCoverageTimer::Start(int intervalMs) {
    // QTimer::start restarts a running timer, so a new interval applies at once.
    timer_.setInterval(intervalMs);
    timer_.start();
}

void MainWindowCoverageTimer::Stop() {
    timer_.stop();
}

void MainWindowModeEntries::SetModeEntriesEnabled(bool entries, bool generatorEntry) {
    for (const char* name : {"EMC1", "Power1", "Immunity1", "ClickRateCISPR141"})
        if (QAction* entry = main_.MenuAction(QString::fromLatin1(name))) entry->setEnabled(entries);
    if (QAction* entry = main_.MenuAction(QStringLiteral("G1"))) entry->setEnabled(generatorEntry);
}

void MainWindowImmunityLinks::LoadImmunityPackageSilently() {
    if (!app_.projects) return;
    CoreContext& core = app_.core;
    const int mode = core.state.AppMode;
    const bool autoLoad = core.frame.AutoLoadActive;
    // The mode and the auto-load flag are changed only around the load and then restored. The load
    // thus runs under the start-up's settings without leaving the user's mode changed.
    core.state.AppMode = 4;
    core.frame.AutoLoadActive = true;
    // Read on its own, as the start's tick reads the others: nothing through a link the program
    // does not follow, and no FIFO or folder in the file's place.
    if (app_.projects->MayLoadRememberedPackage(PackageKind::Immunity))
        app_.projects->LoadPackage(PackageKind::Immunity);
    core.frame.AutoLoadActive = autoLoad;
    core.state.AppMode = mode;
}

QString MainWindowImmunityLinks::StatusPanel6Text() {
    return main_.Controls().statusPanels[6]->text();
}

void GeneratorLinkFanOut::ApplyGeneratorLink(bool connected) {
    panel_.ApplyGeneratorLink(connected);
    immunity_.ApplyGeneratorLink(connected);
}

}  // namespace quorvel
