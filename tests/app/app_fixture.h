#pragma once

// The set-up the app tests share: the program's context and windows made on a temporary data
// root, as start-up makes them. The fixtures keep their own members (their order decides what
// goes first at the end); these fill them.

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSize>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

#include "app/app_context.h"
#include "app/quorvel_app.h"
#include "core/message_panel.h"
#include "core/shutdown.h"
#include "core/ui/main_window.h"
#include "platform/chart/ui/chart_widget.h"

namespace quorvel {

// The process exit the close asks for, recorded instead of carried out.
class RecordedExit : public ProcessExit {
  public:
    void ExitNow(int code) override { codes << code; }
    QList<int> codes;
};

// Copies every file below `from` to the same place below `to` (the example tree as the build puts
// it beside the program); false at the first file not copied.
inline bool CopyTree(const QString& from, const QString& to) {
    QDirIterator files(from, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        const QString target = to + file.mid(from.size());
        if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(file, target)) return false;
    }
    return true;
}

// A fresh context and its windows on the data root `folder`, the main message box emptied first.
inline void MakeApp(std::unique_ptr<AppContext>& app, std::unique_ptr<AppWindows>& windows,
                    const QTemporaryDir& folder, const QStringList& arguments = {}) {
    app = std::make_unique<AppContext>();
    MainMessagePanel().ClearMessages();
    windows = CreateAppWindows(*app, folder.path() + "/", arguments);
}

// MakeApp, then the main window shown at 1400 x 900 (its chart at `chartSize` when that is
// valid) and the posted events run.
inline void MakeShownApp(std::unique_ptr<AppContext>& app, std::unique_ptr<AppWindows>& windows,
                         const QTemporaryDir& folder, QSize chartSize = {}) {
    MakeApp(app, windows, folder);
    MainWindow& main = *windows->mainWindow;
    main.resize(1400, 900);
    main.show();
    if (chartSize.isValid()) main.Chart()->resize(chartSize);
    QApplication::sendPostedEvents();
}

}  // namespace quorvel
