#pragma once

// The connection window's logic without the window: which kind of connection it is set up for,
// what it shows, and its buttons (Search, Get Info, Disconnect, SEND, Reset Device, Connect DSA,
// Connect GPS, Connect Relay, Connect SG), the GPS fix query (RD RMC) and the periodic connection
// check. The window (instruments/ui/connection_window.h) displays
// `Panel()` and passes the user's edits back before calling a handler.

#include <QString>
#include <QStringList>

#include <functional>

#include "core/wired.h"
#include "instruments/analyzer_identification.h"
#include "instruments/analyzer_io.h"
#include "instruments/connection_settings.h"
#include "instruments/coverage_fix_frame.h"

namespace quorvel {

struct Settings;
class MessagePanel;

// What the window is set up for; the values are those the menu handlers store.
enum ConnectionKind : int {
    kConnectionNone = 0,
    kAnalyzerUsb = 2,     // "SA USB"
    kAnalyzerLan = 3,     // "SA TCP"
    kGpsSerial = 4,       // "GPS USB"
    kAnalyzerSerial = 5,  // "SA SER" (its menu entry is hidden)
    kRelaySerial = 6,     // "Relay USB"
    kGeneratorUsb = 7,    // "SG USB"
    kGeneratorLan = 8,    // "SG TCP"
};

// New texts of these connections (catalogue numbers).
inline constexpr int kGpsChecksumIgnoredMessage = 374;    // + count: fixes with a wrong "*hh"
inline constexpr int kSerialSettingRefusedMessage = 375;  // + setting: the port refused it
// A Connect whose resource did not open (+ resource and status), the instrument connected before
// that stays connected, and the one that is connected no more (+ its name).
inline constexpr int kConnectFailedMessage = 416;
inline constexpr int kStillConnectedMessage = 417;
inline constexpr int kNoLongerConnectedMessage = 418;

// The hint line of "SA TCP": these instruments' factory LAN address.
inline constexpr const char* kRsLanHint = "for R&S FPC1000,FPC1500,FPH use 172.76.68.24";

// Everything the connection window shows.
struct ConnectionPanel {
    QString caption = QStringLiteral("Connect VISA USB");
    bool searchVisible = true;
    bool connectDsaVisible = true;
    bool connectGpsVisible = false;
    bool connectRelayVisible = false;
    bool connectSgVisible = false;
    bool getInfoVisible = true;
    bool disconnectVisible = true;
    bool resetVisible = true;
    bool rdRmcVisible = false;
    bool addressVisible = false;
    QString addressText;  // Edit1
    // Shown in the empty box as a hint, never as its text: typed after it, it became part of the
    // address ("xxx.xxx.xxx.xxx127.0.0.1").
    QString addressHint = QLatin1String(kNoAddressText);
    bool commandVisible = false;  // Edit3 and SEND
    QString commandText;          // Edit3
    bool deviceListVisible = true;
    QStringList deviceItems;          // ListBox1
    QStringList resourceNames;        // ListBox2 (never shown)
    QString resourceField;            // Edit2
    QStringList memo;                 // Memo1
    bool portListVisible = false;     // ComboBox1
    bool otherSerialVisible = false;  // ComboBox2..6 and their labels
    QStringList portItems;
    SerialListIndexes serialIndexes;
    // The texts of the five serial lists as shown (chosen from the list or typed).
    struct {
        QString baud, bits, parity, stop, flow;
    } serialTexts;
    // The connect buttons' "connected" pictures.
    bool dsaConnectedPicture = false;
    bool gpsConnectedPicture = false;
    bool relayConnectedPicture = false;
    bool sgConnectedPicture = false;
    // The window's own status bar.
    QString statusPanel0;
    QString statusPanel1;
};

// The main window's status-bar texts this window writes: panel 0 (connection), 3 (analyzer
// model and firmware), 4 (generator), 8 (analyzer serial number). ConnectionValid is drawn from
// InstrumentSessions.
struct MainStatusTexts {
    QString panel0;
    QString panel3;
    QString panel4;
    QString panel8;
};

// What the connection logic asks of its window (instruments/ui/connection_window.h implements it
// and sets itself). The default has no window.
class ConnectionView {
  public:
    virtual ~ConnectionView() = default;
    // The window refreshes itself from Panel().
    virtual void PanelChanged() = 0;
    // A menu entry shows the window (modeless).
    virtual void ShowWindow() = 0;
};

class NoConnectionView : public ConnectionView {
  public:
    void PanelChanged() override {}
    void ShowWindow() override {}
};

// What the connection tells the rest of the program (the composition root implements it: the
// main window's status bar, its zero-span options, the run time estimate). The default tells
// no one.
class ConnectionEvents {
  public:
    virtual ~ConnectionEvents() = default;
    // The main window shows these texts; also told after a connection check, to repaint.
    virtual void MainStatusChanged(const MainStatusTexts& texts) = 0;
    // After an identification that names them: the main window's two zero-span options.
    virtual void ZeroSpanOptionsChanged(ZeroSpanOptions options) = 0;
    // After an identification: the estimated run time is recomputed.
    virtual void AnalyzerIdentified() = 0;
};

class NoConnectionEvents : public ConnectionEvents {
  public:
    void MainStatusChanged(const MainStatusTexts&) override {}
    void ZeroSpanOptionsChanged(ZeroSpanOptions) override {}
    void AnalyzerIdentified() override {}
};

class AnalyzerCommands;

class ConnectionController {
  public:
    ConnectionController(InstrumentSessions& sessions, InstrumentState& state, InstrumentIo& io,
                         Settings& settings, MessagePanel& mainPanel, const QString& dataRoot);

