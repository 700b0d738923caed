/*
 * Builds VISA resource names from user entries and manages the program's VISA handles: the default
 * resource manager, then the analyzer, generator, GPS and serial sessions opened through it.
 * OpenResourceManager must succeed before any OpenSession call, because viOpen takes the manager
 * handle. Open calls reuse a non-zero handle. Close calls zero the handle and clear the link and
 * held-source flags tied to it, and closing the manager zeroes every session handle at once. A
 * function missing from the loaded entry table gives VI_ERROR_SYSTEM_ERROR, except that a missing
 * viClose counts as success.
 */
#include "instruments/sessions.h"

#include <QRegularExpression>

#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "platform/dialogs/dialogs.h"

namespace quorvel {

QString LanResourceName(const QString& address) {
    return QStringLiteral("TCPIP0::") + address + QStringLiteral("::INSTR");
}

QString SerialResourceName(const QString& portEntry) {
    // Static, so the pattern is compiled once. Leading blanks and any letter case are accepted,
    // and text after the digits is ignored. For example, " com07 (x)" gives "ASRL7::INSTR", and
    // the number loses its leading zero.
    static const QRegularExpression com(QStringLiteral("^\\s*COM(\\d+)"),
                                        QRegularExpression::CaseInsensitiveOption);
    const auto match = com.match(portEntry);
    if (!match.hasMatch()) return {};
    bool ok = false;
    const uint n = match.captured(1).toUInt(&ok);
    // toUInt fails when the digits overflow an unsigned int, and such an entry then gives an empty
    // name, just like one with no number.
    if (!ok) return {};
    return QStringLiteral("ASRL") + QString::number(n) + QStringLiteral("::INSTR");
}

QString SerialDeviceResourceName(const QString& portEntry) {
    // Only a parenthesised path that starts with "/" and sits at the very end of the entry
    // matches, with trailing blanks allowed. A path holding blanks or brackets gives an empty
    // name.
    static const QRegularExpression device(QStringLiteral("\\((/[^()\\s]+)\\)\\s*$"));
    const auto match = device.match(portEntry);
    if (!match.hasMatch()) return {};
    return QStringLiteral("ASRL") + match.captured(1) + QStringLiteral("::INSTR");
}

bool InstrumentSessions::OpenResourceManager() {
    // An open manager is kept, so repeated calls open nothing and show no message.
    if (ResourceManagerSession != 0) return true;
    const auto& api = Api();
    ViSession rm = 0;
    const ViStatus status = api.viOpenDefaultRM ? api.viOpenDefaultRM(&rm) : VI_ERROR_SYSTEM_ERROR;
    if (status != VI_SUCCESS) {
        AppDialogs().MessageDlg(MessageText(293), DialogKind::Error, buttons::kOk);
        return false;
    }
    ResourceManagerSession = rm;
    return true;
}

ViStatus InstrumentSessions::OpenSession(ViSession& session, const QString& resourceName) {
    // A handle that is already set is returned as success without checking that it was opened on
    // resourceName.
    if (session != 0) return VI_SUCCESS;
    // The limit is checked on the Latin-1 bytes that viOpen receives. The panel line shows at most
    // 40 characters of the name, followed by "..." when it is longer.
    const QByteArray name = resourceName.toLatin1();
    if (name.isEmpty() || name.size() > kMaxResourceNameLength) {
        AddMessage(kMessageRed,
                   QStringLiteral("Resource name refused (empty or longer than %1 characters): %2")
                       .arg(kMaxResourceNameLength)
                       .arg(resourceName.left(40) + (resourceName.size() > 40 ? "..." : "")));
        return VI_ERROR_INV_RSRC_NAME;
    }
    const auto& api = Api();
    if (!api.viOpen) return VI_ERROR_SYSTEM_ERROR;
    ViSession opened = 0;
    // The caller's handle is written only on success, so a failed open leaves it 0 and the next
    // call tries again.
    const ViStatus status = api.viOpen(ResourceManagerSession, name.constData(), VI_NULL, 0, &opened);
    if (status == VI_SUCCESS) session = opened;
    return status;
}

ViStatus InstrumentSessions::OpenAnalyzerSession(const QString& resourceName) {
    // Taken before OpenSession, which also reports success for a handle that is already open.
    // Without it, a reused session would have its time-out set again and its recorded resource
    // overwritten by a name it was not opened on. The status of SetSessionTimeout is not checked.
    const bool fresh = AnalyzerSession == 0;
    const ViStatus status = OpenSession(AnalyzerSession, resourceName);
    if (status == VI_SUCCESS && fresh) {
        SetSessionTimeout(AnalyzerSession, kSessionTimeoutMs);
        AnalyzerResource = resourceName;
    }
    return status;
}

ViStatus InstrumentSessions::OpenGeneratorSession(const QString& resourceName) {
    // As with the analyzer, only a session opened by this call gets the time-out and records its
    // resource name.
    const bool fresh = GeneratorSession == 0;
    const ViStatus status = OpenSession(GeneratorSession, resourceName);
    if (status == VI_SUCCESS && fresh) {
        SetSessionTimeout(GeneratorSession, kSessionTimeoutMs);
        GeneratorResource = resourceName;
    }
    return status;
}

ViStatus InstrumentSessions::SetSessionTimeout(ViSession session, ViUInt32 ms) {
    const auto& api = Api();
    if (!api.viSetAttribute) return VI_ERROR_SYSTEM_ERROR;
    return api.viSetAttribute(session, VI_ATTR_TMO_VALUE, ms);
}

ViStatus InstrumentSessions::ApplySerialSettings(ViSession session, const SerialSettings& s) {
    const auto& api = Api();
    if (!api.viSetAttribute) return VI_ERROR_SYSTEM_ERROR;
    const std::pair<ViAttr, ViAttrState> attributes[] = {
        {VI_ATTR_ASRL_BAUD, s.baud},
        {VI_ATTR_ASRL_DATA_BITS, s.dataBits},
        {VI_ATTR_ASRL_PARITY, s.parity},
        {VI_ATTR_ASRL_STOP_BITS, s.stopBits},
        {VI_ATTR_ASRL_FLOW_CNTRL, s.flowControl},
    };
    // Every attribute is written even after one fails, and the first failing status is the one
    // returned.
    ViStatus first = VI_SUCCESS;
    for (const auto& [attribute, value] : attributes) {
        const ViStatus status = api.viSetAttribute(session, attribute, value);
        if (status != VI_SUCCESS && first == VI_SUCCESS) first = status;
    }
    return first;
}

std::optional<ViStatus> InstrumentSessions::CloseHandle(ViSession& session) {
    if (session == 0) return std::nullopt;
    const auto& api = Api();
    const ViStatus status = api.viClose ? api.viClose(session) : VI_SUCCESS;
    // The handle is zeroed whatever viClose returns, so a failed close is not retried.
    session = 0;
    return status;
}

std::optional<ViStatus> InstrumentSessions::CloseAnalyzerSession() {
    // The flags are cleared even when no session is open, in which case the result is empty.
    AnalyzerConnected = false;
    AnalyzerResource.clear();
    TrackingGeneratorHeldOn = false;
    return CloseHandle(AnalyzerSession);
}

std::optional<ViStatus> InstrumentSessions::CloseGeneratorSession() {
    GeneratorConnected = false;
    GeneratorSessionOpen = false;
    GeneratorResource.clear();
    GeneratorOutputHeldOn = false;
    return CloseHandle(GeneratorSession);
}

std::optional<ViStatus> InstrumentSessions::CloseGpsSession() {
    GpsConnected = false;
    return CloseHandle(GpsSession);
}

std::optional<ViStatus> InstrumentSessions::CloseSerialSession() {
    RelayConnected = false;
    return CloseHandle(SerialSession);
}

std::optional<ViStatus> InstrumentSessions::CloseResourceManager() {
    const std::optional<ViStatus> status = CloseHandle(ResourceManagerSession);
    // With no manager open, no handle or flag is touched.
    if (!status) return status;
    // Every session opened through the manager is gone with it.
    AnalyzerSession = GeneratorSession = GpsSession = SerialSession = 0;
    // GpsConnectAllowed, ReceiverConnected, ConnectionValid and AnalyzerIoDepth are not reset
    // here.
    AnalyzerResource.clear();
    GeneratorResource.clear();
    TrackingGeneratorHeldOn = GeneratorOutputHeldOn = false;
    AnalyzerConnected = GeneratorConnected = GeneratorSessionOpen = false;
    GpsConnected = RelayConnected = false;
    return status;
}

}  // namespace quorvel
