/*
 * Shows what the last loaded chart file recorded as a two-level tree, rebuilt from BuildMetaTree
 * on every show, with the chart and three trace captions of the file view. Selection follows one
 * rule: entries under one parent, or top nodes along with their children. "Reload" writes each
 * selected entry into the project grid and then reloads the project files. The controls are placed
 * by hand on each resize and language change. The adjusting_ flag keeps SelectionChanged from
 * acting on the selection changes it makes itself.
 */
#include "results/ui/chart_meta_window.h"

#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>

#include <algorithm>
#include <utility>

#include "platform/widgets/ui/make_named.h"
#include "results/chart_files.h"
#include "results/chart_meta.h"

namespace quorvel {

namespace {

// Every item in index order (top node, then its children).
QList<QTreeWidgetItem*> AllItems(QTreeWidget* tree) {
    // Walks only two levels, so grandchildren are never returned; the order (each top node, then
    // its children) is the order in which entries are applied on reload.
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
    // Fires on each setSelected as well as on user clicks, which is why SelectionChanged and
    // SelectAllClicked guard with adjusting_.
    connect(tree_, &QTreeWidget::itemSelectionChanged, this, &ChartMetaWindow::SelectionChanged);
    connect(selectAll_, &QPushButton::clicked, this, &ChartMetaWindow::SelectAllClicked);
    connect(unselectAll_, &QPushButton::clicked, this, &ChartMetaWindow::UnselectAllClicked);
    connect(reload_, &QPushButton::clicked, this, &ChartMetaWindow::ReloadSelectedClicked);
    // Hiding keeps the window and its bindings alive; the next show rebuilds the tree through
    // FormShow.
    connect(close_, &QPushButton::clicked, this, &QWidget::hide);
}

void ChartMetaWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    PlaceControls();
}

void ChartMetaWindow::changeEvent(QEvent* event) {
    // A language's captions: the buttons take their new widths, the window at least their row.
    if (event->type() == QEvent::LanguageChange) PlaceControls();
    QWidget::changeEvent(event);
}

void ChartMetaWindow::PlaceControls() {
    // Anchored as laid out at 440 x 534: the tree on all sides, the buttons at the bottom, each as
    // wide as its design or its caption needs, 6 px apart, "Close" at the right.
    const int w = width(), h = height();
    // At 440 x 534 the tree is 416 x 479, which leaves 16 px at its right and ends 14 px above the
    // buttons' row at y 501.
    tree_->setGeometry(8, 8, w - 24, h - 55);
    int x = 8;
    for (const auto& [button, designWidth] :
         {std::pair{selectAll_, 81}, {unselectAll_, 75}, {reload_, 129}}) {
        // With every caption fitting its design width, x ends at 8+81+6+75+6+129+6 = 311; with
        // Close at 62 the minimum width is 385.
        const int buttonWidth = std::max(designWidth, button->sizeHint().width());
        button->setGeometry(x, h - 33, buttonWidth, 25);
        x += buttonWidth + 6;
    }
    const int closeWidth = std::max(62, close_->sizeHint().width());
    close_->setGeometry(w - 12 - closeWidth, h - 33, closeWidth, 25);
    // The window never narrower than the row of buttons (it grows, and lays out again, here).
    setMinimumWidth(x + closeWidth + 12);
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
    // Blocked so that clearing and refilling the tree does not run SelectionChanged on a
    // half-built tree.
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
    // The setSelected calls below emit the selection signal again; without this return the handler
    // would re-enter itself.
    if (adjusting_) return;
    adjusting_ = true;
    QTreeWidgetItem* current = tree_->currentItem();
    // If the current item was just deselected, nothing is pruned and the rest of the selection
    // stays as it is.
    if (current != nullptr && current->isSelected()) {
        QTreeWidgetItem* parent = current->parent();
        if (parent == nullptr) {
            current->setExpanded(true);
            for (int c = 0; c < current->childCount(); ++c) current->child(c)->setSelected(true);
        }
        for (QTreeWidgetItem* item : AllItems(tree_)) {
            if (!item->isSelected()) continue;
            // A selected top node keeps other top nodes and the children of selected tops; a
            // selected child keeps only its siblings, so all top nodes and other groups drop out.
            const bool keep = parent == nullptr ? (item->parent() == nullptr || item->parent()->isSelected())
                                                : item->parent() == parent;
            if (!keep) item->setSelected(false);
        }
    }
    adjusting_ = false;
}

void ChartMetaWindow::SelectAllClicked() {
    // The flag lets every item stay selected, a mix of tops and children that the sibling rule
    // would otherwise cut back.
    adjusting_ = true;
    for (QTreeWidgetItem* item : AllItems(tree_)) item->setSelected(true);
    adjusting_ = false;
    tree_->setFocus();
}

void ChartMetaWindow::UnselectAllClicked() {
    // The signal this emits reaches SelectionChanged, which does nothing once the current item is
    // unselected.
    tree_->clearSelection();
}

void ChartMetaWindow::ReloadSelectedClicked() {
    for (QTreeWidgetItem* item : AllItems(tree_))
        if (item->isSelected()) ApplyMetaEntry(item->text(0), grid_);
    files_.View().SetWindowCaption(QStringLiteral("Quorvel"));
    files_.ReloadProjectFiles();
}

}  // namespace quorvel
