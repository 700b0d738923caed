#pragma once

// The receiver application as this program started it: the shut-down ends exactly that process,
// never another one that happens to carry the same name.

#include <QPointer>
#include <QProcess>

#include "core/shutdown.h"

namespace quorvel {

class StartedReceiverProcess : public ReceiverProcessControl {
  public:
    // The receiver link hands over the process it started (not owned).
    void Adopt(QProcess* process) { process_ = process; }
    bool StartedAndRunning() override { return process_ && process_->state() != QProcess::NotRunning; }
    void EndStarted() override;

  private:
    QPointer<QProcess> process_;
};

}  // namespace quorvel
