/*
 * Draws the label's text cut in the middle to the room QLabel would give it, and leaves the
 * painting to QLabel when the whole text fits. TextRect repeats QLabel's margin and indent rules,
 * so both paths place the text alike.
 */
#include "platform/widgets/ui/eliding_label.h"

#include <QPainter>
#include <QStyle>

#include <algorithm>

namespace quorvel {

ElidingLabel::ElidingLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
}

QRect ElidingLabel::TextRect() const {
    // As QLabel draws: inside the margin, the indent on the side the text is aligned to.
    const int m = margin();
    int indentation = indent();
    if (indentation < 0)
        indentation = frameWidth() > 0 ? fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 : 0;
    QRect room = contentsRect().adjusted(m, m, -m, -m);
    const Qt::Alignment side = QStyle::visualAlignment(layoutDirection(), alignment());
    if (side & Qt::AlignLeft) room.setLeft(room.left() + indentation);
    if (side & Qt::AlignRight) room.setRight(room.right() - indentation);
    if (side & Qt::AlignTop) room.setTop(room.top() + indentation);
    if (side & Qt::AlignBottom) room.setBottom(room.bottom() - indentation);
    return room;
}

QString ElidingLabel::ShownText() const {
    // Clamped at zero, so a label squeezed below its margins elides to nothing rather than being
    // given a negative width.
    return fontMetrics().elidedText(text(), Qt::ElideMiddle, std::max(0, TextRect().width()));
}

QSize ElidingLabel::minimumSizeHint() const {
    // Width 0 lets layouts squeeze the label to nothing; the height stays QLabel's own need for
    // the line.
    return QSize(0, QLabel::minimumSizeHint().height());
}

void ElidingLabel::paintEvent(QPaintEvent* event) {
    const QString shown = ShownText();
    if (shown == text()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    style()->drawItemText(&painter, TextRect(), QStyle::visualAlignment(layoutDirection(), alignment()),
                          palette(), isEnabled(), shown, foregroundRole());
}

}  // namespace quorvel
