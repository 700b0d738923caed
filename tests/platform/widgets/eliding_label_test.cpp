// The label that elides: a text longer than its room is drawn with "…" in the middle, both ends
// kept; it asks for no width of its own, so a layout gives it the room there is.

#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QImage>
#include <QWidget>

#include "platform/widgets/ui/eliding_label.h"
#include "qstring_printer.h"

namespace quorvel {
namespace {

TEST(ElidingLabel, ElidesInTheMiddleOnlyWhereTheTextIsLongerThanTheRoom) {
    const QString name =
        QStringLiteral("Chart: ") + QString(200, QLatin1Char('x')) + QStringLiteral(" run 7.drw");
    const struct {
        int width;
        bool elided;
    } cases[] = {{250, true}, {400, true}, {4000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        ElidingLabel label(name);
        label.resize(c.width, 20);
        EXPECT_EQ(label.text(), name);  // the whole text stays the label's
        const QString shown = label.ShownText();
        EXPECT_LE(label.fontMetrics().horizontalAdvance(shown), c.width);
        if (c.elided) {
            EXPECT_TRUE(shown.startsWith(QStringLiteral("Chart: x"))) << shown.toStdString();
            EXPECT_TRUE(shown.endsWith(QStringLiteral(" run 7.drw"))) << shown.toStdString();
            EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
        } else {
            EXPECT_EQ(shown, name);
        }
    }
}

// In a row narrower than its text the label takes the row's width, not its text's; what it draws
// is the elided text, not the text cut at the edge.
TEST(ElidingLabel, TakesTheRoomOfItsRowAndDrawsTheElidedText) {
    QWidget row;
    auto* layout = new QHBoxLayout(&row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new ElidingLabel(QString(300, QLatin1Char('W')) + QStringLiteral("end"));
    layout->addWidget(label);
    EXPECT_EQ(label->minimumSizeHint().width(), 0);
    EXPECT_LT(row.minimumSizeHint().width(), 50);
    row.resize(200, 30);
    layout->activate();
    EXPECT_EQ(label->width(), 200);

    // The drawn label is the elided text drawn as a plain label of the same size draws it.
    QLabel plain(label->ShownText());
    plain.setFont(label->font());
    plain.resize(label->size());
    EXPECT_EQ(label->grab().toImage().convertToFormat(QImage::Format_RGB32),
              plain.grab().toImage().convertToFormat(QImage::Format_RGB32));
}

}  // namespace
}  // namespace quorvel
