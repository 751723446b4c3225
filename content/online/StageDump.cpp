/*
 * Turns the live online scene into a JSON snapshot and puts the local player's avatar onto a named
 * object. Both functions look up what they need through the engine on each call and keep nothing
 * between calls. The snapshot only reads the scene; the warp changes it and reports failure as
 * text.
 */
#include "content/online/StageDump.h"

#include "online/AssetContainer_Online.h"
#include "online/CatSetter_Online.h"
#include "online/DiceStep.h"
#include "online/SkyOnline.h"
#include "online/StageGenerator_Online.h"
#include "online/TeleportOnline.h"

namespace purr::online_stage {

using namespace platform;
using nlohmann::json;

nlohmann::json StageDump(Engine& e) {
    auto* gen = e.FindObjectOfType<StageGenerator_Online>();
    if (!gen) return nullptr;
    json placed = json::array();
    // Indexed by the numeric value of slotType, so the order must match that enum: value 1 with
    // slot 3 gives "B3". A new slot type needs an entry here.
    static const char* const kKinds[] = {"C", "B", "R"};
    for (const auto& p : gen->placed)
        placed.push_back({{"slot", std::string(kKinds[static_cast<int>(p.slotType)]) + std::to_string(p.slot)},
                          {"name", p.name}});
    json out = {{"built", gen->built},
                {"weather", StageGenerator_Online::weather},
                {"roomIsDark", SkyOnline::roomIsDark},
                {"trampolinePos", StageGenerator_Online::TRANPOLINE_POS},
                {"placed", placed},
                {"dice", nullptr}};
    auto* container = AssetContainer_Online::Find(e);
    if (container && container->diceStep) {
        const DiceStep& d = *container->diceStep;
        out["dice"] = {{"rolling", d.rolling},
                       {"result", d.result},
                       {"shown", d.resultTxt ? d.resultTxt->text : std::string()},
                       {"refused", d.refusedRolls}};
    }
    // Unlike "dice", which stays present as null, this key is left out when there is no
    // teleporter.
    if (auto* tp = e.FindObjectOfType<TeleportOnline>()) out["teleposes"] = tp->teleposes.size();
    return out;
}

std::string WarpAvatarTo(Engine& e, const std::string& objectName) {
    auto* container = AssetContainer_Online::Find(e);
    if (!container || !container->player) return "there is no avatar of our own here";
    GameObject* target = e.Find(objectName);
    if (!target) return "no active object named \"" + objectName + "\"";
    const glm::vec3 at = target->transform().Position();
    // The raw transform is set only when the avatar has no controller to warp it.
    if (auto* ctrl = container->player->GetComponent<CatCtrl_Online>())
        ctrl->Warp(at);
    else
        container->player->transform().SetPosition(at);
    return "";
}

}  // namespace purr::online_stage
