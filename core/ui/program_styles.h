#pragma once

// The program's visual styles, one per name of ProgramStyleNames() (core/calculator_launcher.h):
// "Windows" is Qt's plain Windows style in its own colours; every other name is Qt's Fusion style
// with a palette of its own. A style looks like the calculator's style of the same name, so the
// calculator started in the program's style matches it.

#include <QPalette>
#include <QString>

#include <optional>

namespace quorvel {

struct ProgramStyleLook {
    QString qtStyle;  // a key of QStyleFactory
    QPalette palette;
};

// The look of a name of ProgramStyleNames(); nothing for any other name.
std::optional<ProgramStyleLook> LookOfProgramStyle(const QString& name);

// Applies the style to the whole program: its Qt style (kept when it is the one in use) and its
// palette. False, and nothing changed, for a name the list does not hold or a Qt style that cannot
// be made.
bool ApplyProgramStyle(const QString& name);

}  // namespace quorvel
