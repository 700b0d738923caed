#pragma once

// The signal generators Connect SG knows, tested on the whole "*IDN?" reply.

#include <QString>
#include <QtGlobal>

#include <span>

#include "instruments/instrument_state.h"

namespace quorvel {

struct GeneratorModelRow {
    const char* test;  // contained in the reply
    int minLevelDbm;
    int maxLevelDbm;
    qint64 maxFreqHz;
};

// Every row sets the Siglent SSG family, 9 kHz as the lowest frequency and its own limits; the rows
// are tried in order and a later match overrides an earlier one.
std::span<const GeneratorModelRow> GeneratorModelTable();

// Applies the table to a reply that contains "SSG" (any other reply matches nothing): sets
// GeneratorFamily and GeneratorLimits of `state` for the last matching row. Returns whether a row
// matched; without a match `state` is left as it was.
bool ApplyGeneratorModelTable(const QString& reply, InstrumentState& state);

// Status-bar panel 4 of a known generator: the model (field 1) and the firmware (field 3) of the
// reply with its blanks and line end removed; the model alone when there is no field 3; empty
// when the reply has fewer than two fields.
QString GeneratorPanelText(const QString& reply);

}  // namespace quorvel
