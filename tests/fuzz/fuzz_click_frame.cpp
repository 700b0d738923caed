// Zero-span frames of the click-rate mode (IEEE 488.2 blocks), decoded into a frame's samples
// under the settings that change byte order and level additions.

#include "applications/click_frame.h"
#include "fuzz_support.h"

using namespace quorvel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::EnsureApp();
    const fuzz::Split in = fuzz::TakeSelector(data, size);
    const uint8_t s = in.selector;
    static const int kPoints[] = {1001, 0, 1, 601, 801, 1002};
    TraceReaderContext context;
    context.SweepPoints = kPoints[(s & 7) % std::size(kPoints)];
    context.InstrumentModel = (s & 8) ? kModelRsa : kModelDsa815;
    context.RigolBigEndianBlock = s & 16;
    context.Invert_IEEE = (s & 32) ? 1 : ((s & 64) ? 0 : -1);
    context.Sweep_Add_107dB = s & 128;
    clicks samples{};
    const ClickFrameDecode decoded = DecodeClickFrame(fuzz::Bytes(in.data, in.size), context, samples);
    if (decoded.stored < 0 || decoded.stored > kClickSamples) abort();
    ClickFrameReadBytes(context.SweepPoints, context.InstrumentModel);
    return 0;
}
