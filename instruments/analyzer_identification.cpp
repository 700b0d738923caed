#include "instruments/analyzer_identification.h"

#include <initializer_list>

#include "core/message_catalogue.h"
#include "core/settings.h"
#include "core/utils_numbers.h"
#include "instruments/analyzer_profile.h"
#include "instruments/family_codes.h"

namespace quorvel {
namespace {

constexpr qint64 kHz = 1000;
constexpr qint64 kMHz = 1000000;
constexpr qint64 kGHz = 1000000000;

const QString kRigolFirmwareDefault = QStringLiteral("00.00.00.00.00");
const QString kSiglentFirmwareDefault = QStringLiteral("0.0.0.0");

bool HasAny(const QString& text, std::initializer_list<const char*> parts) {
    for (const char* part : parts) {
        if (text.contains(QLatin1String(part))) return true;
    }
    return false;
}

void SetLevels(InstrumentState& s, int minDbm, int maxDbm) {
    s.TrackingGeneratorLimits.MinLevelDbm = minDbm;
    s.TrackingGeneratorLimits.MaxLevelDbm = maxDbm;
}

void SetFreqs(InstrumentState& s, qint64 minHz, qint64 maxHz) {
    s.TrackingGeneratorLimits.MinFreqHz = minHz;
    s.TrackingGeneratorLimits.MaxFreqHz = maxHz;
}

class Identification {
  public:
    Identification(const QString& reply, const Settings& settings, const InstrumentState& previous)
        : reply_(reply), settings_(settings) {
        r_.state = previous;
    }

    IdentificationResult Run();

  private:
    InstrumentState& S() { return r_.state; }
    void Split(const QString& firmwareDefault) { r_.fields = SplitIdentity(reply_, firmwareDefault); }
    void VendorDispatch();
    void IdentifyRigolModel();
    void IdentifySiglentModel(const QString& model);
    void IdentifyUniTModel();
    // What the family's profile says of every analyzer of the family.
    void CompleteFamily();
    // FirmwareVersion from the firmware field; a field that is no version gives 0 (reported once
    // at the end, so that a later row reading it successfully clears the complaint).
    void ReadFirmware(bool fiveFields);

