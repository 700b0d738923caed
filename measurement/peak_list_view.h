#pragma once

// What the peak lists and the re-measurement do to the main window: the "Peaks" caption, the
// boxes they read and tick, the display of a set's lists, the cursor and the "Measure" entries.
// The main window's binding (measurement/ui) implements it; until it is set the default keeps the
// caption and the boxes' states itself, so the headless code and its tests run the same rules.

#include <QString>
#include <QStringList>

#include <array>

namespace quorvel {

class PeakListView {
  public:
    virtual ~PeakListView() = default;
    // The "Peaks" group (GroupBox4).
    virtual QString PeaksCaption() = 0;
    virtual void SetPeaksCaption(const QString& caption) = 0;
    // "MaxFilter" (CheckBox3) and "Fader compensation" (CheckBox37).
    virtual bool MaxFilterTicked() = 0;
    virtual bool FaderCompensationTicked() = 0;
    // The "select N maxpeaks" boxes CheckBox18 (set 1) and CheckBox19 (set 2); the tick is set
    // without running the box's handler.
    virtual bool SelectBoxTicked(int set) = 0;
    virtual void SetSelectBoxTicked(int set, bool ticked) = 0;
    // The set's peak and quasi-peak lists, their selection and its print grid changed.
    virtual void ShowPeakResults(int set) = 0;
    // The hourglass on or off.
    virtual void SetBusyCursor(bool busy) = 0;
    // The peak lists' "Measure (consider drift)" and "Measure (ignore drift)" entries.
    virtual void SetMeasureEntriesEnabled(bool enabled) = 0;
};

class HeadlessPeakListView : public PeakListView {
  public:
    QString caption = QStringLiteral("Peaks Set1");
    bool maxFilter = false;
    bool faderCompensation = false;
    std::array<bool, 2> selectBoxes{};
    bool measureEntries = true;

    QString PeaksCaption() override { return caption; }
    void SetPeaksCaption(const QString& text) override { caption = text; }
    bool MaxFilterTicked() override { return maxFilter; }
    bool FaderCompensationTicked() override { return faderCompensation; }
    bool SelectBoxTicked(int set) override { return selectBoxes[set == 1 ? 0 : 1]; }
    void SetSelectBoxTicked(int set, bool ticked) override { selectBoxes[set == 1 ? 0 : 1] = ticked; }
    void ShowPeakResults(int) override {}
    void SetBusyCursor(bool) override {}
    void SetMeasureEntriesEnabled(bool enabled) override { measureEntries = enabled; }
};

// The receiver link's parts that the receiver's re-measurement uses. The receiver code implements
// it; the default answers nothing.
class RemeasureReceiver {
  public:
    virtual ~RemeasureReceiver() = default;
    // The last reply of the receiver, taken (the link keeps no copy).
    virtual QString TakeReceiverReply() = 0;
    // "set3db"/"set6db" program the filter for the bandwidth; "show3db"/"show6db" describe it.
    virtual QString VoskFilterCommand(const QString& command, const QString& rbw, int waitMs) = 0;
    virtual void ShowReceiverScreenLines(const QStringList& lines) = 0;
};

class NoRemeasureReceiver : public RemeasureReceiver {
  public:
    QString TakeReceiverReply() override { return {}; }
    QString VoskFilterCommand(const QString&, const QString&, int) override { return {}; }
    void ShowReceiverScreenLines(const QStringList&) override {}
};

}  // namespace quorvel
