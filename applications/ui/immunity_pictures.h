#pragma once

// The set-up pictures of the immunity calculator pages, drawn as SVG: boxes for the devices,
// joined by the signal path, with the page's attenuators and loads.

#include <QByteArray>

class QLabel;

namespace quorvel {

QByteArray CdnSetupPicture();
QByteArray BciSetupPicture();
// ISO 11452-4 substitution method, calibration step 1 (coupler forward) and step 2 (reversed).
QByteArray SubstitutionStep1Picture();
QByteArray SubstitutionStep2Picture();
QByteArray ClosedLoopPicture();

// Shows a picture in a label at its own size (drawn when the label is first shown).
void ShowPicture(QLabel* label, const QByteArray& svg);

}  // namespace quorvel
