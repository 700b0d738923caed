// The exported VISA entry points: a table of handles (resource managers, sessions, find lists)
// over the session classes. Handles are never reused while the library is loaded, so a stale
// handle gives VI_ERROR_INV_OBJECT instead of reaching another session. Every entry point runs
// through GuardedEntry: an exception becomes an error status, never crosses the C boundary.
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/visa/entry_guard.h"
#include "platform/visa/resource_name.h"
#include "platform/visa/serial_ports.h"
#include "platform/visa/serial_session.h"
#include "platform/visa/socket_session.h"
#include "platform/visa/status_texts.h"
#include "platform/visa/usb_discovery.h"
#include "platform/visa/usbtmc_session.h"
#include "platform/visa/visa_api.h"
#include "platform/visa/vxi11_session.h"
#include "qv_version.h"

namespace quorvel::visa {
namespace {

// Find compares the kind, so a handle of another kind, such as a find list passed to viRead, gives
// VI_ERROR_INV_OBJECT.
enum class ObjectKind { ResourceManager, Instrument, FindList };

// Only the fields for its kind are used: session for an instrument, found and next for a find
// list, timeoutMs for a resource manager. owner lets viClose of a manager find its children; a
// manager's own owner stays 0.
struct Object {
    explicit Object(ObjectKind k) : kind(k) {}
    ObjectKind kind;
    ViSession owner = 0;  // the resource manager of an instrument session or a find list
    std::shared_ptr<Session> session;
    std::vector<std::string> found;
    // Index of the name viFindNext returns next; viFindRsrc sets it to 1 because it has already
    // handed out the first match.
    size_t next = 0;
    // Attributes of a resource manager (only its time-out is kept).
    uint32_t timeoutMs = kDefaultTimeoutMs;
};

// Every access to objects and nextHandle is made with lock held.
struct Registry {
    std::mutex lock;
    std::map<ViObject, Object> objects;
    ViObject nextHandle = 1;

    // The caller must hold lock.
    ViObject Add(Object o) {
        ViObject h = nextHandle++;
        // Skips 0 on wrap-around, because 0 is VI_NULL, which viOpen and viFindRsrc write on
        // failure.
        if (nextHandle == 0) nextHandle = 1;
        objects.emplace(h, std::move(o));
        return h;
    }
    // Gives null both for an unknown handle and for a wrong kind. The pointer stays valid only
    // until that entry is erased, so it is used under lock.
    Object* Find(ViObject h, ObjectKind kind) {
        auto it = objects.find(h);
        return (it == objects.end() || it->second.kind != kind) ? nullptr : &it->second;
    }
};

Registry& TheRegistry() {
    // A static object could be destroyed at exit before a late viClose reaches the table.
    static Registry* registry = new Registry;  // never destroyed: callers may close at exit
    return *registry;
}

// Copies the shared_ptr under the table lock, so the session outlives a concurrent viClose. The
// caller then takes the session's own mutex without the table lock, so I/O never blocks other
// handles.
std::shared_ptr<Session> SessionOf(ViSession vi) {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> guard(r.lock);
    Object* o = r.Find(vi, ObjectKind::Instrument);
    return o ? o->session : nullptr;
}

// Truncates to VI_FIND_BUFLEN - 1 = 255 bytes plus the terminator; for example a 300-byte name
// keeps its first 255. A null buffer is ignored.
void CopyName(const std::string& name, ViChar* out) {
    if (!out) return;
    size_t n = name.size() < VI_FIND_BUFLEN - 1 ? name.size() : VI_FIND_BUFLEN - 1;
    std::memcpy(out, name.data(), n);
    out[n] = '\0';
}

// Lists USB devices first, then serial ports. A port's number is its position in ListSerialPorts
// plus one, so three ports become ASRL1::INSTR to ASRL3::INSTR, and that depends on the list's
// order.
std::vector<std::string> AllResources() {
    std::vector<std::string> names;
    for (const UsbTmcDevice& d : ListUsbTmcDevices()) names.push_back(d.resourceName);
    std::vector<SerialPort> ports = ListSerialPorts();
    for (size_t i = 0; i < ports.size(); ++i) names.push_back("ASRL" + std::to_string(i + 1) + "::INSTR");
    return names;
}

}  // namespace
}  // namespace quorvel::visa

