#pragma once

// The recorded clicks of the click-rate mode: every frame in which a click ended is kept whole, so
// that the user can call each click back onto the chart. The list box of the click-rate window
// holds one line per element, in the same order.

#include <array>
#include <deque>

#include "core/wired.h"

namespace quorvel {

// The most samples one frame holds.
inline constexpr int kClickSamples = 1001;

// One frame of level samples in dBuV; only the first SweepPoints entries carry data.
using clicks = std::array<double, kClickSamples>;
static_assert(sizeof(clicks) == 8008);

// What the list tells the click-rate run when it cannot grow. The default tells no one.
class ClickListEvents {
  public:
    virtual ~ClickListEvents() = default;
    // Message 64 has been shown; the run stops and shows its stop time.
    virtual void ClickListFull() = 0;
};

class NoClickListEvents : public ClickListEvents {
  public:
    void ClickListFull() override {}
};

class TMyClickList {
  public:
    TMyClickList() = default;
    virtual ~TMyClickList() = default;
    TMyClickList(const TMyClickList&) = delete;
    TMyClickList& operator=(const TMyClickList&) = delete;

    // Not owned; nullptr puts the default back.
    void SetEvents(ClickListEvents* events) { events_.Set(events); }

    int Count() const { return static_cast<int>(FFeld.size()); }
    // Appends a copy of the frame. When the list cannot grow it stays as it was: message 64 in
    // red to the click-rate window's box, and the events are told; false then.
    bool Add(const clicks& NewValue);
    // Removes element Index (0 <= Index < Count), the later ones move up; otherwise nothing.
    void Delete(int Index);
    void Clear();
    // Copies element Index into c and returns 1; -1 (c left alone) when Index is out of range.
    int GetValue(int Index, clicks& c) const;

  protected:
    // Appends one element; throws std::bad_alloc when the memory is exhausted.
    virtual void Append(const clicks& value);

  private:
    // Chunked storage: growing never moves the clicks already kept and costs little beyond them.
    std::deque<clicks> FFeld;
    Wired<ClickListEvents, NoClickListEvents> events_;
};

}  // namespace quorvel
