#pragma once

// The command layer talks to the maker's receiver (kFamilyVoskReceiver) through this interface; the
// receiver link implements it. Until one is wired, the null link drops every text.

#include <QString>

namespace quorvel {

class ReceiverLink {
  public:
    virtual ~ReceiverLink() = default;
    // One command as text; the link appends the line feed itself.
    virtual void WriteReceiver(const QString& text) = 0;
};

class NullReceiverLink : public ReceiverLink {
  public:
    void WriteReceiver(const QString& text) override { Q_UNUSED(text); }
};

}  // namespace quorvel
