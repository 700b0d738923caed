#pragma once

#include <QPalette>
#include <QString>

namespace tilmora {

// The look of one named style: a Qt style and a palette.
struct NamedStyle {
    QString qtStyle;  // key for QStyleFactory
    QPalette palette;
};

// The look for a name of StyleNames(); false for any other name.
bool LookupNamedStyle(const QString& name, NamedStyle& style);

// Applies a named style to the whole application. False (nothing changed) when the name is not a
// known style or its Qt style cannot be created.
bool ApplyNamedStyle(const QString& name);

}  // namespace tilmora
