// One open instrument session: the attributes every kind shares and the operations each
// transport implements.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

#include "platform/visa/visa_api.h"

namespace quorvel::visa {

constexpr uint32_t kDefaultTimeoutMs = 2000;
// Time allowed to reach a LAN instrument or its portmapper when a session opens.
constexpr uint32_t kConnectTimeoutMs = 2000;

class Session {
  public:
    Session(std::string resourceName, uint16_t interfaceType, uint16_t interfaceNumber)
        : resourceName_(std::move(resourceName)),
          interfaceType_(interfaceType),
          interfaceNumber_(interfaceNumber) {}
    virtual ~Session() = default;
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    virtual ViStatus Write(const uint8_t* data, uint32_t count, uint32_t* written) = 0;
    virtual ViStatus Read(uint8_t* buffer, uint32_t count, uint32_t* got) = 0;
    virtual ViStatus Clear() = 0;
    virtual ViStatus Flush(uint16_t mask);
    virtual ViStatus SetAttribute(ViAttr attribute, ViAttrState value);
    virtual ViStatus GetAttribute(ViAttr attribute, void* value);

    // Serialises the calls on one session when several threads share it.
    std::mutex& Lock() { return lock_; }

  protected:
    // Bytes a transport keeps between reads (what was received past the end of the last read);
    // VI_READ_BUF_DISCARD and friends drop them.
    virtual void DiscardInput() {}
    virtual void DrainOutput() {}

    uint32_t timeoutMs_ = kDefaultTimeoutMs;
    uint8_t termChar_ = '\n';
    bool termCharEnabled_ = false;
    bool sendEndEnabled_ = true;
    bool suppressEndEnabled_ = false;

  private:
    std::string resourceName_;
    uint16_t interfaceType_;
    uint16_t interfaceNumber_;
    std::mutex lock_;
};

// Writes a value of the attribute's own width into the caller's storage.
template <typename T>
ViStatus StoreAttribute(void* out, T value) {
    *static_cast<T*>(out) = value;
    return VI_SUCCESS;
}

}  // namespace quorvel::visa
