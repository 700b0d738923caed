// The right-hand panel (Panel2): the places of the project grid and its buttons, of the view group
// and the segment group's contents (Panel3), and the page control with its own EN 61000-4-20 page
// between the places of the marker, fader, math and labels pages.

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>

#include <functional>

#include "core/core_context.h"
#include "core/layout_rules.h"
#include "core/ui/main_window.h"
#include "platform/chart/chart_model.h"
#include "platform/widgets/ui/make_named.h"
#include "platform/widgets/ui/page_control.h"

namespace quorvel {

namespace {

QPushButton* MakeButton(const char* name, const QString& caption) {
    return MakeNamed<QPushButton>(nullptr, name, caption);
}

// The right-hand panel: 380 px wide, or as wide as its controls need where their captions are
// longer (in some languages).
class RightPanel : public QWidget {
  public:
    QSize sizeHint() const override {
        const int least = layout() != nullptr ? layout()->minimumSize().width() : 0;
        return {std::max(kDefaultProjectGridWidth, least), QWidget::sizeHint().height()};
    }
};

}  // namespace

namespace {

QWidget* BuildTemTab(QPushButton* calculate) {
    auto* tab = MakeNamed<QWidget>(nullptr, "TabSheet3");
    auto* grid = new QGridLayout(tab);
    grid->addWidget(calculate, 0, 0);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(1, 1);
    return tab;
}

}  // namespace

QWidget* MainWindow::BuildRightPanel() {
    panel2_ = MakeNamed<RightPanel>(nullptr, "Panel2");
    auto* column = new QVBoxLayout(panel2_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);

    // The project grid (measurement) takes the height the panel leaves.
    auto* gridArea = new QVBoxLayout;
    gridArea->setContentsMargins(0, 0, 0, 0);
    column->addLayout(gridArea, 1);
    areas_[MainArea::ProjectGrid] = {gridArea, 0};
    // Its buttons, then those other layers add to the row (the RF coverage level reading).
    auto* gridButtons = new QHBoxLayout;
    auto* placed = new QHBoxLayout;
    placed->setContentsMargins(0, 0, 0, 0);
    gridButtons->addLayout(placed);
    areas_[MainArea::ProjectGridButtons] = {placed, 0};
    gridButtons->addStretch(1);
    column->addLayout(gridButtons);

    auto* panel3 = MakeNamed<QWidget>(nullptr, "Panel3");
    auto* panel3Layout = new QHBoxLayout(panel3);
    panel3Layout->setContentsMargins(0, 0, 0, 0);
    // The view group (results' chart panel) left of the segments group.
    auto* viewArea = new QHBoxLayout;
    viewArea->setContentsMargins(0, 0, 0, 0);
    panel3Layout->addLayout(viewArea);
    areas_[MainArea::ViewGroup] = {viewArea, 0};
    auto* segmentsGroup = MakeNamed<QGroupBox>(nullptr, "GroupBox10", QStringLiteral("Segm. (on/off)"));
    auto* segLayout = new QVBoxLayout(segmentsGroup);
    segLayout->setContentsMargins(4, 2, 4, 2);
    // "Segm." and the segment lists (measurement).
    areas_[MainArea::SegmentLists] = {segLayout, 0};
    panel3Layout->addWidget(segmentsGroup, 1);
    column->addWidget(panel3);

    pageControl1_ = MakeNamed<PageControl>(nullptr, "PageControl1");
    // The marker page (results' chart panel) comes first.
    areas_[MainArea::MarkerTab] = {pageControl1_, 0, QStringLiteral("Marker")};
    // The fader page (results' chart panel) comes second.
    areas_[MainArea::FaderTab] = {pageControl1_, 1, QStringLiteral("Fader")};
    calculate_ = MakeButton("Button24", QStringLiteral("Calculate"));
    pageControl1_->addTab(BuildTemTab(calculate_), QStringLiteral("EN 61000-4-20"));
    // The math and labels pages (results' chart panel) come after it.
    areas_[MainArea::MathTab] = {pageControl1_, 3, QStringLiteral("Math")};
    areas_[MainArea::LabelsTab] = {pageControl1_, 4, QStringLiteral("Labels")};
    connect(pageControl1_, &QTabWidget::currentChanged, this, &MainWindow::ToolPageChanged);
    column->addWidget(pageControl1_);
    return panel2_;
}

}  // namespace quorvel
