// Identification replies ("*IDN?") of analyzers, signal generators and the receiver application,
// as the connection code reads them from the wire.

#include "core/settings.h"
#include "fuzz_support.h"
#include "instruments/analyzer_identification.h"
#include "instruments/generator_models.h"
#include "instruments/instrument_state.h"
#include "instruments/receiver_link.h"

using namespace quorvel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::EnsureApp();
    fuzz::ResetMessages();
    const QByteArray bytes = fuzz::Bytes(data, size);
    static const Settings settings;
    for (const QString& reply : {QString::fromLatin1(bytes), QString::fromUtf8(bytes)}) {
        const InstrumentState fresh;
        const IdentificationResult first = IdentifyAnalyzer(reply, settings, fresh);
        // A second identification on top of the first, as after a reconnect.
        IdentifyAnalyzer(reply, settings, first.state);
        SplitIdentity(reply, QStringLiteral("0"));
        UnsupportedDeviceText(reply);
        InstrumentState generator;
        ApplyGeneratorModelTable(reply, generator);
        GeneratorPanelText(reply);
        ReceiverVersionNumber(reply);
        TrimControl(reply);
    }
    return 0;
}
