// online — the list of what the own pet can do in the room: motions, voices, flights and
// transformations, each shown by the pet's species, the tricks it has learned and what it wears.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "core/ListDialog.h"
#include "core/ListItem.h"
#include "platform/render/Texture.h"
#include "platform/ui/Widget.h"

namespace purr {

class AssetContainer_Online;
class BtnWait;
class CatBody;
class CatCtrl_Online;
class CatSetter_Online;
class MotionOnline;
class NekopterOnline;

class MotionDialog : public ListDialog {
public:
    static constexpr int MEOW = 0, PURR = 1, SIT = 2, ERECT = 3, LIE = 4, SLEEP = 5, HUSE = 6, KUNE = 7, KNEAD = 8,
                         EAT = 9, CHODAI = 10, SCRATCH = 11, SWING = 12, FLOAT = 13, NEKOPTER = 14, BIG = 15,
                         SMALL = 16, CHANGE_HAIR = 17, INVISIBLE = 18, WING_FLY = 19, PAW = 20, KNEAD_FAST = 21,
                         SWING_FAST = 22, MOONWALK = 23, JUMP = 24, CHANGE_FOOD = 25, TELEPORT = 26, PAPER = 27,
                         JELLY = 28;
    static constexpr int ENTRY_COUNT = 29;

    AssetContainer_Online* container = nullptr;
    MotionOnline* motionOnline = nullptr;
    CatSetter_Online* catSetter_Online = nullptr;
    CatCtrl_Online* catCtrl = nullptr;
    CatBody* catBody = nullptr;
    std::vector<platform::TextureRef> icons;  // one per entry
    BtnWait* btnWait = nullptr;
    NekopterOnline* nekopterOnline = nullptr;
    // Where a teleport lands (the stage's teleport points, never the last one twice).
    std::function<std::optional<glm::vec3>()> teleportOnline;
    std::vector<platform::GameObject*> nekopterUIs;
    platform::GameObject* motionBtn = nullptr;
    platform::GameObject* jumpBtn = nullptr;
    int catIndex = -1;
    std::vector<int> gotActions;

    // Whether an entry is listed for a cat or a dog with these tricks and this wear.
    static bool Shown(int entry, bool dog, const std::vector<int>& gotActions, bool propellerHat, bool backWear);
    // The entries listed, in order.
    static std::vector<int> ShownEntries(bool dog, const std::vector<int>& gotActions, bool propellerHat,
                                         bool backWear);
    // The motion trigger an entry plays, "" for the others.
    static std::string MotionOf(int entry);

    void SetItems() override;
    void OnItemClicked(int entry) override;
    void Teleport();

private:
    void TakeRefs();
};

class ItemBtn_Motion : public ListItem {
public:
    platform::Label* label = nullptr;
    platform::GameObject* fastIcon = nullptr;
    platform::Image* icon = nullptr;
    void Init(int entry, ListDialog* owner) override;
};

}  // namespace purr
