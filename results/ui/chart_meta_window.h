#pragma once

// The chart meta data window (Form24, "Chart Meta Data"): what the last loaded chart file said
// about itself and its project, as a tree; chosen entries go back into the project grid and the
// project files are reloaded. Made once at start-up; "Close" only hides it; the tree is built
// anew each time it is shown.

#include <QWidget>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace quorvel {

class ChartFiles;
class ValueListModel;
struct my_chart_meta;

class ChartMetaWindow : public QWidget {
    Q_OBJECT
  public:
    ChartMetaWindow(const my_chart_meta& meta, ChartFiles& files, ValueListModel& grid,
                    QWidget* parent = nullptr);

    // Handlers (tests call them too).
    void FormShow();               // caption and tree
    void SelectAllClicked();       // Button2
    void UnselectAllClicked();     // Button3
    void ReloadSelectedClicked();  // Button1
    QTreeWidget* Tree() const { return tree_; }

  protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    // Places the tree and the row of buttons in the window's size, each button as wide as its
    // caption needs, and keeps the window as wide as that row.
    void PlaceControls();
    void SelectionChanged();

    const my_chart_meta& meta_;
    ChartFiles& files_;
    ValueListModel& grid_;
    QTreeWidget* tree_ = nullptr;
    QPushButton* selectAll_ = nullptr;
    QPushButton* unselectAll_ = nullptr;
    QPushButton* reload_ = nullptr;
    QPushButton* close_ = nullptr;
    bool adjusting_ = false;
};

}  // namespace quorvel
