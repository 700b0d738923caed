#pragma once

// The composition root's own steps, shared by its files (app/ only): the strips of the main
// window's areas (app/strip_binders.cpp), the makers of the windows after it
// (app/window_makers.cpp) and the notices between the windows (app/window_notices.cpp).
// CreateAppWindows (app/quorvel_app.cpp) runs them in the start-up order.

#include <QWidget>

#include <memory>
#include <utility>

#include "app/app_context.h"
#include "app/quorvel_app.h"

namespace quorvel {

class ColoursWindow;
class MessagePanel;

// Sets a slot to the root's implementation unless the caller (a test) put a stand-in there before
// the start-up; the program itself sets nothing before it.
template <class Slot, class Implementation>
void SetUnlessSet(Slot& slot, Implementation* implementation) {
    if (!slot.IsSet()) slot.Set(implementation);
}

template <class Interface, class Default>
void AppWindows::UnsetAtClose(Wired<Interface, Default>& slot) {
    unsets_.emplace_back([&slot] { slot.Set(nullptr); });
}

template <class Interface, class Default>
void AppWindows::UnsetAtCloseIfStill(Wired<Interface, Default>& slot, Interface* implementation) {
    unsets_.emplace_back([&slot, implementation] {
        if (&slot.Get() == implementation) slot.Set(nullptr);
    });
}

// The strips the subsystems build for the main window's areas, placed in the order the window
// lays them out; the frame and the Options window reach them through the CoreContext, whose
// links to them are unset at the close.
void PlaceStrips(AppContext& app, AppWindows& windows, CoverageFrameFactory& coverage);
// The objects that bind the strips' controls to their layers (the measurement window, the
// project grid's binding, the main chart, the peak lists, the markers, the snap cursor, the chart
// files and the exports), made once the strips are placed, in one stated order
// (app/strip_binders.cpp).
void BindStrips(AppContext& app, AppWindows& windows, MessagePanel& messages);

// What the makers of the windows work with: the contexts, the main window and its strips, and
// the windows made so far (AppWindows' members).
struct WindowBuild {
    AppContext& app;
    AppWindows& windows;
    MainWindow& main;
    RunStrip& runStrip;
    ChartPanel& chartPanel;
    MessagePanel& messages;
    ColoursWindow* colours = nullptr;

    // Keeps a window that is not a child of the main window; it goes after the main window.
    template <class Window>
    Window* Own(std::unique_ptr<Window> window) {
        Window* made = window.get();
        windows.owned_.push_back(std::move(window));
        return made;
    }

    static QWidget* Logger(WindowBuild& b);
    static QWidget* TableEditor(WindowBuild& b);
    static QWidget* Connection(WindowBuild& b);
    static QWidget* About(WindowBuild& b);
    static QWidget* Report(WindowBuild& b);
    static QWidget* Colours(WindowBuild& b);
    static QWidget* CsvExport(WindowBuild& b);
    static QWidget* TcpTest(WindowBuild& b);
    static QWidget* WhatsNew(WindowBuild& b);
    static QWidget* MailSetup(WindowBuild& b);
    static QWidget* Options(WindowBuild& b);
    static QWidget* Calc(WindowBuild& b);
    static QWidget* Tem(WindowBuild& b);
    static QWidget* Receiver(WindowBuild& b);
    static QWidget* ChartMeta(WindowBuild& b);
    static QWidget* Immunity(WindowBuild& b);
    static QWidget* ClickRate(WindowBuild& b);
    static QWidget* IsoChart(WindowBuild& b);
    static QWidget* Generator(WindowBuild& b);
    static QWidget* ReceiverScreen(WindowBuild& b);

    // After the last window is made.
    void ConnectWindowNotices();
};

}  // namespace quorvel
