// play — the trick book: every trick of the game, named once any of the player's pets has learned
// it and "?" until then.
#pragma once

#include <string>
#include <vector>

#include "core/ListDialog.h"

namespace purr {

class AssetContainer_Play;

class ActionBook : public ListDialog {
  public:
    static constexpr const char* NOT_LEARNED_LABEL = "?";
    int count_learned = 0;
    AssetContainer_Play* container = nullptr;

    void SetItems() override;
    // The tricks learned by any pet, each once.
    static std::vector<int> GetActionSum();
    std::string GetLabel(const std::vector<int>& sumList, int id);
    void GenerateItem(int index, const std::string& label);
};

}  // namespace purr