    // Not owned; nullptr puts the default back.
    void SetView(ConnectionView* view) { view_.Set(view); }
    void SetEvents(ConnectionEvents* events) { events_.Set(events); }
    void SetCoverageFrame(CoverageFixFrame* frame) { coverageFrame_.Set(frame); }
    // The command layer, which switches off a source that a session holds on before a Connect
    // closes that session (InstrumentContext sets it). Not owned; without it no source is
    // switched off (tests of the window alone).
    void SetSourceCommands(AnalyzerCommands* commands) { commands_ = commands; }
    // A whole number from 0 to n - 1 for "simulate moving" (tests put a seeded one here).
    std::function<int(int)> random;
    // The first IPv4 address of this machine for the LAN captions (tests put a fixed one here).
    std::function<QString()> localAddress;

    void SetDeveloperMode(bool on) { developerMode_ = on; }

    const ConnectionPanel& Panel() const { return panel_; }
    ConnectionPanel& MutablePanel() { return panel_; }  // the window writes the user's edits here
    const MainStatusTexts& MainStatus() const { return mainStatus_; }
    int Kind() const { return kind_; }
    // The two files under the data root, found as the other settings files are: the name in
    // other letters ("EMC_IP.INI" from Windows) is that file, looked up at each use.
    QString AddressFilePath() const;
    QString SerialFilePath() const;

    // ---- Handlers ---------------------------------------------------------------------------------
    // A Device menu entry: sets the window up when the kind changes (the same kind keeps lists,
    // memo and address), shows it, and for "SA USB" and "SG USB" searches at once.
    void ChooseKind(int kind);
    void Search();
    void SelectDevice(int index);
    void GetInfo();
    // Each kind closes its own session (also after an analyzer disconnect forgot the resource
    // manager) and zeroes its handle.
    void Disconnect();
    void AddressEdited();
    void Send();
    void ResetDevice();
    // Connect DSA and Connect SG open their resource beside the session in use and close that one
    // only when the new one opened (OpenForConnect): a Connect that fails leaves the instrument
    // connected before reachable, and says so.
    void ConnectDsa();
    // Connect GPS: only while GpsConnectAllowed. Closes the session of an earlier failed attempt
    // first, and its own session when it fails.
    void ConnectGps();
    // RD RMC: one "$GPRMC" fix into the coverage frame; called once per tick by the coverage timer
    // while the GPS is connected (its button is never shown).
    void ReadGpsFix();
    // Connect Relay: opens the port, sets the chosen settings (a setting the port refuses gives a
    // red line naming it, and the connection goes on) and stores the six list indexes.
    void ConnectRelay();
    // Connect SG: "*IDN?" to the generator and the model table.
    void ConnectSg();
    // "*STB?" and one character back; skipped while another analyzer exchange is in progress.
    void CheckConnection();
    // The main window's one-second tick: every 15th call checks the connection when the check is
    // on, the analyzer is connected and the program is in the EMC work mode.
    void OnMainTick(bool emcMode);

