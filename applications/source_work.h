#pragma once

// Who drives the signal source: the immunity window (its calibration, forward-power run and
// tests) or the generator panel (its fixed frequencies, sweeps and pulse). Their routines let
// events run in their waits, so every click lands inside them; while one of them holds the
// source, the other starts nothing, and the main window's Mode menu keeps the user from reaching
// anything else that drives the analyzer. This is the one rule the Mode entries follow
// (docs/immunity.md, "One run at a time"): "EMC", "RF Coverage", "Immunity" and "ClickRate" are
// disabled while either holds the source, "Generator" while the immunity window holds it (the
// generator's own actions leave its entry); each is enabled again when the last holder lets go.
// The generator panel's manual stepping drives the source beside its actions: it counts for the
// program's close (Driven), never for the Mode entries nor for what the other may start.

#include <algorithm>
#include <array>
#include <cstddef>

#include "core/wired.h"

namespace quorvel {

enum class SourceUser { Immunity, Generator, Stepping };

// The main window's Mode menu; the composition root implements it.
class SourceModeMenu {
  public:
    virtual ~SourceModeMenu() = default;
    // `entries`: "EMC", "RF Coverage", "Immunity", "ClickRate"; `generatorEntry`: "Generator".
    virtual void SetModeEntriesEnabled(bool entries, bool generatorEntry) = 0;
};

class NoSourceModeMenu : public SourceModeMenu {
  public:
    void SetModeEntriesEnabled(bool, bool) override {}
};

class SourceWork {
  public:
    SourceWork() = default;
    SourceWork(const SourceWork&) = delete;
    SourceWork& operator=(const SourceWork&) = delete;

    // Not owned; nullptr puts the default back.
    void SetMenu(SourceModeMenu* menu) { menu_.Set(menu); }

    // The user takes (true) or gives back (false) the source; the menu is told when its entries
    // change.
    void Hold(SourceUser user, bool holding) {
        held_[Index(user)] = holding;
        const bool entries = !HeldBy(SourceUser::Immunity) && !HeldBy(SourceUser::Generator);
        const bool generatorEntry = !HeldBy(SourceUser::Immunity);
        if (entries == entriesEnabled_ && generatorEntry == generatorEntryEnabled_) return;
        entriesEnabled_ = entries;
        generatorEntryEnabled_ = generatorEntry;
        menu_->SetModeEntriesEnabled(entries, generatorEntry);
    }
    bool HeldBy(SourceUser user) const { return held_[Index(user)]; }
    // The other window holds the source: `user` (the immunity window or the generator panel's
    // actions and stepping) must start nothing now.
    bool HeldByOther(SourceUser user) const {
        return HeldBy(user == SourceUser::Immunity ? SourceUser::Generator : SourceUser::Immunity);
    }
    // Who drives the source, as the program's close asks: anyone holds it.
    bool Driven() const { return std::find(held_.begin(), held_.end(), true) != held_.end(); }

  private:
    static size_t Index(SourceUser user) { return static_cast<size_t>(user); }

    // Whether each user holds the source, by SourceUser.
    std::array<bool, 3> held_{};
    bool entriesEnabled_ = true;
    bool generatorEntryEnabled_ = true;
    Wired<SourceModeMenu, NoSourceModeMenu> menu_;
};

}  // namespace quorvel
