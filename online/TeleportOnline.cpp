/*
 * Collects the tagged points if the pet knows the trick, then hands out a random one per call
 * while remembering the last. SetTeleposes has to run first.
 */
#include "online/TeleportOnline.h"

#include <algorithm>

#include "core/TransMethod.h"
#include "core/ActionData.h"
#include "platform/scene/Engine.h"
#include "storage/SaveMethodCat.h"

namespace purr {

using namespace platform;

void TeleportOnline::SetTeleposes() {
    teleposes.clear();
    const std::vector<int> got = SaveMethodCat::GetActions_Locked();
    if (std::find(got.begin(), got.end(), static_cast<int>(ActionData::Teleport)) == got.end()) return;
    for (GameObject* o : engine().FindGameObjectsWithTag(kTag)) teleposes.push_back(&o->transform());
}

glm::vec3 TeleportOnline::GetRandomPosExceptPrevious() {
    const int count = static_cast<int>(teleposes.size());
    // A fixed target wins over the draw and leaves previousPos untouched.
    if (tempTarget >= 0 && tempTarget < count) return teleposes[static_cast<size_t>(tempTarget)]->Position();
    // With no points the pick falls back to this object's own place.
    if (count == 0) return transform().Position();
    int pick;
    // A single point has to repeat, as there is nothing else to choose.
    if (previousPos < 0 || previousPos >= count || count == 1)
        pick = engine().Rand().Index(count);
    else
        pick = TransMethod::GetFromListExceptOne(count, previousPos);
    previousPos = pick;
    return teleposes[static_cast<size_t>(pick)]->Position();
}

}  // namespace purr
