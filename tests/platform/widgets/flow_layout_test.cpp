// The wrapping row: controls keep their size hints and start a new line where they would run
// past the right edge.

#include <gtest/gtest.h>

#include <QWidget>

#include <vector>

#include "platform/widgets/ui/flow_layout.h"

namespace quorvel {
namespace {

// A control of a fixed size hint.
class Box : public QWidget {
  public:
    explicit Box(QSize size) : size_(size) {}
    QSize sizeHint() const override { return size_; }

  private:
    QSize size_;
};

struct Row {
    QWidget host;
    FlowLayout* flow = new FlowLayout(&host, 4, 2);
    std::vector<Box*> boxes;
    Box* Add(QSize size) {
        auto* box = new Box(size);
        flow->addWidget(box);
        boxes.push_back(box);
        return box;
    }
    void LayOut(int width) { flow->setGeometry(QRect(0, 0, width, flow->heightForWidth(width))); }
};

TEST(FlowLayout, ControlsWrapWhereTheLineIsFull) {
    Row row;
    for (int i = 0; i < 4; ++i) row.Add({50, 20});
    const struct {
        int width;
        std::vector<QPoint> places;
        int height;
    } cases[] = {
        // 4 * 50 + 3 * 4 = 212: one line.
        {212, {{0, 0}, {54, 0}, {108, 0}, {162, 0}}, 20},
        // One pixel less: the last control starts the second line, at the left edge.
        {211, {{0, 0}, {54, 0}, {108, 0}, {0, 22}}, 42},
        {104, {{0, 0}, {54, 0}, {0, 22}, {54, 22}}, 42},
        // Narrower than two controls: one a line; narrower than one: it still gets its own line.
        {103, {{0, 0}, {0, 22}, {0, 44}, {0, 66}}, 86},
        {30, {{0, 0}, {0, 22}, {0, 44}, {0, 66}}, 86},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(row.flow->heightForWidth(c.width), c.height) << c.width;
        row.LayOut(c.width);
        for (size_t i = 0; i < c.places.size(); ++i) {
            EXPECT_EQ(row.boxes[i]->geometry(), QRect(c.places[i], QSize(50, 20))) << c.width << " " << i;
        }
    }
}

TEST(FlowLayout, MinimumIsTheWidestControlAndTheHintOneLine) {
    Row row;
    row.Add({50, 20});
    row.Add({80, 24});
    row.flow->AddGap(20);
    row.Add({30, 20});
    EXPECT_EQ(row.flow->minimumSize(), QSize(80, 24));
    EXPECT_EQ(row.flow->sizeHint(), QSize(50 + 4 + 80 + 4 + 20 + 30, 24));
    EXPECT_TRUE(row.flow->hasHeightForWidth());
}

TEST(FlowLayout, AGapStaysInItsLineAndIsDroppedAtALineStart) {
    Row row;
    row.Add({50, 20});
    row.flow->AddGap(20);
    row.Add({50, 20});
    row.LayOut(200);
    EXPECT_EQ(row.boxes[1]->pos(), QPoint(50 + 4 + 20, 0));
    row.LayOut(100);
    EXPECT_EQ(row.boxes[1]->pos(), QPoint(0, 22));
}

TEST(FlowLayout, HiddenControlsTakeNoRoom) {
    Row row;
    row.Add({50, 20});
    Box* hidden = row.Add({50, 20});
    row.Add({50, 20});
    hidden->hide();
    EXPECT_EQ(row.flow->sizeHint().width(), 104);
    row.LayOut(104);
    EXPECT_EQ(row.boxes[2]->pos(), QPoint(54, 0));
}

}  // namespace
}  // namespace quorvel
