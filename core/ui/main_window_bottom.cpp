// The strip below the chart: the message panel, the peak lists and the quasi-peak lists with
// their print grids.

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QStatusBar>
#include <QTableWidget>

#include "core/message_panel.h"
#include "core/ui/main_window.h"
#include "core/ui/main_window_widgets.h"
#include "core/ui/message_panel_widget.h"

namespace quorvel {

using namespace mw;

namespace {

QListWidget* MakeList(const char* name, QWidget* parent) {
    auto* list = new QListWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    return list;
}

QTableWidget* MakePrintGridView(const char* name, QWidget* parent) {
    auto* view = new QTableWidget(parent);
    view->setObjectName(QString::fromLatin1(name));
    view->horizontalHeader()->hide();
    view->verticalHeader()->hide();
    // Used for the printed report only; it is never on screen.
    view->hide();
    return view;
}

}  // namespace

QWidget* MainWindow::BuildBottomStrip() {
    auto* strip = new QWidget;
    strip->setObjectName(QStringLiteral("BottomStrip"));
    strip->setFixedHeight(170);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);

    messagesBox_ = new MessagePanelWidget(ctx_.messages);
    messagesBox_->setFixedWidth(440);
    // "Beep" sits in the group's title line at its right end.
    QCheckBox* beep = MakeBox("CheckBox17", QStringLiteral("Beep"), messagesBox_);
    beep->adjustSize();
    beep->move(440 - beep->width() - 10, 0);
    row->addWidget(messagesBox_);

    QGroupBox* peaks = MakeGroup("GroupBox4", QStringLiteral("Peaks"));
    auto* peaksLayout = new QVBoxLayout(peaks);
    peaksLayout->setContentsMargins(4, 14, 4, 4);
    peaksLayout->addWidget(MakeList("ListBox1", peaks));
    peaksLayout->addWidget(MakeList("ListBox7", peaks));
    for (const char* name : {"ListBox3", "ListBox4", "ListBox5", "ListBox6"}) MakeList(name, peaks)->hide();
    printGridView1_ = MakePrintGridView("StringGrid1", peaks);
    QCheckBox* select1 = MakeBox("CheckBox18", QStringLiteral("select 6 maxpeaks"), peaks);
    QCheckBox* select2 = MakeBox("CheckBox19", QStringLiteral("select 6 maxpeaks"), peaks);
    QWidget* spin2 = MakeSpinButton("SpinButton2", peaks);
    spin2->setFixedSize(17, 21);
    // The "select" boxes and the spin button sit in the title line at the group's right end.
    struct Placer : QObject {
        Placer(QGroupBox* group, QList<QWidget*> widgets) : QObject(group), group_(group), widgets_(widgets) {
            group->installEventFilter(this);
        }
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Resize) {
                for (int i = 0; i < 2; ++i) {
                    widgets_[i]->adjustSize();
                    widgets_[i]->move(group_->width() - widgets_[i]->width() - 10, 0);
                }
                widgets_[2]->move(widgets_[0]->x() - widgets_[2]->width(), 0);
            }
            return false;
        }
        QGroupBox* group_;
        QList<QWidget*> widgets_;
    };
    new Placer(peaks, {select1, select2, spin2});
    row->addWidget(peaks, 1);

    QGroupBox* quasi = MakeGroup("GroupBox5", QStringLiteral("Quasi-Peak Measurement"));
    auto* quasiLayout = new QVBoxLayout(quasi);
    quasiLayout->setContentsMargins(4, 4, 4, 4);
    quasiLayout->addWidget(MakeList("ListBox2", quasi));
    quasiLayout->addWidget(MakeList("ListBox8", quasi));
    printGridView2_ = MakePrintGridView("StringGrid2", quasi);
    row->addWidget(quasi, 1);
    return strip;
}

void MainWindow::BuildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(false);
    for (int i = 0; i < 10; ++i) {
        auto* panel = new QLabel;
        panel->setObjectName(QStringLiteral("StatusPanel") + QString::number(i));
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        if (i == 7 || i == 9) panel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        bar->addWidget(panel);
        statusPanels_[i] = panel;
    }
}

}  // namespace quorvel
