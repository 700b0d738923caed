#include "applications/click_list.h"

#include <new>

#include "core/message_catalogue.h"
#include "core/message_panel.h"

namespace quorvel {

namespace {
constexpr int kOutOfMemoryMessage = 64;
}

void TMyClickList::Append(const clicks& value) {
    FFeld.push_back(value);
}

bool TMyClickList::Add(const clicks& NewValue) {
    try {
        Append(NewValue);  // a deque keeps the old elements when a push fails
        return true;
    } catch (const std::bad_alloc&) {
        AddMessageTo(MessagePanel::kClickRateTarget, kMessageRed, MessageText(kOutOfMemoryMessage));
        events_->ClickListFull();
        return false;
    }
}

void TMyClickList::Delete(int Index) {
    if (Index < 0 || Index >= Count()) return;
    FFeld.erase(FFeld.begin() + Index);
}

void TMyClickList::Clear() {
    FFeld.clear();
    FFeld.shrink_to_fit();  // a long run's frames are given back at the next start
}

int TMyClickList::GetValue(int Index, clicks& c) const {
    if (Index < 0 || Index >= Count()) return -1;
    c = FFeld[static_cast<std::size_t>(Index)];
    return 1;
}

}  // namespace quorvel
