#include "measurement/ui/peak_lists_panel.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QItemSelection>
#include <QListWidget>
#include <QMenu>
#include <QSignalBlocker>
#include <QTableView>

#include "core/colour_settings.h"
#include "core/settings.h"
#include "core/startup.h"
#include "core/ui/main_window_widgets.h"
#include "measurement/peak_results.h"
#include "measurement/project_grid_rows.h"
#include "platform/widgets/string_grid_model.h"

namespace quorvel {

using namespace mw;

namespace {

// The top of the boxes at the right end of the peaks group.
constexpr int kTitleBoxTop = 8;

QListWidget* MakeList(const char* name, QWidget* parent) {
    return MakeNamed<QListWidget>(parent, name);
}

// Set on the lists themselves, the fill and text stay when a style changes the program's colours.
void ColourPeakList(QListWidget* list) {
    QPalette palette = list->palette();
    const QColor fill = QColor::fromRgb(PeakListColour);
    palette.setColor(QPalette::Base, fill);
    palette.setColor(QPalette::Text, TextColourFor(fill));
    list->setPalette(palette);
}

QTableView* MakePrintGridView(const char* name, QWidget* parent) {
    auto* view = MakeNamed<QTableView>(parent, name);
    view->horizontalHeader()->hide();
    view->verticalHeader()->hide();
    // Used for the printed report only; it is never on screen.
    view->hide();
    return view;
}

// The view reads the grid through its model; the peak lists show theirs in it later.
void ShowGrid(QTableView* view, StringGridModel* model) {
    view->setModel(model);
    for (int col = 0; col < model->columnCount(); ++col)
        view->setColumnWidth(col, kPrintGridColumnWidths[col]);
    view->verticalHeader()->setDefaultSectionSize(24);
    for (int row = 0; row < model->rowCount(); ++row) view->setRowHeight(row, 17);
}

// The "select" boxes and the spin button stand 8 px from the group's top, at its right end; the
// boxes as wide as their captions, measured again when a language gives them others.
class TitleBoxPlacer : public QObject {
  public:
    TitleBoxPlacer(QGroupBox* group, QList<QWidget*> widgets)
        : QObject(group), group_(group), widgets_(widgets) {
        group->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize || event->type() == QEvent::LanguageChange) {
            for (int i = 0; i < 2; ++i) {
                widgets_[i]->adjustSize();
                widgets_[i]->move(group_->width() - widgets_[i]->width() - 10, kTitleBoxTop);
            }
            widgets_[2]->move(widgets_[0]->x() - widgets_[2]->width(), kTitleBoxTop);
        }
        return false;
    }

