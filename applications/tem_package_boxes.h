#pragma once

// The EN 61000-4-20 window's boxes as the *.tem package saves and loads them: the package's key
// table names each box by its objectName ("Edit3" for DistEutAnt, ...). The window implements it;
// the default has no boxes.

#include <QString>

namespace quorvel {

class TemPackageBoxes {
  public:
    virtual ~TemPackageBoxes() = default;
    // The box's text; empty for a name that is no box of the window.
    virtual QString BoxText(const QString& objectName) const = 0;
    // false for a name that is no box of the window.
    virtual bool SetBoxText(const QString& objectName, const QString& text) = 0;
    // The window's caption, which a save and a load stamp.
    virtual void SetPackageCaption(const QString& caption) = 0;
};

class NoTemPackageBoxes : public TemPackageBoxes {
  public:
    QString BoxText(const QString&) const override { return {}; }
    bool SetBoxText(const QString&, const QString&) override { return false; }
    void SetPackageCaption(const QString&) override {}
};

}  // namespace quorvel
