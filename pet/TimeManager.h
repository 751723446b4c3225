// pet — the fall of the stomach and emotion gauges with wall-clock time, also while the game is
// closed. One step a whole minute: every pet loses one point of each gauge (at higher levels a
// step is sometimes skipped). The stamp up to which steps are applied is stored as "Time" in
// "General.kv3" and only ever moves on by whole minutes consumed.
//
// A long absence is caught up in one go, at a cost that does not depend on its length, with the
// same outcome (or, where steps are skipped at random, the same odds) as stepping minute by minute.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/time/DateTime.h"

namespace purr {

class CatGenerator;
class CatParameter;

class TimeManager : public platform::Component {
  public:
    static constexpr int DECREASE_SPAN = 60;  // seconds per step

    // Outlives scenes; put back by ResetProcessState.
    inline static platform::DateTime lastDateTime{};

    CatGenerator* catGenerator = nullptr;                    // found in the scene when unset
    std::vector<platform::WeakRef<CatParameter>> catParams;  // in pet index order

    // One step for one pet.
    static void DecreParamByLevel(CatParameter& cp);
    // `steps` steps for one pet at once; the gauges may end below 0, as within the catch-up.
    static void DecreParamByLevel(CatParameter& cp, std::int64_t steps);
    // How many of `steps` steps a pet of `level` takes, the others being skipped.
    static std::int64_t CountDecaySteps(std::int64_t steps, int level);
    void SaveLastDateTime();

  protected:
    void Start() override;
    void Update() override;
};

}  // namespace purr
