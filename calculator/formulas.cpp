/*
 * Turns the texts of a page's boxes into results for radio formulas: near and far field, distance
 * scaling of an emission limit, free-space loss, EIRP, field strength and power, wavelength in a
 * medium, antenna factor and beam width. Each Calc function reads its boxes in a fixed order
 * through one InputReader, converting units along the way with ScaleBy or its own lambda. It then
 * asks Stop for an early outcome: an out-of-range result naming the first failing text, or a
 * default result when some box was unreadable. Only when every box was read does it apply its own
 * guards, returning a default PageResult when they fail, and pass its values to Results, which
 * drops any set holding a non-finite number. The unit texts that the factor functions match are
 * the same ones that appear in the static lists.
 */
#include "calculator/formulas.h"

#include <cmath>
#include <functional>
#include <optional>

#include "calculator/number_format.h"

namespace tilmora {

// Each list is a function-local static, built on the first call and returned by reference, so
// every caller shares one instance.
const QStringList& FrequencyUnits() {
    static const QStringList list{"Hz", "kHz", "MHz", "GHz"};
    return list;
}
const QStringList& DistanceUnits() {
    static const QStringList list{"m", "km"};
    return list;
}
const QStringList& PowerUnits() {
    static const QStringList list{"W", "mW", "dBm", "dBW"};
    return list;
}
const QStringList& WaveFractions() {
    static const QStringList list{"full wave [m]", "3/4 wave [m]", "5/8 wave [m]",
                                  "1/2 wave [m]",  "1/4 wave [m]", "1/8 wave [m]"};
    return list;
}
const QStringList& PermittivityEntries() {
    static const QStringList list{"1", "air", "water", ""};
    return list;
}
const QStringList& PermeabilityEntries() {
    static const QStringList list{"1", "air", "water"};
    return list;
}
const QStringList& GainUnits() {
    static const QStringList list{"dBi", "num"};
    return list;
}

double FrequencyUnitFactor(const QString& unit) {
    if (unit == QLatin1String("kHz")) return 1e3;
    if (unit == QLatin1String("MHz")) return 1e6;
    if (unit == QLatin1String("GHz")) return 1e9;
    return 1.0;
}

// Only "km" scales. "m" and every other text give 1.
double DistanceUnitFactor(const QString& unit) {
    return unit == QLatin1String("km") ? 1000.0 : 1.0;
}

// The order follows WaveFractions, so index 2 gives 0.625. An index outside 0..5 gives 0 rather
// than failing.
double WaveFraction(int index) {
    static const double fractions[] = {1.0, 3.0 / 4.0, 5.0 / 8.0, 1.0 / 2.0, 1.0 / 4.0, 1.0 / 8.0};
    return index >= 0 && index < 6 ? fractions[index] : 0.0;
}

namespace {

// Reads a page's boxes in order. The first box that cannot be held ends the reading with its text
// for the message; unreadable boxes are noted and reading goes on, so a later box can still report.
class InputReader {
  public:
    using Convert = std::function<std::optional<double>(double)>;

    // A box whose errors are reported. A conversion that gives no finite number counts as out of range.
    double Read(const QString& text, const Convert& convert = {}) {
        // Once stopped, later boxes are not parsed and return 0, so the stored text always belongs
        // to the first box that failed.
        if (stopped_) return 0.0;
        const NumberReading reading = ReadNumber(text);
        // An unreadable box does not stop the reading, so a later out-of-range box still gets its
        // message, because Stop checks stopped_ first.
        if (reading.status == ReadStatus::Unreadable) {
            unreadable_ = true;
            return 0.0;
        }
        std::optional<double> value = reading.value;
        // The conversion runs only on an Ok reading. An OutOfRange reading goes straight to the
        // stop branch unconverted.
        if (reading.status == ReadStatus::Ok && convert) value = convert(reading.value);
        // A conversion that returns nullopt, infinity or NaN is reported like an out-of-range
        // text. For example, 0 W on the EIRP page is reported with the power box's text.
        if (reading.status == ReadStatus::OutOfRange || !value || !std::isfinite(*value)) {
            stopped_ = true;
            failedText_ = text;
            return 0.0;
        }
        return *value;
    }

    // A list entry whose errors are ignored: any failure only means no result.
    double ReadSilently(const QString& text) {
        // No status here ever stops the reading. Even an OutOfRange text only marks the page
        // unreadable, so Stop gives a default result with no message, and the raw value is still
        // returned.
        const NumberReading reading = ReadNumber(text);
        if (reading.status != ReadStatus::Ok) unreadable_ = true;
        return reading.value;
    }

