#pragma once

namespace quorvel {

// What the identification learned about the connected analyzer; the writers and readers
// test it for the families that need pacing or other reply ends.
struct InstrumentState {
    int InstrumentFamily = 0;
    int InstrumentModel = 0;
    int SiglentSubModel = 0;
    int UnitSubModel = 0;
    int OwonSubModel = 0;
};

}  // namespace quorvel
