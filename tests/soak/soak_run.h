#pragma once

// The soak: the whole program (windows offscreen, virtual time) connected over LAN to the
// simulated analyzer's VXI-11 server in this process, measuring pass after pass with many
// segments, the automatic peak re-measurement, a chart file save and a CSV export each pass.
// Each pass reports what it measured and kept, and the process's resident memory at its start
// and end, so that growth from pass to pass shows.

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace quorvel {

struct AppContext;
struct AppWindows;
class ScriptedDialogs;
class ScopedAppDialogs;
class SimInstrument;
class Vxi11Server;
class VirtualWaits;

struct SoakOptions {
    int segments = 24;
    // "Clear Messages" before each pass, as a user of a long run does: the panel keeps every
    // line until then, by design.
    bool clearMessages = true;
    // The steps after Play, each may be left out to find which one holds memory.
    bool chartFile = true;
    bool csvExport = true;
};

struct SoakPass {
    int pass = 0;
    long rssStartKb = 0;
    long rssEndKb = 0;
    long heapEndKb = 0;  // bytes in use in malloc's heap at the end (mallinfo2), in kB
    int rawPoints = 0;   // Raw1 after the run
    int peaks = 0;       // set 1's peak lines
    int remeasured = 0;  // set 1's quasi-peak lines
    qint64 chartFileBytes = 0;
    int csvLines = 0;
    int messageLines = 0;  // the panel's lines at the pass's end
    QStringList problems;  // what went wrong; empty for a good pass
};

// Resident memory of this process (VmRSS of /proc/self/status), in kB; 0 when unreadable.
long ResidentKb();

class SoakRun {
  public:
    explicit SoakRun(SoakOptions options = {});
    ~SoakRun();
    SoakRun(const SoakRun&) = delete;
    SoakRun& operator=(const SoakRun&) = delete;

    // Starts the server, makes the program, connects the analyzer over LAN and loads the segments
    // and the limit. False with the reason in Problems() when any of it fails.
    bool Start();
    SoakPass RunPass(int pass);
    const QStringList& Problems() const { return problems_; }
    QString OutFolder() const;

  private:
    bool WriteSegmentFile(const QString& path) const;
    void Play(SoakPass& result);
    void SaveChartFile(SoakPass& result);
    void ExportCsv(SoakPass& result);
    void TakeDialogs(SoakPass& result, const char* step);
    void ReturnToEventLoop();

    SoakOptions options_;
    QStringList problems_;
    QTemporaryDir folder_;
    std::unique_ptr<VirtualWaits> waits_;
    std::unique_ptr<ScriptedDialogs> dialogs_;
    std::unique_ptr<ScopedAppDialogs> dialogsScope_;
    std::unique_ptr<SimInstrument> instrument_;
    std::unique_ptr<Vxi11Server> server_;
    std::unique_ptr<AppContext> app_;
    std::unique_ptr<AppWindows> windows_;
};

}  // namespace quorvel