    // This lets a caller reject a value that read fine but went bad afterwards, as the dBi
    // conversion can.
    void Fail() { unreadable_ = true; }

    // The outcome so far, or nothing when the page may go on to its guards and formulas.
    std::optional<PageResult> Stop() const {
        // Out of range takes priority over unreadable. nullopt means every box was read.
        PageResult result;
        if (stopped_) {
            result.kind = PageResult::Kind::OutOfRange;
            result.outOfRangeText = failedText_;
            return result;
        }
        if (unreadable_) return result;
        return std::nullopt;
    }

  private:
    bool stopped_ = false;
    bool unreadable_ = false;
    QString failedText_;
};

// The scaling itself never fails. A product that overflows to infinity is caught by the finite
// check in Read.
InputReader::Convert ScaleBy(double factor) {
    return [factor](double v) { return std::optional<double>(v * factor); };
}

PageResult Results(std::vector<double> values) {
    PageResult result;
    for (double v : values) {
        // A single non-finite value discards the whole set and leaves the default result.
        if (!std::isfinite(v)) return result;  // e.g. log of zero: nothing sensible to show
    }
    result.kind = PageResult::Kind::Results;
    result.values = std::move(values);
    return result;
}

}  // namespace

PageResult CalcNearFarField(const QString& length, const QString& frequency, const QString& frequencyUnit) {
    InputReader reader;
    // Frequency is read before length, so when both boxes are out of range, the frequency text is
    // the one reported.
    const double f = reader.Read(frequency, ScaleBy(FrequencyUnitFactor(frequencyUnit)));
    const double d = reader.Read(length);
    if (auto stop = reader.Stop()) return *stop;
    if (!(f > 0 && d > 0)) return {};

    const double lambda = kSpeedOfLight / f;
    // The antenna counts as small when its length is at most half a wavelength. For example, a
    // length of 1 with a lambda of 3 is small (1 <= 1.5), and the near distance becomes lambda /
    // kTwoPi.
    const bool small = d <= lambda / 2;
    const double nearDistance = small ? lambda / kTwoPi : kNearFieldFactor * std::sqrt(d * d * d / lambda);
    PageResult result = Results({lambda, nearDistance, 2 * d * d / lambda});
    result.smallAntenna = small;
    return result;
}

PageResult CalcEmissionLimit(const QString& distanceUsed, const QString& distanceSpecified) {
    InputReader reader;
    const double du = reader.Read(distanceUsed);
    const double ds = reader.Read(distanceSpecified);
    if (auto stop = reader.Stop()) return *stop;
    // Only ds is guarded. A du of 0 gives log10(0) = -inf and a negative du gives NaN, and Results
    // turns both into no result. For example, du 3 and ds 10 give 20·log10(0.3) ≈ -10.46.
    if (!(ds > 0)) return {};
    return Results({20 * std::log10(du / ds)});
}

PageResult CalcFreeSpaceLoss(const QString& distance, const QString& distanceUnit, const QString& frequency,
                             const QString& frequencyUnit, const QString& transmitGain,
                             const QString& receiveGain) {
    InputReader reader;
    const double d = reader.Read(distance, ScaleBy(DistanceUnitFactor(distanceUnit)));
    const double f = reader.Read(frequency, ScaleBy(FrequencyUnitFactor(frequencyUnit)));
    const double gt = reader.Read(transmitGain);
    const double gr = reader.Read(receiveGain);
    if (auto stop = reader.Stop()) return *stop;
    // Negative gains are rejected, not subtracted, and the page gives the default result.
    if (!(d > 0 && f > 0 && gt >= 0 && gr >= 0)) return {};
    const double constantTerm = 20 * std::log10(2 * kTwoPi / kSpeedOfLight);  // -147.5582 dB
    return Results({20 * std::log10(d) + 20 * std::log10(f) + constantTerm - gt - gr});
}

PageResult CalcEirp(const QString& power, const QString& powerUnit, const QString& cableLoss,
                    const QString& antennaGain) {
    InputReader reader;
    // W and mW are converted to dBm: 1 W gives 10·log10(1/0.001) = 30, and 100 mW becomes 0.1 W
    // and gives 20. dBW adds 30. "dBm" and any other unit pass through unchanged.
    const double p = reader.Read(power, [&powerUnit](double v) -> std::optional<double> {
        if (powerUnit == QLatin1String("W") || powerUnit == QLatin1String("mW")) {
            if (v <= 0) return std::nullopt;  // no logarithm of zero or less
            const double watts = powerUnit == QLatin1String("W") ? v : v / 1000;
            return 10 * std::log10(watts / 0.001);
        }
        if (powerUnit == QLatin1String("dBW")) return v + 30;
        return v;
    });
    const double loss = reader.Read(cableLoss);
    const double gain = reader.Read(antennaGain);
    if (auto stop = reader.Stop()) return *stop;
    // Loss and gain have no guard: any readable values give a result. For example, 30 - 2 + 6 = 34
    // dBm gives 10^3.4 ≈ 2512 mW, which is about 2.512 W.
    const double eirp = p - loss + gain;
    const double milliwatts = std::pow(10.0, eirp / 10);
    return Results({eirp, milliwatts / 1000, milliwatts});
}

PageResult CalcFieldFromPower(const QString& power, const QString& gain, const QString& distance) {
    InputReader reader;
    const double p = reader.Read(power);
    const double g = reader.Read(gain);
    const double d = reader.Read(distance);
    if (auto stop = reader.Stop()) return *stop;
    if (!(d > 0)) return {};
    // The gain is turned from dB to linear by 10^(g/10). A negative power makes the square root
    // NaN, which Results drops.
    const double e = std::sqrt(kFieldConstant * p * std::pow(10.0, g / 10)) / d;
    return Results({e, e * e / kFreeSpaceImpedance});
}

PageResult CalcPowerForField(const QString& field, const QString& gain, const QString& distance) {
    InputReader reader;
    const double e = reader.Read(field);
    const double g = reader.Read(gain);
    const double d = reader.Read(distance);
    if (auto stop = reader.Stop()) return *stop;
    if (!(d > 0)) return {};
    // This inverts CalcFieldFromPower: squaring e = sqrt(K·p·G)/d gives p = e²d²/(K·G), so feeding
    // that page's field back in returns its power.
    return Results({e * e * d * d / (kFieldConstant * std::pow(10.0, g / 10))});
}

namespace {

// "air" and "water" stand for their values; the empty entry and unreadable texts give no value.
double ReadMaterial(InputReader& reader, const QString& text, double waterValue) {
    // Only exact, lowercase names are matched. Every other text, the empty entry included, goes
    // through ReadSilently and can only mark the page unreadable.
    if (text == QLatin1String("air")) return 1.0;
    if (text == QLatin1String("water")) return waterValue;
    return reader.ReadSilently(text);
}

}  // namespace

PageResult CalcWavelength(const QString& frequency, const QString& frequencyUnit, const QString& permittivity,
                          const QString& permeability) {
    InputReader reader;
    const double f = reader.Read(frequency, ScaleBy(FrequencyUnitFactor(frequencyUnit)));
    const double er = ReadMaterial(reader, permittivity, kWaterPermittivity);
    const double mr = ReadMaterial(reader, permeability, kWaterPermeability);
    if (auto stop = reader.Stop()) return *stop;
    if (!(f > 0 && er > 0 && mr > 0)) return {};
    return Results({kSpeedOfLight / f / std::sqrt(er * mr)});
}

PageResult CalcAntennaFactor(const QString& frequency, const QString& frequencyUnit, const QString& gain,
                             const QString& gainUnit) {
    InputReader reader;
    const double f = reader.Read(frequency, ScaleBy(FrequencyUnitFactor(frequencyUnit)));
    // Gain is read silently, so an unreadable gain gives an empty page rather than an out-of-range
    // message. A dBi value is made linear, so 3 dBi becomes about 2.
    double g = reader.ReadSilently(gain);
    if (gainUnit == QLatin1String("dBi")) g = std::pow(10.0, g / 10);
    // A dBi value large enough to overflow becomes infinity here and is marked as a failure.
    if (!std::isfinite(g)) reader.Fail();
    if (auto stop = reader.Stop()) return *stop;
    if (!(f > 0 && g > 0)) return {};
    const double lambda = kSpeedOfLight / f;
    return Results({20 * std::log10(kAntennaFactorConstant / (lambda * std::sqrt(g)))});
}

PageResult CalcAntennaBeam(const QString& beamwidth, const QString& distance) {
    InputReader reader;
    const double theta = reader.Read(beamwidth);
    const double d = reader.Read(distance);
    if (auto stop = reader.Stop()) return *stop;
    // The beamwidth is in degrees and must lie strictly between 0 and 180, where the tangent of
    // the half angle is finite. For example, 60° at a distance of 10 gives 2·10·tan(30°) ≈ 11.55.
    if (!(theta > 0 && theta < 180 && d > 0)) return {};
    return Results({2 * d * std::tan(theta / 2 * M_PI / 180)});
}

}  // namespace tilmora
