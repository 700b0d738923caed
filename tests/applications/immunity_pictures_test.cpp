// The set-up pictures: a label not on screen gets a blank picture of the drawing's size at once
// (its layout reads the size), the drawing when it is first shown.

#include <QImage>
#include <QLabel>
#include <QSvgRenderer>
#include <QWidget>

#include <gtest/gtest.h>

#include "applications/ui/immunity_pictures.h"

namespace quorvel {
namespace {

bool AllWhite(const QPixmap& pixmap) {
    const QImage image = pixmap.toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (QColor(image.pixel(x, y)) != QColor(Qt::white)) return false;
    return true;
}

TEST(ImmunityPictures, ALabelNotOnScreenIsDrawnWhenShown) {
    const QByteArray svg = CdnSetupPicture();
    const QSize size = QSvgRenderer(svg).defaultSize();
    QWidget window;
    auto* label = new QLabel(&window);
    ShowPicture(label, svg);
    EXPECT_EQ(label->pixmap().size(), size);
    EXPECT_TRUE(AllWhite(label->pixmap()));
    window.show();
    EXPECT_EQ(label->pixmap().size(), size);
    EXPECT_FALSE(AllWhite(label->pixmap()));
    // Shown already: drawn at once; a later picture replaces one still waiting.
    ShowPicture(label, BciSetupPicture());
    EXPECT_FALSE(AllWhite(label->pixmap()));
    QLabel hidden;
    ShowPicture(&hidden, svg);
    ShowPicture(&hidden, ClosedLoopPicture());
    hidden.show();
    QLabel expected;
    expected.show();
    ShowPicture(&expected, ClosedLoopPicture());
    EXPECT_EQ(hidden.pixmap().toImage(), expected.pixmap().toImage());
}

}  // namespace
}  // namespace quorvel
