#pragma once

// The production launcher: programs start detached with argument lists, files open with the
// desktop's program for them. No shell sees any of it. The composition root sets it on the
// CoreContext (`launcher`); tests set a spy there.

#include "core/calculator_launcher.h"

namespace quorvel {

class DesktopLauncher : public ProcessLauncher {
  public:
    bool StartDetached(const QString& program, const QStringList& arguments,
                       const QString& workingFolder) override;
    bool OpenDocument(const QString& path) override;
};

}  // namespace quorvel
