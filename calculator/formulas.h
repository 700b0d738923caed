#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace tilmora {

// Physical constants of the calculator pages.
inline constexpr double kSpeedOfLight = 3e8;          // m/s, on every page
inline constexpr double kFreeSpaceImpedance = 377.0;  // ohm
inline constexpr double kFieldConstant = 30.0;        // E = sqrt(30 P G) / d
inline constexpr double kTwoPi = 6.283185307179586;
inline constexpr double kNearFieldFactor = 0.62;
inline constexpr double kAntennaFactorConstant = 9.73;
inline constexpr double kWaterPermittivity = 80.0;
inline constexpr double kWaterPermeability = 0.999991;

inline const QString kOutOfRangePrefix = QStringLiteral("Out of range: ");

// Unit and choice lists, in list order.
const QStringList& FrequencyUnits();       // "Hz", "kHz", "MHz", "GHz"
const QStringList& DistanceUnits();        // "m", "km"
const QStringList& PowerUnits();           // "W", "mW", "dBm", "dBW"
const QStringList& WaveFractions();        // "full wave [m]" ... "1/8 wave [m]"
const QStringList& PermittivityEntries();  // "1", "air", "water", ""
const QStringList& PermeabilityEntries();  // "1", "air", "water"
const QStringList& GainUnits();            // "dBi", "num"

// Multiplier to hertz; an entry not in the list leaves the number as hertz.
double FrequencyUnitFactor(const QString& unit);
// Multiplier to metres: "km" gives 1000, anything else 1.
double DistanceUnitFactor(const QString& unit);
// The fraction of a full wave for a fraction-list index (0 = full wave); 0 for an index outside.
double WaveFraction(int index);

// Near-field label texts of the first page.
inline const QString kNearLabel = QStringLiteral("Reactive Near Dist. [m]");
inline const QString kNearLabelSmall = QStringLiteral("Reactive Near Dist. [m]<");
inline const QString kNearLabelLarge = QStringLiteral("Reactive Near Dist. [m]>");

// Defaults of the input boxes and lists.
namespace defaults {
inline const QString kAntennaLength = QStringLiteral("1");
inline const QString kNearFarFrequency = QStringLiteral("144");
inline const QString kNearFarFrequencyUnit = QStringLiteral("MHz");
inline const QString kDistanceUsed = QStringLiteral("10");
inline const QString kDistanceSpecified = QStringLiteral("1");
inline const QString kLossDistance = QStringLiteral("10");
inline const QString kLossDistanceUnit = QStringLiteral("km");
inline const QString kLossFrequency = QStringLiteral("144");
inline const QString kLossFrequencyUnit = QStringLiteral("kHz");
inline const QString kTransmitGain = QStringLiteral("0");
inline const QString kReceiveGain = QStringLiteral("0");
inline const QString kEirpPower = QStringLiteral("10");
inline const QString kEirpPowerUnit = QStringLiteral("W");
inline const QString kCableLoss = QStringLiteral("3");
inline const QString kEirpAntennaGain = QStringLiteral("7");
inline const QString kFieldPower = QStringLiteral("2");
inline const QString kFieldGain = QStringLiteral("0");
inline const QString kFieldDistance = QStringLiteral("0.20");
inline const QString kDesiredField = QStringLiteral("100");
inline const QString kDesiredFieldGain = QStringLiteral("7");
inline const QString kDesiredFieldDistance = QStringLiteral("1");
inline const QString kWaveFrequency = QStringLiteral("144");
inline const QString kWaveFrequencyUnit = QStringLiteral("MHz");
inline const QString kPermittivity = QStringLiteral("1");
inline const QString kPermeability = QStringLiteral("1");
inline const QString kFactorFrequency = QStringLiteral("144");
inline const QString kFactorFrequencyUnit = QStringLiteral("MHz");
inline const QString kFactorGain = QStringLiteral("1");
inline const QString kFactorGainUnit = QStringLiteral("dBi");
inline const QString kBeamwidth = QStringLiteral("45");
inline const QString kBeamDistance = QStringLiteral("1");
}  // namespace defaults

// What one Calculate click gives: results, a message naming the box that could not be held, or
// nothing (unreadable input, unmet guard, or a result that is not a finite number).
struct PageResult {
    enum class Kind { Results, OutOfRange, NoResult };
    Kind kind = Kind::NoResult;
    QString outOfRangeText;  // the failing box's own text
    std::vector<double> values;
    bool smallAntenna = false;  // near-field page: D <= lambda/2

    QString Message() const { return kOutOfRangePrefix + outOfRangeText; }
    bool HasResults() const { return kind == Kind::Results; }
};

// Page "Near Field - Far Field": values {lambda, near distance, far field}. The frequency is read first.
PageResult CalcNearFarField(const QString& length, const QString& frequency, const QString& frequencyUnit);
// Page "Emmision Limit Conversion": values {offset dB}.
PageResult CalcEmissionLimit(const QString& distanceUsed, const QString& distanceSpecified);
// Page "Free Space Loss": values {FSPL dB}.
PageResult CalcFreeSpaceLoss(const QString& distance, const QString& distanceUnit, const QString& frequency,
                             const QString& frequencyUnit, const QString& transmitGain,
                             const QString& receiveGain);
// Page "EIRP": values {dBm, W, mW}.
PageResult CalcEirp(const QString& power, const QString& powerUnit, const QString& cableLoss,
                    const QString& antennaGain);
// Page "Field Intensity", field from power: values {E V/m, S W/m2}.
PageResult CalcFieldFromPower(const QString& power, const QString& gain, const QString& distance);
// Page "Field Intensity", power for a desired field: values {P W}.
PageResult CalcPowerForField(const QString& field, const QString& gain, const QString& distance);
// Page "Freq Wavelength": values {full wavelength}; multiply by WaveFraction for the shown result.
PageResult CalcWavelength(const QString& frequency, const QString& frequencyUnit, const QString& permittivity,
                          const QString& permeability);
// Page "Antenna Factor": values {AF dB/m}.
PageResult CalcAntennaFactor(const QString& frequency, const QString& frequencyUnit, const QString& gain,
                             const QString& gainUnit);
// Page "Antenna Beam": values {coverage m}.
PageResult CalcAntennaBeam(const QString& beamwidth, const QString& distance);

}  // namespace tilmora
