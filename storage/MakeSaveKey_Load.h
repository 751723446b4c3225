// storage — the game-wide keys created at boot, each only when missing.
#pragma once

#include <string>

namespace purr {

class MakeSaveKey_Load {
public:
    void Make();
    int GetDefaultRegionNum() const;
    bool ExistsLastItemKey(int itemCount, const std::string& fileName) const;
    void Buy_Collar();
    void Buy_Back();
    void Buy_ItemFixed();
    void Buy_ItemUnfixed();
    void AssignUnfixed();
    void Fixed_Yard();
    void Fixed_Room();
};

}  // namespace purr