  private:
    QGroupBox* group_;
    QList<QWidget*> widgets_;
};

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

PeakListsPanel::PeakListsPanel(const Settings& settings) {
    Build();
    ApplyStartState(settings);
    ConnectControls();
}

PeakListsPanel::~PeakListsPanel() {
    for (const QPointer<QWidget>& group : groups_) delete group.data();
}

std::array<QWidget*, 2> PeakListsPanel::Widgets() const {
    return {c_.peaksGroup, c_.quasiPeakGroup};
}

void PeakListsPanel::Build() {
    c_.peaksGroup = MakeNamed<QGroupBox>(nullptr, "GroupBox4", QStringLiteral("Peaks"));
    QGroupBox* peaks = c_.peaksGroup;
    auto* peaksLayout = new QVBoxLayout(peaks);
    peaksLayout->setContentsMargins(4, 14, 4, 4);
    // Made in the order they stand, which Tab follows: the spin button and the "select" boxes at
    // the group's top, left to right, then the lists under them.
    QWidget* spin2 = MakeSpinButton("SpinButton2", peaks, &c_.peakCountUp, &c_.peakCountDown);
    spin2->setFixedSize(17, 21);
    c_.selectMaxPeaks1 = MakeNamed<QCheckBox>(peaks, "CheckBox18", QStringLiteral("select 6 maxpeaks"));
    c_.selectMaxPeaks2 = MakeNamed<QCheckBox>(peaks, "CheckBox19", QStringLiteral("select 6 maxpeaks"));
    new TitleBoxPlacer(peaks, {c_.selectMaxPeaks1, c_.selectMaxPeaks2, spin2});
    c_.peakList1 = MakeList("ListBox1", peaks);
    c_.peakList2 = MakeList("ListBox7", peaks);
    peaksLayout->addWidget(c_.peakList1);
    peaksLayout->addWidget(c_.peakList2);
    for (const char* name : {"ListBox3", "ListBox4", "ListBox5", "ListBox6"}) MakeList(name, peaks)->hide();
    c_.printGridView1 = MakePrintGridView("StringGrid1", peaks);

    c_.quasiPeakGroup = MakeNamed<QGroupBox>(nullptr, "GroupBox5", QStringLiteral("Quasi-Peak Measurement"));
    QGroupBox* quasi = c_.quasiPeakGroup;
    auto* quasiLayout = new QVBoxLayout(quasi);
    quasiLayout->setContentsMargins(4, 4, 4, 4);
    c_.quasiPeakList1 = MakeList("ListBox2", quasi);
    c_.quasiPeakList2 = MakeList("ListBox8", quasi);
    quasiLayout->addWidget(c_.quasiPeakList1);
    quasiLayout->addWidget(c_.quasiPeakList2);
    c_.printGridView2 = MakePrintGridView("StringGrid2", quasi);
    groups_ = {c_.peaksGroup, c_.quasiPeakGroup};
}

void PeakListsPanel::ApplyStartState(const Settings& settings) {
    // Set1's lists and "select" box shown, Set2's hidden.
    c_.peaksGroup->setTitle(QStringLiteral("Peaks Set1"));
    c_.quasiPeakGroup->setTitle(QStringLiteral("Quasi-Peak Measurement Set1"));
    c_.peakList1->show();
    c_.quasiPeakList1->show();
    c_.peakList2->hide();
    c_.quasiPeakList2->hide();
    c_.selectMaxPeaks1->show();
    c_.selectMaxPeaks2->hide();
    for (QListWidget* list : {c_.peakList1, c_.quasiPeakList1, c_.peakList2, c_.quasiPeakList2})
        ColourPeakList(list);

    SetUpPrintGrid(printGrid1_);
    SetUpPrintGrid(printGrid2_);
    c_.printGridModel1 = new StringGridModel(&printGrid1_, c_.printGridView1);
    c_.printGridModel2 = new StringGridModel(&printGrid2_, c_.printGridView2);
    ShowGrid(c_.printGridView1, c_.printGridModel1);
    ShowGrid(c_.printGridView2, c_.printGridModel2);

    const QString select = MaxPeaksCaption(settings.MaxPeaks);
    c_.selectMaxPeaks1->setText(select);
    c_.selectMaxPeaks2->setText(select);
}

void PeakListsPanel::ConnectControls() {
    for (int set : {1, 2}) {
        connect(SelectBox(set), &QCheckBox::clicked, this,
                [this, set](bool ticked) { emit SelectBoxClicked(set, ticked); });
        QListWidget* list = PeakList(set);
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        // Every line is one line of the same font: the view need not measure them one by one.
        list->setUniformItemSizes(true);
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(list, &QListWidget::customContextMenuRequested, this, [this, list](const QPoint& at) {
            if (peakMenu_) peakMenu_->popup(list->viewport()->mapToGlobal(at));
        });
        // A selection the program makes (ShowResults) is not signalled: it blocks these signals.
        connect(list, &QListWidget::itemSelectionChanged, this,
                [this, set, list] { emit PeakSelectionChanged(set, SelectionOf(*list)); });
        connect(list, &QListWidget::clicked, this,
                [this, set, list] { emit PeakListClicked(set, SelectionOf(*list)); });
        connect(list, &QListWidget::doubleClicked, this,
                [this, set, list] { emit PeakListDoubleClicked(set, list->currentRow()); });
        QListWidget* quasi = QuasiPeakList(set);
        quasi->setUniformItemSizes(true);
        quasi->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(quasi, &QListWidget::customContextMenuRequested, this, [this, quasi](const QPoint& at) {
            if (quasiPeakMenu_) quasiPeakMenu_->popup(quasi->viewport()->mapToGlobal(at));
        });
        if (set == 1) {
            connect(quasi, &QListWidget::doubleClicked, this,
                    [this, quasi] { emit QuasiPeakListDoubleClicked(quasi->currentRow()); });
        }
    }
    connect(c_.peakCountUp, &QToolButton::clicked, this, &PeakListsPanel::PeakCountUpClicked);
    connect(c_.peakCountDown, &QToolButton::clicked, this, &PeakListsPanel::PeakCountDownClicked);
}

QListWidget* PeakListsPanel::PeakList(int set) const {
    return set == 1 ? c_.peakList1 : c_.peakList2;
}

QListWidget* PeakListsPanel::QuasiPeakList(int set) const {
    return set == 1 ? c_.quasiPeakList1 : c_.quasiPeakList2;
}

QCheckBox* PeakListsPanel::SelectBox(int set) const {
    return set == 1 ? c_.selectMaxPeaks1 : c_.selectMaxPeaks2;
}

void PeakListsPanel::ShowSet(int set, const QString& peaksCaption) {
    const int other = set == 1 ? 2 : 1;
    c_.peaksGroup->setTitle(peaksCaption);
    PeakList(set)->show();
    PeakList(other)->hide();
    c_.quasiPeakGroup->setTitle(set == 1 ? QStringLiteral("Quasi-Peak Measurement Set1")
                                         : QStringLiteral("Quasi-Peak Measurement Set2"));
    QuasiPeakList(set)->show();
    QuasiPeakList(other)->hide();
    SelectBox(set)->show();
    SelectBox(other)->hide();
}

QString PeakListsPanel::PeaksCaption() const {
    return c_.peaksGroup->title();
}

void PeakListsPanel::SetPeaksCaption(const QString& caption) {
    c_.peaksGroup->setTitle(caption);
}

bool PeakListsPanel::SelectBoxTicked(int set) const {
    return SelectBox(set)->isChecked();
}

void PeakListsPanel::SetSelectBoxTicked(int set, bool ticked) {
    QCheckBox* box = SelectBox(set);
    const QSignalBlocker block(box);
    box->setChecked(ticked);
}

void PeakListsPanel::SetSelectBoxCaptions(const QString& caption) {
    c_.selectMaxPeaks1->setText(caption);
    c_.selectMaxPeaks2->setText(caption);
}

void PeakListsPanel::ShowResults(int set, const PeakSetResults& r) {
    QListWidget* list = PeakList(set);
    {
        const QSignalBlocker block(list);
        Fill(*list, r.peakLines);
        Select(*list, r);
    }
    QListWidget* quasi = QuasiPeakList(set);
    {
        const QSignalBlocker block(quasi);
        Fill(*quasi, r.qpLines);
    }
    // The print grid's view reads the grid when it is shown.
    if (StringGridModel* grid = set == 1 ? c_.printGridModel1 : c_.printGridModel2) {
        if (grid->Grid() == &r.printGrid)
            grid->Reset();
        else
            grid->SetGrid(&r.printGrid);
    }
}

void PeakListsPanel::SetListMenus(QMenu* peaks, QMenu* quasiPeaks) {
    peakMenu_ = peaks;
    quasiPeakMenu_ = quasiPeaks;
}

}  // namespace quorvel
