/*
 * Turns a work point's general kind into one definite job with its pay. Init must come before
 * Decide, since Decide settles the kind only once; it runs from Start, or earlier from whoever
 * needs the answer. LateUpdate keeps the floating canvas turned like the camera.
 */
#include "economy/WorkHolder.h"

#include "platform/ui/Widget.h"

namespace purr {

using namespace platform;

void WorkHolder::Init(const std::string& name, GameObject* camera, Work::Type workType) {
    if (nameTxt) {
        nameTxt->richText = false;  // a pet's name is shown as it was typed
        nameTxt->text = name;
    }
    cam = camera;
    type = workType;
}

void WorkHolder::Start() { Decide(); }

void WorkHolder::Decide() {
    // A second run would redraw the pay and lay another dish.
    if (decided_) return;
    decided_ = true;
    Random& rand = engine().Rand();
    if (type == Work::Type::NotSpec) type = rand.Range(0, 1) == 0 ? Work::Type::Sleep : Work::Type::Eat;
    if (type == Work::Type::Dog) type = rand.Range(0, 1) == 0 ? Work::Type::Massage : Work::Type::Pound;
    rewardAmount = BASE_REWARD;
    if (type == Work::Type::Scratch) rewardAmount = SCRATCH_REWARD;
    if (type == Work::Type::Massage || type == Work::Type::Pound) rewardAmount = CHARA_REWARD;
    if (type == Work::Type::Eat && !dishes.empty()) {
        dishIndex = rand.Index(static_cast<int>(dishes.size()));
        // Dish 0 pays 100, dish 2 pays 100 * 2 + 100 = 300.
        rewardAmount = BASE_REWARD * dishIndex + BASE_REWARD;
        // The dish stands on its own: it stays while the spot hides for the meal.
        GameObject& dish =
            engine().Instantiate(*dishes[static_cast<size_t>(dishIndex)], transform().Position(), glm::quat(1, 0, 0, 0));
        // Only the turn about up is taken, so the dish stands level.
        glm::vec3 yaw = transform().EulerAngles();
        dish.transform().SetEulerAngles({0.0f, yaw.y, 0.0f});
        targetObj = &dish;
    }
}

void WorkHolder::LateUpdate() {
    if (canvas)
        if (GameObject* c = cam.Get()) canvas->transform().SetRotation(c->transform().Rotation());
}

}  // namespace purr
