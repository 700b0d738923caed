/*
 * Shares two answers between instrument families. The EMI trace-display rows are built once on
 * first call and handed out by reference. The zero-span answer turns both options off whatever the
 * state holds.
 */
#include "instruments/families/shared_rows.h"

namespace quorvel {

const std::vector<SequenceStep>& EmiTraceDisplayRows() {
    using namespace rows;
    static const char* const kTrace1On = ":TRAC1:DISP:STAT ON";
    static const char* const kTrace2On = ":TRAC2:DISP:STAT ON";
    // The vector is a function-local static, so it is built on the first call and every caller
    // gets a reference to the same rows for the life of the program.
    static const std::vector<SequenceStep> steps = {
        Detector(1, "emi"),
        OtherSetDetector(2, "emi", kPlanTwoTraces),
        Delay(1000),
        Write(kTrace2On, kPlanSet1TwoTraces),
        Write(kTrace1On, kPlanSet2TwoTraces | kPlanOneTrace),
        Delay(1000),
        Write(kTrace1On, kPlanSet1TwoTraces),
        Write(kTrace2On, kPlanSet2TwoTraces),
        Write(":TRAC2:DISP:STAT OFF", kPlanOneTrace),
    };
    return steps;
}

std::optional<ZeroSpanOptions> ZeroSpanOptionsOff(const InstrumentState&) {
    return ZeroSpanOptions{false, false};
}

}  // namespace quorvel
