/*
 * Wires the export commands on the main window, the project grid and the peak list window to
 * ResultExports, ChartFiles and ChartPictures. The panel is parented to the main window, so its
 * connections last as long as the window. Menu entries are found by object name, and an entry that
 * cannot be found is skipped without a connection.
 */
#include "results/ui/result_exports_panel.h"

#include <QAction>
#include <QMenu>

#include "core/core_context.h"
#include "core/ui/main_window.h"
#include "core/ui/message_panel_widget.h"
#include "measurement/ui/peak_list_window.h"
#include "measurement/ui/project_grid_strip.h"
#include "results/chart_files.h"
#include "results/result_exports.h"
#include "results/ui/chart_marks_panel.h"
#include "results/ui/chart_pictures.h"

namespace quorvel {

ResultExportsPanel::ResultExportsPanel(MainWindow& window, CoreContext& core, ResultExports& exports,
                                       ChartPictures& pictures, ChartFiles& files,
                                       const ProjectGridStrip& grid, PeakListWindow* peakLists,
                                       ChartMarksPanel* chartMarks)
    : QObject(&window), core_(core), pictures_(pictures), chartMarks_(chartMarks) {
    // The handler is a generic lambda, so each entry can bind its own callable; a missing menu
    // entry is passed over silently.
    const auto onEntry = [this, &window](const char* name, auto handler) {
        if (QAction* entry = window.MenuAction(QString::fromLatin1(name)))
            connect(entry, &QAction::triggered, this, handler);
    };
    onEntry("ImportCSV1", [&files] { files.ImportCsvClicked(); });
    onEntry("png1", [&exports] { exports.PngClicked(); });
    onEntry("wmf2", [&exports] { exports.SvgClicked(); });

    connect(&grid, &ProjectGridStrip::CopyClipboardClicked, this, &ResultExportsPanel::CopyClipboardClicked);
    // The peak list window and its two save entries are each optional; whatever is absent gets no
    // connection.
    if (peakLists != nullptr) {
        if (QAction* entry = peakLists->SavePeaksEntry())
            connect(entry, &QAction::triggered, this, [&exports] { exports.SavePeaksClicked(); });
        if (QAction* entry = peakLists->SaveQuasiPeaksEntry())
            connect(entry, &QAction::triggered, this, [&exports] { exports.SaveQPeaksClicked(); });
    }
    // The "Save to File" entry is added only when the window has a message panel.
    if (MessagePanelWidget* messages = window.Controls().messagesBox) {
        // Beside "Clear Messages".
        QAction* entry = messages->PopupMenu()->addAction(QStringLiteral("Save to File"));
        entry->setObjectName(QStringLiteral("SavetoFile1"));
        connect(entry, &QAction::triggered, this, [&exports] { exports.SaveMessagesClicked(); });
    }
}

void ResultExportsPanel::CopyClipboardClicked() {
    // The stamp is renewed before the copy so the copied picture carries the current time; this
    // needs both UpdateStamp and a chart marks panel.
    if (core_.settings.UpdateStamp && chartMarks_ != nullptr) chartMarks_->RefreshTimeStampLabel();
    pictures_.CopyToClipboard();
}

}  // namespace quorvel
