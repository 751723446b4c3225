#include "core/ProcessState.h"

#include <vector>

#include "core/TransData.h"

namespace purr {

namespace {
// Built on first use, so registrars in other translation units may run before this one.
std::vector<std::function<void()>>& RegisteredResets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}
}  // namespace

void RegisterProcessStateReset(std::function<void()> reset) {
    RegisteredResets().push_back(std::move(reset));
}

void ResetProcessState() {
    TransData::interPointCount = 1;
    for (auto& reset : RegisteredResets()) reset();
}

}  // namespace purr
