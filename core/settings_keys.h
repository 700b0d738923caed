#pragma once

// The key tables of the two settings files: for every key its section, name, type, built-in
// default and the Settings member it fills. The readers, the defaults, SaveAllOptions and the
// single-key writer all run over these tables, so each key is described exactly once.

#include <QString>

#include <limits>
#include <span>
#include <variant>

#include "core/settings.h"

namespace quorvel {

enum class SettingType { Constant, Bool, Integer, Double, Text };

using SettingMember =
    std::variant<std::monostate, bool Settings::*, int Settings::*, double Settings::*, QString Settings::*>;
using SettingDefault = std::variant<std::monostate, bool, int, double, const char*>;

// The numbers a key takes from a file, from below; SettingKey::upTo bounds them from above. A value
// outside is refused at the read: the member keeps its value, and a red line names the key.
enum class SettingRange {
    Any,
    Positive,     // above 0 and finite
    NotNegative,  // 0 or above
};

struct SettingKey {
    const char* section;
    const char* key;
    SettingMember member;     // monostate for constant rows
    SettingDefault def;       // built-in default; for constant rows the text always written
    bool readBack = true;     // false: written, never read (build stamp, Fast_Measure)
    int infoWhenChanged = 0;  // catalogue text added (black) when the file differs from the default
    SettingRange range = SettingRange::Any;
    double upTo = std::numeric_limits<double>::infinity();  // the largest value taken

    SettingType Type() const;
};

// "quorvel.ini" in the order SaveAllOptions writes it, [Ver] first. The start-up reader takes the
// rows with readBack set; no key's default depends on another key, so one order serves both.
std::span<const SettingKey> UserSettingKeys();

// "emc_set.ini" in reading order.
std::span<const SettingKey> ExpertSettingKeys();

// The "quorvel.ini" row of a key (names compare regardless of case); nullptr when there is none.
const SettingKey* FindUserSettingKey(const QString& key);

// Puts the members of the rows at their built-in defaults.
void ApplyDefaults(Settings& settings, std::span<const SettingKey> keys);

}  // namespace quorvel
