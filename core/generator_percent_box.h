#pragma once

// The signal generator panel's "%" step box (Form31, applications/, to come) as the Options box
// "Enable sweep step size in %" shows and hides it; the panel itself reads SweepPercent when it
// is made. Core declares it, the panel implements it, the composition root sets it on the
// CoreContext. The default has no panel.

namespace quorvel {

class GeneratorPercentBox {
  public:
    virtual ~GeneratorPercentBox() = default;
    virtual void ShowPercentBox(bool visible) = 0;
};

class NoGeneratorPercentBox : public GeneratorPercentBox {
  public:
    void ShowPercentBox(bool) override {}
};

}  // namespace quorvel
