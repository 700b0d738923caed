#pragma once

// The simulated receiver application: takes one command line per datagram and answers as the
// maker's application does on its UDP link. Headless and single-threaded; the UDP server
// (receiver_sim_server.h) and the in-process tests feed it.

#include <QByteArray>
#include <QImage>
#include <QMap>
#include <QString>
#include <QStringList>

#include <vector>

namespace quorvel::sim {

struct ReceiverProfile {
    const char* name;
    int version;  // the identification's digits, dots removed
};

// vosk-r7 (1135, the first accepted) and vosk-r7-old (1134, too old).
const std::vector<ReceiverProfile>& ReceiverProfiles();
const ReceiverProfile* FindReceiverProfile(const QString& name);

class ReceiverSimCore {
  public:
    static constexpr int kTracePoints = 751;
    static constexpr int kScreenWidth = 480;
    static constexpr int kScreenHeight = 320;

    explicit ReceiverSimCore(const ReceiverProfile& profile);

    // One received datagram; returns the datagrams to send back, in order.
    std::vector<QByteArray> Handle(const QByteArray& datagram);

    // ---- What it saw --------------------------------------------------------------------------------
    // One line per command; picture rows are counted, not listed ("DISPLAY rows 320" before the
    // command that follows them).
    QStringList log;
    int displayRows = 0;          // rows since the last ":DISPLAY:SHOW"
    QImage screen;                // the picture assembled from the rows
    QImage shownScreen;           // the picture at the last ":DISPLAY:SHOW"
    QString screenFile;           // written as PNG at ":DISPLAY:SHOW" when not empty
    QMap<QString, QString> kept;  // the last value of each setting command
    bool measuring = false;

    // ---- Switches ------------------------------------------------------------------------------------
    bool noPoints = false;             // every trace point "NO"
    bool commaMarks = false;           // "," as decimal mark in trace points
    int shortBy = 0;                   // the trace has this many points fewer
    bool silent = false;               // answers nothing (also what a receiver that is gone does)
    bool garbled = false;              // every reply replaced by noise of the same length
    int merrYes = 0;                   // ":STAT:MERR?" answers "YES" this many times
    std::vector<int> runPercents{45};  // ":STAT:MRUN?" answers "YES <p>" for each, then "NO"
    int replyDelayMs = 0;              // the in-process transport delivers replies this late

    // The level of trace point i (dBuV), a fixed shape.
    static double PointLevel(int i);

  private:
    void ScreenRow(const QByteArray& line);

    ReceiverProfile profile_;
    size_t runStep_ = 0;
    quint32 noise_ = 0x2545F491u;  // the garbling's pseudo-random state: runs repeat
};

}  // namespace quorvel::sim
