// The strip below the chart: the message panel and the area of the peak lists (filled by the
// measurement layer, measurement/ui/peak_lists_panel.h); the status bar.

#include <QHBoxLayout>
#include <QLayout>
#include <QStatusBar>

#include <algorithm>

#include "core/message_panel.h"
#include "core/ui/main_window.h"
#include "core/ui/main_window_widgets.h"
#include "core/ui/message_panel_widget.h"

namespace quorvel {

using namespace mw;

namespace {

// The top of "Beep" at the right end of the messages group.
constexpr int kTitleBoxTop = 8;

}  // namespace

QWidget* MainWindow::BuildBottomStrip() {
    auto* strip = MakeNamed<QWidget>(nullptr, "BottomStrip");
    strip->setFixedHeight(170);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);

    c_.messagesBox = new MessagePanelWidget(ctx_.messages);
    c_.messagesBox->setFixedWidth(440);
    c_.beep = MakeNamed<QCheckBox>(c_.messagesBox, "CheckBox17", QStringLiteral("Beep"));
    c_.messagesBox->ensurePolished();
    messagesTopMargin_ = c_.messagesBox->layout()->contentsMargins().top();
    PlaceBeepBox();
    row->addWidget(c_.messagesBox);

    // The peak lists (measurement) share the rest of the row.
    auto* peakLists = new QHBoxLayout;
    peakLists->setContentsMargins(0, 0, 0, 0);
    peakLists->setSpacing(row->spacing());
    row->addLayout(peakLists, 1);
    areas_[MainArea::PeakLists] = {peakLists, 1};
    return strip;
}
void MainWindow::PlaceBeepBox() {
    // "Beep" stands 8 px from the group's top at its right end, 10 px in; the messages start
    // below it.
    c_.beep->adjustSize();
    c_.beep->move(c_.messagesBox->width() - c_.beep->width() - 10, kTitleBoxTop);
    QMargins margins = c_.messagesBox->layout()->contentsMargins();
    const int belowBeep = c_.beep->geometry().bottom() + 2 - c_.messagesBox->contentsRect().top();
    margins.setTop(std::max(messagesTopMargin_, belowBeep));
    c_.messagesBox->layout()->setContentsMargins(margins);
}

void MainWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) PlaceBeepBox();
    QMainWindow::changeEvent(event);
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
