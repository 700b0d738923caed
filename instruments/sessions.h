#pragma once

// The VISA sessions of the program's instruments and the link flags that tell everyone else
// which instruments are usable now. One object, created at start-up and handed around.

#include <QString>

#include <optional>

#include "instruments/visa_binding.h"

namespace quorvel {

// Session time-out set on the analyzer and generator sessions, in ms.
inline constexpr ViUInt32 kSessionTimeoutMs = 1000;
// The longest resource name the connect handlers pass on.
inline constexpr int kMaxResourceNameLength = 127;

// Serial settings of the relay port, as the VISA attribute values.
struct SerialSettings {
    ViUInt32 baud = 9600;
    ViUInt16 dataBits = 8;                     // 7 or 8
    ViUInt16 parity = VI_ASRL_PAR_NONE;        // 0 none, 1 odd, 2 even
    ViUInt16 stopBits = VI_ASRL_STOP_ONE;      // 10, 15, 20 for 1, 1.5, 2
    ViUInt16 flowControl = VI_ASRL_FLOW_NONE;  // 0 none, 1 XON/XOFF, 2 RTS/CTS, 4 DTR/DSR
};

// "TCPIP0::" + address + "::INSTR".
QString LanResourceName(const QString& address);
// "COM12" -> "ASRL12::INSTR"; empty when the entry holds no port number after "COM".
QString SerialResourceName(const QString& portEntry);
// The port by its device: "COM1 (/dev/ttyUSB0)" -> "ASRL/dev/ttyUSB0::INSTR"; empty when the entry
// names no device path. A system VISA library numbers its ports its own way, so ASRL<n> may be
// another port there; the device name is the same port in every library that takes the form.
QString SerialDeviceResourceName(const QString& portEntry);

class InstrumentSessions {
  public:
    explicit InstrumentSessions(VisaLibrary& visa) : visa_(visa) {}

    VisaLibrary& Visa() { return visa_; }
    const VisaEntryPoints& Api() const { return visa_.Api(); }

    // Opens the default resource manager when none is open; a failure shows message 293 and
    // gives false. The library must be loaded (LoadVisaLibrary) first.
    bool OpenResourceManager();

    // Opens `session` on `resourceName` through the resource manager unless it is open already
    // (a non-zero session is reused and counts as opened). A name longer than 127 characters is
    // refused with a red panel line before anything is sent. Returns the VISA status.
    ViStatus OpenSession(ViSession& session, const QString& resourceName);
    // The analyzer and generator sessions also get the 1000 ms time-out.
    ViStatus OpenAnalyzerSession(const QString& resourceName);
    ViStatus OpenGeneratorSession(const QString& resourceName);
    ViStatus OpenGpsSession(const QString& resourceName) { return OpenSession(GpsSession, resourceName); }
    ViStatus OpenSerialSession(const QString& resourceName) {
        return OpenSession(SerialSession, resourceName);
    }

    ViStatus SetSessionTimeout(ViSession session, ViUInt32 ms);
    // Writes the five serial attributes; the first failing status, or 0.
    ViStatus ApplySerialSettings(ViSession session, const SerialSettings& settings);

    // Closing a session sets its handle to 0 and clears its link flags, its resource name and the
    // source it held on, so that nothing writes to a closed session and the next connect opens a
    // fresh one. Each gives the status of viClose, or nothing when the session was not open.
    std::optional<ViStatus> CloseAnalyzerSession();
    std::optional<ViStatus> CloseGeneratorSession();
    std::optional<ViStatus> CloseGpsSession();
    std::optional<ViStatus> CloseSerialSession();
    // Closes the resource manager, which ends every session opened through it (VISA closes them
    // with it; they are not closed one by one): all handles become 0 and all link flags are
    // cleared. Nothing happens, and nothing is given, when no manager is open.
    std::optional<ViStatus> CloseResourceManager();
    // Forgets the resource manager without closing it (the next connect opens a new one).
    void ForgetResourceManager() { ResourceManagerSession = 0; }

    // Sessions; 0 means none.
    ViSession ResourceManagerSession = 0;
    ViSession AnalyzerSession = 0;
    ViSession GeneratorSession = 0;
    ViSession GpsSession = 0;
    ViSession SerialSession = 0;

    // The resource names the analyzer and generator sessions were opened on; empty while closed.
    QString AnalyzerResource;
    QString GeneratorResource;

    // The source a session's instrument was last told to switch on and not off since: the
    // analyzer's tracking generator, the signal generator's output. The command layer keeps them;
    // closing the session clears them (that session reaches the source no more), so a Connect
    // that closes a session knows whether a source would stay on out of reach.
    bool TrackingGeneratorHeldOn = false;
    bool GeneratorOutputHeldOn = false;

    // Link flags.
    bool AnalyzerConnected = false;
    bool GeneratorSessionOpen = false;
    bool GeneratorConnected = false;
    bool GpsConnected = false;
    bool GpsConnectAllowed = true;
    bool RelayConnected = false;
    bool ReceiverConnected = false;
    int ConnectionValid = -1;  // -1 until the first check, then 0 or 1

    // Depth of the exchanges now in progress on the analyzer session (instruments/
    // analyzer_io_guard.h).
    int AnalyzerIoDepth = 0;

  private:
    std::optional<ViStatus> CloseHandle(ViSession& session);

    VisaLibrary& visa_;
};

}  // namespace quorvel
