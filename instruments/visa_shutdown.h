#pragma once

// The instrument layer behind core's shut-down interface (VisaShutdown, core/shutdown.h): closes
// the analyzer, serial and resource-manager sessions with their statuses and unloads the library.
// The composition root sets it on the CoreContext.

#include "core/shutdown.h"

namespace quorvel {

class InstrumentSessions;

class SessionsVisaShutdown : public VisaShutdown {
  public:
    explicit SessionsVisaShutdown(InstrumentSessions& sessions) : sessions_(sessions) {}

    void ClearAnalyzerConnected() override;
    std::optional<qint32> CloseAnalyzerSession() override;
    std::optional<qint32> CloseSerialSession() override;
    // The GPS and generator sessions end with the resource manager; they are not closed one by one.
    std::optional<qint32> CloseResourceManager() override;
    bool UnloadVisaLibrary() override;

  private:
    InstrumentSessions& sessions_;
};

}  // namespace quorvel
