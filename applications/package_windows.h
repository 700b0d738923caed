#pragma once

// The generator panel (Form31) and the EN 61000-4-20 window (Form22) as the *.gen and *.tem
// packages read and write them: each box by its objectName. The composition root sets them as
// the project code's package windows.

#include <QString>

#include "applications/generator_panel.h"
#include "applications/tem_package_boxes.h"
#include "measurement/package_controls.h"

namespace quorvel {

class GeneratorPackageWindow : public PackageControls {
  public:
    explicit GeneratorPackageWindow(GeneratorPanel& panel) : panel_(panel) {}
    QString Text(const QString& name) const override { return panel_.BoxText(name); }
    void SetText(const QString& name, const QString& value) override { panel_.SetBoxText(name, value); }
    // A generator package stamps the main window's caption; the panel has none of its own.
    void SetCaption(const QString&) override {}
    void AddPackageLine(const QString& line) override { panel_.AddMessage(line); }

  private:
    GeneratorPanel& panel_;
};

class TemPackageWindow : public PackageControls {
  public:
    explicit TemPackageWindow(TemPackageBoxes& boxes) : boxes_(boxes) {}
    QString Text(const QString& name) const override { return boxes_.BoxText(name); }
    void SetText(const QString& name, const QString& value) override { boxes_.SetBoxText(name, value); }
    void SetCaption(const QString& caption) override { boxes_.SetPackageCaption(caption); }
    // The window has no messages of its own, and it lies beside the main window's.
    void AddPackageLine(const QString&) override {}

  private:
    TemPackageBoxes& boxes_;
};

}  // namespace quorvel
