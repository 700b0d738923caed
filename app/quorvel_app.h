#pragma once

// The composition root: the only code that knows every subsystem. It sets the data root, makes
// the instrument objects, sets every upward interface, and creates every window in the fixed
// start-up order behind the splash window. main() runs it with the real program folder; tests
// run it with a temporary one.

#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <vector>

#include "app/app_context.h"
#include "core/ui/main_window_frame.h"
#include "instruments/connection_controller.h"

namespace quorvel {

class ConnectionWindow;
class MainWindow;
class MeasurementWindow;
class UserOpLogFilter;

// The main window's side of the connection's events: the status-bar texts, the connection sign
// and the run-time estimate for the identified analyzer. The zero-span options have no receiver
// yet.
class MainWindowConnectionEvents : public ConnectionEvents {
  public:
    MainWindowConnectionEvents(MainWindow& main, MeasurementContext& measurement)
        : main_(main), measurement_(measurement) {}
    void MainStatusChanged(const MainStatusTexts& texts) override;
    void ZeroSpanOptionsChanged(ZeroSpanOptions) override {}
    void AnalyzerIdentified() override;

  private:
    MainWindow& main_;
    MeasurementContext& measurement_;
};

struct AppWindows : public FrameWindows {
    explicit AppWindows(AppContext& app);
    ~AppWindows() override;

    std::unique_ptr<MainWindow> mainWindow;
    ConnectionWindow* connectionWindow = nullptr;  // Form4, among the others
    // The other windows in creation order. The generator panel and the immunity window live inside
    // the main window (it owns them); they are listed here all the same.
    std::vector<QWidget*> others;

    // Every window in creation order, the main window first.
    QList<QWidget*> InOrder() const;
    // FrameWindows: the window of that objectName; nullptr when there is none.
    QWidget* Window(const QString& name) override;

  private:
    AppContext& app_;
    std::vector<std::unique_ptr<QWidget>> owned_;
    std::unique_ptr<MainWindowConnectionEvents> connectionEvents_;
    MeasurementWindow* measurementWindow_ = nullptr;  // a child of the main window
    std::unique_ptr<UserOpLogFilter> userOpLog_;
    friend std::unique_ptr<AppWindows> CreateAppWindows(AppContext&, const QString&, const QStringList&);
};

// Shows the splash window and sets the title; runs the headless start-up steps (PrepareStartup:
// checks, command line, data root) into app.core; makes app.instruments and sets the interfaces
// between the layers; creates the windows in order (each window's own construction runs during
// its creation); then frees the splash window. The main window stays hidden until its one-second
// timer's first tick. programFolder: the folder of the program (the data root unless a
// "p2src.cfg" there names another); arguments: the command line after the program name. `app`
// must outlive the windows.
std::unique_ptr<AppWindows> CreateAppWindows(AppContext& app, const QString& programFolder,
                                             const QStringList& arguments);

// For the start-up benchmark (QUORVEL_EXIT_AFTER_SHOW): writes "created" to `report` now, and
// "shown" when the first tick has shown the main window; then it ends the event loop. The close
// sequence does not run (no question, no shut-down steps); the caller destroys the windows.
// `report` must outlive the windows.
void EndAfterFirstShown(AppWindows& windows, QIODevice& report);

}  // namespace quorvel
