/*
 * Carries out one placing request given as JSON: it checks the array's shape, picks the pet or the
 * player branch, finds the object in the engine's scene and moves it. Each branch finishes its
 * checks before it moves anything, so a returned reason means the scene was left as it was.
 */
#include "content/SimPlace.h"

#include "pet/CatCtrl_AI.h"
#include "pet/CatGenerator.h"
#include "platform/nav/NavAgent.h"
#include "platform/scene/Engine.h"
#include "play/AssetContainer_Play.h"

namespace purr {

std::string PlaceOnStage(platform::Engine& engine, const nlohmann::json& arg) {
    const char* usage = "takes [\"pet\", index, x, z] or [\"player\", x, z, yaw]";
    // Both forms have four elements, so one size and type test covers them and the typed reads
    // below cannot meet a wrong kind.
    if (!arg.is_array() || arg.size() != 4 || !arg[0].is_string()) return usage;
    for (size_t i = 1; i < 4; ++i)
        if (!arg[i].is_number()) return usage;
    const std::string who = arg[0].get<std::string>();
    if (who == "pet") {
        auto* generator = engine.FindObjectOfType<CatGenerator>();
        if (!generator) return "there are no pets in this scene";
        // A fraction is cut towards zero, so 1.7 picks pet 1. A slot in range may still be null
        // and counts as no pet.
        const int index = arg[1].get<int>();
        if (index < 0 || index >= static_cast<int>(generator->cats.size()) || !generator->cats[static_cast<size_t>(index)])
            return "there is no pet " + std::to_string(index);
        platform::GameObject& pet = *generator->cats[static_cast<size_t>(index)];
        const glm::vec3 at{arg[2].get<float>(), 0.0f, arg[3].get<float>()};
        // The agent is moved along with the transform, so the two agree on the spot.
        if (auto* agent = pet.GetComponent<platform::NavAgent>()) agent->Warp(at);
        pet.transform().SetPosition(at);
        // It stops what it was doing there, as a pet set down by a hand would.
        if (auto* ctrl = pet.GetComponent<CatCtrl_AI>()) ctrl->ReturnStill(CatCtrl_AI::ReturnStillMode::NoMotionChange);
        return {};
    }
    if (who == "player") {
        auto* assets = engine.FindObjectOfType<AssetContainer_Play>();
        if (!assets || !assets->player) return "there is no player in this scene";
        assets->player->transform().SetPosition({arg[1].get<float>(), 0.0f, arg[2].get<float>()});
        assets->player->transform().SetEulerAngles({0.0f, arg[3].get<float>(), 0.0f});
        return {};
    }
    return usage;
}

}  // namespace purr
