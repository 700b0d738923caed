#include "measurement/ui/peak_lists_panel.h"

#include <QEvent>
#include <QHeaderView>
#include <QListWidget>
#include <QTableView>

#include "core/colour_settings.h"
#include "core/settings.h"
#include "core/startup.h"
#include "core/ui/main_window_widgets.h"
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

// The "select" boxes and the spin button stand 8 px from the group's top, at its right end.
class TitleBoxPlacer : public QObject {
  public:
    TitleBoxPlacer(QGroupBox* group, QList<QWidget*> widgets)
        : QObject(group), group_(group), widgets_(widgets) {
        group->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize) {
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

}  // namespace

PeakListsPanel::PeakListsPanel(const Settings& settings) {
    Build();
    ApplyStartState(settings);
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

}  // namespace quorvel
