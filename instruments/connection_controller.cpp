/*
 * Drives the connection window without touching widgets: each handler changes the ConnectionPanel
 * and the main status texts, then tells the view through Changed and the rest of the program
 * through MainStatusChanged. Sessions and their handles live in InstrumentSessions, and bytes move
 * through InstrumentIo. Analyzer exchanges run inside a ScopedAnalyzerIo, so the periodic check
 * from OnMainTick can skip a busy analyzer. A Connect opens its new session before closing the old
 * one (OpenForConnect), and Connect DSA then identifies the analyzer and replaces InstrumentState
 * with the result. The handlers that branch on the connection kind read what ChooseKind stored.
 */
#include "instruments/connection_controller.h"

#include <QRandomGenerator>

#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "core/path_rules.h"
#include "core/settings.h"
#include "core/settings_files.h"
#include "core/utils_os.h"
#include "core/utils_script.h"
#include "core/utils_waits.h"
#include "instruments/analyzer_io_guard.h"
#include "instruments/analyzer_profile.h"
#include "instruments/commands_analyzer.h"
#include "instruments/family_codes.h"
#include "platform/dialogs/dialogs.h"

namespace quorvel {
namespace {

constexpr ViUInt32 kInfoReadBytes = 128;
constexpr ViUInt32 kOptionReadBytes = 2048;
// With the one-second main tick this gives a check about every 15 seconds; see OnMainTick.
constexpr int kCheckEveryTicks = 15;

void ErrorBox(const QString& text) {
    AppDialogs().MessageDlg(text, DialogKind::Error, buttons::kOk);
}

// The address as the box holds it: a file that stored the hint itself (the box held it as text
// before, and leaving the box wrote it) holds no address.
QString StoredAddress(const QString& path, const char* section) {
    const QString address = ReadLanAddress(path, QLatin1String(section));
    return address == QLatin1String(kNoAddressText) ? QString() : address;
}

// Falls back to the loopback address when the machine reports none, so the LAN captions always
// carry an address.
QString FirstLocalAddress() {
    QStringList list;
    GetLocalIpAddresses(list);
    return list.isEmpty() ? QStringLiteral("127.0.0.1") : list.first();
}

}  // namespace

ConnectionController::ConnectionController(InstrumentSessions& sessions, InstrumentState& state,
                                           InstrumentIo& io, Settings& settings, MessagePanel& mainPanel,
                                           const QString& dataRoot)
    : sessions_(sessions),
      state_(state),
      io_(io),
      settings_(settings),
      mainPanel_(mainPanel),
      dataRoot_(dataRoot) {
    localAddress = FirstLocalAddress;
    // QRandomGenerator::bounded needs a positive bound, so n ≤ 0 gives 0 without calling it.
    random = [](int n) { return n > 0 ? static_cast<int>(QRandomGenerator::global()->bounded(n)) : 0; };
    // Ending the root with a slash lets AddressFilePath and SerialFilePath append the file names
    // directly.
    dataRoot_ = WithTrailingSlash(dataRoot_);
    panel_.statusPanel0 =
        QLatin1String(kQuorvelVersionText) + QStringLiteral(" #") + QLatin1String(kQuorvelBuildNumber);
    panel_.statusPanel1 = QStringLiteral("Visa: ") + sessions_.Visa().VersionText();
}

void ConnectionController::Changed() {
    view_->PanelChanged();
}

void ConnectionController::MainStatusChanged() {
    events_->MainStatusChanged(mainStatus_);
}

void ConnectionController::ClearLists() {
    panel_.deviceItems.clear();
    panel_.resourceNames.clear();
}

QString ConnectionController::WithDelimiter(const QString& command) const {
    return settings_.AddDelimiter ? command + QLatin1Char('\n') : command;
}

// ---- Device menu ------------------------------------------------------------------------------

void ConnectionController::ChooseKind(int kind) {
    // The window is set up only on a change of kind, so choosing the same entry again keeps the
    // lists, memo and address; the USB kinds still search every time.
    if (kind != kind_) {
        kind_ = kind;
        SetUpKind(kind);
    }
    Changed();
    view_->ShowWindow();
    if (kind == kAnalyzerUsb || kind == kGeneratorUsb) Search();
}

void ConnectionController::SetUpKind(int kind) {
    ConnectionPanel& p = panel_;
    // Every field goes back to its default before the switch turns on the kind's own controls, so
    // nothing shown for the previous kind stays visible; the command box follows the developer
    // mode unless the relay kind overrides it.
    p.memo.clear();
    ClearLists();
    p.resourceField.clear();
    p.rdRmcVisible = false;
    p.commandVisible = developerMode_;
    p.commandText = QStringLiteral("*IDN?");
    p.addressVisible = false;
    p.deviceListVisible = true;
    p.portListVisible = false;
    p.otherSerialVisible = false;
    p.searchVisible = p.connectDsaVisible = p.connectGpsVisible = p.connectRelayVisible = false;
    p.connectSgVisible = p.getInfoVisible = p.disconnectVisible = p.resetVisible = false;

    switch (kind) {
        case kAnalyzerUsb:
            p.caption = QStringLiteral("Connect DSA Visa USB");
            p.connectDsaVisible = p.getInfoVisible = p.searchVisible = p.disconnectVisible = true;
            p.resetVisible = true;
            break;
        case kAnalyzerLan:
            p.caption = QStringLiteral("Connect DSA Visa TCP  ") + localAddress();
            p.connectDsaVisible = p.getInfoVisible = p.disconnectVisible = p.resetVisible = true;
            p.addressVisible = true;
            p.addressText = StoredAddress(AddressFilePath(), kAnalyzerAddressSection);
            // The hint goes into the device list as a line, never into the address box.
            p.deviceItems << QLatin1String(kRsLanHint);
            break;
        case kGpsSerial:
            p.caption = QStringLiteral("Connect Visa GPS COM  ");
            p.connectGpsVisible = p.disconnectVisible = true;
            p.commandText.clear();
            p.portListVisible = true;
            p.portItems = SerialPortItems();
            break;
        case kAnalyzerSerial:
            p.caption = QStringLiteral("Connect Visa USBSER  ");
            p.getInfoVisible = p.disconnectVisible = p.connectRelayVisible = true;
            p.commandText.clear();
            p.deviceListVisible = false;
            p.portListVisible = true;
            p.portItems = SerialPortItems();
            break;
        case kRelaySerial:
            p.caption = QStringLiteral("Connect Relay Visa SER  ");
            p.connectRelayVisible = p.disconnectVisible = true;
            p.commandVisible = true;
            p.commandText = QStringLiteral("/$FF/$01/$01/d1000");
            p.deviceListVisible = false;
            p.portListVisible = p.otherSerialVisible = true;
            p.portItems = SerialPortItems();
            // The relay kind restores the last serial settings: the indexes from the serial file,
            // and each list's text at its stored index.
            p.serialIndexes = ReadSerialListIndexes(SerialFilePath());
            p.serialTexts = {BaudItems().value(p.serialIndexes.Baud), BitItems().value(p.serialIndexes.Bit),
                             ParityItems().value(p.serialIndexes.Parity),
                             StopItems().value(p.serialIndexes.Stop),
                             FlowItems().value(p.serialIndexes.Flow)};
            break;
        case kGeneratorUsb:
            p.caption = QStringLiteral("Connect Signal Generator Visa USB");
            p.searchVisible = p.disconnectVisible = p.connectSgVisible = true;
            break;
        case kGeneratorLan:
            p.caption = QStringLiteral("Connect Signal Generator Visa TCP  ") + localAddress();
            p.connectSgVisible = p.disconnectVisible = p.resetVisible = true;
            p.addressVisible = true;
            p.addressText = StoredAddress(AddressFilePath(), kGeneratorAddressSection);
            break;
        default:
            break;
    }
}

// ---- Search and choice --------------------------------------------------------------------------

void ConnectionController::Search() {
    if (kind_ != kAnalyzerUsb && kind_ != kGeneratorUsb) return;
    ClearLists();
    Changed();
    if (!PrepareVisa()) return;

    const auto& api = sessions_.Api();
    ViFindList list = 0;
    ViUInt32 count = 0;
    ViChar name[VI_FIND_BUFLEN + 1] = {};
    // viFindRsrc hands back the first match in name and the total in count; the loop below fetches
    // the remaining count - 1 with viFindNext. A failing search shows box 289 and leaves the lists
    // empty.
    if (api.viFindRsrc(sessions_.ResourceManagerSession, "USB?*", &list, &count, name) != VI_SUCCESS) {
        ErrorBox(MessageText(289));
        Changed();
        return;
    }
    QStringList found{QString::fromLatin1(name)};
    for (ViUInt32 i = 1; i < count; ++i) {
        ViChar next[VI_FIND_BUFLEN + 1] = {};
        // A failed step shows box 299 and skips that entry; the loop still stops after count - 1
        // attempts.
        if (api.viFindNext(list, next) != VI_SUCCESS) {
            ErrorBox(MessageText(299));
            continue;
        }
        found << QString::fromLatin1(next);
    }
    // The find list is closed only when one was returned and the library provides viClose.
    if (list != 0 && api.viClose) api.viClose(list);

    // The generator search lists only the generators, the analyzer search everything else.
    const bool generators = kind_ == kGeneratorUsb;
    int n = 0;
    for (const QString& resource : found) {
        // A resource counts as a generator when its name contains "SSG" (case-sensitive). n counts
        // only the kept ones, so the first listed is "Item 1", and resourceNames stays
        // index-parallel to deviceItems for SelectDevice.
        if (resource.contains(QLatin1String("SSG")) != generators) continue;
        ++n;
        panel_.deviceItems << QStringLiteral("Item %1 %2").arg(n).arg(resource);
        panel_.resourceNames << resource;
    }
    Changed();
}

void ConnectionController::SelectDevice(int index) {
    if (kind_ != kAnalyzerUsb && kind_ != kGeneratorUsb) return;
    // An index outside resourceNames is ignored, leaving the resource field as it was.
    if (index < 0 || index >= panel_.resourceNames.size()) return;
    panel_.resourceField = panel_.resourceNames[index];
    Changed();
}

QString ConnectionController::AddressFilePath() const {
    return ResolvePathCaseInsensitive(dataRoot_ + QLatin1String(kAddressFileName));
}

QString ConnectionController::SerialFilePath() const {
    return ResolvePathCaseInsensitive(dataRoot_ + QLatin1String(kSerialFileName));
}

void ConnectionController::AddressEdited() {
    // Only the two LAN kinds keep an address; any other kind writes nothing.
    const char* section = kind_ == kAnalyzerLan    ? kAnalyzerAddressSection
                          : kind_ == kGeneratorLan ? kGeneratorAddressSection
                                                   : nullptr;
    if (section == nullptr) return;
    const QString path = AddressFilePath();
    QString why;
    // A refused write keeps the old address for the next start: the user is told, as for every
    // settings file.
    if (!WriteLanAddress(path, QLatin1String(section), panel_.addressText, &why))
        ReportSettingsNotWritten(path, why);
}

// ---- Get Info -----------------------------------------------------------------------------------

bool ConnectionController::ReadRaw(ViSession session, ViUInt32 maxBytes, QString& text) {
    // Only status 0 is a reply: a reply that fills the buffer is a failed read.
    const InstrumentReply reply = io_.ReadSession(session, maxBytes);
    // On a failed read, text keeps what it held and the caller shows its own box.
    if (!reply.Received()) return false;
    text = QString::fromLatin1(reply.bytes);
    return true;
}

void ConnectionController::AddOptionLines(const QString& reply, QChar separator, bool allButLast) {
    QString text = reply;
    text.remove(QLatin1Char(' '));
    const QStringList parts = text.split(separator);
    if (allButLast) {
        // With allButLast the last part is dropped, and a reply of two parts or fewer adds
        // nothing: "A|B,C,D" split at ',' gives the lines "A B" and "C". Spaces were removed
        // before the split.
        if (parts.size() <= 2) return;
        for (int i = 0; i + 1 < parts.size(); ++i) panel_.memo << QString(parts[i]).replace('|', ' ');
    } else {
        for (const QString& part : parts) panel_.memo << part;
    }
}

void ConnectionController::GetInfo() {
    const auto& api = sessions_.Api();
    if (kind_ == kGpsSerial && sessions_.GpsConnected) {
        // Discarding the read buffer first means the read that follows starts after PERDINFO, not
        // on bytes received before it.
        if (api.viFlush) api.viFlush(sessions_.GpsSession, VI_READ_BUF_DISCARD);
        io_.WriteGpsSentence(QStringLiteral("PERDINFO"));
        QString text;
        if (!ReadRaw(sessions_.GpsSession, kInfoReadBytes, text))
            ErrorBox(MessageText(297));
        else
            panel_.memo << text;
        Changed();
        return;
    }
    if ((kind_ != kAnalyzerUsb && kind_ != kAnalyzerLan) || !sessions_.AnalyzerConnected) return;

    // Held for the rest of GetInfo so that CheckConnection, which tests AnalyzerIoBusy, cannot
    // step between a query and its reply.
    ScopedAnalyzerIo busy(sessions_);
    const ViStatus status = io_.WriteAnalyzerText(WithDelimiter(QStringLiteral("*IDN?")));
    if (status != VI_SUCCESS) {
        ErrorBox(MessageText(292) + QLatin1Char(' ') + StatusHex(status));
        return;
    }
    QString reply;
    if (!ReadRaw(sessions_.AnalyzerSession, kInfoReadBytes, reply)) {
        ErrorBox(MessageText(298));
        return;
    }
    panel_.memo << reply;

    // Option queries go out as their text stands, without the delimiter setting; a write or read
    // that fails drops that option without a message.
    auto query = [this](const char* command, QString& answer) {
        if (io_.WriteAnalyzerText(QLatin1String(command)) != VI_SUCCESS) return false;
        return ReadRaw(sessions_.AnalyzerSession, kOptionReadBytes, answer);
    };
    QString answer;
    // The queries and how to split each answer come from state_.modelTraits, which Connect DSA
    // replaces with the identified state.
    for (const OptionQuery& option : state_.modelTraits.optionQueries) {
        if (!query(option.query, answer)) continue;
        if (option.whole)
            panel_.memo << QStringLiteral("Option: ") + answer;
        else
            AddOptionLines(answer, QLatin1Char(option.separator), option.allButLast);
    }
    Changed();
}

// ---- Disconnect -----------------------------------------------------------------------------------

void ConnectionController::Disconnect() {
    // Only the LAN kinds forget the resource manager; the generator LAN case then falls through to
    // the shared generator close. Each case clears its own connect picture and status panel.
    switch (kind_) {
        case kAnalyzerUsb:
        case kAnalyzerLan:
            // The manager is forgotten, not closed: the GPS and relay sessions opened through it
            // stay usable.
            sessions_.ForgetResourceManager();
            sessions_.CloseAnalyzerSession();
            panel_.dsaConnectedPicture = false;
            mainStatus_.panel3.clear();
            break;
        case kGeneratorLan:
            sessions_.ForgetResourceManager();
            [[fallthrough]];
        case kGeneratorUsb:
            sessions_.CloseGeneratorSession();
            panel_.sgConnectedPicture = false;
            mainStatus_.panel4.clear();
            break;
        case kGpsSerial:
            sessions_.CloseGpsSession();
            // Closing the GPS lets Connect GPS run again.
            sessions_.GpsConnectAllowed = true;
            panel_.gpsConnectedPicture = false;
            break;
        case kRelaySerial:
            sessions_.CloseSerialSession();
            panel_.relayConnectedPicture = false;
            break;
        default:
            break;
    }
    // Done for every kind, the default included: the resource field, connection panel, lists and
    // memo are cleared and both listeners are told.
    panel_.resourceField.clear();
    mainStatus_.panel0.clear();
    ClearLists();
    panel_.memo.clear();
    Changed();
    MainStatusChanged();
}

// ---- SEND and Reset Device ------------------------------------------------------------------------

void ConnectionController::Send() {
    if (kind_ == kRelaySerial) {
        QStringList items;
        SplitScriptItems(panel_.commandText, items);
        for (const QString& item : items) {
            if (sessions_.RelayConnected) io_.WriteSerialItem(ScriptItemText(item));
            // Each item's pause runs even when the relay is not connected, so a script keeps its
            // timing; pauses outside 1 to 9998 ms are skipped.
            const int pause = ScriptItemDelay(item);
            // Fixed pauses of the relay box: the window stays unresponsive meanwhile.
            if (pause >= 1 && pause <= 9998) DelayMs(static_cast<quint32>(pause), false);
        }
        return;
    }
    // Developer use: a free command to the analyzer and the first character of its reply.
    if (!sessions_.AnalyzerConnected || sessions_.AnalyzerSession == 0) return;
    ScopedAnalyzerIo busy(sessions_);
    if (io_.WriteAnalyzerText(WithDelimiter(panel_.commandText)) != VI_SUCCESS) return;
    panel_.memo << io_.ReadAnalyzerFirstChar();
    Changed();
}

void ConnectionController::ResetDevice() {
    if (!sessions_.AnalyzerConnected || sessions_.AnalyzerSession == 0) return;
    // Sent outside any ScopedAnalyzerIo, and no reply is read.
    io_.WriteAnalyzerText(WithDelimiter(QStringLiteral("*RST")));
}

// ---- Connect DSA ------------------------------------------------------------------------------------

bool ConnectionController::NameResource(bool lan) {
    if (lan) {
        ClearLists();
        if (!PrepareVisa()) {
            Changed();
            return false;
        }
        // The LAN resource is built from the trimmed address, so spaces in the box never reach the
        // name; PrepareVisa comes first because the open that follows needs the resource manager.
        panel_.resourceField = LanResourceName(panel_.addressText.trimmed());
    }
    // For USB the field holds what SelectDevice put there or what the user typed; an empty one
    // stops with box 318.
    if (panel_.resourceField.isEmpty()) {
        ErrorBox(MessageText(318));
        Changed();
        return false;
    }
    return true;
}

// ---- A Connect's session --------------------------------------------------------------------------

ConnectionController::RoleSession ConnectionController::SessionOf(Role role) const {
    // The members are references into sessions_, so OpenForConnect's writes through them change
    // InstrumentSessions itself.
    if (role == Role::Analyzer)
        return {sessions_.AnalyzerSession, sessions_.AnalyzerResource, sessions_.TrackingGeneratorHeldOn};
    return {sessions_.GeneratorSession, sessions_.GeneratorResource, sessions_.GeneratorOutputHeldOn};
}

void ConnectionController::CloseSession(Role role) {
    if (role == Role::Analyzer)
        sessions_.CloseAnalyzerSession();
    else
        sessions_.CloseGeneratorSession();
}

QString ConnectionController::ConnectedName(Role role) const {
    // An analyzer with model text "M" on resource "R" reads "M (R)"; with no model text it is just
    // "R".
    const QString model = (role == Role::Analyzer ? mainStatus_.panel3 : mainStatus_.panel4).trimmed();
    const QString& resource = SessionOf(role).resource;
    if (model.isEmpty()) return resource;
    return model + QStringLiteral(" (") + resource + QLatin1Char(')');
}

void ConnectionController::ShowNotConnected(Role role) {
    if (role == Role::Analyzer) {
        panel_.dsaConnectedPicture = false;
        mainStatus_.panel0 = QStringLiteral("none");
        mainStatus_.panel3.clear();
        mainStatus_.panel8.clear();
    } else {
        panel_.sgConnectedPicture = false;
        mainStatus_.panel4.clear();
    }
}

void ConnectionController::ReleaseSession(Role role) {
    // Through the session that holds it, in the words of the instrument identified there: once
    // that session is closed nothing reaches the source.
    if (commands_ != nullptr && SessionOf(role).sourceHeldOn) {
        if (role == Role::Analyzer) {
            ScopedAnalyzerIo busy(sessions_);
            commands_->SetTrackingGeneratorOff();
        } else {
            commands_->SetGeneratorOutputOff();
        }
    }
    // Closed whether or not a source was switched off; without a command layer, or with no source
    // held on, only the close happens.
    CloseSession(role);
}

bool ConnectionController::OpenForConnect(Role role) {
    const RoleSession session = SessionOf(role);
    const QString resource = panel_.resourceField;
    const bool wasConnected = session.handle != 0;
    const QString earlier = wasConnected ? ConnectedName(role) : QString();
    // Resource names compare without case, so "usb0::x" and "USB0::x" count as the same
    // instrument.
    const bool sameInstrument = wasConnected && session.resource.compare(resource, Qt::CaseInsensitive) == 0;
    auto failed = [&](ViStatus status) {
        mainPanel_.AddMessage(kMessageRed, MessageText(kConnectFailedMessage) + QLatin1Char(' ') + resource +
                                               QLatin1Char(' ') + StatusHex(status));
    };

    ViSession opened = 0;
    ViStatus status = sessions_.OpenSession(opened, resource);
    // Four outcomes follow. The same instrument failed: release, then retry. Another failed: keep
    // the old session. The same opened: close the old one and keep its held-on flag. Another
    // opened: release the old one.
    if (status != VI_SUCCESS && sameInstrument) {
        // The instrument in use takes no second session, or is gone: as Disconnect, then afresh.
        ReleaseSession(role);
        status = sessions_.OpenSession(opened, resource);
        if (status != VI_SUCCESS) {
            failed(status);
            mainPanel_.AddMessage(kMessageRed,
                                  MessageText(kNoLongerConnectedMessage) + QLatin1Char(' ') + earlier);
            // Both attempts failed, so nothing of this role is connected now.
            ShowNotConnected(role);
            return false;
        }
    } else if (status != VI_SUCCESS) {
        // The instrument connected before is left as it was, its source within reach.
        failed(status);
        if (wasConnected)
            mainPanel_.AddMessage(kMessageBlack,
                                  MessageText(kStillConnectedMessage) + QLatin1Char(' ') + earlier);
        else
            ShowNotConnected(role);
        return false;
    } else if (sameInstrument) {
        // Through the new session the same instrument's source stays within reach.
        const bool heldOn = session.sourceHeldOn;
        // CloseSession clears what InstrumentSessions held for the role, so the held-on flag is
        // saved first and written back through the reference.
        CloseSession(role);
        session.sourceHeldOn = heldOn;
    } else if (wasConnected) {
        // Another instrument's source goes off before its session is closed.
        ReleaseSession(role);
    }
    // Handle and resource go in through the references, so InstrumentSessions now names the new
    // session; the timeout is set on every path that reaches here.
    session.handle = opened;
    session.resource = resource;
    sessions_.SetSessionTimeout(session.handle, kSessionTimeoutMs);
    return true;
}

void ConnectionController::ConnectDsa() {
    if (!NameResource(kind_ == kAnalyzerLan)) return;
    // A second Connect opens the resource named now beside the session in use: a session kept
    // from before is dead after the instrument was switched off and on (its reply to the identity
    // query never comes), and names the old resource when another address was typed since; and a
    // Connect that fails must not take the analyzer connected before, and its tracking generator,
    // out of reach.
    if (!OpenForConnect(Role::Analyzer)) {
        Changed();
        MainStatusChanged();
        return;
    }
    // The connected flag stays false while the identity is asked and is true only around the reply
    // read. It becomes true for good only after the identification is applied below.
    state_.RealTimeCapable = false;
    panel_.dsaConnectedPicture = true;
    sessions_.AnalyzerConnected = false;

    QString reply;
    {
        ScopedAnalyzerIo busy(sessions_);
        // ProfileFor reads state_ before it is replaced, so whether to reset depends on the family
        // identified at the previous Connect.
        if (ProfileFor(state_).resetBeforeIdentityQuery) {
            // The family identified before (the OWON) answers the identity query reliably only
            // after a reset.
            io_.WriteAnalyzerText(WithDelimiter(QStringLiteral("*RST")));
            // Fixed waits of 2 s after the reset and 1 s after *IDN? before the reply is read; the
            // window stays unresponsive meanwhile.
            DelayMs(2000, false);
        }
        io_.WriteAnalyzerText(WithDelimiter(QStringLiteral("*IDN?")));
        DelayMs(1000, false);
        sessions_.AnalyzerConnected = true;
        reply = io_.ReadAnalyzerReplyBasic(kReplyTagWhole);
        sessions_.AnalyzerConnected = false;
    }

    panel_.memo.clear();
    panel_.memo << reply;
    // The reply goes below the panel's first line; an empty panel simply gets it as its first.
    if (!mainPanel_.InsertMessage(1, kMessageBlack, reply)) mainPanel_.AddMessageTo(1, kMessageBlack, reply);

    const IdentificationResult result = IdentifyAnalyzer(reply, settings_, state_);
    // The whole state is replaced by the identification's, so whatever the previous analyzer left
    // in it is dropped; the status panels and events below read the new state.
    state_ = result.state;
    sessions_.AnalyzerConnected = true;
    panel_.memo << result.memoLines;
    for (const MessageLine& line : result.panelLines) mainPanel_.AddMessage(line.colour, line.text);
    for (const QString& text : result.messageBoxes) AppDialogs().ShowMessage(text);
    // What is connected now, also when the identification names no model: never the analyzer
    // connected before.
    mainStatus_.panel3 = state_.AnalyzerModelText;
    // The zero-span options are passed on only when the identification gives them; the run time
    // estimate is recomputed after every identification.
    if (result.zeroSpan) events_->ZeroSpanOptionsChanged(*result.zeroSpan);
    events_->AnalyzerIdentified();
    mainStatus_.panel8 = state_.AnalyzerSerialNumber;
    mainStatus_.panel0 = panel_.resourceField;
    Changed();
    MainStatusChanged();
}

// ---- Connection check -------------------------------------------------------------------------------

void ConnectionController::CheckConnection() {
    // A check between someone's query and its reply would take that reply away.
    if (AnalyzerIoBusy(sessions_)) return;
    ScopedAnalyzerIo busy(sessions_);
    // ConnectionValid becomes 1 only for a received, non-empty reply; the read's connected test is
    // skipped, and the status bar is repainted either way.
    io_.WriteAnalyzer("*STB?");
    const InstrumentReply status = io_.ReadAnalyzer(ConnectedTest::Skipped);
    sessions_.ConnectionValid = status.Received() && !status.bytes.isEmpty() ? 1 : 0;
    MainStatusChanged();
}

void ConnectionController::OnMainTick(bool emcMode) {
    // Counts every tick, whatever the mode: calls 1 to 14 return, and the 15th resets the count
    // and checks only when the EMC mode, the check setting and the connection all hold.
    if (++tickCount_ < kCheckEveryTicks) return;
    tickCount_ = 0;
    if (emcMode && settings_.Check_Connection && sessions_.AnalyzerConnected) CheckConnection();
}

}  // namespace quorvel
