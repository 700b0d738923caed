#include "measurement/ui/peak_list_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QItemSelection>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

#include <exception>

#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "core/ui/main_window.h"
#include "measurement/measurement_context.h"
#include "measurement/ui/peak_lists_panel.h"
#include "measurement/ui/run_strip.h"
#include "platform/widgets/string_grid_model.h"
#include "platform/widgets/ui/make_named.h"

namespace quorvel {

namespace {

std::vector<bool> SelectionOf(const QListWidget& list) {
    std::vector<bool> selection(static_cast<std::size_t>(list.count()), false);
    for (const QModelIndex& index : list.selectionModel()->selectedIndexes())
        if (index.row() < list.count()) selection[static_cast<std::size_t>(index.row())] = true;
    return selection;
}

// One line of a list box: its text is read from the results' list when the list shows it, so a
// list of many peaks holds no second copy of their texts and needs no update when they change.
// `Lines`: the peak lines (PeakTextList, texts made when read) or the quasi-peak lines.
template <typename Lines>
class ResultLineItem : public QListWidgetItem {
  public:
    ResultLineItem(const Lines& lines, int index)
        : QListWidgetItem(nullptr, QListWidgetItem::UserType), lines_(lines), index_(index) {}
    QVariant data(int role) const override {
        if (role == Qt::DisplayRole || role == Qt::EditRole) return lines_.value(index_);
        return QListWidgetItem::data(role);
    }

