// gps-sim, relay-sim and generator-sim as a user runs them, and clients written by others
// (pyserial with pynmea2, PyVISA-py) talking to them.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <map>

#include "instruments/trace_readers.h"
#include "platform/visa/visa_api.h"

namespace quorvel {
namespace {

// Limit in milliseconds for starting a program, waiting for its first line and stopping it.
constexpr int kStartMs = 10000;

QString Program(const char* name) {
    // QV_BIN_DIR is a string literal, so the path is joined at compile time.
    return QStringLiteral(QV_BIN_DIR "/") + QLatin1String(name);
}

// One simulator program: started, its "ready" line read into key=value pairs, stopped with SIGTERM.
class SimProgram {
  public:
    // If the program fails to start, or its first line does not begin with "ready ", nothing is
    // parsed and Ready() stays false. Each key=value token after the 6-character prefix is stored.
    // A token with no '=', or one at its start, is skipped, and a value keeps any later '='.
    SimProgram(const char* name, const QStringList& arguments) {
        process_.setProgram(Program(name));
        process_.setArguments(arguments);
        process_.start();
        if (!process_.waitForStarted(kStartMs)) return;
        // The empty loop body waits until a whole line is buffered or a 10 s wait brings no more
        // data.
        while (!process_.canReadLine() && process_.waitForReadyRead(kStartMs)) {
        }
        const QString line = QString::fromLatin1(process_.readLine()).trimmed();
        if (!line.startsWith(QLatin1String("ready "))) return;
        for (const QString& pair : line.mid(6).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const qsizetype equals = pair.indexOf(QLatin1Char('='));
            if (equals > 0) ready_[pair.left(equals)] = pair.mid(equals + 1);
        }
    }
    ~SimProgram() { Stop(); }

    bool Ready() const { return !ready_.empty(); }
    // A missing key gives an empty string, so PortOf then yields 0.
    QString Value(const QString& key) const { return ready_.count(key) ? ready_.at(key) : QString(); }
    // "127.0.0.2:5025" of a key -> the port.
    quint16 PortOf(const QString& key) const { return Value(key).section(QLatin1Char(':'), 1).toUShort(); }

    // Waits until the program printed a line containing `text` (at most 5 s); all output so far.
    QString WaitForOutput(const QString& text) {
        // 50 waits of 100 ms give the 5 s limit. Output collects across calls, so later calls also
        // match text found earlier. The ready line was already consumed by readLine and is not
        // part of it.
        for (int i = 0; i < 50 && !output_.contains(text); ++i) {
            process_.waitForReadyRead(100);
            output_ += QString::fromLatin1(process_.readAllStandardOutput());
        }
        return output_;
    }
    // SIGTERM; the exit code (-1 when it did not end).
    int Stop() {
        // A program that already ended returns its last exit code.
        if (process_.state() == QProcess::NotRunning) return process_.exitCode();
        process_.terminate();
        // If it does not end within 10 s after SIGTERM, it is killed and -1 is returned.
        if (!process_.waitForFinished(kStartMs)) {
            process_.kill();
            process_.waitForFinished(kStartMs);
            return -1;
        }
        // Output written before the exit is still collected for Output().
        output_ += QString::fromLatin1(process_.readAllStandardOutput());
        // A crash counts as -1 even if an exit code is set.
        return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
    }
    const QString& Output() const { return output_; }

