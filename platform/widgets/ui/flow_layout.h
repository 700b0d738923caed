#pragma once

// A row of controls that wraps: each control keeps its size hint, the controls stand left to
// right in the order they were added, and a control that would run past the right edge starts a
// new line. The layout's minimum width is its widest control, so a row of many buttons does not
// make its window wider than the screen; its height follows its width (heightForWidth).

#include <QLayout>
#include <QList>
#include <QWidget>

namespace quorvel {

class FlowLayout : public QLayout {
  public:
    // horizontalGap and verticalGap: pixels between two controls of a line and between lines.
    explicit FlowLayout(QWidget* parent = nullptr, int horizontalGap = 0, int verticalGap = 0);
    ~FlowLayout() override;

    // Pixels of extra room before the next control added (as QBoxLayout::addSpacing); dropped
    // where the control starts a line.
    void AddGap(int pixels);

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

  private:
    // Places the items in rect (only measures when place is false); returns the height used.
    int Arrange(const QRect& rect, bool place) const;

    int horizontalGap_;
    int verticalGap_;
    QList<QLayoutItem*> items_;
    QList<int> gapsBefore_;  // per item: extra pixels before it
    int pendingGap_ = 0;
};

// A widget holding a FlowLayout. Its height follows its width, but it reports that as a plain
// minimum height rather than height-for-width: a scroll area or box layout around it then gives
// the other controls their least heights, not their preferred ones.
class FlowRow : public QWidget {
  public:
    explicit FlowRow(int horizontalGap = 0, int verticalGap = 0, QWidget* parent = nullptr);

    FlowLayout& Flow() { return *flow_; }

    bool hasHeightForWidth() const override { return false; }
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

  protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    // The height the controls need at the current width.
    void Remeasure();

    FlowLayout* flow_;
    int height_ = -1;  // -1: one line
};

}  // namespace quorvel
