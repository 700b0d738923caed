#pragma once

// The composition root: creates the program's objects and every window in the fixed start-up
// order behind the splash window. main() runs it with the real program folder; tests run it with
// a temporary one.

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <vector>

#include "core/app/shutdown_wiring.h"
#include "instruments/analyzer_io.h"
#include "instruments/commands_analyzer.h"
#include "instruments/connection_controller.h"
#include "instruments/instrument_state.h"
#include "instruments/receiver_writer.h"
#include "instruments/sessions.h"

namespace quorvel {

class ChartModel;
class ConnectionWindow;
class Dialogs;
class MainWindow;

// The program's instrument objects, created once at start-up (after the main window has set up
// the data root) and handed to whoever needs them. The VISA library itself is loaded only at the
// first connection or search.
struct AppInstruments {
    AppInstruments(Settings& settings, MessagePanel& messages, const QString& dataRoot, bool developerMode);

    InstrumentSessions sessions;
    InstrumentState state;
    InstrumentIo io;
    AnalyzerCommandMemory commandMemory;
    MeasurementSwitches switches;
    NullReceiverLink receiverLink;
    AnalyzerCommands commands;
    ConnectionController connection;
    // The close's view of the sessions and the library.
    SessionsVisaShutdown visaShutdown;
};

struct AppWindows {
    AppWindows();
    ~AppWindows();

    std::unique_ptr<ChartModel> chart;
    std::unique_ptr<AppInstruments> instruments;
    std::unique_ptr<MainWindow> mainWindow;
    ConnectionWindow* connectionWindow = nullptr;  // Form4, among the others
    // The other windows in creation order. The generator panel and the immunity window live inside
    // the main window (it owns them); they are listed here all the same.
    std::vector<QWidget*> others;

    // Every window in creation order, the main window first.
    QList<QWidget*> InOrder() const;
    QWidget* Window(const QString& name) const;

  private:
    std::vector<std::unique_ptr<QWidget>> owned_;
    friend std::unique_ptr<AppWindows> CreateAppWindows(const QString&, const QStringList&);
};

// Shows the splash window, sets the title, creates the windows in order (each window's own
// construction runs during its creation), then frees the splash window. The main window stays
// hidden until its one-second timer's first tick. programFolder: the folder of the program (the
// data root unless a "p2src.cfg" there names another); arguments: the command line after the
// program name.
std::unique_ptr<AppWindows> CreateAppWindows(const QString& programFolder, const QStringList& arguments);

}  // namespace quorvel