  private:
    QProcess process_;
    std::map<QString, QString> ready_;
    QString output_;
};

// Runs a program to its end: exit code and standard output.
std::pair<int, QString> RunToEnd(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    // A program still running after 60 s gives -1 and no output.
    if (!process.waitForFinished(60000)) return {-1, {}};
    return {process.exitCode(),
            QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError())};
}

// The slave side of a simulator's pseudo-terminal, raw, as a program opens a serial port.
int OpenPort(const QString& path) {
    // Non-blocking, so ReadLine's reads return at once when nothing is waiting. O_NOCTTY keeps the
    // terminal from becoming the test's controlling terminal.
    const int fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return fd;
    termios t{};
    ::tcgetattr(fd, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(fd, TCSANOW, &t);
    ::tcflush(fd, TCIOFLUSH);
    return fd;
}

// Reads until a line feed (at most 5 s).
std::string ReadLine(int fd) {
    std::string line;
    // Up to 500 polls of 10 ms give the 5 s limit. On a time-out a partial line, or an empty one,
    // is returned.
    for (int i = 0; i < 500 && (line.empty() || line.back() != '\n'); ++i) {
        pollfd wait{fd, POLLIN, 0};
        if (::poll(&wait, 1, 10) <= 0) continue;
        char c;
        // Reading one byte at a time leaves whatever follows the line feed in the port for the
        // next call.
        while (::read(fd, &c, 1) == 1) {
            line += c;
            if (c == '\n') break;
        }
    }
    return line;
}

TEST(SimPrograms, ListTheirProfiles) {
    const std::pair<const char*, QStringList> programs[] = {
        {"gps-sim", {"navk1", "navk1-parked", "navk1-nofix", "unknown-module", "drive"}},
        {"relay-sim", {"relay-9600", "relay-19200", "relay-4800-8n2", "relay-57800-rtscts"}},
        {"generator-sim", {"ssg3021", "ssg3032", "ssg5040", "ssg5060", "ssg5083", "ssg5085", "sdg1032x"}},
    };
    // Each program prints one profile per line with the name as the first word. The list
    // comparison also checks the order.
    for (const auto& [name, profiles] : programs) {
        const auto [code, output] = RunToEnd(Program(name), {"--list"});
        EXPECT_EQ(code, 0) << name;
        QStringList listed;
        for (const QString& line : output.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            listed << line.section(QLatin1Char(' '), 0, 0);
        EXPECT_EQ(listed, profiles) << name;
    }
    const auto [code, analyzers] = RunToEnd(Program("analyzer-sim"), {"--list"});
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(analyzers.contains(QLatin1String("ssg")));
}

TEST(SimPrograms, RefuseUnknownProfilesAndOtherAddresses) {
    // Exit code 2 covers an unknown profile, a missing option value and an analyzer profile given
    // to the generator.
    EXPECT_EQ(RunToEnd(Program("gps-sim"), {"--profile", "navk9"}).first, 2);
    EXPECT_EQ(RunToEnd(Program("relay-sim"), {"--profile"}).first, 2);
    EXPECT_EQ(RunToEnd(Program("generator-sim"), {"--profile", "rigol-dsa815"}).first, 2);
    // Only loopback addresses: the simulator is never reachable from elsewhere.
    for (const char* address : {"10.0.0.1", "0.0.0.0", "localhost"})
        EXPECT_EQ(RunToEnd(Program("generator-sim"), {"--profile", "ssg5083", "--address", address}).first, 2)
            << address;
}

TEST(GpsSim, ServesItsPseudoTerminalThroughAPortTree) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // With a port tree, the program builds fake sys and dev folders under it and prints their
    // roots as the values the VISA library reads. dev/ttyUSB0 is a symlink to the pseudo-terminal.
    SimProgram gps("gps-sim", {"--profile", "navk1", "--port-tree", folder.path()});
    ASSERT_TRUE(gps.Ready());
    EXPECT_EQ(gps.Value("profile"), "navk1");
    EXPECT_EQ(gps.Value("port"), "ttyUSB0");
    EXPECT_EQ(gps.Value("QV_VISA_SYSFS_ROOT"), folder.path() + "/sys");
    EXPECT_EQ(gps.Value("QV_VISA_DEV_ROOT"), folder.path() + "/dev");
    EXPECT_TRUE(QFileInfo(folder.path() + "/sys/class/tty/ttyUSB0").isDir());
    EXPECT_EQ(QFileInfo(folder.path() + "/dev/ttyUSB0").symLinkTarget(), gps.Value("pty"));

    // A second simulator in the same tree takes the next number.
    SimProgram relay("relay-sim", {"--profile", "relay-9600", "--port-tree", folder.path()});
    ASSERT_TRUE(relay.Ready());
    EXPECT_EQ(relay.Value("port"), "ttyUSB1");

    const int fd = OpenPort(gps.Value("pty"));
    ASSERT_GE(fd, 0);
    const std::string frame = "$PERDINFO*0D";
    ASSERT_EQ(::write(fd, frame.data(), frame.size()), static_cast<ssize_t>(frame.size()));
    std::string reply;
    // Periodic sentences may come first.
    for (int i = 0; i < 20 && reply.rfind("$PERDINFO", 0) != 0; ++i) reply = ReadLine(fd);
    EXPECT_EQ(reply, "$PERDINFO,OPUS3PVT,NAVK1,FW2.04*73\r\n");
    // The program prints each frame it receives on its own line.
    EXPECT_TRUE(gps.WaitForOutput("$PERDINFO*0D\n").contains("$PERDINFO*0D\n"));
    ::close(fd);

    EXPECT_EQ(gps.Stop(), 0);
    EXPECT_EQ(relay.Stop(), 0);
    // After a normal stop, both programs have removed their entries from the tree.
    EXPECT_FALSE(QFileInfo::exists(folder.path() + "/sys/class/tty/ttyUSB0"));
    EXPECT_FALSE(QFileInfo(folder.path() + "/dev/ttyUSB1").isSymLink());
}

TEST(GpsSim, AGarbledModuleSendsNoiseInItsSentencesPlace) {
    // The program does not accept "gone" as a fault and exits with 2.
    EXPECT_EQ(RunToEnd(Program("gps-sim"), {"--profile", "navk1", "--fault", "gone"}).first, 2);
    SimProgram gps("gps-sim", {"--profile", "navk1", "--fault", "garbled"});
    ASSERT_TRUE(gps.Ready());
    const int fd = OpenPort(gps.Value("pty"));
    ASSERT_GE(fd, 0);
    const std::string frame = "$PERDINFO*0D";
    ASSERT_EQ(::write(fd, frame.data(), frame.size()), static_cast<ssize_t>(frame.size()));
    // The module hears the query; every line it sends is noise with its CR LF kept.
    EXPECT_TRUE(gps.WaitForOutput("$PERDINFO*0D\n").contains("$PERDINFO*0D\n"));
    // Three lines are checked, whether they answer the query or are periodic sentences.
    for (int i = 0; i < 3; ++i) {
        const std::string line = ReadLine(fd);
        ASSERT_GE(line.size(), 3u);
        EXPECT_EQ(line.substr(line.size() - 2), "\r\n");
        EXPECT_EQ(line.find_first_of("$*,"), std::string::npos) << line;
    }
    ::close(fd);
    EXPECT_EQ(gps.Stop(), 0);
}

TEST(RelaySim, PrintsEachByteStringAsHex) {
    SimProgram relay("relay-sim", {"--profile", "relay-9600"});
    ASSERT_TRUE(relay.Ready());
    // Without a port tree, the pseudo-terminal path is reported directly.
    EXPECT_TRUE(relay.Value("pty").startsWith("/dev/pts/"));
    const int fd = OpenPort(relay.Value("pty"));
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "\xFF\x01\x01", 3), 3);
    const QString output = relay.WaitForOutput(" FF 01 01\n");
    // The string's time has three decimals, as in the box's report.
    EXPECT_TRUE(output.contains(QRegularExpression("(^|\n)t=\\d+\\.\\d{3} FF 01 01\n")))
        << output.toStdString();
    // The program also prints the line settings it was opened with.
    EXPECT_TRUE(output.contains("line baud=9600 stop=1 flow=none\n")) << output.toStdString();
    ::close(fd);
    EXPECT_EQ(relay.Stop(), 0);
}

