// The connection window's GPS module, relay box and signal generator: Connect GPS, RD RMC,
// Connect Relay and Connect SG.

#include <iterator>

#include "core/decimal_separator.h"
#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "core/number_format.h"
#include "core/settings.h"
#include "core/settings_files.h"
#include "core/utils_numbers.h"
#include "core/utils_waits.h"
#include "instruments/analyzer_identification.h"
#include "instruments/connection_controller.h"
#include "instruments/family_codes.h"
#include "instruments/generator_models.h"
#include "instruments/gps_rmc.h"
#include "platform/dialogs/dialogs.h"

namespace quorvel {

namespace {

constexpr ViUInt32 kGpsReadBytes = 128;
constexpr ViUInt32 kGpsBaud = 9600;
// The module's periodic sentences are switched off, then its debug output.
const char* const kGpsQuietSentences[] = {"PERDOUT,GGA,0",   "PERDOUT,GLL,0", "PERDOUT,GSA,0",
                                          "PERDOUT,GSV,0",   "PERDOUT,RMC,0", "PERDOUT,ZDA,0",
                                          "PERDDBG,NMEA,OFF"};
constexpr const char* kSupportedGpsModule = "OPUS3PVT";
constexpr double kKnotsToKmh = 1.852;

void ErrorBox(const QString& text) {
    AppDialogs().MessageDlg(text, DialogKind::Error, buttons::kOk);
}

}  // namespace

// ---- Shared steps -----------------------------------------------------------------------------------

bool ConnectionController::PrepareVisa() {
    if (!sessions_.Visa().LoadVisaLibrary()) return false;
    panel_.statusPanel1 = QStringLiteral("Visa: ") + sessions_.Visa().VersionText();
    return sessions_.OpenResourceManager();
}

ViStatus ConnectionController::OpenChosenSerial(ViStatus (InstrumentSessions::*open)(const QString&)) {
    panel_.resourceField.clear();
    const int index = panel_.serialIndexes.Com;
    if (index < 0 || index >= panel_.portItems.size()) return VI_ERROR_RSRC_NFOUND;
    const QString& entry = panel_.portItems[index];
    const QString device = SerialDeviceResourceName(entry);
    if (!device.isEmpty()) {
        panel_.resourceField = device;
        const ViStatus status = (sessions_.*open)(device);
        // A library that refuses the name, or finds nothing under it, may know its ports by number
        // only. Our own library takes the form: a device it does not find is not there, and is
        // not looked for under a number that may name another port.
        const bool refused = status == VI_ERROR_INV_RSRC_NAME ||
                             (status == VI_ERROR_RSRC_NFOUND && !sessions_.Visa().IsOwnLibraryLoaded());
        if (!refused) return status;
    }
    panel_.resourceField = SerialResourceName(entry);
    if (panel_.resourceField.isEmpty()) return VI_ERROR_RSRC_NFOUND;
    return (sessions_.*open)(panel_.resourceField);
}

// ---- Connect GPS --------------------------------------------------------------------------------------

void ConnectionController::FailGpsConnect() {
    // A failed attempt gives its port back, so that the next attempt (or another program) can open it.
    sessions_.CloseGpsSession();
    Changed();
}

void ConnectionController::ConnectGps() {
    if (kind_ != kGpsSerial || !sessions_.GpsConnectAllowed) return;
    panel_.gpsConnectedPicture = false;
    sessions_.GpsConnected = false;
    ClearLists();
    // An earlier attempt that failed may still hold the port.
    sessions_.CloseGpsSession();
    if (!PrepareVisa()) {
        Changed();
        return;
    }
    if (OpenChosenSerial(&InstrumentSessions::OpenGpsSession) != VI_SUCCESS) {
        Changed();
        return;
    }

    const auto& api = sessions_.Api();
    ViUInt32 baud = 0;
    if (!api.viGetAttribute ||
        api.viGetAttribute(sessions_.GpsSession, VI_ATTR_ASRL_BAUD, &baud) != VI_SUCCESS ||
        baud != kGpsBaud) {
        ErrorBox(MessageText(294));
        FailGpsConnect();
        return;
    }

    if (!io_.WriteGpsSentence(QLatin1String(kGpsQuietSentences[0]))) {
        FailGpsConnect();
        return;
    }
    for (size_t i = 1; i < std::size(kGpsQuietSentences); ++i)
        io_.WriteGpsSentence(QLatin1String(kGpsQuietSentences[i]));
    // Sentences the module sent before it fell silent are dropped.
    DelayMs(2000, false);
    if (api.viFlush) api.viFlush(sessions_.GpsSession, VI_READ_BUF_DISCARD);

    io_.WriteGpsSentence(QStringLiteral("PERDINFO"));
    QString info;
    if (!ReadRaw(sessions_.GpsSession, kGpsReadBytes, info)) ErrorBox(MessageText(295));
    if (info.contains(QLatin1String(kSupportedGpsModule))) {
        panel_.memo << info;
        panel_.gpsConnectedPicture = true;
        sessions_.GpsConnectAllowed = false;
        sessions_.GpsConnected = true;
        gpsChecksumErrors_ = 0;
        gpsChecksumLine_ = -1;
        Changed();
        return;
    }
    panel_.memo.clear();
    ErrorBox(MessageText(296));
    FailGpsConnect();
}

// ---- RD RMC --------------------------------------------------------------------------------------------

void ConnectionController::CountChecksumError() {
    ++gpsChecksumErrors_;
    const QString prefix = MessageText(kGpsChecksumIgnoredMessage);
    const QString text = prefix + QLatin1Char(' ') + QString::number(gpsChecksumErrors_);
    // One line counts them all; when other lines took its place, the count starts a line anew.
    const bool ownLine = gpsChecksumLine_ >= 0 && gpsChecksumLine_ < mainPanel_.MessageCount() &&
                         mainPanel_.Line(gpsChecksumLine_).text.startsWith(prefix);
    gpsChecksumLine_ = mainPanel_.SetMessage(kMessageBlack, ownLine ? gpsChecksumLine_ : -1, text);
}

void ConnectionController::ReadGpsFix() {
    if (!sessions_.GpsConnected) return;
    CoverageFixFrame& frame = *coverageFrame_;
    const auto& api = sessions_.Api();
    if (api.viFlush) api.viFlush(sessions_.GpsSession, VI_READ_BUF_DISCARD);
    io_.WriteGpsSentence(QStringLiteral("GPGPQ,RMC"));
    QString reply;
    if (!ReadRaw(sessions_.GpsSession, kGpsReadBytes, reply)) {
        io_.StopCoverageTimer();
        ErrorBox(MessageText(303));
        return;
    }

    const RmcReading reading = ParseRmcReply(reply);
    switch (reading.outcome) {
        case RmcOutcome::WrongChecksum:
            // A damaged sentence is no fix: the position and speed are emptied, nothing is plotted,
            // and the coverage run goes on with the next tick.
            for (FixField field : {FixField::LatDec, FixField::LonDec, FixField::SpeedKmh})
                frame.SetFixField(field, QString());
            CountChecksumError();
            return;
        case RmcOutcome::MissingValues:
            io_.StopCoverageTimer();
            ErrorBox(MessageText(305));
            return;
        case RmcOutcome::WrongSentence:
            io_.StopCoverageTimer();
            ErrorBox(MessageText(304) + QLatin1Char(' ') + reading.field0);
            return;
        case RmcOutcome::Fix:
            break;
    }

    gps fix = reading.fix;
    // The degrees are read with "," as the decimal mark, which stays the program's separator.
    SetDecimalSeparator(QLatin1Char(','));
    QString lonText;
    QString latText;
    const bool lonRead = NmeaToDecimalDegrees(fix.Long, fix.ew, lonText);
    SetDecimalSeparator(QLatin1Char(','));
    const bool latRead = NmeaToDecimalDegrees(fix.Lat, fix.ns, latText);
    double longitude = StrToFloatDefDotComma(lonText, 0);
    double latitude = StrToFloatDefDotComma(latText, 0);

    if (frame.SimulateMoving()) {
        longitude += random(1000) / 99999.0;
        latitude += random(1000) / 99999.0;
        fix.speed = QString::number(random(100));
    }
    ShowFix(fix, lonRead && latRead, longitude, latitude);
}

void ConnectionController::ShowFix(const gps& fix, bool positionRead, double longitude, double latitude) {
    CoverageFixFrame& frame = *coverageFrame_;
    double speed = 0;
    TryStrToFloatDotComma(fix.speed, speed);
    if (positionRead) {
        auto degreesText = [](double value) {
            return FormatFixed(value, 10, 14, QLatin1Char(',')).replace(QLatin1Char(','), QLatin1Char('.'));
        };
        frame.SetFixField(FixField::LonDec, degreesText(longitude));
        frame.SetFixField(FixField::LatDec, degreesText(latitude));
        if (!(frame.SkipNonMoving() && speed == 0)) {
            frame.AddMapPoint(longitude, latitude);
            if (frame.BeepOn()) frame.Beep(2000, 300);
        }
    } else {
        // No position (no fix yet, or a field that does not read): nothing stale stays beside the
        // time and status of this fix.
        for (FixField field : {FixField::LatDec, FixField::LonDec, FixField::SpeedKmh})
            frame.SetFixField(field, QString());
    }
    frame.SetFixField(FixField::Utc, fix.time);
    const bool valid = fix.stat == QLatin1String("A");
    frame.SetFixStatus(valid ? QStringLiteral("fix") : QStringLiteral("nofix"), valid);
    frame.SetFixField(FixField::Date, fix.date);
    frame.SetFixField(FixField::NS, fix.ns);
    frame.SetFixField(FixField::EW, fix.ew);
    if (positionRead) frame.SetFixField(FixField::SpeedKmh, FormatGeneral(speed * kKnotsToKmh, 15));
}

// ---- Connect Relay ---------------------------------------------------------------------------------------

void ConnectionController::ConnectRelay() {
    if (kind_ != kRelaySerial) return;
    panel_.relayConnectedPicture = false;
    sessions_.RelayConnected = false;
    ClearLists();
    if (!PrepareVisa()) {
        Changed();
        return;
    }
    // Opened afresh, as Connect DSA does: a kept session may be dead (the box unplugged and
    // plugged in again) or name another port.
    sessions_.CloseSerialSession();
    if (OpenChosenSerial(&InstrumentSessions::OpenSerialSession) != VI_SUCCESS) {
        Changed();
        return;
    }

    // Each list sets its attribute from its text; a typed text that is no list item leaves it.
    const auto& api = sessions_.Api();
    const auto& texts = panel_.serialTexts;
    struct Setting {
        const char* label;
        const QString& text;
        ViAttr attribute;
        std::optional<ViAttrState> value;
    };
    auto widen = [](auto value) { return value ? std::optional<ViAttrState>(*value) : std::nullopt; };
    const Setting settings[] = {
        {"baud", texts.baud, VI_ATTR_ASRL_BAUD, widen(BaudFromText(texts.baud))},
        {"bits", texts.bits, VI_ATTR_ASRL_DATA_BITS, widen(DataBitsFromText(texts.bits))},
        {"parity", texts.parity, VI_ATTR_ASRL_PARITY, widen(ParityFromText(texts.parity))},
        {"stop", texts.stop, VI_ATTR_ASRL_STOP_BITS, widen(StopBitsFromText(texts.stop))},
        {"flow", texts.flow, VI_ATTR_ASRL_FLOW_CNTRL, widen(FlowFromText(texts.flow))},
    };
    for (const Setting& s : settings) {
        if (!s.value || !api.viSetAttribute) continue;
        const ViStatus status = api.viSetAttribute(sessions_.SerialSession, s.attribute, *s.value);
        if (status != VI_SUCCESS)
            AddMessage(kMessageRed, MessageText(kSerialSettingRefusedMessage) + QLatin1Char(' ') +
                                        QLatin1String(s.label) + QLatin1Char(' ') + s.text +
                                        QLatin1Char(' ') + StatusHex(status));
    }

    const QString path = SerialFilePath();
    // A settings file, told as every settings file not written is: line 413 with the reason.
    if (QString why; !WriteSerialListIndexes(path, panel_.serialIndexes, &why))
        ReportSettingsNotWritten(path, why);

    // Read back as the port has them now (nothing uses the values), then drop old input.
    if (api.viGetAttribute) {
        ViUInt32 baud = 0;
        ViUInt16 value = 0;
        api.viGetAttribute(sessions_.SerialSession, VI_ATTR_ASRL_BAUD, &baud);
        for (ViAttr attribute :
             {VI_ATTR_ASRL_DATA_BITS, VI_ATTR_ASRL_PARITY, VI_ATTR_ASRL_STOP_BITS, VI_ATTR_ASRL_FLOW_CNTRL})
            api.viGetAttribute(sessions_.SerialSession, attribute, &value);
    }
    if (api.viFlush) api.viFlush(sessions_.SerialSession, VI_READ_BUF_DISCARD);

    panel_.relayConnectedPicture = true;
    sessions_.RelayConnected = true;
    Changed();
}

// ---- Connect SG
// --------------------------------------------------------------------------------------------

void ConnectionController::ConnectSg() {
    if (kind_ != kGeneratorUsb && kind_ != kGeneratorLan) return;
    if (!NameResource(kind_ == kGeneratorLan)) return;
    // Opened beside the session in use, as Connect DSA does: a kept session may be dead (the
    // generator switched off and on) or name another resource, and a Connect that fails leaves
    // the generator connected before, and its output, within reach.
    if (!OpenForConnect(Role::Generator)) {
        Changed();
        MainStatusChanged();
        return;
    }
    panel_.sgConnectedPicture = true;

    io_.WriteGeneratorText(WithDelimiter(QStringLiteral("*IDN?")));
    DelayMs(1000, false);
    sessions_.GeneratorSessionOpen = true;
    const QString reply = io_.ReadGeneratorReply(kReplyTagWhole);
    panel_.memo.clear();
    panel_.memo << reply;
    // The reply goes below the panel's first line; an empty panel simply gets it as its first.
    if (!mainPanel_.InsertMessage(1, kMessageBlack, reply)) mainPanel_.AddMessageTo(1, kMessageBlack, reply);

    state_.GeneratorFamily = kGeneratorNone;
    sessions_.GeneratorConnected = false;
    // Panel 4 names the generator connected now, never the one before.
    mainStatus_.panel4.clear();
    if (ApplyGeneratorModelTable(reply, state_)) {
        sessions_.GeneratorConnected = true;
        mainStatus_.panel4 = GeneratorPanelText(reply);
    }
    Changed();
    MainStatusChanged();
    // The session stays open: the user can copy the reply and try another connection.
    if (state_.GeneratorFamily == kGeneratorNone) AppDialogs().ShowMessage(UnsupportedDeviceText(reply));
}

}  // namespace quorvel
