// receiver-sim: the simulated receiver application on loopback UDP.
//   receiver-sim --list
//   receiver-sim --profile NAME [--port 1234] [--reply-port 4321] [--screen FILE]
//   receiver-sim REMOTE            (as the program would start it: profile vosk-r7)
// Prints "ready <port>", then one line per command it receives.

#include <QCoreApplication>
#include <QStringList>

#include <csignal>
#include <cstdio>
#include <iostream>

#include "receiver_sim_core.h"
#include "receiver_sim_server.h"

namespace {

// Set by the signal handler and read by the main loop; sig_atomic_t is the type a handler may
// write.
volatile std::sig_atomic_t gStop = 0;
void OnSignal(int) {
    gStop = 1;
}

int Usage() {
    std::fprintf(
        stderr,
        "usage: receiver-sim --list | --profile NAME [--port N] [--reply-port N] [--screen FILE] | REMOTE\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace quorvel::sim;
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString profileName;
    QString screenFile;
    quint16 port = 1234;
    quint16 replyPort = 4321;
    // Only the bare word REMOTE on its own stands for the default profile; REMOTE mixed with
    // anything else ends in Usage.
    if (args == QStringList{QStringLiteral("REMOTE")})
        args = {QStringLiteral("--profile"), QStringLiteral("vosk-r7")};
    for (int i = 0; i < args.size(); ++i) {
        const QString a = args.at(i);
        // An option whose value is missing fails its test and ends in Usage, exit code 2.
        const bool hasValue = i + 1 < args.size();
        if (a == QLatin1String("--list")) {
            // --list answers at once, whatever else is on the line.
            for (const ReceiverProfile& p : ReceiverProfiles()) std::printf("%s %d\n", p.name, p.version);
            return 0;
        } else if (a == QLatin1String("--profile") && hasValue) {
            profileName = args.at(++i);
        } else if (a == QLatin1String("--port") && hasValue) {
            port = static_cast<quint16>(args.at(++i).toUInt());
        } else if (a == QLatin1String("--reply-port") && hasValue) {
            replyPort = static_cast<quint16>(args.at(++i).toUInt());
        } else if (a == QLatin1String("--screen") && hasValue) {
            screenFile = args.at(++i);
        } else {
            return Usage();
        }
    }
    // Without --profile the name is empty, so no profile matches.
    const ReceiverProfile* profile = FindReceiverProfile(profileName);
    if (!profile) {
        std::fprintf(stderr, "unknown profile \"%s\" (see --list)\n", qPrintable(profileName));
        return 2;
    }
    ReceiverSimCore core(*profile);
    core.screenFile = screenFile;
    // Port 0 lets the system pick; Start records the port actually bound, and Port() reports it.
    ReceiverSimServer server(core, port, replyPort);
    // Runs on the server's thread, once per logged command line.
    server.onCommand = [](const QString& line) { std::cout << line.toStdString() << std::endl; };
    QString error;
    if (!server.Start(&error)) {
        std::fprintf(stderr, "cannot bind 127.0.0.1:%u: %s\n", port, qPrintable(error));
        return 1;
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    // Printed only after binding succeeds, so a caller can wait for this line before sending.
    std::cout << "ready " << server.Port() << std::endl;
    while (!gStop) ::pause();
    server.Stop();
    return 0;
}
