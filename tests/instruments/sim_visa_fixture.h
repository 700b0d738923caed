/*
 * SimVisaTest loads the simulated VISA library through the library environment variable, looks up
 * its three control entry points in the loaded handle, resets the simulator and opens a resource
 * manager before each test, and closes and unloads it all afterwards. Tests connect instruments
 * with ConnectAnalyzer or ConnectAll, inspect or fault a simulated instrument by resource name,
 * and count red panel lines with RedLines.
 */
#pragma once

// Wrappers and sessions over the simulated VISA library, loaded the way the program loads any
// VISA library (through QUORVEL_VISA_LIBRARY).

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <QtGlobal>

#include <memory>
#include <string>
#include <vector>

#include "core/message_panel.h"
#include "core/settings.h"
#include "instruments/analyzer_io.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "qvsim_api.h"
#include "sim_instrument.h"

namespace quorvel {

// Resource names that ConnectAnalyzer and ConnectAll open, each asserted to succeed.
inline constexpr const char* kAnalyzerResource = "TCPIP0::rigol-dsa815::INSTR";
inline constexpr const char* kOwonResource = "TCPIP0::owon-xsa1036::INSTR";
inline constexpr const char* kGeneratorResource = "TCPIP0::siglent-ssa3021x::INSTR";
inline constexpr const char* kGpsResource = "ASRL3::INSTR";
inline constexpr const char* kSerialResource = "ASRL4::INSTR";

class SimVisaTest : public ::testing::Test {
  protected:
    void SetUp() override {
        qputenv(kVisaLibraryEnv, QV_BIN_DIR "/libqvvisa_sim.so");
        ASSERT_TRUE(visa.LoadVisaLibrary());
        simInstrument_ =
            reinterpret_cast<QvsimInstrumentFn>(dlsym(visa.VisaLibraryHandle, "qvsim_instrument"));
        simFault_ = reinterpret_cast<QvsimSetFaultFn>(dlsym(visa.VisaLibraryHandle, "qvsim_set_fault"));
        simReset_ = reinterpret_cast<QvsimResetFn>(dlsym(visa.VisaLibraryHandle, "qvsim_reset"));
        ASSERT_TRUE(simInstrument_ && simFault_ && simReset_);
        // Resetting before the manager opens gives each test a fresh simulator.
        simReset_();
        ASSERT_TRUE(sessions.OpenResourceManager());
        settings.AddDelimiter = true;
        settings.Show_Connection_Err_Box = false;
        // Cleared so that RedLines counts only this test's errors.
        MainMessagePanel().ClearMessages();
    }

    void TearDown() override {
        sessions.CloseResourceManager();
        // Guarded because a failed assertion in SetUp can leave the pointer null, and gtest still
        // runs TearDown.
        if (simReset_) simReset_();
        visa.UnloadVisaLibrary();
        qunsetenv(kVisaLibraryEnv);
    }

    // Opens the analyzer (and the other instruments) and marks them connected.
    void ConnectAnalyzer(const char* resource = kAnalyzerResource) {
        // A failed ASSERT here returns only from this helper; the calling test goes on.
        ASSERT_EQ(sessions.OpenAnalyzerSession(QString::fromLatin1(resource)), VI_SUCCESS);
        sessions.AnalyzerConnected = true;
    }
    void ConnectAll() {
        ConnectAnalyzer();
        ASSERT_EQ(sessions.OpenGeneratorSession(QString::fromLatin1(kGeneratorResource)), VI_SUCCESS);
        ASSERT_EQ(sessions.OpenGpsSession(QString::fromLatin1(kGpsResource)), VI_SUCCESS);
        ASSERT_EQ(sessions.OpenSerialSession(QString::fromLatin1(kSerialResource)), VI_SUCCESS);
        // The connected flags are set here by hand, beside the opens.
        sessions.GeneratorSessionOpen = sessions.GeneratorConnected = true;
        sessions.GpsConnected = sessions.RelayConnected = true;
    }

    SimInstrument& Sim(const char* resource) {
        // The simulator hands back an untyped pointer, cast here to its instrument.
        return *static_cast<SimInstrument*>(simInstrument_(resource));
    }
    std::vector<std::string> Raw(const char* resource) { return Sim(resource).RawWrites(); }
    void Fault(const char* resource, const char* fault, long value) {
        // Fails with the fault's name whenever the simulator does not return 0.
        ASSERT_EQ(simFault_(resource, fault, value), 0) << fault;
    }
    int RedLines() { return MainMessagePanel().MessageErrorCount(); }

    ScriptedDialogs dialogs;
    ScopedAppDialogs dialogsScope{dialogs};
    VisaLibrary visa;
    InstrumentSessions sessions{visa};
    InstrumentState state;
    Settings settings;
    InstrumentIo io{sessions, state, settings};

  private:
    QvsimInstrumentFn simInstrument_ = nullptr;
    QvsimSetFaultFn simFault_ = nullptr;
    QvsimResetFn simReset_ = nullptr;
};

}  // namespace quorvel
