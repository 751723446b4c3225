// storage — the keys of a pet record created when the pet is spawned, each only when missing.
#pragma once

#include <vector>

namespace purr {

class MakeSaveKey_Cat {
public:
    void Make(int index);
    static int GetInitVoice(bool isDog);
    static std::vector<int> GetInitActionList(bool isDog);
};

}  // namespace purr
