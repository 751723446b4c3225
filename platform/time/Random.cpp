/*
 * Builds its draws on Below, which takes raw 64-bit numbers from the engine; the same seed and the
 * same sequence of calls give the same results.
 */
#include "platform/time/Random.h"

#include <utility>

namespace purr::platform {

std::uint64_t Random::Below(std::uint64_t bound) {
    if (bound == 0) return engine_();  // the whole 64-bit range
    // Rejection keeps every value equally likely.
    const std::uint64_t limit = UINT64_MAX - (UINT64_MAX % bound);
    // For bound 10 the limit ends in 610, a multiple of 10; the six raw values from there up are
    // redrawn.
    std::uint64_t x;
    do {
        x = engine_();
    } while (x >= limit);
    return x % bound;
}

int Random::Range(int min, int max) {
    if (min > max) std::swap(min, max);
    // Widened first, because the full int range spans 2^32 values.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min) + 1;
    return static_cast<int>(min + static_cast<std::int64_t>(Below(span)));
}

float Random::Value() {
    // 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 makes 1.0 reachable.
    constexpr std::uint64_t kSteps = (1u << 24) - 1;
    return static_cast<float>(static_cast<double>(Below(kSteps + 1)) / static_cast<double>(kSteps));
}

float Random::Range(float min, float max) {
    if (min > max) std::swap(min, max);
    const float v = min + (max - min) * Value();
    // Rounding may carry the sum just past max.
    return v > max ? max : v;
}

int Random::Index(int n) {
    // Returns without drawing, so the sequence does not advance.
    if (n <= 0) return 0;
    return static_cast<int>(Below(static_cast<std::uint64_t>(n)));
}

}  // namespace purr::platform
