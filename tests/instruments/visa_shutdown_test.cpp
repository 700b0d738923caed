#include <gtest/gtest.h>

#include "core/core_context.h"
#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "core/virtual_clock.h"
#include "instruments/sessions.h"
#include "instruments/visa_shutdown.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "qstring_printer.h"

namespace quorvel {
namespace {

// Host whose window and timer hooks do nothing, so the sequence runs with no user interface; it
// reports the play button enabled and -1 as the evaluation set.
class QuietHost : public ShutdownHost {
  public:
    void StopAcceptingDrops() override {}
    bool PlayButtonEnabled() override { return true; }
    int TemEvaluationSet() override { return -1; }
    void HideWindows() override {}
    void StopTimers() override {}
    void StopTick() override {}
    void RestartTick() override {}
    void CloseMainWindow() override {}
    void RetryCloseLater() override {}
};

// Reports that no receiver process was started, so the sequence has no receiver to end.
class NoReceiver : public ReceiverProcessControl {
  public:
    bool StartedAndRunning() override { return false; }
    void EndStarted() override {}
};

// Records each exit code instead of ending the process, so the test can check that exactly one
// exit with code 0 was asked for.
class RecordedExit : public ProcessExit {
  public:
    void ExitNow(int code) override { codes.push_back(code); }
    std::vector<int> codes;
};

// The whole close against the simulated VISA library: every open session is closed through the
// library, the handles are gone and the library is unloaded.
TEST(VisaShutdown, ClosesTheSimulatedSessionsAndUnloadsTheLibrary) {
    // The loader takes its library path from this variable; it is unset again at the end so later
    // tests do not pick up the simulator.
    qputenv(kVisaLibraryEnv, QV_BIN_DIR "/libqvvisa_sim.so");
    VisaLibrary visa;
    InstrumentSessions sessions(visa);
    ASSERT_TRUE(visa.LoadVisaLibrary());
    ASSERT_TRUE(sessions.OpenResourceManager());
    ASSERT_EQ(sessions.OpenAnalyzerSession(QStringLiteral("TCPIP0::rigol-dsa815::INSTR")), VI_SUCCESS);
    ASSERT_EQ(sessions.OpenSerialSession(QStringLiteral("ASRL4::INSTR")), VI_SUCCESS);
    ASSERT_EQ(sessions.OpenGpsSession(QStringLiteral("ASRL3::INSTR")), VI_SUCCESS);
    // Set by hand so the test can see the close clear all three flags.
    sessions.AnalyzerConnected = sessions.RelayConnected = sessions.GpsConnected = true;

    VirtualWaits vw;
    CoreContext core;
    // With ConfirmClose off no question dialog is scripted, so any dialog record left afterwards
    // can only be a close error.
    core.settings.ConfirmClose = false;
    core.settings.HaltApp = true;
    MessagePanel messages;
    ScriptedDialogs dialogs;
    QuietHost host;
    SessionsVisaShutdown visaShutdown(sessions);
    core.visaShutdown.Set(&visaShutdown);
    NoReceiver receiver;
    RecordedExit exit;
    core.exit.Set(&exit);
    // The empty last member leaves that service unset for this run.
    ShutdownSequence sequence(core, ShutdownServices{dialogs, messages, vw.waits, host, receiver, {}});
    EXPECT_EQ(sequence.OnClose(), ShutdownSequence::CloseAction::Close);

    EXPECT_TRUE(dialogs.Records().isEmpty()) << dialogs.Texts().join(" | ").toStdString();  // no close error
    EXPECT_EQ(sessions.ResourceManagerSession, 0u);
    EXPECT_EQ(sessions.AnalyzerSession, 0u);
    EXPECT_EQ(sessions.SerialSession, 0u);
    EXPECT_EQ(sessions.GpsSession, 0u);
    EXPECT_FALSE(sessions.AnalyzerConnected || sessions.RelayConnected || sessions.GpsConnected);
    EXPECT_FALSE(visa.IsLoaded());
    // The close message is read from the second-to-last line of the panel, not the last.
    EXPECT_EQ(messages.Lines()[messages.MessageCount() - 2].text, MessageText(168));
    EXPECT_EQ(exit.codes, std::vector<int>{0});

    // Nothing open, nothing loaded: the steps pass silently.
    EXPECT_FALSE(visaShutdown.CloseAnalyzerSession().has_value());
    // Unloading when nothing is loaded reports false rather than failing.
    EXPECT_FALSE(visaShutdown.UnloadVisaLibrary());
    qunsetenv(kVisaLibraryEnv);
}

}  // namespace
}  // namespace quorvel
