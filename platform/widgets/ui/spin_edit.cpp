#include "platform/widgets/ui/spin_edit.h"

#include <algorithm>

namespace quorvel {

namespace {

// What the box accepts as typed text; the bounds are the window's, not the box's.
constexpr int kTypedLimit = 99999;

}  // namespace

SpinEdit::SpinEdit(QWidget* parent) : QSpinBox(parent) {
    setRange(-kTypedLimit, kTypedLimit);
    setValue(0);
}

void SpinEdit::SetBounds(int minimum, int maximum) {
    bounded_ = true;
    max_ = maximum;
    min_ = std::min(minimum, maximum);
}

int SpinEdit::WithinBounds(int v) const {
    if (!Bounded()) return v;
    return std::clamp(v, min_, max_);
}

void SpinEdit::SetValue(int v) {
    setValue(WithinBounds(v));
}

void SpinEdit::stepBy(int steps) {
    if (increment_ == 0) return;
    SetValue(value() + steps * increment_);
}

QAbstractSpinBox::StepEnabled SpinEdit::stepEnabled() const {
    if (increment_ == 0 || isReadOnly()) return StepNone;
    if (!Bounded()) return StepUpEnabled | StepDownEnabled;
    StepEnabled enabled = StepNone;
    if (value() < max_) enabled |= StepUpEnabled;
    if (value() > min_) enabled |= StepDownEnabled;
    return enabled;
}

void SpinEdit::focusOutEvent(QFocusEvent* event) {
    QSpinBox::focusOutEvent(event);
    // A typed value outside the bounds goes back inside when the box is left.
    if (WithinBounds(value()) != value()) SetValue(value());
}

}  // namespace quorvel
