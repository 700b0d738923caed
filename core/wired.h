#pragma once

// A lower layer calls a higher one only through a small interface of its own (an abstract class
// it declares), which the higher layer implements and the composition root (app/) sets. Wired
// holds the implementation that was set, or, until then, the interface's do-nothing default, so
// a caller never tests for null and a test sets only what it looks at.
//
//     struct CoreContext { Wired<InstrumentLink, NoInstrumentLink> instruments; ... };
//     ctx.instruments->CheckConnection();          // caller in core
//     ctx.instruments.Set(&instrumentFrameLink);   // the root, once at start-up
//
// docs/conventions.md, "Calls to a higher layer", lists every interface and who implements it.

namespace quorvel {

template <class Interface, class Default>
class Wired {
  public:
    Wired() = default;
    // The interface's users hold on to the slot, so it stays where it was made.
    Wired(const Wired&) = delete;
    Wired& operator=(const Wired&) = delete;

    Interface& operator*() const { return *current_; }
    Interface* operator->() const { return current_; }
    Interface& Get() const { return *current_; }

    // Sets the implementation (not owned; it must outlive its use). nullptr puts the default back.
    void Set(Interface* implementation) { current_ = implementation ? implementation : &default_; }
    bool IsSet() const { return current_ != &default_; }

  private:
    Default default_;
    Interface* current_ = &default_;
};

}  // namespace quorvel
