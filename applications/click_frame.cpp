/*
 * Sizes and decodes one click-rate frame reply: the expected length is the block reply size, a
 * read asks for at least 3500 bytes, and decoding skips the header, then turns each 4-byte group
 * into a float plus the level addition, stopping at the first value with a box message.
 */
#include "applications/click_frame.h"

#include <algorithm>

namespace quorvel {

qint64 ClickFrameExpectedBytes(int sweepPoints, int instrumentModel) {
    return BlockReplyBytes(sweepPoints, instrumentModel);
}

qint64 ClickFrameReadBytes(int sweepPoints, int instrumentModel) {
    return std::max<qint64>(kClickFrameMinReadBytes, ClickFrameExpectedBytes(sweepPoints, instrumentModel));
}

ClickFrameDecode DecodeClickFrame(const QByteArray& reply, const TraceReaderContext& context,
                                  clicks& samples) {
    ClickFrameDecode result;
    const qsizetype size = reply.size();
    result.wrongSize = size != ClickFrameExpectedBytes(context.SweepPoints, context.InstrumentModel);

    // "#" and one digit d, then d length digits (not used), then the data; anything else carries
    // no header of that form and is read from byte 2 on.
    qsizetype dataStart = 2;
    // For example, "#3" followed by three length digits puts the data at byte 5.
    if (size >= 2 && reply[0] == '#' && reply[1] >= '0' && reply[1] <= '9') dataStart = 2 + (reply[1] - '0');
    if (size <= dataStart) return result;

    // Any 1 to 3 trailing bytes after the last complete group are not decoded.
    const qsizetype groups = std::min<qsizetype>((size - dataStart) / 4, kClickSamples);
    const bool bigEndian = BlockIsBigEndian(context);
    const double add = BlockLevelAddition(context);
    const char* data = reply.constData() + dataStart;
    for (qsizetype i = 0; i < groups; ++i) {
        const float value = BlockFloatAt(data + 4 * i, bigEndian);
        if (const int box = BlockValueMessage(value); box != 0) {
            result.boxMessage = box;
            break;
        }
        samples[static_cast<std::size_t>(i)] = value + add;
        ++result.stored;
    }
    return result;
}

}  // namespace quorvel
