// core — the values that outlive a scene, in one place, so that a fresh start (a test, the sim's
// "start") can put them all back. Every such value is listed in ResetProcessState.
#pragma once

namespace purr {

void ResetProcessState();

}  // namespace purr