// The generator beside the analyzer: both on the same port numbers, on two loopback addresses, and
// both reached over VXI-11 through our own VISA library.
TEST(GeneratorSim, RunsBesideTheAnalyzerSimulator) {
    // Port 0 makes the program pick free ports and report them in its ready line.
    SimProgram analyzer("analyzer-sim",
                        {"--profile", "rigol-dsa815", "--port", "0", "--portmapper-port", "0"});
    ASSERT_TRUE(analyzer.Ready());
    const QString portmapper = QString::number(analyzer.PortOf("portmapper"));
    // The generator uses the analyzer's portmapper port number, but on its own loopback address.
    SimProgram generator("generator-sim", {"--profile", "ssg5060", "--address", "127.0.0.2", "--port", "0",
                                           "--portmapper-port", portmapper});
    ASSERT_TRUE(generator.Ready());
    EXPECT_EQ(generator.Value("scpi").section(':', 0, 0), "127.0.0.2");
    EXPECT_EQ(generator.Value("portmapper"), "127.0.0.2:" + portmapper);

    // Set before the VISA library is loaded and sessions are opened, so it sees this portmapper
    // port and not the standard one.
    qputenv("QV_VXI11_PORTMAPPER_PORT", portmapper.toLatin1());
    void* library = dlopen(QV_BIN_DIR "/libqvvisa.so", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr);
    auto openRm = reinterpret_cast<ViOpenDefaultRMFn>(dlsym(library, "viOpenDefaultRM"));
    auto open = reinterpret_cast<ViOpenFn>(dlsym(library, "viOpen"));
    auto write = reinterpret_cast<ViWriteFn>(dlsym(library, "viWrite"));
    auto read = reinterpret_cast<ViReadFn>(dlsym(library, "viRead"));
    auto close = reinterpret_cast<ViCloseFn>(dlsym(library, "viClose"));
    ViSession rm = 0;
    ASSERT_EQ(openRm(&rm), VI_SUCCESS);
    // A failed open gives "no session", so the mismatch shows in the expectation message.
    auto identity = [&](const char* resource) {
        ViSession vi = 0;
        if (open(rm, resource, 0, 0, &vi) != VI_SUCCESS) return std::string("no session");
        ViUInt32 count = 0;
        write(vi, reinterpret_cast<ViConstBuf>("*IDN?\n"), 6, &count);
        char reply[256] = {};
        read(vi, reinterpret_cast<ViPBuf>(reply), sizeof reply, &count);
        close(vi);
        return std::string(reply, count);
    };
    EXPECT_EQ(identity("TCPIP0::127.0.0.2::INSTR"), "Siglent Technologies,SSG5060X,SSG5XBAX1R0004,1.3.1.2\n");
    EXPECT_EQ(identity("TCPIP0::127.0.0.1::INSTR"),
              "Rigol Technologies,DSA815,DSA8A123456789,00.01.19.00.02\n");
    close(rm);
    dlclose(library);
    qunsetenv("QV_VXI11_PORTMAPPER_PORT");
    // The generator prints each command it receives, so the *IDN? sent over VXI-11 must appear.
    EXPECT_TRUE(generator.WaitForOutput("*IDN?\n").contains("*IDN?\n"));
    EXPECT_EQ(generator.Stop(), 0);
}

