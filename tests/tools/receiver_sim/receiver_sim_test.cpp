// The simulated receiver application: its core's answers, and receiver-sim as a user runs it.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include "qstring_printer.h"
#include "receiver_sim_core.h"

namespace quorvel::sim {
namespace {

QStringList Texts(const std::vector<QByteArray>& replies) {
    QStringList out;
    for (const QByteArray& r : replies) out << QString::fromLatin1(r);
    return out;
}

// Each profile answers IDN? with its own identity, so the two profiles here are told apart by that
// reply alone; an unknown profile name yields nullptr, which is why the other lookups dereference
// only known names.
TEST(ReceiverSimCoreTest, AnswersOfTheProfiles) {
    ReceiverSimCore r7(*FindReceiverProfile("vosk-r7"));
    ReceiverSimCore old(*FindReceiverProfile("vosk-r7-old"));
    EXPECT_EQ(Texts(r7.Handle("IDN?\n")), QStringList{"V1.1.35"});
    EXPECT_EQ(Texts(old.Handle("IDN?\n")), QStringList{"V1.1.34"});
    EXPECT_EQ(Texts(r7.Handle(":STAT:CONN?\n")), QStringList{"YES"});
    EXPECT_EQ(FindReceiverProfile("vosk-r8"), nullptr);
}

// Garbled mode keeps the shape of every reply (one IDN reply of 7 bytes, kTracePoints trace lines
// each ending in a newline) and changes only the content, so no trace line parses as a number.
TEST(ReceiverSimCoreTest, GarbledRepliesAreNoiseOfTheSameLength) {
    ReceiverSimCore core(*FindReceiverProfile("vosk-r7"));
    core.garbled = true;
    const auto idn = core.Handle("IDN?\n");
    ASSERT_EQ(idn.size(), 1u);
    EXPECT_EQ(idn[0].size(), QByteArray("V1.1.35").size());
    EXPECT_NE(idn[0], "V1.1.35");
    const auto trace = core.Handle(":INIT:DATA\n");
    ASSERT_EQ(int(trace.size()), ReceiverSimCore::kTracePoints);
    for (const QByteArray& point : trace) {
        ASSERT_TRUE(point.endsWith('\n'));
        bool number = false;
        point.trimmed().toDouble(&number);
        EXPECT_FALSE(number) << point.constData();
    }
}

// With runPercents {20, 60}, each MRUN? after INIT:IMM takes the next entry and answers "YES 20",
// then "YES 60"; once the list is spent it answers NO.
TEST(ReceiverSimCoreTest, MeasurementRunsAndStops) {
    ReceiverSimCore core(*FindReceiverProfile("vosk-r7"));
    core.runPercents = {20, 60};
    EXPECT_EQ(Texts(core.Handle(":STAT:MRUN?\n")), QStringList{"NO"});
    core.Handle(":INIT:IMM\n");
    EXPECT_EQ(Texts(core.Handle(":STAT:MRUN?\n")), QStringList{"YES 20"});
    EXPECT_EQ(Texts(core.Handle(":STAT:MRUN?\n")), QStringList{"YES 60"});
    EXPECT_EQ(Texts(core.Handle(":STAT:MRUN?\n")), QStringList{"NO"});
    core.Handle(":INIT:IMM\n");
    // SYS:MSTOP straight after a start makes the very next MRUN? answer NO.
    core.Handle(":SYS:MSTOP\n");
    EXPECT_EQ(Texts(core.Handle(":STAT:MRUN?\n")), QStringList{"NO"});
    // merrYes counts how many MERR? queries answer YES; with 1, the first says YES and the second
    // says NO.
    core.merrYes = 1;
    EXPECT_EQ(Texts(core.Handle(":STAT:MERR?\n")), QStringList{"YES"});
    EXPECT_EQ(Texts(core.Handle(":STAT:MERR?\n")), QStringList{"NO"});
    // In silent mode a query gets no reply at all, not an empty one.
    core.silent = true;
    EXPECT_TRUE(core.Handle(":STAT:MERR?\n").empty());
}

// A header followed by a value is stored in kept under the header text, with the unit suffix left
// in the value.
TEST(ReceiverSimCoreTest, KeepsSettingsAndSendsTheTrace) {
    ReceiverSimCore core(*FindReceiverProfile("vosk-r7"));
    core.Handle(":FREQ:STAR 150000Hz\n");
    core.Handle(":SYS:FLT 3dB\n");
    EXPECT_EQ(core.kept.value(":FREQ:STAR"), "150000Hz");
    EXPECT_EQ(core.kept.value(":SYS:FLT"), "3dB");
    const std::vector<QByteArray> trace = core.Handle(":INIT:DATA\n");
    ASSERT_EQ(trace.size(), 751u);
    EXPECT_EQ(trace[2], "20.50\n");
    // commaMarks and shortBy both stay set across the calls below, so the 750-point check also
    // runs with decimal commas, and the NO check runs with both still set.
    core.commaMarks = true;
    core.shortBy = 1;
    EXPECT_EQ(core.Handle(":INIT:DATA\n")[2], "20,50\n");
    EXPECT_EQ(core.Handle(":INIT:DATA\n").size(), 750u);
    core.noPoints = true;
    EXPECT_EQ(core.Handle(":INIT:DATA\n")[0], "NO\n");
}

// The simulator gets port 0 for commands and reports the port it really bound on its first stdout
// line, "ready <port>"; replies go by UDP to the loopback port bound here.
TEST(ReceiverSimProgramTest, AnswersIdnAndWritesItsScreen) {
    QTemporaryDir dir;
    const QString screen = dir.path() + "/screen.png";
    // A free reply port for our socket.
    const int rx = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // sin_port is still 0 here, so the kernel picks a free port, and getsockname reads it back
    // into a.
    ASSERT_EQ(::bind(rx, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    socklen_t len = sizeof a;
    ::getsockname(rx, reinterpret_cast<sockaddr*>(&a), &len);
    const quint16 replyPort = ntohs(a.sin_port);

    QProcess sim;
    sim.start(QStringLiteral(QV_BIN_DIR "/receiver-sim"),
              {"--profile", "vosk-r7", "--port", "0", "--reply-port", QString::number(replyPort), "--screen",
               screen});
    ASSERT_TRUE(sim.waitForStarted(10000));
    // The loop waits until a whole line is buffered, or gives up after a 10 s wait that yields
    // nothing.
    while (!sim.canReadLine() && sim.waitForReadyRead(10000)) {
    }
    const QString ready = QString::fromLatin1(sim.readLine()).trimmed();
    ASSERT_TRUE(ready.startsWith("ready ")) << ready.toStdString();
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // mid(6) skips the six characters of "ready " and leaves only the port number.
    to.sin_port = htons(ready.mid(6).toUShort());
    const int tx = ::socket(AF_INET, SOCK_DGRAM, 0);
    auto send = [&](const QByteArray& d) {
        ::sendto(tx, d.constData(), static_cast<size_t>(d.size()), 0, reinterpret_cast<sockaddr*>(&to),
                 sizeof to);
    };
    send("IDN?\n");
    // Polling for at most 5 s makes a silent simulator fail the test instead of blocking in recv.
    pollfd p{rx, POLLIN, 0};
    ASSERT_EQ(::poll(&p, 1, 5000), 1);
    char buffer[64] = {};
    const ssize_t n = ::recv(rx, buffer, sizeof buffer, 0);
    EXPECT_EQ(QByteArray(buffer, static_cast<int>(n)), "V1.1.35");
    // Row indexes run downward and are written as four upper-case hex digits: r = 0 sends row
    // "013F" (319), and r = 99 sends row 220. So rows 319..220 carry ":0000FF" pixels and rows
    // 219..0 carry white, which the checks at (0,319) and (0,219) rely on.
    for (int r = 0; r < 320; ++r)
        send("DISPLAY:" + QByteArray::number(319 - r, 16).rightJustified(4, '0').toUpper() +
             QByteArray(r < 100 ? ":0000FF" : ":FFFFFF").repeated(480) + "\r\n");
    send(":DISPLAY:SHOW\n");
    QString output;
    // Standard output is read in 100 ms slices, up to 100 times, until the SHOW command has been
    // logged.
    for (int i = 0; i < 100 && !output.contains(":DISPLAY:SHOW"); ++i) {
        sim.waitForReadyRead(100);
        output += QString::fromLatin1(sim.readAllStandardOutput());
    }
    sim.terminate();
    EXPECT_TRUE(sim.waitForFinished(10000));
    // The simulator logs each command as one line, but folds the 320 DISPLAY rows into the single
    // summary line "DISPLAY rows 320".
    EXPECT_EQ(output.split('\n', Qt::SkipEmptyParts),
              (QStringList{"IDN?", "DISPLAY rows 320", ":DISPLAY:SHOW"}));
    const QImage shown(screen);
    ASSERT_EQ(shown.size(), QSize(480, 320));
    EXPECT_EQ(shown.pixelColor(0, 319), QColor(Qt::blue));
    EXPECT_EQ(shown.pixelColor(0, 219), QColor(Qt::white));
    ::close(rx);
    ::close(tx);
}

}  // namespace
}  // namespace quorvel::sim
