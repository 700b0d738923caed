#pragma once

// The set-up the app tests share: the program's context and windows made on a temporary data
// root, as start-up makes them. The fixtures keep their own members (their order decides what
// goes first at the end); these fill them.

#include <QApplication>
#include <QSize>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

#include "app/app_context.h"
#include "app/quorvel_app.h"
#include "core/message_panel.h"
#include "core/ui/main_window.h"
#include "platform/chart/ui/chart_widget.h"

namespace quorvel {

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
