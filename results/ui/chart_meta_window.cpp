#include "results/ui/chart_meta_window.h"

#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>

#include "platform/widgets/ui/make_named.h"
#include "results/chart_files.h"
#include "results/chart_meta.h"

namespace quorvel {

namespace {

// Every item in index order (top node, then its children).
QList<QTreeWidgetItem*> AllItems(QTreeWidget* tree) {
    QList<QTreeWidgetItem*> items;
    for (int t = 0; t < tree->topLevelItemCount(); ++t) {
        QTreeWidgetItem* top = tree->topLevelItem(t);
        items << top;
        for (int c = 0; c < top->childCount(); ++c) items << top->child(c);
    }
    return items;
}

}  // namespace

ChartMetaWindow::ChartMetaWindow(const my_chart_meta& meta, ChartFiles& files, ValueListModel& grid,
                                 QWidget* parent)
    : QWidget(parent, Qt::Window), meta_(meta), files_(files), grid_(grid) {
    setObjectName(QStringLiteral("Form24"));
    setWindowTitle(QStringLiteral("Chart Meta Data"));
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(8);
    setFont(font);
    resize(440, 534);
    tree_ = MakeNamed<QTreeWidget>(this, "TreeView1");
    tree_->setHeaderHidden(true);
    tree_->setIndentation(19);
    tree_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    selectAll_ = MakeNamed<QPushButton>(this, "Button2", QStringLiteral("Select all"));
    unselectAll_ = MakeNamed<QPushButton>(this, "Button3", QStringLiteral("Unselect all"));
    reload_ = MakeNamed<QPushButton>(this, "Button1", QStringLiteral("Reload selected items"));
    close_ = MakeNamed<QPushButton>(this, "Button4", QStringLiteral("Close"));
    connect(tree_, &QTreeWidget::itemSelectionChanged, this, &ChartMetaWindow::SelectionChanged);
    connect(selectAll_, &QPushButton::clicked, this, &ChartMetaWindow::SelectAllClicked);
    connect(unselectAll_, &QPushButton::clicked, this, &ChartMetaWindow::UnselectAllClicked);
    connect(reload_, &QPushButton::clicked, this, &ChartMetaWindow::ReloadSelectedClicked);
    connect(close_, &QPushButton::clicked, this, &QWidget::hide);
}

void ChartMetaWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Anchored as laid out at 440 x 534: the tree on all sides, the buttons at the bottom.
    const int w = width(), h = height();
    tree_->setGeometry(8, 8, w - 24, h - 55);
    selectAll_->setGeometry(8, h - 33, 81, 25);
    unselectAll_->setGeometry(95, h - 33, 75, 25);
    reload_->setGeometry(176, h - 33, 129, 25);
    close_->setGeometry(w - 74, h - 33, 62, 25);
}

void ChartMetaWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    FormShow();
}

void ChartMetaWindow::FormShow() {
    selectAll_->setFocus();
    ChartFilesView& view = files_.View();
    setWindowTitle(MetaWindowCaption(view.LabelCaption(FileLabel::Chart)));
    const std::array<QString, 3> traces = {view.LabelCaption(FileLabel::Trace1),
                                           view.LabelCaption(FileLabel::Trace2),
                                           view.LabelCaption(FileLabel::Trace3)};
    const QSignalBlocker block(tree_);
    tree_->clear();
    for (const MetaTreeNode& node : BuildMetaTree(meta_, traces)) {
        auto* top = new QTreeWidgetItem(tree_, QStringList{node.text});
        for (const QString& child : node.children) new QTreeWidgetItem(top, QStringList{child});
    }
    tree_->expandAll();
}

// Siblings only, and a top node brings its entries with it.
void ChartMetaWindow::SelectionChanged() {
    if (adjusting_) return;
    adjusting_ = true;
    QTreeWidgetItem* current = tree_->currentItem();
    if (current != nullptr && current->isSelected()) {
        QTreeWidgetItem* parent = current->parent();
        if (parent == nullptr) {
            current->setExpanded(true);
            for (int c = 0; c < current->childCount(); ++c) current->child(c)->setSelected(true);
        }
        for (QTreeWidgetItem* item : AllItems(tree_)) {
            if (!item->isSelected()) continue;
            const bool keep = parent == nullptr ? (item->parent() == nullptr || item->parent()->isSelected())
                                                : item->parent() == parent;
            if (!keep) item->setSelected(false);
        }
    }
    adjusting_ = false;
}

void ChartMetaWindow::SelectAllClicked() {
    adjusting_ = true;
    for (QTreeWidgetItem* item : AllItems(tree_)) item->setSelected(true);
    adjusting_ = false;
    tree_->setFocus();
}

void ChartMetaWindow::UnselectAllClicked() {
    tree_->clearSelection();
}

void ChartMetaWindow::ReloadSelectedClicked() {
    for (QTreeWidgetItem* item : AllItems(tree_))
        if (item->isSelected()) ApplyMetaEntry(item->text(0), grid_);
    files_.View().SetWindowCaption(QStringLiteral("Quorvel"));
    files_.ReloadProjectFiles();
}

}  // namespace quorvel
