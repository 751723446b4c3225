// platform/time — the game's one uniform random generator.
//
// Integer and float ranges include both ends; Index draws from [0, n). Seedable so that tests and
// the sim repeat exactly; the draws do not depend on the standard library's distributions.
#pragma once

#include <cstdint>
#include <random>

namespace purr::platform {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) : engine_(seed) {}

    void Seed(std::uint64_t seed) { engine_.seed(seed); }
    // An integer in min .. max, both included (arguments in either order).
    int Range(int min, int max);
    // A float in min .. max, both included.
    float Range(float min, float max);
    // An index in 0 .. n-1; 0 when n <= 0.
    int Index(int n);
    // A float in 0 .. 1, both included.
    float Value();

private:
    std::uint64_t Below(std::uint64_t bound);  // uniform in [0, bound), no modulo bias
    std::mt19937_64 engine_;
};

}  // namespace purr::platform
