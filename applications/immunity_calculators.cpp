/*
 * Turns the set-up rows of the immunity pages into levels and display texts; every dBm conversion
 * uses the 50 ohm reference kTenLog50, about 16.99 dB.
 */
#include "applications/immunity_calculators.h"

#include <cmath>

#include "core/number_format.h"

namespace quorvel {

namespace {

constexpr int kSignificant = 4;
const double kTenLog50 = 10 * std::log10(50.0);

QString Fixed(double value, int decimals) {
    return FormatFixed(value, decimals, kSignificant);
}

// A current in mA as dBm into 50 ohm.
double MilliampsToDbm(double milliamps) {
    // 100 mA gives 40 + 16.99 - 30 = 26.99 dBm, the 0.5 W that current puts into 50 ohm.
    return 20 * std::log10(milliamps) + kTenLog50 - 30;
}

}  // namespace

EnCalculation CalculateEn61000(double volts, double inputAttenuator, double loss, double analyzerAttenuator) {
    EnCalculation r;
    // The test voltage gives U/6 across the 50 ohm calibration load.
    const double pcal = 20 * std::log10(volts / 6) - kTenLog50 + 30;
    // With U = 3 V, pcal is 20*log10(0.5) - 16.99 + 30, about 6.99 dBm, so the analyzer should see
    // 12.09 dBm less its attenuator.
    r.calibrationLevel = pcal + kAmPeakAllowanceDb - analyzerAttenuator;
    r.power = pcal + loss + inputAttenuator + kAmPeakAllowanceDb;
    r.watts = std::pow(10.0, (r.power - 30) / 10);
    r.calibrationText = Fixed(r.calibrationLevel, 2);
    r.powerText = Fixed(r.power, 2) + QStringLiteral(" dBm  =  ") + Fixed(r.watts, 2) + QStringLiteral(" W");
    return r;
}

SmCalculation CalculateIsoSm(double milliamps, double attenuator, bool am) {
    SmCalculation r;
    r.rms = MilliampsToDbm(milliamps) - attenuator;
    r.peak = am ? r.rms + kAmPeakAllowanceDb : r.rms;
    r.rmsText = Fixed(r.rms, 2);
    r.peakText = Fixed(r.peak, 2);
    return r;
}

ClCalculation CalculateIsoCl(double milliamps, bool am) {
    ClCalculation r;
    r.peak = milliamps;
    if (am) {
        const double p = MilliampsToDbm(milliamps) + kAmPeakAllowanceDb;
        // Back from dBm to a current: 100 mA with AM becomes 32.09 dBm, 1.618 W, 0.18 A, shown as
        // 180 mA.
        r.peak = std::sqrt(std::pow(10.0, p / 10) / 50 * 0.001) * 1000;
    }
    r.rmsText = Fixed(milliamps, 0);
    r.peakText = Fixed(r.peak, 0);
    return r;
}

}  // namespace quorvel
