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

namespace quorvel {

class ChartModel;
class Dialogs;
class MainWindow;

struct AppWindows {
    AppWindows();
    ~AppWindows();

    std::unique_ptr<ChartModel> chart;
    std::unique_ptr<MainWindow> mainWindow;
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