// ---- Clients written by others --------------------------------------------------------------------

constexpr const char* kDebianPython = "/usr/bin/python3";

// Skips when Debian's python3 lacks a module (the install script brings them).
bool HasModules(const char* modules) {
    // Exit code 0 from "python3 -c import ..." means every listed module is present.
    return RunToEnd(QString::fromLatin1(kDebianPython), {"-c", QStringLiteral("import ") + modules}).first ==
           0;
}

TEST(ClientsOfOthers, PyserialAndPynmea2ReadTheGpsModule) {
    // Missing modules skip the test rather than failing it.
    if (!HasModules("serial, pynmea2")) GTEST_SKIP() << "python3-serial or python3-nmea2 missing";
    SimProgram gps("gps-sim", {"--profile", "navk1"});
    ASSERT_TRUE(gps.Ready());
    const auto [code, output] =
        RunToEnd(QString::fromLatin1(kDebianPython),
                 {QStringLiteral(QV_SOURCE_DIR "/tests/tools/device_sims/nmea_client.py"), gps.Value("pty")});
    EXPECT_EQ(code, 0) << output.toStdString();
    EXPECT_EQ(output.trimmed(), "ok");
    EXPECT_EQ(gps.Stop(), 0);
    // The simulator's output shows the client's frames in order: it switches ZDA off, then queries
    // RMC.
    EXPECT_TRUE(gps.Output().contains("$PERDOUT,ZDA,0*22\n$GPGPQ,RMC*21\n")) << gps.Output().toStdString();
}

