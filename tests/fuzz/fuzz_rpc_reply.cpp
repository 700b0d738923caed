// ONC RPC replies of the portmapper and the VXI-11 core channel as our VISA library takes them
// from the stream: records cut from the received bytes (record marking), each parsed as a reply,
// its results read as the create_link and device_read results are read.

#include <string>

#include "platform/visa/xdr.h"

using namespace quorvel::visa;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string received(reinterpret_cast<const char*>(data), size);
    std::string record;
    for (int records = 0; records < 64; ++records) {
        // A small limit, so that the fuzzer meets the refusal of a record too large.
        const RecordState state = TakeRecord(received, record, 4096);
        if (state != RecordState::Complete) break;
        RpcReply reply;
        if (!ParseRpcReply(record, reply) || !reply.accepted || reply.acceptStat != kRpcSuccess) continue;
        XdrReader createLink = reply.results;
        uint32_t error = 0, lid = 0, abortPort = 0, maxRecv = 0;
        createLink.U32(error) && createLink.U32(lid) && createLink.U32(abortPort) && createLink.U32(maxRecv);
        XdrReader read = reply.results;
        uint32_t reason = 0;
        std::string_view bytes;
        read.U32(error) && read.U32(reason) && read.Opaque(bytes);
        std::string copy;
        XdrReader again = reply.results;
        again.Opaque(copy);
    }
    return 0;
}