using namespace quorvel::visa;

extern "C" {

// Each call makes a separate resource manager.
ViStatus viOpenDefaultRM(ViPSession vi) {
    return GuardedEntry("viOpenDefaultRM", [&]() -> ViStatus {
        if (!vi) return VI_ERROR_USER_BUF;
        Registry& r = TheRegistry();
        std::lock_guard<std::mutex> guard(r.lock);
        *vi = r.Add(Object(ObjectKind::ResourceManager));
        return VI_SUCCESS;
    });
}

ViStatus viOpen(ViSession sesn, ViConstRsrc name, ViAccessMode mode, ViUInt32 timeout, ViPSession vi) {
    return GuardedEntry("viOpen", [&]() -> ViStatus {
        (void)timeout;  // the open time-out concerns locks, which this library does not keep
        // Cleared first, so the caller sees VI_NULL on every failure below.
        if (vi) *vi = VI_NULL;
        {
            // The manager is checked, then the lock is released, because opening may block on the
            // network or a device.
            Registry& r = TheRegistry();
            std::lock_guard<std::mutex> guard(r.lock);
            if (!r.Find(sesn, ObjectKind::ResourceManager)) return VI_ERROR_INV_OBJECT;
        }
        if (!vi || !name) return VI_ERROR_USER_BUF;
        if (mode != 0) return VI_ERROR_INV_ACC_MODE;  // neither locks nor configured settings are kept
        std::string text(name);
        std::optional<ResourceName> parsed = ParseResourceName(text);
        if (!parsed) return VI_ERROR_INV_RSRC_NAME;
        std::unique_ptr<Session> session;
        // Stays VI_ERROR_RSRC_NFOUND for a kind the switch does not handle.
        ViStatus status = VI_ERROR_RSRC_NFOUND;
        switch (parsed->kind) {
            case ResourceKind::TcpipInstr:
                status = Vxi11Session::Open(*parsed, text, &session);
                break;
            case ResourceKind::TcpipSocket:
                status = SocketSession::Open(*parsed, text, &session);
                break;
            case ResourceKind::UsbInstr:
                status = UsbTmcSession::Open(*parsed, text, &session);
                break;
            case ResourceKind::AsrlNumber:
            case ResourceKind::AsrlPath:
                status = SerialSession::Open(*parsed, text, &session);
                break;
        }
        if (status != VI_SUCCESS) return status;
        Registry& r = TheRegistry();
        std::lock_guard<std::mutex> guard(r.lock);
        // The lock was released during Open. If the manager was closed meanwhile, returning here
        // drops the unique_ptr, which frees the new session.
        if (!r.Find(sesn, ObjectKind::ResourceManager)) return VI_ERROR_INV_OBJECT;  // closed meanwhile
        Object o(ObjectKind::Instrument);
        o.owner = sesn;
        o.session = std::move(session);
        *vi = r.Add(std::move(o));
        return VI_SUCCESS;
    });
}

// Builds the whole match list at once: desc gets the first name and retCnt the total, and the find
// list serves the rest. vi and retCnt may be null.
ViStatus viFindRsrc(ViSession sesn, ViConstString expr, ViPFindList vi, ViPUInt32 retCnt, ViChar desc[]) {
    return GuardedEntry("viFindRsrc", [&]() -> ViStatus {
        if (vi) *vi = VI_NULL;
        if (retCnt) *retCnt = 0;
        {
            Registry& r = TheRegistry();
            std::lock_guard<std::mutex> guard(r.lock);
            if (!r.Find(sesn, ObjectKind::ResourceManager)) return VI_ERROR_INV_OBJECT;
        }
        // A null or empty expression is rejected before any device discovery.
        if (!expr || !*expr) return VI_ERROR_INV_EXPR;
        std::vector<std::string> matches;
        for (const std::string& name : AllResources())
            if (MatchFindExpression(expr, name)) matches.push_back(name);
        // No find list is made, so *vi stays VI_NULL.
        if (matches.empty()) return VI_ERROR_RSRC_NFOUND;
        CopyName(matches.front(), desc);
        if (retCnt) *retCnt = static_cast<ViUInt32>(matches.size());
        Registry& r = TheRegistry();
        std::lock_guard<std::mutex> guard(r.lock);
        Object o(ObjectKind::FindList);
        o.owner = sesn;
        o.found = std::move(matches);
        o.next = 1;
        ViObject handle = r.Add(std::move(o));
        if (vi) *vi = handle;
        return VI_SUCCESS;
    });
}

// Returns the names in order. After the last one it gives VI_ERROR_RSRC_NFOUND and leaves desc
// unchanged; the list remains until viClose.
ViStatus viFindNext(ViFindList vi, ViChar desc[]) {
    return GuardedEntry("viFindNext", [&]() -> ViStatus {
        Registry& r = TheRegistry();
        std::lock_guard<std::mutex> guard(r.lock);
        Object* o = r.Find(vi, ObjectKind::FindList);
        if (!o) return VI_ERROR_INV_OBJECT;
        if (o->next >= o->found.size()) return VI_ERROR_RSRC_NFOUND;
        CopyName(o->found[o->next++], desc);
        return VI_SUCCESS;
    });
}

ViStatus viClose(ViObject vi) {
    return GuardedEntry("viClose", [&]() -> ViStatus {
        std::vector<std::shared_ptr<Session>> closing;  // destroyed outside the table's lock
        {
            Registry& r = TheRegistry();
            std::lock_guard<std::mutex> guard(r.lock);
            auto it = r.objects.find(vi);
            if (it == r.objects.end()) return VI_ERROR_INV_OBJECT;
            if (it->second.kind == ObjectKind::ResourceManager) {
                // Closing a resource manager closes everything opened through it.
                for (auto child = r.objects.begin(); child != r.objects.end();) {
                    if (child->second.owner == vi) {
                        if (child->second.session) closing.push_back(std::move(child->second.session));
                        child = r.objects.erase(child);
                    } else {
                        ++child;
                    }
                }
            }
            // Only instrument entries have a session; the other kinds are simply erased.
            if (it->second.session) closing.push_back(std::move(it->second.session));
            r.objects.erase(vi);
        }
        // Taking and releasing each session's mutex waits for an I/O call already holding it. The
        // session is freed when the last shared_ptr, this vector's or a running call's, goes away.
        for (auto& s : closing) {
            std::lock_guard<std::mutex> busy(s->Lock());  // let a running call on it finish first
        }
        return VI_SUCCESS;
    });
}

// retCnt is zeroed first. A null buffer is allowed only with cnt 0. The session mutex orders calls
// on one session, while different sessions run in parallel.
ViStatus viRead(ViSession vi, ViPBuf buf, ViUInt32 cnt, ViPUInt32 retCnt) {
    return GuardedEntry("viRead", [&]() -> ViStatus {
        if (retCnt) *retCnt = 0;
        std::shared_ptr<Session> s = SessionOf(vi);
        if (!s) return VI_ERROR_INV_OBJECT;
        if (!buf && cnt > 0) return VI_ERROR_USER_BUF;
        std::lock_guard<std::mutex> busy(s->Lock());
        ViUInt32 got = 0;
        ViStatus status = s->Read(buf, cnt, &got);
        // The count is reported even with an error status, so partly read data is not hidden.
        if (retCnt) *retCnt = got;
        return status;
    });
}

// Same order of checks and locking as viRead.
ViStatus viWrite(ViSession vi, ViConstBuf buf, ViUInt32 cnt, ViPUInt32 retCnt) {
    return GuardedEntry("viWrite", [&]() -> ViStatus {
        if (retCnt) *retCnt = 0;
        std::shared_ptr<Session> s = SessionOf(vi);
        if (!s) return VI_ERROR_INV_OBJECT;
        if (!buf && cnt > 0) return VI_ERROR_USER_BUF;
        std::lock_guard<std::mutex> busy(s->Lock());
        ViUInt32 done = 0;
        ViStatus status = s->Write(buf, cnt, &done);
        if (retCnt) *retCnt = done;
        return status;
    });
}

// mask goes to the session unchanged, with no checks here.
ViStatus viFlush(ViSession vi, ViUInt16 mask) {
    return GuardedEntry("viFlush", [&]() -> ViStatus {
        std::shared_ptr<Session> s = SessionOf(vi);
        if (!s) return VI_ERROR_INV_OBJECT;
        std::lock_guard<std::mutex> busy(s->Lock());
        return s->Flush(mask);
    });
}

ViStatus viClear(ViSession vi) {
    return GuardedEntry("viClear", [&]() -> ViStatus {
        std::shared_ptr<Session> s = SessionOf(vi);
        if (!s) return VI_ERROR_INV_OBJECT;
        std::lock_guard<std::mutex> busy(s->Lock());
        return s->Clear();
    });
}

// A manager answers only VI_ATTR_TMO_VALUE, written as a 32-bit value. Other handles go to their
// session, and a find list ends in VI_ERROR_INV_OBJECT through SessionOf.
ViStatus viGetAttribute(ViObject vi, ViAttr attrName, void* attrValue) {
    return GuardedEntry("viGetAttribute", [&]() -> ViStatus {
        if (!attrValue) return VI_ERROR_USER_BUF;
        {
            Registry& r = TheRegistry();
            std::lock_guard<std::mutex> guard(r.lock);
            if (Object* rm = r.Find(vi, ObjectKind::ResourceManager)) {
                if (attrName != VI_ATTR_TMO_VALUE) return VI_ERROR_NSUP_ATTR;
                *static_cast<ViUInt32*>(attrValue) = rm->timeoutMs;
                return VI_SUCCESS;
            }
        }
        std::shared_ptr<Session> s = SessionOf(vi);
        if (!s) return VI_ERROR_INV_OBJECT;
        std::lock_guard<std::mutex> busy(s->Lock());
        return s->GetAttribute(attrName, attrValue);
    });
}

ViStatus viSetAttribute(ViObject vi, ViAttr attrName, ViAttrState attrValue) {
    return GuardedEntry("viSetAttribute", [&]() -> ViStatus {
        {
            Registry& r = TheRegistry();
            std::lock_guard<std::mutex> guard(r.lock);
            if (Object* rm = r.Find(vi, ObjectKind::ResourceManager)) {
                if (attrName != VI_ATTR_TMO_VALUE) return VI_ERROR_NSUP_ATTR;
                // ViAttrState is 64-bit in 64-bit builds, so a wider value is rejected rather than
                // truncated; for example 0x100000000 gives VI_ERROR_NSUP_ATTR_STATE.
                if (attrValue > 0xFFFFFFFFu) return VI_ERROR_NSUP_ATTR_STATE;
                rm->timeoutMs = static_cast<uint32_t>(attrValue);
                return VI_SUCCESS;
            }
        }
        std::shared_ptr<Session> s = SessionOf(vi);
        if (!s) return VI_ERROR_INV_OBJECT;
        std::lock_guard<std::mutex> busy(s->Lock());
        return s->SetAttribute(attrName, attrValue);
    });
}

ViStatus viStatusDesc(ViObject vi, ViStatus status, ViChar desc[]) {
    (void)vi;
    return GuardedEntry("viStatusDesc", [&] { return DescribeVisaStatus(status, desc); });
}

// Returns a fixed string, so it needs no GuardedEntry.
const char* qvVisaVersion(void) {
    return QV_FILE_VERSION;
}

}  // extern "C"
