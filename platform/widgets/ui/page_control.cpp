#include "platform/widgets/ui/page_control.h"

#include <QStyle>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>

#include <algorithm>

namespace quorvel {

PageControl::PageControl(QWidget* parent) : QTabWidget(parent) {
    // A caption is shown whole or not at all; the tabs keep their own widths.
    setElideMode(Qt::ElideNone);
    tabBar()->setExpanding(false);
    // Qt shows the scroll buttons only where the tabs do not fit.
    setUsesScrollButtons(true);
}

void PageControl::SetPageShown(QWidget* page, bool shown) {
    const int index = indexOf(page);
    if (index < 0) return;
    // Qt's page keys and the tab bar's wheel and arrow keys pass over a disabled tab only, not
    // over a hidden one. The tab is disabled on the bar alone: the page keeps its controls'
    // states for the edition or the developer that shows it.
    tabBar()->setTabEnabled(index, shown);
    setTabVisible(index, shown);
    updateGeometry();
}

bool PageControl::PageShown(const QWidget* page) const {
    const int index = indexOf(const_cast<QWidget*>(page));
    return index >= 0 && isTabVisible(index);
}

int PageControl::WholeTabsWidth() const {
    // As QTabWidget sizes itself around its bar, with the bar as wide as all its tabs.
    int corners = 0;
    for (Qt::Corner corner : {Qt::TopLeftCorner, Qt::TopRightCorner})
        if (const QWidget* w = cornerWidget(corner); w != nullptr && w->isVisibleTo(this))
            corners += w->minimumSizeHint().width();
    QStyleOptionTabWidgetFrame option;
    initStyleOption(&option);
    const QSize contents(tabBar()->sizeHint().width() + corners, tabBar()->sizeHint().height());
    return style()->sizeFromContents(QStyle::CT_TabWidget, &option, contents, this).width();
}

QSize PageControl::minimumSizeHint() const {
    QSize hint = QTabWidget::minimumSizeHint();
    if (tabPosition() == North || tabPosition() == South)
        hint.setWidth(std::max(hint.width(), WholeTabsWidth()));
    return hint;
}

}  // namespace quorvel
