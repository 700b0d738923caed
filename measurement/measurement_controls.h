#pragma once

// The measurement controls beside the chart: the reference-level and peak-count spin buttons,
// the preamplifier and VBW radio buttons, the tracking generator, the fader tab, "Fader
// compensation", "Clr Zero" and "EMI(ZeroSpan)". Headless handlers; the main window's binding
// forwards the clicks. The switches they set live in the instrument layer's MeasurementSwitches
// (read by the command layer) and in MeasurementState.

namespace quorvel {

struct MeasurementContext;
struct ProjectState;

class MeasurementControls {
  public:
    explicit MeasurementControls(MeasurementContext& m) : m_(m) {}

    // The project state whose stamp the window caption carries (not owned; the root sets it once
    // the project code exists). Without it the caption is the program's name alone.
    void SetProjectState(const ProjectState* project) { project_ = project; }

    // "RefLev" (SpinButton1): the down arrow raises the analyzer's reference level by 5 dB, the up
    // arrow lowers it; then the message line 166 and RefLeveldBm saved. Nothing without an analyzer.
    void ReferenceLevelDown();
    void ReferenceLevelUp();
    // SpinButton2: MaxPeaks - 1 (not below 3) or + 1 (at most 21), the select boxes' captions, saved.
    void PeakCountDown();
    void PeakCountUp();
    // "PreAmp": "seg", "on", "off" (RadioButton3..5); "on"/"off" switch the preamplifier at once.
    void PreampSegment();
    void PreampOn();
    void PreampOff();
    // "VBW": "auto" (RadioButton6), "1:3" (RadioButton7).
    void VbwAuto();
    void VbwOneToThree();
    // "Tracking Gen" "On" (CheckBox39).
    void TrackingGeneratorClicked(bool ticked);
    // The fader tab: "fade" (CheckBox36) and "clr" (CheckBox38) exclude each other; "clear last"
    // (Button14) undoes the chosen set's last fade.
    void FadeClicked(bool ticked);
    void ClearFadeClicked(bool ticked);
    void ClearLastFade();
    // "Fader compensation" (CheckBox37).
    void FaderCompensationClicked(bool ticked);
    // "Clr Zero" (Button23).
    void ClearZero();
    // "EMI(ZeroSpan)" (CheckBox21).
    void ZeroSpanClicked();

  private:
    void StepReferenceLevel(double step);

    MeasurementContext& m_;
    const ProjectState* project_ = nullptr;
};

}  // namespace quorvel
