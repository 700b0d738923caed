// Our own VISA library against the simulated analyzer's network servers on loopback, through the
// binding, the sessions and the wrappers, the way the program talks to a LAN analyzer.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/settings.h"
#include "instruments/analyzer_io.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "raw_scpi_server.h"
#include "sim_instrument.h"
#include "vxi11_server.h"

namespace quorvel {
namespace {

// The fixture loads the program's own VISA library and opens its resource manager before each
// test, and unloads it after. The system library is named as a file that does not exist, so the
// assertion that the loaded path ends in libqvvisa.so requires the copy in QV_BIN_DIR to be the
// one that loads.
class EndToEndTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Clears any library path named in the environment, so the choice rests only on the system
        // name and program directory set next.
        qunsetenv(kVisaLibraryEnv);
        visa.SetSystemLibraryName(QStringLiteral("libqv-no-such-visa.so.0"));
        visa.SetProgramDir(QStringLiteral(QV_BIN_DIR));
        ASSERT_TRUE(visa.LoadVisaLibrary());
        ASSERT_TRUE(visa.LoadedPath().endsWith(QStringLiteral("libqvvisa.so")));
        ASSERT_TRUE(sessions.OpenResourceManager());
        settings.AddDelimiter = true;
    }
    void TearDown() override {
        sessions.CloseResourceManager();
        visa.UnloadVisaLibrary();
        // Removes the portmapper port that IdentityOverVxi11 publishes, so it does not carry over
        // into later tests in the same process.
        qunsetenv("QV_VXI11_PORTMAPPER_PORT");
    }

    // Opens the session on the resource, sends *IDN? and requires three things: the reply equals
    // the simulated profile's identity, the simulator logged *IDN? as its last command, and no
    // dialog was raised on the way.
    void ExchangeIdentity(const QString& resource) {
        ASSERT_EQ(sessions.OpenAnalyzerSession(resource), VI_SUCCESS) << resource.toStdString();
        sessions.AnalyzerConnected = true;
        EXPECT_EQ(io.WriteAnalyzer("*IDN?"), VI_SUCCESS);
        EXPECT_EQ(io.ReadAnalyzer(ConnectedTest::Required).Text(),
                  QString::fromStdString(instrument.Profile().identity));
        EXPECT_EQ(instrument.CommandLog().back(), "*IDN?");
        EXPECT_TRUE(dialogs.Records().isEmpty());
    }

    // Members are initialised in declaration order, and sessions refers to visa while io refers to
    // sessions, state and settings. Those must therefore stay declared after what they refer to,
    // as must dialogsScope after dialogs.
    SimInstrument instrument{*FindSimProfile("rigol-dsa815")};
    ScriptedDialogs dialogs;
    ScopedAppDialogs dialogsScope{dialogs};
    VisaLibrary visa;
    InstrumentSessions sessions{visa};
    InstrumentState state;
    Settings settings;
    InstrumentIo io{sessions, state, settings};
};

// The server starts on port 0, and the resource string is built from the Port() it reports
// afterwards.
TEST_F(EndToEndTest, IdentityOverRawSocket) {
    RawScpiServer server(instrument);
    std::string error;
    ASSERT_TRUE(server.Start(0, &error)) << error;
    ExchangeIdentity(QStringLiteral("TCPIP0::127.0.0.1::%1::SOCKET").arg(server.Port()));
    server.Stop();
}

TEST_F(EndToEndTest, IdentityOverVxi11) {
    Vxi11Server server(instrument);
    std::string error;
    ASSERT_TRUE(server.Start(0, 0, &error)) << error;
    // Publishes the server's portmapper port before the session opens. The resource itself carries
    // only the address, as LanResourceName builds it.
    qputenv("QV_VXI11_PORTMAPPER_PORT", QByteArray::number(server.PortmapperPort()));
    ExchangeIdentity(LanResourceName(QStringLiteral("127.0.0.1")));
    server.Stop();
}

}  // namespace
}  // namespace quorvel
