#pragma once

// The simulated signal generators: the Siglent SSG models the program knows, and one Siglent
// generator that is no SSG. They share the analyzers' SCPI core and servers (SimInstrument,
// RawScpiServer, Vxi11Server) and are served by the generator-sim program and, by name, by the
// simulated VISA library.

#include <vector>

#include "sim_profile.h"

namespace quorvel {

const std::vector<SimProfile>& SimGeneratorProfiles();

// The analyzers (SimProfiles) and the generators in one list.
const std::vector<SimProfile>& AllSimProfiles();

}  // namespace quorvel
