#pragma once

// Small helpers the main window's area files share to make named controls (MakeNamed,
// platform/widgets/ui/make_named.h, for the plain ones).

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/layout_rules.h"
#include "platform/widgets/ui/make_named.h"

namespace quorvel::mw {

// An up/down arrow pair (the spin buttons of the reference level and the peak count): the two
// arrows share the pair's height, whatever size it is given (the lower one takes an odd pixel),
// so neither runs past the pair's edge.
class SpinButtonPair : public QWidget {
  public:
    using QWidget::QWidget;

  protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        const QList<QToolButton*> arrows = findChildren<QToolButton*>(Qt::FindDirectChildrenOnly);
        if (arrows.size() != 2) return;
        const int upper = height() / 2;
        arrows[0]->setFixedSize(width(), upper);
        arrows[0]->move(0, 0);
        arrows[1]->setFixedSize(width(), height() - upper);
        arrows[1]->move(0, upper);
    }
};

// The pair, named name + "Up" and name + "Down" for its arrows; `up` and `down` receive the two
// buttons when given. 17 x 22 unless its maker sizes it otherwise.
inline QWidget* MakeSpinButton(const char* name, QWidget* parent = nullptr, QToolButton** up = nullptr,
                               QToolButton** down = nullptr) {
    auto* spin = MakeNamed<SpinButtonPair>(parent, name);
    for (const auto& [arrow, suffix] : {std::pair{Qt::UpArrow, "Up"}, std::pair{Qt::DownArrow, "Down"}}) {
        auto* button = MakeNamed<QToolButton>(spin, QString::fromLatin1(name) + QString::fromLatin1(suffix));
        button->setArrowType(arrow);
        QToolButton** out = arrow == Qt::UpArrow ? up : down;
        if (out != nullptr) *out = button;
    }
    spin->setFixedSize(17, 22);
    return spin;
}

// A button and a check box sized to their captions in their font (FitButtonSize,
// FitCheckBoxSize). The size follows the caption, so a translated caption is never cut.
class FittedButton : public QPushButton {
  public:
    using QPushButton::QPushButton;
    QSize sizeHint() const override {
        return FitButtonSize(fontMetrics().size(Qt::TextShowMnemonic, text()));
    }
    QSize minimumSizeHint() const override { return sizeHint(); }
};

class FittedCheckBox : public QCheckBox {
  public:
    using QCheckBox::QCheckBox;
    QSize sizeHint() const override {
        return FitCheckBoxSize(fontMetrics().size(Qt::TextShowMnemonic, text()));
    }
    QSize minimumSizeHint() const override { return sizeHint(); }
};

}  // namespace quorvel::mw
