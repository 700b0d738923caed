#pragma once

// Marks the time between an analyzer command and the read of its reply. The periodic connection
// check runs from a timer that can fire inside the pumping waits of a measurement; it must not
// put its "*STB?" between someone's query and that query's reply, so it skips while this is held.

namespace quorvel {

// Depth of the exchanges now in progress on the analyzer session (GUI thread only).
int& AnalyzerIoDepth();
inline bool AnalyzerIoBusy() {
    return AnalyzerIoDepth() > 0;
}

class ScopedAnalyzerIo {
  public:
    ScopedAnalyzerIo() { ++AnalyzerIoDepth(); }
    ~ScopedAnalyzerIo() { --AnalyzerIoDepth(); }
    ScopedAnalyzerIo(const ScopedAnalyzerIo&) = delete;
    ScopedAnalyzerIo& operator=(const ScopedAnalyzerIo&) = delete;
};

}  // namespace quorvel
