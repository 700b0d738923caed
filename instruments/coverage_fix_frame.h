#pragma once

// What RD RMC (the GPS fix query, ConnectionController::ReadGpsFix) touches of the RF coverage
// frame (Frame141, a window of a higher layer): the fields it writes, the status colour, the map
// point, the beep and the three boxes it reads. The composition root implements it on the frame;
// the default has no frame.

#include <QString>

namespace quorvel {

enum class FixField {
    Utc,       // LabeledEdit1 "UTC"
    Date,      // LabeledEdit3 "Date"
    SpeedKmh,  // LabeledEdit6 "Speed [km/h]"
    LatDec,    // LabeledEdit10 "Lat dec"
    LonDec,    // LabeledEdit11 "Lon dec"
    NS,        // LabeledEdit18 "NS"
    EW,        // LabeledEdit19 "EW"
};

class CoverageFixFrame {
  public:
    virtual ~CoverageFixFrame() = default;
    // The boxes: CheckBox1 "simulate moving", CheckBox2 "Beep", CheckBox21 "skip non moving".
    virtual bool SimulateMoving() = 0;
    virtual bool BeepOn() = 0;
    virtual bool SkipNonMoving() = 0;
    virtual void SetFixField(FixField field, const QString& text) = 0;
    // LabeledEdit2 "Status": "fix" on green, "nofix" on red.
    virtual void SetFixStatus(const QString& text, bool fix) = 0;
    // One point of the map series Series1 (x longitude, y latitude; red, no label).
    virtual void AddMapPoint(double longitude, double latitude) = 0;
    virtual void Beep(int frequencyHz, int durationMs) = 0;
};

class NoCoverageFixFrame : public CoverageFixFrame {
  public:
    bool SimulateMoving() override { return false; }
    bool BeepOn() override { return false; }
    bool SkipNonMoving() override { return false; }
    void SetFixField(FixField, const QString&) override {}
    void SetFixStatus(const QString&, bool) override {}
    void AddMapPoint(double, double) override {}
    void Beep(int, int) override {}
};

}  // namespace quorvel