TEST(ClientsOfOthers, PyVisaPyDrivesTheGenerator) {
    if (!HasModules("pyvisa, pyvisa_py")) GTEST_SKIP() << "python3-pyvisa-py missing";
    // The standard portmapper port when it is free (PyVISA-py asks only there), else the socket alone.
    SimProgram generator("generator-sim", {"--profile", "ssg3032", "--address", "127.0.0.3", "--port", "0"});
    ASSERT_TRUE(generator.Ready());
    // The raw socket resource uses the SCPI port the program reported.
    QStringList resources{QStringLiteral("TCPIP0::127.0.0.3::%1::SOCKET").arg(generator.PortOf("scpi"))};
    // The INSTR resource is added only when the program got the standard portmapper port 111.
    if (generator.PortOf("portmapper") == 111) resources << QStringLiteral("TCPIP0::127.0.0.3::INSTR");
    const auto [code, output] = RunToEnd(
        QString::fromLatin1(kDebianPython),
        QStringList{QStringLiteral(QV_SOURCE_DIR "/tests/tools/device_sims/visa_client.py")} + resources);
    EXPECT_EQ(code, 0) << output.toStdString();
    EXPECT_EQ(output.trimmed(), "ok");
    EXPECT_EQ(generator.Stop(), 0);
}

}  // namespace
}  // namespace quorvel

namespace quorvel {
namespace {

// PyVISA-py and our block reader agree on analyzer-sim's trace, float for float.
TEST(ClientsOfOthers, PyVisaPyReadsTheAnalyzersBlockTrace) {
    if (!HasModules("pyvisa, pyvisa_py")) GTEST_SKIP() << "python3-pyvisa-py missing";
    SimProgram analyzer("analyzer-sim",
                        {"--profile", "rigol-dsa815", "--port", "0", "--portmapper-port", "0"});
    ASSERT_TRUE(analyzer.Ready());
    const auto [code, output] =
        RunToEnd(QString::fromLatin1(kDebianPython),
                 {QStringLiteral(QV_SOURCE_DIR "/tests/tools/device_sims/block_client.py"), "127.0.0.1",
                  QString::number(analyzer.PortOf("scpi"))});
    ASSERT_EQ(code, 0) << output.toStdString();
    // The client prints the raw block as hex on the first line, then one decoded value per line.
    QStringList lines = output.trimmed().split(QLatin1Char('\n'));
    ASSERT_GT(lines.size(), 1);
    const QByteArray raw = QByteArray::fromHex(lines.takeFirst().trimmed().toLatin1());

    TraceReaderContext context;
    // The Rigol block in this trace is read as big-endian.
    context.RigolBigEndianBlock = true;
    const DecodedTrace ours = DecodeRigolBlock(raw, context);
    ASSERT_EQ(ours.received.size(), static_cast<std::size_t>(lines.size()));
    ASSERT_EQ(lines.size(), 601);
    for (int i = 0; i < lines.size(); ++i)
        EXPECT_EQ(static_cast<float>(ours.received[static_cast<std::size_t>(i)]), lines[i].toFloat()) << i;
    EXPECT_EQ(analyzer.Stop(), 0);
}

}  // namespace
}  // namespace quorvel
