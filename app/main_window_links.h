#pragma once

// The main window's side of what the lower layers and the windows inside it ask of it, as the
// composition root sets it: the connection's status-bar texts, the RF coverage tick, the Mode
// entries, the immunity window's links and the frame's generator link.

#include <QString>
#include <QTimer>

#include "applications/coverage_mode.h"
#include "applications/source_work.h"
#include "applications/ui/immunity_window.h"
#include "core/generator_panel_link.h"
#include "instruments/connection_controller.h"

namespace quorvel {

struct AppContext;
class MainWindow;
struct MeasurementContext;
class RunStrip;

// The main window's side of the connection's events: the status-bar texts, the connection sign,
// the run strip's zero-span options and the run-time estimate for the identified analyzer.
class MainWindowConnectionEvents : public ConnectionEvents {
  public:
    MainWindowConnectionEvents(MainWindow& main, RunStrip& runStrip, MeasurementContext& measurement)
        : main_(main), runStrip_(runStrip), measurement_(measurement) {}
    void MainStatusChanged(const MainStatusTexts& texts) override;
    void ZeroSpanOptionsChanged(ZeroSpanOptions options) override;
    void AnalyzerIdentified() override;

  private:
    MainWindow& main_;
    RunStrip& runStrip_;
    MeasurementContext& measurement_;
};

// The coverage mode's tick is the main window's Timer3.
class MainWindowCoverageTimer : public CoverageTimer {
  public:
    explicit MainWindowCoverageTimer(QTimer& timer) : timer_(timer) {}
    void Start(int intervalMs) override;
    void Stop() override;

  private:
    QTimer& timer_;
};

// The Mode entries as the signal source's SourceWork sets them while the immunity window or the
// generator panel drives the source: "EMC", "RF Coverage", "Immunity", "ClickRate", and
// "Generator" on its own ("Tools" stays as it is).
class MainWindowModeEntries : public SourceModeMenu {
  public:
    explicit MainWindowModeEntries(MainWindow& main) : main_(main) {}
    void SetModeEntriesEnabled(bool entries, bool generatorEntry) override;

  private:
    MainWindow& main_;
};

// What the immunity window asks of the main window: the silent package load of the start-up,
// status panel 6.
class MainWindowImmunityLinks : public ImmunityWindowLinks {
  public:
    MainWindowImmunityLinks(MainWindow& main, AppContext& app) : main_(main), app_(app) {}
    void LoadImmunityPackageSilently() override;
    QString StatusPanel6Text() override;

  private:
    MainWindow& main_;
    AppContext& app_;
};

// The frame's generator-link call reaches the generator panel and the immunity window's "AM SG".
class GeneratorLinkFanOut : public GeneratorPanelLink {
  public:
    GeneratorLinkFanOut(GeneratorPanelLink& panel, ImmunityWindow& immunity)
        : panel_(panel), immunity_(immunity) {}
    void ApplyGeneratorLink(bool connected) override;
    bool StepKeysTicked() override { return panel_.StepKeysTicked(); }
    void Step(FrameKeyAction action) override { panel_.Step(action); }
    void StopTimer() override { panel_.StopTimer(); }

  private:
    GeneratorPanelLink& panel_;
    ImmunityWindow& immunity_;
};

}  // namespace quorvel