  private:
    void SetUpKind(int kind);
    void Changed();
    void MainStatusChanged();
    void ClearLists();
    QString WithDelimiter(const QString& command) const;
    // One read of at most maxBytes on a session; false on a failed read.
    bool ReadRaw(ViSession session, ViUInt32 maxBytes, QString& text);
    void AddOptionLines(const QString& reply, QChar separator, bool allButLast);
    // Opens the port list's chosen entry with `open` (the GPS or the relay session) and puts the
    // name that was tried last into the resource field: the port by its device name first, and
    // by its number (ASRL<n>) only where the library refuses that name or (not our own library)
    // finds nothing under it.
    ViStatus OpenChosenSerial(ViStatus (InstrumentSessions::*open)(const QString&));
    // Loads the library, shows its version ("Visa: ...") and opens the resource manager (their own
    // messages on failure). Every connect and search that needs the manager starts with it.
    bool PrepareVisa();
    // The resource Connect DSA and Connect SG open: a LAN connection's from the address box, after
    // PrepareVisa; any other the resource field as chosen. False, the window told, when the
    // library could not be prepared or no resource is named (box 318).
    bool NameResource(bool lan);
    // The analyzer's session or the generator's, as a Connect replaces it.
    enum class Role { Analyzer, Generator };
    // Opens the resource field for Connect DSA (Connect SG) in place of the session in use. The new
    // session opens beside the old one, which is closed only when the new one opened; a source
    // the old one holds on goes off first unless the new session reaches the same instrument.
    // Where the same instrument takes no second session (a port that holds one at a time, or the
    // instrument is gone), the Connect acts as Disconnect: the source goes off, the session is
    // closed, and the resource is opened again. A resource that does not open gives a red line;
    // so does an earlier instrument that is no longer connected, and one that stays is named.
    // The status bar panels then name what is connected. False when nothing new opened.
    bool OpenForConnect(Role role);
    // The role's session as InstrumentSessions keeps it: its handle, its resource name and
    // whether its source is held on.
    struct RoleSession {
        ViSession& handle;
        QString& resource;
        bool& sourceHeldOn;
    };
    RoleSession SessionOf(Role role) const;
    // Closes the role's session (InstrumentSessions clears what it held).
    void CloseSession(Role role);
    // Switches a source the session holds on off (through the command layer), then closes it.
    void ReleaseSession(Role role);
    // The instrument of a session as the user knows it: its status-bar text and resource.
    QString ConnectedName(Role role) const;
    // The panels and the connect button of a role whose session is closed.
    void ShowNotConnected(Role role);
    void FailGpsConnect();
    void ShowFix(const struct gps& fix, bool positionRead, double longitude, double latitude);
    void CountChecksumError();

    InstrumentSessions& sessions_;
    InstrumentState& state_;
    InstrumentIo& io_;
    Settings& settings_;
    MessagePanel& mainPanel_;
    QString dataRoot_;
    int kind_ = kConnectionNone;
    bool developerMode_ = false;
    int tickCount_ = 0;
    // Fixes ignored for a wrong checksum, and the panel line that counts them.
    int gpsChecksumErrors_ = 0;
    int gpsChecksumLine_ = -1;
    ConnectionPanel panel_;
    MainStatusTexts mainStatus_;
    Wired<ConnectionView, NoConnectionView> view_;
    Wired<ConnectionEvents, NoConnectionEvents> events_;
    Wired<CoverageFixFrame, NoCoverageFixFrame> coverageFrame_;
    AnalyzerCommands* commands_ = nullptr;
};

}  // namespace quorvel
