/*
 * Reads a signal generator's "*IDN?" reply against a fixed model table. ApplyGeneratorModelTable
 * walks every row in order and, for each row whose text the reply contains, writes the generator
 * family and that row's limits into the state. GeneratorPanelText builds the status-bar text from
 * the reply's comma-separated fields.
 */
#include "instruments/generator_models.h"

#include <QStringList>

#include "instruments/family_codes.h"

namespace quorvel {

namespace {

constexpr qint64 kGHz = 1000000000LL;

constexpr GeneratorModelRow kRows[] = {
    {"SSG3021", -110, 20, 2100000000LL}, {"SSG3032", -110, 20, 3200000000LL},
    {"SSG5040", -130, 26, 6 * kGHz},     {"SSG5060", -130, 26, 6 * kGHz},
    {"SSG5083", -130, 25, 13 * kGHz},    {"SSG5085", -130, 25, 20 * kGHz},
};

constexpr qint64 kMinFreqHz = 9000;

}  // namespace

std::span<const GeneratorModelRow> GeneratorModelTable() {
    return kRows;
}

bool ApplyGeneratorModelTable(const QString& reply, InstrumentState& state) {
    if (!reply.contains(QLatin1String("SSG"))) return false;
    bool matched = false;
    for (const GeneratorModelRow& row : GeneratorModelTable()) {
        if (!reply.contains(QLatin1String(row.test))) continue;
        state.GeneratorFamily = kGeneratorSiglentSsg;
        // Example: a reply holding "SSG3021" gets -110 to 20 dBm and 9000 Hz to 2 100 000 000 Hz;
        // a second matching row would overwrite all four values.
        state.GeneratorLimits = {row.minLevelDbm, row.maxLevelDbm, kMinFreqHz, row.maxFreqHz};
        matched = true;
    }
    return matched;
}

QString GeneratorPanelText(const QString& reply) {
    QString text = reply;
    text.remove(QLatin1Char(' ')).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    const QStringList fields = text.split(QLatin1Char(','));
    if (fields.size() < 2) return {};
    // Example: "A,B,C,D" gives "B D", while "A,B,C" gives just "B".
    return fields.size() > 3 ? fields[1] + QLatin1Char(' ') + fields[3] : fields[1];
}

}  // namespace quorvel
