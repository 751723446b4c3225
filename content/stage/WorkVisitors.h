// content/stage — the online room's work props and visitors: people sitting on the floor in six
// looks (with a tablet and an umbrella to show), the dishes, the post, the bed, the job spot and
// the pictures of the jobs.
#pragma once

#include <memory>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/render/Model.h"
#include "platform/render/Texture.h"
#include "platform/scene/Engine.h"

namespace purr::stage {

inline constexpr int kHumanFigureCount = 6;

// A person sitting on the floor, hips at the origin, facing +z. Bones: hips, spine, neck, head,
// arm_L/arm_R with forearm_L/forearm_R, thigh_L/thigh_R with shin_L/shin_R.
const platform::Model& HumanFigure(int figure);
// "Sit" (knees up, hands on the knees; where a body starts) and "Sit2" (legs out, leaning
// back on the hands), each breathing and looking about.
const platform::AnimatorControllerRef& HumanController();
platform::Model Tablet();
// Opened, standing by a sitting person's side: the pole from the floor, the canopy over the head.
platform::Model Umbrella();

// The dishes of the eating job, cheapest first.
const std::vector<std::shared_ptr<const platform::Prefab>>& WorkDishTemplates();
// The spot: a ring with the pet's name over it; its trigger is tagged "WorkHolder".
std::shared_ptr<const platform::Prefab> WorkHolderTemplate();
// Hearts rising from a visitor when a job on it is over.
std::shared_ptr<const platform::Prefab> WorkHeartTemplate();
platform::Model WorkPost();
platform::Model WorkBed();
platform::Model WorkMat();

struct WorkIcons {
    platform::TextureRef sleep, eat, scratch, massage, pound;
};
const WorkIcons& WorkBtnIcons();
// Pictures a visitor answers with until the room brings its own emoji.
const std::vector<platform::TextureRef>& VisitorEmojiPictures();

}  // namespace purr::stage
