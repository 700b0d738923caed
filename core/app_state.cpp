/*
 * One process-wide AppState, built on the first call and kept until exit.
 */
#include "core/app_state.h"

namespace quorvel {

AppState& TheAppState() {
    static AppState state;
    return state;
}

}  // namespace quorvel