    const QString& reply_;
    const Settings& settings_;
    IdentificationResult r_;
    bool firmwareUnreadable_ = false;
};

IdentificationResult Identification::Run() {
    S().RealTimeCapable = false;
    S().InstrumentFamily = kFamilyNone;
    S().OwonSubModel = kOwonNone;
    S().InstrumentModel = kModelNone;
    S().SiglentSubModel = kSiglentNone;
    S().UnitSubModel = kUniTNone;
    // Fields before any row split them.
    r_.fields = IdentityFields{};

    VendorDispatch();
    if (S().InstrumentFamily == kFamilyRigol) IdentifyRigolModel();
    if (S().InstrumentFamily == kFamilySiglent) IdentifySiglentModel(r_.fields.model);
    if (S().InstrumentFamily == kFamilyUniT) IdentifyUniTModel();
    CompleteFamily();

    if (firmwareUnreadable_) {
        r_.panelLines.push_back(
            {QStringLiteral("Firmware version not readable: \"%1\", taken as 0").arg(r_.fields.firmware),
             kMessageRed});
    }
    if ((S().InstrumentFamily == kFamilyRigol && S().InstrumentModel == kModelNone) ||
        (S().InstrumentFamily == kFamilySiglent && S().SiglentSubModel == kSiglentNone)) {
        S().InstrumentFamily = kFamilyNone;
    }
    if (S().InstrumentFamily == kFamilyNone) r_.messageBoxes << UnsupportedDeviceText(reply_);
    S().AnalyzerSerialNumber = r_.fields.serial;
    S().modelTraits = ModelTraitsFor(S());
    return r_;
}

void Identification::VendorDispatch() {
    auto row = [this](int family, int points, const QString& firmwareDefault) {
        S().InstrumentFamily = family;
        S().SweepPoints = points;
        S().TrackingGeneratorLimits.MinLevelDbm = -20;
        Split(firmwareDefault);
    };
    const QString& t = reply_;
    if (HasAny(t, {"XSA", "NSA"})) {
        const bool small = HasAny(t, {"XSA8", "NSA8"});
        row(kFamilyOwonXsa, small ? 375 : 601, kRigolFirmwareDefault);
        S().OwonSubModel = kOwonNone;
        if (HasAny(t, {"XSA1", "NSA1"})) S().OwonSubModel = kOwonXsa1000;
        if (small) S().OwonSubModel = kOwonXsa800;
    }
    if (HasAny(t, {"MP700022", "MP700023", "MP700777"})) {
        row(kFamilyOwonXsa, 601, kRigolFirmwareDefault);
        S().OwonSubModel = kOwonXsa1000;
    }
    if (HasAny(t, {"MP700852", "MP700853"})) {
        row(kFamilyOwonXsa, 375, kRigolFirmwareDefault);
        S().OwonSubModel = kOwonXsa800;
    }
    if (HasAny(t, {"HSA"})) row(kFamilyOwonHsa, 601, kRigolFirmwareDefault);
    if (HasAny(t, {"MP700506"})) row(kFamilyOwonHsa, 601, kRigolFirmwareDefault);
    if (HasAny(t, {"MP700507"})) row(kFamilyOwonHsa, 601, kRigolFirmwareDefault);
    if (HasAny(t, {"Rigol"})) row(kFamilyRigol, 601, kRigolFirmwareDefault);
    if (HasAny(t, {"UNI-T"})) row(kFamilyUniT, 601, kRigolFirmwareDefault);
    for (const char* label : {"Siglent", "Vendor", "SPA", "Precision", "LeCroy"}) {
        if (t.contains(QLatin1String(label))) row(kFamilySiglent, 751, kSiglentFirmwareDefault);
    }
    if (HasAny(t, {"Hameg"})) {
        S().InstrumentFamily = kFamilyHameg;
        S().SweepPoints = 501;
        S().TrackingGeneratorLimits.MinLevelDbm = -20;
    }
    for (const char* fpc : {"FPC1000", "FPC1500"}) {
        if (!t.contains(QLatin1String(fpc))) continue;
        row(kFamilyRsFpc, settings_.FPC1000_Samples, kSiglentFirmwareDefault);
        if (t.contains(QLatin1String("1.40"))) {
            r_.messageBoxes << QStringLiteral(
                                   "Warning: %1 firmware release 1.40 is not supported to work with "
                                   "Quorvel. Quorvel is based on V1.30 ")
                                   .arg(QLatin1String(fpc));
        }
        SetLevels(S(), -30, 0);
        SetFreqs(S(), 5 * kHz, 3 * kGHz);
    }
    if (HasAny(t, {"FPH"})) {
        row(kFamilyRsFph, settings_.FPH_Samples, kSiglentFirmwareDefault);
        SetLevels(S(), -40, 0);
        SetFreqs(S(), 5 * kHz, 3 * kGHz);
    }
}

void Identification::IdentifyRigolModel() {
    S().InstrumentModel = kModelNone;
    r_.panelText = QStringLiteral("---");
    if (r_.fields.serial.size() < 8) return;

    const QString& t = reply_;
    const QString& fw = r_.fields.firmware;
    // Characters 4, 5, 7 and 8 of "00.01.19.00.02": 119.
    std::optional<int> dsaNumber;
    if (fw.size() >= 8) {
        bool ok = false;
        const int n = (fw.mid(3, 2) + fw.mid(6, 2)).toInt(&ok);
        if (ok) dsaNumber = n;
    }
    auto base = [this](int model, int delay, int minLevel, qint64 maxFreq, const QString& panel) {
        S().InstrumentModel = model;
        S().ModelSweepDelayMs = delay;
        S().TrackingGeneratorLimits.MinLevelDbm = minLevel;
        S().TrackingGeneratorLimits.MaxLevelDbm = 0;
        S().TrackingGeneratorLimits.MinFreqHz = 9 * kHz;
        S().TrackingGeneratorLimits.MaxFreqHz = maxFreq;
        r_.panelText = panel;
    };
    const QString dsaText = QString::number(dsaNumber.value_or(0));
    auto dsa = [&](const char* name, int model, qint64 maxFreq, int bigEndianAbove) {
        if (!t.contains(QLatin1String(name))) return;
        base(model, 3000, -20, maxFreq, QLatin1String(name) + QLatin1Char('-') + dsaText);
        if (dsaNumber && *dsaNumber > bigEndianAbove) S().RigolBigEndianBlock = true;
    };
    dsa("DSA815", kModelDsa815, 1500 * kMHz, 118);
    dsa("DSA832", kModelDsa832, 3200 * kMHz, 105);
    dsa("DSA875", kModelDsa875, 7500 * kMHz, 105);
    if (t.contains(QLatin1String("DSA1030")))
        base(kModelDsa1030, 8000, -20, 3 * kGHz, QStringLiteral("Rigol DSA1030"));
    if (t.contains(QLatin1String("DSA1030A")))
        base(kModelDsa1030, 10000, -20, 3 * kGHz, QStringLiteral("Rigol DSA1030A"));
    if (t.contains(QLatin1String("DSA705")))
        base(kModelDsa700, 3000, -20, 500 * kMHz, QStringLiteral("Rigol DSA705"));
    // The DSA710's generator really is limited to 10 MHz here.
    if (t.contains(QLatin1String("DSA710")))
        base(kModelDsa700, 3000, -20, 10 * kMHz, QStringLiteral("Rigol DSA710"));

    auto rsa = [&](const QString& text, qint64 maxFreq, bool dbmBelow301) {
        bool ok = false;
        const int number = KeepDigits(fw).toInt(&ok);
        if (ok) S().RigolFirmwareNumber = number;
        base(kModelRsa, 3000, -40, maxFreq,
             QStringLiteral("RSA") + text + QLatin1Char(' ') + QString::number(S().RigolFirmwareNumber));
        S().RigolModelText = text;
        S().RealTimeCapable = true;
        S().SweepPoints = settings_.RSA5000_Samples;
        S().RsaReadingsInDbm = dbmBelow301 && S().RigolFirmwareNumber <= 300;
    };
    auto has = [&](const char* part) { return t.contains(QLatin1String(part)); };
    if (has("RSA3015E")) rsa(QStringLiteral("3015E"), 1500 * kMHz, false);
    if (has("RSA3015N")) rsa(QStringLiteral("3015N"), 1500 * kMHz, false);
    if (has("RSA3030") && !has("RSA3030E") && !has("RSA3030N")) rsa(QStringLiteral("3030"), 3 * kGHz, true);
    if (has("RSA3030E")) rsa(QStringLiteral("3030E"), 3 * kGHz, false);
    if (has("RSA3030N")) rsa(QStringLiteral("3030N"), 3 * kGHz, false);
    if (has("RSA3045") && !has("RSA3045E") && !has("RSA3045N"))
        rsa(QStringLiteral("3045"), 4500 * kMHz, true);
    if (has("RSA3045N")) rsa(QStringLiteral("3045N"), 4500 * kMHz, false);
    if (has("RSA5032")) rsa(QStringLiteral("5032"), 3200 * kMHz, false);
    if (has("RSA5065")) rsa(QStringLiteral("5065"), 6500 * kMHz, false);
}

void Identification::ReadFirmware(bool fiveFields) {
    const QString& fw = r_.fields.firmware;
    const auto value = fiveFields ? VersionToInt5(fw) : VersionToInt(fw);
    S().FirmwareVersion = value.value_or(0);
    firmwareUnreadable_ = !value.has_value();
}

void Identification::IdentifySiglentModel(const QString& model) {
    auto has = [&](const char* part) { return model.contains(QLatin1String(part)); };
    const QString& fw = r_.fields.firmware;
    auto row = [&](int sub, int delay, bool fiveFields, const QString& panel) {
        S().SiglentSubModel = sub;
        S().ModelSweepDelayMs = delay;
        ReadFirmware(fiveFields);
        r_.panelText = panel + fw;
    };
    // The SSA3000X and the instruments sold under other labels on its base.
    auto ssaBase = [&](qint64 maxFreq, const QString& panel) {
        row(kSiglentSsa, 8000, false, panel);
        SetLevels(S(), -20, 0);
        SetFreqs(S(), 9 * kHz, maxFreq);
        S().SweepPoints = settings_.SSA_Samples;
    };

    if (has("SSA")) {
        ssaBase(3200 * kMHz, QStringLiteral("SIG SSA "));
        if (has("3021")) S().TrackingGeneratorLimits.MaxFreqHz = 2100 * kMHz;
        if (has("3032")) S().TrackingGeneratorLimits.MaxFreqHz = 3200 * kMHz;
        if (has("3075")) S().TrackingGeneratorLimits.MaxFreqHz = 7500 * kMHz;
        if (!firmwareUnreadable_ && (S().FirmwareVersion == VersionToInt(QStringLiteral("2.1.1.1")) ||
                                     S().FirmwareVersion == VersionToInt(QStringLiteral("2.1.1.2")))) {
            r_.memoLines << MessageText(178) << MessageText(179);
            r_.panelLines.push_back({QString(), kMessageRed});
            r_.panelLines.push_back({MessageText(178), kMessageRed});
        }
    }
    if (has("2682")) ssaBase(3200 * kMHz, QStringLiteral("BK 2682 "));
    if (has("2683")) ssaBase(3200 * kMHz, QStringLiteral("BK 2683 "));
    if (has("T3SA3100")) ssaBase(2100 * kMHz, QStringLiteral("T3SA3100 "));
    if (has("T3SA3200")) ssaBase(3200 * kMHz, QStringLiteral("T3SA3200 "));
    if (has("921")) ssaBase(2100 * kMHz, QStringLiteral("SPA921 "));
    if (has("932")) ssaBase(3200 * kMHz, QStringLiteral("SPA932 "));

    if (has("SVA")) {
        row(kSiglentSva, 8000, true, QStringLiteral("SIG SVA-"));
        SetLevels(S(), -20, 0);
        if (has("1075")) SetLevels(S(), -40, 0);
        SetFreqs(S(), 100 * kHz, 3200 * kMHz);
        if (has("1015")) S().TrackingGeneratorLimits.MaxFreqHz = 1500 * kMHz;
        if (has("1032")) S().TrackingGeneratorLimits.MaxFreqHz = 3200 * kMHz;
        if (has("1075")) S().TrackingGeneratorLimits.MaxFreqHz = 7500 * kMHz;
        if (S().FirmwareVersion < VersionToInt5(QStringLiteral("2.2.1.2.5")).value_or(0)) {
            r_.messageBoxes << QStringLiteral(
                "Warning: SVA firmware release is not supported to work with Quorvel. Quorvel is based on "
                "V2.2.1.2.5 ");
        }
    }
    if (has("SHA")) {
        row(kSiglentSva, 8000, true, QStringLiteral("SIG SHA-"));
        SetLevels(S(), -20, 0);
        SetFreqs(S(), 100 * kHz, 3200 * kMHz);
        if (has("851")) S().TrackingGeneratorLimits.MaxFreqHz = 3600 * kMHz;
        if (has("852")) S().TrackingGeneratorLimits.MaxFreqHz = 7500 * kMHz;
        if (has("862")) S().TrackingGeneratorLimits.MaxFreqHz = 7500 * kMHz;
    }
    if (has("SSA") && has("Plus")) {
        row(kSiglentSsaPlus, 2000, true, QStringLiteral("SIG SSAP-"));
        SetLevels(S(), -20, 0);
        if (has("3075")) SetLevels(S(), -40, 0);
        SetFreqs(S(), 9 * kHz, 3200 * kMHz);
        if (has("3015")) SetFreqs(S(), 100 * kHz, 1500 * kMHz);
        if (has("3021")) SetFreqs(S(), 100 * kHz, 2100 * kMHz);
        if (has("3032")) SetFreqs(S(), 100 * kHz, 3200 * kMHz);
        if (has("3075")) SetFreqs(S(), 100 * kHz, 7500 * kMHz);
    }
    if (has("SSA") && has("-R")) {
        row(kSiglentSsaR, 2000, true, QStringLiteral("SIG SSAR-"));
        S().RealTimeCapable = true;
        SetLevels(S(), -20, 0);
        if (has("3032") || has("3050") || has("3075")) SetLevels(S(), -40, 0);
        SetFreqs(S(), 9 * kHz, 3200 * kMHz);
        if (has("3032")) SetFreqs(S(), 100 * kHz, 3200 * kMHz);
        if (has("3050")) SetFreqs(S(), 100 * kHz, 5000 * kMHz);
        if (has("3075")) SetFreqs(S(), 100 * kHz, 7500 * kMHz);
    }
    for (const char* ssa5k : {"SSA5083", "SSA5085"}) {
        if (!has(ssa5k)) continue;
        row(kSiglentSsa5000, 2000, true, QStringLiteral("SIG SSA5K-"));
        S().RealTimeCapable = true;
        SetLevels(S(), -40, 0);
        SetFreqs(S(), 100 * kHz, 1 * kGHz);
    }
    for (const char* esa : {"ESA3G", "ESA5G", "ESA7G"}) {
        if (!has(esa)) continue;
        row(kSiglentSsaPlus, 2000, true, QStringLiteral("SIG ") + QLatin1String(esa) + QLatin1Char('-'));
        S().TrackingGeneratorLimits.MinLevelDbm = -20;
    }
    for (const char* resa : {"RESA3G", "RESA5G", "RESA7G"}) {
        if (!has(resa)) continue;
        row(kSiglentSsaR, 2000, true, QStringLiteral("SIG ") + QLatin1String(resa) + QLatin1Char('-'));
        S().RealTimeCapable = true;
        S().TrackingGeneratorLimits.MinLevelDbm = -40;
    }
}

void Identification::IdentifyUniTModel() {
    for (const auto& [name, sub] : {std::pair{"UTS3036", kUniTUts3000}, std::pair{"UTS3021", kUniTUts3000},
                                    std::pair{"UTS1032", kUniTUts1000}, std::pair{"UTS1015", kUniTUts1000}}) {
        if (!reply_.contains(QLatin1String(name))) continue;
        r_.panelText = QLatin1String(name) + QLatin1Char(' ') + r_.fields.firmware;
        S().UnitSubModel = sub;
    }
}

void Identification::CompleteFamily() {
    if (S().InstrumentFamily == kFamilyNone) return;
    const AnalyzerProfile& profile = ProfileFor(S().InstrumentFamily);
    if (profile.sweepDelayMs != kSweepDelayOfModelRows) S().ModelSweepDelayMs = profile.sweepDelayMs;
    if (profile.panelText) {
        r_.panelText = QLatin1String(profile.panelText);
        if (profile.panelWithFirmware) *r_.panelText += r_.fields.firmware;
    }
    if (profile.zeroSpanOptions) {
        if (const auto options = profile.zeroSpanOptions(S())) r_.zeroSpan = *options;
    }
}

}  // namespace

IdentityFields SplitIdentity(const QString& reply, const QString& firmwareDefault) {
    IdentityFields f;
    f.firmware = firmwareDefault;
    QString text = reply;
    text.remove(QLatin1Char(' '));
    while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r'))) text.chop(1);
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() < 2) return f;
    f.maker = parts[0];
    f.model = parts[1];
    if (parts.size() > 2) f.serial = parts[2];
    if (parts.size() > 3) f.firmware = parts[3];
    return f;
}

IdentificationResult IdentifyAnalyzer(const QString& reply, const Settings& settings,
                                      const InstrumentState& previous) {
    return Identification(reply, settings, previous).Run();
}

QString UnsupportedDeviceText(const QString& reply) {
    const QString br = QStringLiteral("\n\r");
    return MessageText(306) + br + QLatin1String(kQuorvelVersionText) + br + reply + br + br +
           MessageText(307);
}

}  // namespace quorvel
