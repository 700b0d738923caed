/*
 * Binds the main window's peak and quasi-peak lists to the measurement engine. The constructor
 * builds the two pop-up menus and connects the list panel's, run strip's and chart buttons'
 * signals to the context's peak lists. It then shows the chosen set and both sets' results, so the
 * panel matches the context before the engine first calls in. The PeakListView methods let the
 * engine read and set the panel's boxes, captions and cursor in return. Most handlers run through
 * Guarded, which turns an engine exception into a red message line.
 */
#include "measurement/ui/peak_list_window.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

#include <exception>

#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "core/ui/main_window.h"
#include "measurement/measurement_context.h"
#include "measurement/ui/measurement_chart_buttons.h"
#include "measurement/ui/peak_lists_panel.h"
#include "measurement/ui/run_strip.h"
#include "platform/widgets/ui/make_named.h"

namespace quorvel {

PeakListWindow::PeakListWindow(MainWindow& window, RunStrip& strip, PeakListsPanel& lists,
                               MeasurementChartButtons& buttons, MeasurementContext& m)
    : QObject(&window), window_(window), strip_(strip), lists_(lists), buttons_(buttons), m_(m) {
    BuildMenus();
    ConnectLists();
    ConnectButtons();
    // Shows the strip's current set and fills both sets, so the panel matches the context from the
    // start.
    ShowChosenSet(strip_.ChosenSet());
    for (int set : {1, 2}) ShowPeakResults(set);
}

template <typename Handler>
void PeakListWindow::Guarded(Handler handler) {
    // Catches only std::exception and its subclasses; the message is the run-failed text, a space,
    // then what() decoded from the local 8-bit encoding.
    try {
        handler();
    } catch (const std::exception& error) {
        MainMessagePanel().AddMessage(kMessageRed, MessageText(kRunFailedMessage) + QLatin1Char(' ') +
                                                       QString::fromLocal8Bit(error.what()));
    }
}

void PeakListWindow::BuildMenus() {
    // The lambdas below keep a reference to the context's peak lists, so the context must outlive
    // this window and its menus.
    PeakListsImpl& peaks = m_.peakLists;
    peakMenu_ = MakeNamed<QMenu>(&window_, "PopupMenu2");
    considerDrift_ = peakMenu_->addAction(QStringLiteral("Measure (consider drift)"));
    considerDrift_->setObjectName(QStringLiteral("Meassure1"));
    ignoreDrift_ = peakMenu_->addAction(QStringLiteral("Measure (ignore drift)"));
    ignoreDrift_->setObjectName(QStringLiteral("Measure21"));
    // The reports are the results layer's; it connects these two entries.
    savePeaks_ = peakMenu_->addAction(QStringLiteral("Save to File"));
    savePeaks_->setObjectName(QStringLiteral("SavePeakstoFile1"));
    QAction* clearPeaks = peakMenu_->addAction(QStringLiteral("Clear Peaks"));
    clearPeaks->setObjectName(QStringLiteral("Clear3"));
    // Connections made with `this` as their context are dropped when this window is destroyed.
    connect(considerDrift_, &QAction::triggered, this,
            [this, &peaks] { Guarded([&] { peaks.MeasureConsiderDrift(); }); });
    connect(ignoreDrift_, &QAction::triggered, this,
            [this, &peaks] { Guarded([&] { peaks.MeasureIgnoreDrift(); }); });
    connect(clearPeaks, &QAction::triggered, this, [this, &peaks] { Guarded([&] { peaks.ClearPeaks(); }); });

    quasiMenu_ = MakeNamed<QMenu>(&window_, "PopupMenu3");
    saveQuasiPeaks_ = quasiMenu_->addAction(QStringLiteral("Save to File"));
    saveQuasiPeaks_->setObjectName(QStringLiteral("SavetoFile2"));
    QAction* clearQuasi = quasiMenu_->addAction(QStringLiteral("Clear Quasi Peaks"));
    clearQuasi->setObjectName(QStringLiteral("Clear4"));
    connect(clearQuasi, &QAction::triggered, this,
            [this, &peaks] { Guarded([&] { peaks.ClearQuasiPeaks(); }); });
    // The panel pops these menus up on a right click; both sets' lists share the same two menus.
    lists_.SetListMenus(peakMenu_, quasiMenu_);
}

void PeakListWindow::ConnectLists() {
    PeakListsImpl& peaks = m_.peakLists;
    // The selection is the record's; a user's click also unticks the set's select box.
    connect(&lists_, &PeakListsPanel::PeakSelectionChanged, this,
            [this](int set, const std::vector<bool>& selection) {
                PeakSetResults& r = m_.peakResults.Set(set);
                // Copies only where both lengths reach: a record of 10 flags and a selection of 8
                // leaves flags 8 and 9 unchanged.
                for (std::size_t i = 0; i < r.selected.size() && i < selection.size(); ++i)
                    r.selected[i] = selection[i];
            });
    connect(&lists_, &PeakListsPanel::PeakListClicked, this,
            [&peaks](int set, const std::vector<bool>& selection) { peaks.PeakListClicked(set, selection); });
    connect(&lists_, &PeakListsPanel::PeakListDoubleClicked, this, [this, &peaks](int set, int row) {
        Guarded([&] { peaks.PeakListDoubleClicked(set, false, row); });
    });
    // The quasi double click always goes to set 1 with the quasi flag set, because the panel
    // signals it only for Set1's list.
    connect(&lists_, &PeakListsPanel::QuasiPeakListDoubleClicked, this,
            [this, &peaks](int row) { Guarded([&] { peaks.PeakListDoubleClicked(1, true, row); }); });
}

void PeakListWindow::ConnectButtons() {
    PeakListsImpl& peaks = m_.peakLists;
    connect(&lists_, &PeakListsPanel::SelectBoxClicked, this,
            [this, &peaks](int set, bool ticked) { Guarded([&] { peaks.SelectBoxClicked(set, ticked); }); });
    // Each change of the strip's set choice retitles the lists and swaps which set is shown.
    connect(&strip_, &RunStrip::ChosenSetChanged, this, &PeakListWindow::ShowChosenSet);
    connect(&buttons_, &MeasurementChartButtons::DisplayPeaksClicked, this,
            [this, &peaks] { Guarded([&] { peaks.DisplayPeaks(); }); });
    connect(&buttons_, &MeasurementChartButtons::ClearPeaksClicked, this,
            [this, &peaks] { Guarded([&] { peaks.ClearAllPeaks(); }); });
}

void PeakListWindow::ShowChosenSet(int set) {
    // The peaks group's title comes from the peak lists for that set, not from the panel.
    lists_.ShowSet(set, m_.peakLists.PeaksCaptionFor(set));
}

QString PeakListWindow::PeaksCaption() {
    return lists_.PeaksCaption();
}

void PeakListWindow::SetPeaksCaption(const QString& caption) {
    lists_.SetPeaksCaption(caption);
}

bool PeakListWindow::MaxFilterTicked() {
    return buttons_.MaxFilterTicked();
}

bool PeakListWindow::FaderCompensationTicked() {
    return strip_.FaderCompensationTicked();
}

bool PeakListWindow::SelectBoxTicked(int set) {
    return lists_.SelectBoxTicked(set);
}

void PeakListWindow::SetSelectBoxTicked(int set, bool ticked) {
    lists_.SetSelectBoxTicked(set, ticked);
}

void PeakListWindow::ShowPeakResults(int set) {
    lists_.ShowResults(set, m_.peakResults.Set(set));
}

// busy_ counts the wait cursors pushed here. A false call pops one only while that count is
// positive, so extra false calls leave other override cursors alone. For example, true, true,
// false leaves one wait cursor in place.
void PeakListWindow::SetBusyCursor(bool busy) {
    if (busy) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ++busy_;
    } else if (busy_ > 0) {
        QApplication::restoreOverrideCursor();
        --busy_;
    }
}

// Only the two measure entries change; the save and clear entries keep their state.
void PeakListWindow::SetMeasureEntriesEnabled(bool enabled) {
    considerDrift_->setEnabled(enabled);
    ignoreDrift_->setEnabled(enabled);
}

}  // namespace quorvel
