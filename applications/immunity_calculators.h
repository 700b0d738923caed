#pragma once

// The set-up calculators of the immunity window's four pages, as pure functions: the level the
// analyzer must see during calibration and the amplifier power (EN 61000-4-6 CDN and BCI), the
// calibration level (ISO 11452-4 substitution method) and the test current (closed loop). Result
// texts are fixed with 4 significant digits and the program's decimal separator.

#include <QString>

namespace quorvel {

// The test levels: EN 61000-4-6 Level 1, 2, 3 and "Level x" (V) at 0..3; ISO 11452-4 Level I
// to IV and "Level V" (mA) at 4..8. EN pages index by list position, ISO pages by position + 4.
inline constexpr int kImmunityLevelTable[9] = {1, 3, 10, 1, 60, 100, 150, 200, 1};
inline constexpr double kAmPeakAllowanceDb = 5.1;  // 80 % amplitude modulation

struct EnCalculation {
    double calibrationLevel = 0;  // dBm at the analyzer
    double power = 0;             // required amplifier power, dBm
    double watts = 0;
    QString calibrationText;  // Edit1 / Edit3, and the "Calibration Level [dBm]" row
    QString powerText;        // Edit2 / Edit5: "P dBm  =  W W"
};
// U: open-circuit test voltage (V); loss: CDN or injection-probe loss; inputAttenuator: between
// amplifier and CDN; analyzerAttenuator: in front of the analyzer.
EnCalculation CalculateEn61000(double volts, double inputAttenuator, double loss, double analyzerAttenuator);

struct SmCalculation {
    double rms = 0;
    double peak = 0;
    QString rmsText;   // Edit7
    QString peakText;  // Edit4 and the "Calibration Level [dBm]" row
};
SmCalculation CalculateIsoSm(double milliamps, double attenuator, bool am);

struct ClCalculation {
    double peak = 0;
    QString rmsText;   // Edit6
    QString peakText;  // Edit9 and the "Level [mA]" row
};
ClCalculation CalculateIsoCl(double milliamps, bool am);

}  // namespace quorvel
