#pragma once

// One zero-span frame of the click-rate mode as the analyzer sends it: an IEEE 488.2 block of
// 4-byte floats, decoded into the frame's samples in dBuV. The byte order, the 106.9897 dB
// additions and the values that end a block are the trace readers' (instruments/trace_readers.h).

#include <QByteArray>

#include "applications/click_list.h"
#include "instruments/trace_readers.h"

namespace quorvel {

// The fewest bytes one frame read asks for.
inline constexpr int kClickFrameMinReadBytes = 3500;

// The reply length a frame of sweepPoints samples has: P x 4 + 12 (the RSA: + 9).
qint64 ClickFrameExpectedBytes(int sweepPoints, int instrumentModel);
// The bytes one frame read asks for: the expected length, at least 3500.
qint64 ClickFrameReadBytes(int sweepPoints, int instrumentModel);

struct ClickFrameDecode {
    int stored = 0;          // samples written from index 0 on; the ones after keep their values
    bool wrongSize = false;  // the reply's length differs from the expected one (message 71)
    int boxMessage = 0;      // 4 or 5: a value ended the frame (error box); nothing else happens to it
};

// Decodes a reply into `samples`: after "#" and the digit d the data begin at byte d + 2, a reply
// without "#" is read from byte 2 on; every complete group of 4 bytes up to the end of the reply is
// one value, at most kClickSamples of them. A value that ends a block (infinite: 4; NaN or above
// 100000: 5) ends the frame there, the values before it stay stored.
ClickFrameDecode DecodeClickFrame(const QByteArray& reply, const TraceReaderContext& context,
                                  clicks& samples);

}  // namespace quorvel
