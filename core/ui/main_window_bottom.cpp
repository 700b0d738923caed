// The strip below the chart: the message panel, the peak lists and the quasi-peak lists with
// their print grids.

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLayout>
#include <QListWidget>
#include <QStatusBar>
#include <QTableView>

#include <algorithm>

#include "core/message_panel.h"
#include "core/ui/main_window.h"
#include "core/ui/main_window_widgets.h"
#include "core/ui/message_panel_widget.h"

namespace quorvel {

using namespace mw;

namespace {

// The top of the boxes at the right end of the messages and peaks groups.
constexpr int kTitleBoxTop = 8;

QListWidget* MakeList(const char* name, QWidget* parent) {
    return MakeNamed<QListWidget>(parent, name);
}

QTableView* MakePrintGridView(const char* name, QWidget* parent) {
    auto* view = MakeNamed<QTableView>(parent, name);
    view->horizontalHeader()->hide();
    view->verticalHeader()->hide();
    // Used for the printed report only; it is never on screen.
    view->hide();
    return view;
}

}  // namespace

QWidget* MainWindow::BuildBottomStrip() {
    auto* strip = MakeNamed<QWidget>(nullptr, "BottomStrip");
    strip->setFixedHeight(170);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);

    c_.messagesBox = new MessagePanelWidget(ctx_.messages);
    c_.messagesBox->setFixedWidth(440);
    // "Beep" stands 8 px from the group's top at its right end, 10 px in; the messages start
    // below it.
    c_.beep = MakeNamed<QCheckBox>(c_.messagesBox, "CheckBox17", QStringLiteral("Beep"));
    c_.beep->adjustSize();
    c_.beep->move(440 - c_.beep->width() - 10, kTitleBoxTop);
    c_.messagesBox->ensurePolished();
    const QMargins around = c_.messagesBox->layout()->contentsMargins();
    const int belowBeep = c_.beep->geometry().bottom() + 2 - c_.messagesBox->contentsRect().top();
    c_.messagesBox->layout()->setContentsMargins(around.left(), std::max(around.top(), belowBeep),
                                                 around.right(), around.bottom());
    row->addWidget(c_.messagesBox);

    c_.peaksGroup = MakeNamed<QGroupBox>(nullptr, "GroupBox4", QStringLiteral("Peaks"));
    QGroupBox* peaks = c_.peaksGroup;
    auto* peaksLayout = new QVBoxLayout(peaks);
    peaksLayout->setContentsMargins(4, 14, 4, 4);
    c_.peakList1 = MakeList("ListBox1", peaks);
    c_.peakList2 = MakeList("ListBox7", peaks);
    peaksLayout->addWidget(c_.peakList1);
    peaksLayout->addWidget(c_.peakList2);
    for (const char* name : {"ListBox3", "ListBox4", "ListBox5", "ListBox6"}) MakeList(name, peaks)->hide();
    c_.printGridView1 = MakePrintGridView("StringGrid1", peaks);
    c_.selectMaxPeaks1 = MakeNamed<QCheckBox>(peaks, "CheckBox18", QStringLiteral("select 6 maxpeaks"));
    c_.selectMaxPeaks2 = MakeNamed<QCheckBox>(peaks, "CheckBox19", QStringLiteral("select 6 maxpeaks"));
    QWidget* spin2 = MakeSpinButton("SpinButton2", peaks, &c_.peakCountUp, &c_.peakCountDown);
    spin2->setFixedSize(17, 21);
    // The "select" boxes and the spin button stand 8 px from the group's top, at its right end.
    struct Placer : QObject {
        Placer(QGroupBox* group, QList<QWidget*> widgets) : QObject(group), group_(group), widgets_(widgets) {
            group->installEventFilter(this);
        }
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
        QGroupBox* group_;
        QList<QWidget*> widgets_;
    };
    new Placer(peaks, {c_.selectMaxPeaks1, c_.selectMaxPeaks2, spin2});
    row->addWidget(peaks, 1);

    c_.quasiPeakGroup = MakeNamed<QGroupBox>(nullptr, "GroupBox5", QStringLiteral("Quasi-Peak Measurement"));
    QGroupBox* quasi = c_.quasiPeakGroup;
    auto* quasiLayout = new QVBoxLayout(quasi);
    quasiLayout->setContentsMargins(4, 4, 4, 4);
    c_.quasiPeakList1 = MakeList("ListBox2", quasi);
    c_.quasiPeakList2 = MakeList("ListBox8", quasi);
    quasiLayout->addWidget(c_.quasiPeakList1);
    quasiLayout->addWidget(c_.quasiPeakList2);
    c_.printGridView2 = MakePrintGridView("StringGrid2", quasi);
    row->addWidget(quasi, 1);
    return strip;
}

void MainWindow::BuildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(false);
    for (int i = 0; i < 10; ++i) {
        auto* panel = MakeNamed<QLabel>(nullptr, QStringLiteral("StatusPanel") + QString::number(i));
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        if (i == 7 || i == 9) panel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        bar->addWidget(panel);
        c_.statusPanels[i] = panel;
    }
}

}  // namespace quorvel
