#pragma once

// Marks the time between an analyzer command and the read of its reply. The periodic connection
// check runs from a timer that can fire inside the pumping waits of a measurement; it must not
// put its "*STB?" between someone's query and that query's reply, so it skips while this is held.

#include "instruments/sessions.h"

namespace quorvel {

inline bool AnalyzerIoBusy(const InstrumentSessions& sessions) {
    return sessions.AnalyzerIoDepth > 0;
}

class ScopedAnalyzerIo {
  public:
    explicit ScopedAnalyzerIo(InstrumentSessions& sessions) : sessions_(sessions) {
        ++sessions_.AnalyzerIoDepth;
    }
    ~ScopedAnalyzerIo() { --sessions_.AnalyzerIoDepth; }
    ScopedAnalyzerIo(const ScopedAnalyzerIo&) = delete;
    ScopedAnalyzerIo& operator=(const ScopedAnalyzerIo&) = delete;

  private:
    InstrumentSessions& sessions_;
};

}  // namespace quorvel
