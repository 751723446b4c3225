/*
 * Keeps a speech bubble over its pet every frame and takes it down after LIFE seconds. Start
 * schedules End and places the bubble at once; LateUpdate then repeats Set, which picks the active
 * camera, tests whether the pet is in view and aims the anchor. End only marks the bubble as
 * ending and books its destruction, LateUpdate does the shrinking, and OnDestroy shows the pet's
 * own plate again.
 */
#include "play/SerifHolder.h"

#include <algorithm>
#include <cmath>

#include "pet/CatSetter_Play.h"
#include "pet/UIinCat.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Widget.h"
#include "platform/ui/WorldAnchor.h"

namespace purr {

namespace {
constexpr float kRaisePetCam = 0.18f;
constexpr float kRaisePlayer = 0.2f;
}  // namespace

void SerifHolder::SetSerif(const std::string& line) {
    if (serif) serif->text = line;
}

void SerifHolder::Start() {
    Invoke(LIFE, [this] { End(); });
    Set();
}

platform::Camera* SerifHolder::ActiveCam() const {
    if (catCam && catCam->gameObject().ActiveInHierarchy()) return catCam;
    return playerCam;
}

void SerifHolder::LateUpdate() {
    Set();
    if (!ending_) return;
    closing_ += engine().Time().deltaTime;
    // The scale falls evenly from 1 to 0 over CLOSE_TIME: 0.25 s into the 0.5 s close it is 0.5.
    // The max keeps a late frame from making it negative.
    const float s = std::max(0.0f, 1.0f - closing_ / static_cast<float>(CLOSE_TIME));
    transform().SetLocalScale({s, s, 1.0f});
}

void SerifHolder::Set() {
    platform::Camera* cam = ActiveCam();
    if (!cam || !cat) {
        if (background) background->SetActive(false);
        return;
    }
    SetVisibility(*cam);
    SetPos(*cam);
}

bool SerifHolder::SetVisibility(platform::Camera& cam) {
    platform::GameObject* pet = cat.Get();
    if (!pet) return false;
    glm::vec3 forward = cam.transform().Forward();
    glm::vec3 toPet = pet->transform().Position() - cam.transform().Position();
    // Height is dropped from both vectors, so a pet far below the camera's line of sight still
    // counts as in front.
    forward.y = 0;
    toPet.y = 0;
    bool shown = false;
    // A camera looking straight up or down, or standing right over the pet, leaves no direction to
    // normalise; the bubble is then hidden.
    if (glm::length(forward) > 1e-5f && glm::length(toPet) > 1e-5f) {
        // Rounding can push the dot product just past 1, where acos gives NaN, hence the clamp. A
        // pet 45 degrees off gives about 0.707 and is shown; one at 90 gives 0 and is hidden.
        const float c = std::clamp(glm::dot(glm::normalize(forward), glm::normalize(toPet)), -1.0f, 1.0f);
        shown = glm::degrees(std::acos(c)) < VISIBLE_ANGLE;
    }
    if (background) background->SetActive(shown);
    return shown;
}

void SerifHolder::SetPos(platform::Camera& cam) {
    if (!anchor) return;
    anchor->target = cat.Get();
    anchor->camera = &cam;
    anchor->worldOffset = {0.0f, &cam == catCam ? kRaisePetCam : kRaisePlayer, 0.0f};
}

void SerifHolder::End() {
    // A second call would restart the shrink and book the destruction again.
    if (ending_) return;
    ending_ = true;
    closing_ = 0;
    engine().Destroy(&gameObject(), CLOSE_TIME);
}

void SerifHolder::OnDestroy() {
    platform::GameObject* pet = cat.Get();
    // The pet may be gone before its bubble, or be on its way out; its plate is then left alone.
    if (!pet || pet->Destroying()) return;
    if (auto* setter = pet->GetComponent<CatSetter_Play>(); setter && setter->uiInCat)
        setter->uiInCat->gameObject().SetActive(true);
}

}  // namespace purr
