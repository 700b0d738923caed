#pragma once

// A spin edit as the settings windows use it: a number box with up and down arrows whose bounds
// hold for the arrows and for values the program sets, while a typed number may lie outside them
// until the box loses the focus (then it is brought back inside). The window can therefore see a
// typed value that is out of range and show it (the harmonics box turns red) before it is put
// back. Without bounds every value is taken; an increment of 0 makes the arrows change nothing.

#include <QSpinBox>

namespace quorvel {

class SpinEdit : public QSpinBox {
    Q_OBJECT
  public:
    explicit SpinEdit(QWidget* parent = nullptr);

    // The current value is not changed. A minimum above the maximum is taken as the maximum.
    void SetBounds(int minimum, int maximum);
    void ClearBounds() { bounded_ = false; }
    int MinValue() const { return min_; }
    int MaxValue() const { return max_; }
    bool Bounded() const { return bounded_; }

    void SetIncrement(int increment) { increment_ = increment; }
    int Increment() const { return increment_; }

    // The value as the box shows it, typed values outside the bounds included.
    int Value() const { return value(); }
    // Sets the value brought inside the bounds. Setting the value it already shows changes
    // nothing (no valueChanged).
    void SetValue(int value);
    // The value inside the bounds.
    int WithinBounds(int value) const;

    void stepBy(int steps) override;

  protected:
    StepEnabled stepEnabled() const override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    bool bounded_ = false;
    int min_ = 0;
    int max_ = 0;
    int increment_ = 1;
};

}  // namespace quorvel
