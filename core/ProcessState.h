// core — the values that outlive a scene, in one place, so that a fresh start (a test, the sim's
// "start") can put them all back. Every such value is listed in ResetProcessState, or, for values
// of the layers above core, registered with RegisterProcessStateReset where they are defined.
#pragma once

#include <functional>

namespace purr {

void ResetProcessState();

// Adds a reset to those ResetProcessState runs; for a value above core that core cannot name.
// Safe from a static initializer.
void RegisterProcessStateReset(std::function<void()> reset);

}  // namespace purr
