#pragma once

// Small helpers the main window's area files share to make named controls (MakeNamed,
// platform/widgets/ui/make_named.h, for the plain ones).

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/layout_rules.h"
#include "platform/widgets/ui/make_named.h"

namespace quorvel::mw {

// An up/down arrow pair (the spin buttons of the reference level and the peak count), named
// name + "Up" and name + "Down"; `up` and `down` receive the two buttons when given.
inline QWidget* MakeSpinButton(const char* name, QWidget* parent = nullptr, QToolButton** up = nullptr,
                               QToolButton** down = nullptr) {
    auto* spin = MakeNamed<QWidget>(parent, name);
    auto* layout = new QVBoxLayout(spin);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (const auto& [arrow, suffix] : {std::pair{Qt::UpArrow, "Up"}, std::pair{Qt::DownArrow, "Down"}}) {
        auto* button = MakeNamed<QToolButton>(spin, QString::fromLatin1(name) + QString::fromLatin1(suffix));
        button->setArrowType(arrow);
        button->setFixedSize(17, 11);
        layout->addWidget(button);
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
