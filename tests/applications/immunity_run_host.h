/*
 * Stands in for the immunity window during test runs by storing every call the run makes in public
 * fields. Getters such as TestValue, Page and SmItem return what the test stored, so a test
 * scripts the rows and choices before a run and reads the memo, labels, buttons, progress and
 * mode-entry history afterwards. It also serves as the Mode entries menu that the fixture hands to
 * the source work.
 */
#pragma once

// The immunity window as the test runs see it: every text, button state and row in memory.

#include <QString>
#include <QStringList>

#include <map>
#include <vector>

#include "applications/immunity_run.h"

namespace quorvel {

// Also the Mode entries as the tests hold the signal source (set as the busy state's SourceWork menu).
class RecordingHost : public ImmunityRunHost, public SourceModeMenu {
  public:
    void AddMemoLine(const QString& line) override { memo << line; }
    void SetLabel1(const QString& t) override { label1 = t; }
    void SetLabel2(const QString& t) override { label2 = t; }
    void SetRunButtons(const ImmunityButtonStates& s) override { buttons = s; }
    void SetDirectionImage(int image) override { directionImage = image; }
    void SetProgressRange(int minimum, int maximum) override {
        progressMin = minimum;
        progressMax = maximum;
    }
    void SetProgressPosition(int position) override { progress = position; }
    // A row the test did not set reads as an empty string, not as a missing value.
    QString TestValue(int row) const override {
        const auto it = rows.find(row);
        return it == rows.end() ? QString() : it->second;
    }
    int Page() const override { return page; }
    int SmItem() const override { return smItem; }
    bool TgOnDuringPause() const override { return tgOnDuringPause; }
    bool CurrentMonitoring() const override { return monitoring; }
    // Only the first flag is kept, appended so the order of disable and enable is visible; a run
    // that disables the entries and gives them back leaves {false, true}.
    void SetModeEntriesEnabled(bool entries, bool) override { modeEntries.push_back(entries); }
    void SetSaveEnabled(bool enabled) override { save = enabled; }
    QString CalibrationFolder() const override { return folder; }
    void DrawIsoTargetCurve() override { ++isoCurves; }

    QStringList memo;
    QString label1, label2;
    ImmunityButtonStates buttons;
    int directionImage = 0;
    int progressMin = 0, progressMax = 0, progress = 0;
    std::map<int, QString> rows;
    int page = 0;
    int smItem = 0;
    bool tgOnDuringPause = false;
    bool monitoring = false;
    std::vector<bool> modeEntries;
    // Starts true so a run that turns saving off shows up as false.
    bool save = true;
    QString folder;
    int isoCurves = 0;
};

// Button states the tests expect, compared as whole structs: idle, running, paused, and holding
// while a constant test keeps its source on.
constexpr ImmunityButtonStates kIdle{true, false, false, false};
constexpr ImmunityButtonStates kRunning{false, true, true, false};
constexpr ImmunityButtonStates kPaused{true, false, true, true};
constexpr ImmunityButtonStates kHolding{false, false, true, false};

}  // namespace quorvel
