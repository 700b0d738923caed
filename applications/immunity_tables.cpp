/*
 * Bounds-checked access to the frepow tables, whose entry 0 holds the point count as text, and the
 * start ranges of the four pages.
 */
#include "applications/immunity_tables.h"

#include "core/number_format.h"

namespace quorvel {

int FrepowTable::Count() const {
    const std::optional<int> n = ParsePlainInt(entries_[0].f.trimmed());
    return n && *n >= 0 && *n <= kImmunityTablePoints ? *n : 0;
}

frepow& FrepowTable::operator[](int i) {
    // A negative index or one above 1000 gets a scratch entry, cleared on each such call, so a
    // stray write lands where no reader looks.
    if (i < 0 || i > kImmunityTablePoints) {
        scratch_ = frepow{};
        return scratch_;
    }
    return entries_[static_cast<size_t>(i)];
}

const frepow& FrepowTable::operator[](int i) const {
    return i < 0 || i > kImmunityTablePoints ? scratch_ : entries_[static_cast<size_t>(i)];
}

void ImmunityTables::ResetRanges() {
    for (int page = 0; page < kImmunityPages; ++page) {
        // The two ISO pages get 1 MHz to 400 MHz, CDN and BCI 150 kHz to 80 MHz; a setup's fix
        // starts at start, a calibration's stays empty.
        const bool iso = page >= kPageIsoSm;
        const QString start = iso ? QStringLiteral("1000000") : QStringLiteral("150000");
        const QString stop = iso ? QStringLiteral("400000000") : QStringLiteral("80000000");
        CalibrationRanges[static_cast<size_t>(page)] = {start, stop, QString()};
        ImmunitySetups[static_cast<size_t>(page)] = {start, stop, start};
    }
}

}  // namespace quorvel