  private:
    const Lines& lines_;
    int index_;
};

// The list box holds one item per line of `lines` (the results' own list: the items keep a
// reference to it).
template <typename Lines>
void Fill(QListWidget& list, const Lines& lines) {
    const int want = static_cast<int>(lines.size());
    if (list.count() > want) {
        if (want < list.count() / 2) {
            list.clear();
        } else {
            while (list.count() > want) delete list.takeItem(list.count() - 1);
        }
    }
    for (int i = list.count(); i < want; ++i) list.addItem(new ResultLineItem<Lines>(lines, i));
    list.viewport()->update();
}

// The record's selection in one step (per item, a list of many peaks takes seconds).
void Select(QListWidget& list, const PeakSetResults& r) {
    QItemSelection selection;
    QAbstractItemModel* model = list.model();
    for (int i = 0; i < list.count();) {
        if (!r.IsSelected(i)) {
            ++i;
            continue;
        }
        int last = i;
        while (last + 1 < list.count() && r.IsSelected(last + 1)) ++last;
        selection.select(model->index(i, 0), model->index(last, 0));
        i = last + 1;
    }
    list.selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

}  // namespace

PeakListWindow::PeakListWindow(MainWindow& window, RunStrip& strip, PeakListsPanel& lists,
                               MeasurementContext& m)
    : QObject(&window), window_(window), strip_(strip), lists_(lists), m_(m) {
    BuildMenus();
    ConnectLists();
    ConnectButtons();
    ShowChosenSet(strip_.Controls().set2Radio->isChecked() ? 2 : 1);
    for (int set : {1, 2}) ShowPeakResults(set);
}

template <typename Handler>
void PeakListWindow::Guarded(Handler handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        MainMessagePanel().AddMessage(kMessageRed, MessageText(kRunFailedMessage) + QLatin1Char(' ') +
                                                       QString::fromLocal8Bit(error.what()));
    }
}

QListWidget* PeakListWindow::PeakList(int set) const {
    return set == 1 ? lists_.Controls().peakList1 : lists_.Controls().peakList2;
}

QListWidget* PeakListWindow::QuasiList(int set) const {
    return set == 1 ? lists_.Controls().quasiPeakList1 : lists_.Controls().quasiPeakList2;
}

void PeakListWindow::BuildMenus() {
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
}

void PeakListWindow::ConnectLists() {
    PeakListsImpl& peaks = m_.peakLists;
    for (int set : {1, 2}) {
        QListWidget* list = PeakList(set);
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        // Every line is one line of the same font: the view need not measure them one by one.
        list->setUniformItemSizes(true);
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(list, &QListWidget::customContextMenuRequested, this,
                [this, list](const QPoint& at) { peakMenu_->popup(list->viewport()->mapToGlobal(at)); });
        // The selection is the record's; a user's click also unticks the set's select box, a
        // selection made by the program does not (it blocks these signals).
        connect(list, &QListWidget::itemSelectionChanged, this, [this, set, list] {
            PeakSetResults& r = m_.peakResults.Set(set);
            const std::vector<bool> selection = SelectionOf(*list);
            for (std::size_t i = 0; i < r.selected.size() && i < selection.size(); ++i)
                r.selected[i] = selection[i];
        });
        connect(list, &QListWidget::clicked, this,
                [&peaks, set, list] { peaks.PeakListClicked(set, SelectionOf(*list)); });
        connect(list, &QListWidget::doubleClicked, this, [this, &peaks, set, list] {
            Guarded([&] { peaks.PeakListDoubleClicked(set, false, list->currentRow()); });
        });
        QListWidget* quasi = QuasiList(set);
        quasi->setUniformItemSizes(true);
        quasi->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(quasi, &QListWidget::customContextMenuRequested, this,
                [this, quasi](const QPoint& at) { quasiMenu_->popup(quasi->viewport()->mapToGlobal(at)); });
        if (set == 1) {
            connect(quasi, &QListWidget::doubleClicked, this, [this, &peaks, quasi] {
                Guarded([&] { peaks.PeakListDoubleClicked(1, true, quasi->currentRow()); });
            });
        }
    }
}

void PeakListWindow::ConnectButtons() {
    const PeakListsControls& p = lists_.Controls();
    PeakListsImpl& peaks = m_.peakLists;
    connect(p.selectMaxPeaks1, &QCheckBox::clicked, this,
            [this, &peaks](bool ticked) { Guarded([&] { peaks.SelectBoxClicked(1, ticked); }); });
    connect(p.selectMaxPeaks2, &QCheckBox::clicked, this,
            [this, &peaks](bool ticked) { Guarded([&] { peaks.SelectBoxClicked(2, ticked); }); });
    // "ND" and "D": ticking one unticks the other.
    const RunStripControls& r = strip_.Controls();
    connect(r.remeasureNoDrift, &QCheckBox::toggled, this, [drift = r.remeasureDrift](bool on) {
        if (!on) return;
        const QSignalBlocker block(drift);
        drift->setChecked(false);
    });
    connect(r.remeasureDrift, &QCheckBox::toggled, this, [noDrift = r.remeasureNoDrift](bool on) {
        if (!on) return;
        const QSignalBlocker block(noDrift);
        noDrift->setChecked(false);
    });
    connect(r.set1Radio, &QRadioButton::toggled, this, [this](bool on) { ShowChosenSet(on ? 1 : 2); });
}

void PeakListWindow::BindChartButtons(QAbstractButton& displayPeaks, QAbstractButton& clearPeaks,
                                      const QAbstractButton& maxFilter) {
    PeakListsImpl& peaks = m_.peakLists;
    connect(&displayPeaks, &QAbstractButton::clicked, this,
            [this, &peaks] { Guarded([&] { peaks.DisplayPeaks(); }); });
    connect(&clearPeaks, &QAbstractButton::clicked, this,
            [this, &peaks] { Guarded([&] { peaks.ClearAllPeaks(); }); });
    maxFilter_ = &maxFilter;
}

void PeakListWindow::ShowChosenSet(int set) {
    const PeakListsControls& p = lists_.Controls();
    const int other = set == 1 ? 2 : 1;
    p.peaksGroup->setTitle(m_.peakLists.PeaksCaptionFor(set));
    PeakList(set)->show();
    PeakList(other)->hide();
    p.quasiPeakGroup->setTitle(set == 1 ? QStringLiteral("Quasi-Peak Measurement Set1")
                                        : QStringLiteral("Quasi-Peak Measurement Set2"));
    QuasiList(set)->show();
    QuasiList(other)->hide();
    (set == 1 ? p.selectMaxPeaks1 : p.selectMaxPeaks2)->show();
    (set == 1 ? p.selectMaxPeaks2 : p.selectMaxPeaks1)->hide();
}

QString PeakListWindow::PeaksCaption() {
    return lists_.Controls().peaksGroup->title();
}

void PeakListWindow::SetPeaksCaption(const QString& caption) {
    lists_.Controls().peaksGroup->setTitle(caption);
}

bool PeakListWindow::MaxFilterTicked() {
    return maxFilter_ != nullptr && maxFilter_->isChecked();
}

bool PeakListWindow::FaderCompensationTicked() {
    return strip_.Controls().faderCompensation->isChecked();
}

bool PeakListWindow::SelectBoxTicked(int set) {
    return (set == 1 ? lists_.Controls().selectMaxPeaks1 : lists_.Controls().selectMaxPeaks2)->isChecked();
}

void PeakListWindow::SetSelectBoxTicked(int set, bool ticked) {
    QCheckBox* box = set == 1 ? lists_.Controls().selectMaxPeaks1 : lists_.Controls().selectMaxPeaks2;
    const QSignalBlocker block(box);
    box->setChecked(ticked);
}

void PeakListWindow::ShowPeakResults(int set) {
    const PeakSetResults& r = m_.peakResults.Set(set);
    QListWidget* list = PeakList(set);
    {
        const QSignalBlocker block(list);
        Fill(*list, r.peakLines);
        Select(*list, r);
    }
    QListWidget* quasi = QuasiList(set);
    {
        const QSignalBlocker block(quasi);
        Fill(*quasi, r.qpLines);
    }
    // The print grid's view reads the grid when it is shown.
    if (StringGridModel* grid =
            set == 1 ? lists_.Controls().printGridModel1 : lists_.Controls().printGridModel2) {
        if (grid->Grid() == &r.printGrid)
            grid->Reset();
        else
            grid->SetGrid(&r.printGrid);
    }
}

void PeakListWindow::SetBusyCursor(bool busy) {
    if (busy) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ++busy_;
    } else if (busy_ > 0) {
        QApplication::restoreOverrideCursor();
        --busy_;
    }
}

void PeakListWindow::SetMeasureEntriesEnabled(bool enabled) {
    considerDrift_->setEnabled(enabled);
    ignoreDrift_->setEnabled(enabled);
}

}  // namespace quorvel
