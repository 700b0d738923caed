/*
 * Adapts the RF coverage frame's GPS group to the fix query's interface. The three flags are read
 * from the frame's check boxes at each call, so every answer reflects the boxes as they stand at
 * that moment. Fix fields, the fix status and map points go straight to the frame's edits and
 * methods, and nothing is kept here.
 */
#include "app/coverage_fix_link.h"

#include <QApplication>
#include <QCheckBox>

#include "core/ui/coverage_frame.h"
#include "platform/widgets/ui/labeled_edit.h"

namespace quorvel {

bool CoverageFrameFixLink::SimulateMoving() {
    return frame_.Gps().simulateMoving->isChecked();
}

bool CoverageFrameFixLink::BeepOn() {
    return frame_.Gps().beep->isChecked();
}

bool CoverageFrameFixLink::SkipNonMoving() {
    return frame_.Gps().skipNonMoving->isChecked();
}

void CoverageFrameFixLink::SetFixField(FixField field, const QString& text) {
    const CoverageGpsControls& gps = frame_.Gps();
    LabeledEdit* edit = nullptr;
    switch (field) {
        case FixField::Utc:
            edit = gps.utc;
            break;
        case FixField::Date:
            edit = gps.date;
            break;
        case FixField::SpeedKmh:
            edit = gps.speed;
            break;
        case FixField::LatDec:
            edit = gps.latDec;
            break;
        case FixField::LonDec:
            edit = gps.lonDec;
            break;
        case FixField::NS:
            edit = gps.ns;
            break;
        case FixField::EW:
            edit = gps.ew;
            break;
    }
    // A field value outside the seven cases leaves edit null, and the text is then dropped.
    if (edit) edit->SetText(text);
}

void CoverageFrameFixLink::SetFixStatus(const QString& text, bool fix) {
    frame_.SetFixStatus(text, fix);
}

void CoverageFrameFixLink::AddMapPoint(double longitude, double latitude) {
    frame_.AddMapPoint(longitude, latitude);
}

// The pitch and length are ignored.
void CoverageFrameFixLink::Beep(int, int) {
    QApplication::beep();
}

}  // namespace quorvel
