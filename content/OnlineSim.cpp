/*
 * Reports the work side of the online room as JSON and walks the own pet to an object there. The
 * dump joins saved counters from the current store with the live spots, the running job and the
 * pet's place. The walk searches for its target again on every frame, points the scripted move
 * stick at it relative to the camera and lets the caller's step run the frame. Unlike a walk along
 * a navigation path it goes in a straight line, so a wall between pet and target can hold it until
 * the frames run out.
 */
#include "content/OnlineSim.h"

#include <limits>

#include "economy/WorkBtn.h"
#include "economy/WorkGenerator.h"
#include "economy/WorkHolder.h"
#include "economy/WorkManager.h"
#include "online/AssetContainer_Online.h"
#include "online/CatSetter_Online.h"
#include "pet/CatAnim.h"
#include "platform/input/Input.h"
#include "platform/storage/Stores.h"
#include "storage/SaveKey.h"

namespace purr {

using namespace platform;
using nlohmann::json;

namespace {

json Vec3(const glm::vec3& v) { return json::array({v.x, v.y, v.z}); }

}  // namespace

json WorkDump(Engine& engine) {
    auto* container = engine.FindObjectOfType<AssetContainer_Online>();
    if (!container) return nullptr;
    json spots = json::array();
    // The true asks for inactive holders as well, which is why each spot carries a shown flag.
    for (WorkHolder* h : engine.FindObjectsOfType<WorkHolder>(true)) {
        // An object marked for destruction can still be found for a while, and would otherwise be
        // listed as a spot.
        if (h->gameObject().Destroying()) continue;
        const Transform* parent = h->transform().Parent();
        spots.push_back({{"point", parent ? parent->Owner().Name() : ""},
                         {"type", Work::TypeName(h->type)},
                         {"reward", h->rewardAmount},
                         {"shown", h->gameObject().ActiveInHierarchy()},
                         {"position", Vec3(h->transform().Position())}});
    }
    // Read from the store rather than from the live objects, with 0 and the empty string when
    // nothing has been saved yet.
    json d = {{"workCount", Stores::Current().GetInt(SaveKey::workCount, 0)},
              {"workResetDate", Stores::Current().GetString(SaveKey::workResetDate, "")},
              {"spots", spots}};
    if (WorkManager* m = container->workManager)
        d["job"] = {{"working", m->working}, {"type", Work::TypeName(m->currentType)}, {"reward", m->currentReward}};
    if (WorkBtn* b = container->workBtn) d["workBtn"] = b->Showing();
    if (container->player) {
        auto* setter = container->player->GetComponent<CatSetter_Online>();
        const Transform& t = container->player->transform();
        d["avatar"] = {{"position", Vec3(t.Position())},
                       {"yaw", t.EulerAngles().y},
                       {"motion", setter && setter->catAnim && setter->catAnim->anim
                                      ? json(setter->catAnim->anim->CurrentStateName())
                                      : json(nullptr)}};
    }
    return d;
}

// Each round checks for arrival first and only then steers and steps, so a pet that starts at its
// target moves no stick towards it. The failures found before the loop return without running a
// frame.
std::string OnlineWalkTo(Engine& engine, const std::string& target, int frames, const std::function<void()>& step) {
    auto* container = engine.FindObjectOfType<AssetContainer_Online>();
    if (!container || !container->player) return "no own pet in the online room";
    auto* ctrl = container->player->GetComponent<CatCtrl_Online>();
    if (!ctrl || !ctrl->mainCam) return "the own pet is not steered here";
    Input& input = Input::Of(engine);
    bool arrived = false;
    for (int f = 0; f < frames && !arrived; ++f) {
        // A step can take the pet out of the room, so the pointer is tested on each round before
        // it is used.
        if (!container->player) return "the own pet went away";
        const glm::vec3 pos = container->player->transform().Position();
        GameObject* best = nullptr;
        float bestDist = std::numeric_limits<float>::max();
        for (auto& o : engine.Objects()) {
            // The target may be a name or a tag, and several objects can match; the nearest on the
            // ground wins. Since this is decided afresh each frame, the walk follows a moving
            // target and may switch to one that has come closer.
            if (o->Destroying() || !o->ActiveInHierarchy() || (o->Name() != target && o->Tag() != target)) continue;
            const glm::vec3 at = o->transform().Position();
            const float d = glm::length(glm::vec2(at.x - pos.x, at.z - pos.z));
            if (d < bestDist) bestDist = d, best = o.get();
        }
        if (!best) return "nothing named or tagged \"" + target + "\" to walk to";
        const bool spot = best->CompareTag("WorkHolder");
        // For a job spot the work button coming up is enough, since the pet may touch the spot
        // before reaching its centre. Any target also counts as reached within 0.04 on the ground.
        if ((spot && container->workBtn && container->workBtn->Showing()) || bestDist < 0.04f) {
            arrived = true;
            break;
        }
        const glm::vec3 aim = best->transform().Position();
        glm::vec3 want(aim.x - pos.x, 0.0f, aim.z - pos.z);
        glm::vec2 stick(0.0f);
        if (glm::length(want) > 1e-4f) {
            want = glm::normalize(want);
            const Transform& cam = ctrl->mainCam->transform();
            glm::vec3 fwd = cam.Forward();
            fwd.y = 0;
            // Looking straight down leaves no forward direction on the ground, so world +Z is used
            // rather than normalizing a zero vector.
            fwd = glm::length(fwd) > 1e-5f ? glm::normalize(fwd) : glm::vec3(0, 0, 1);
            // The wanted direction is measured against the camera's right and forward, because the
            // stick moves the pet as seen on the screen.
            stick = {glm::dot(want, cam.Right()), glm::dot(want, fwd)};
            if (glm::length(stick) > 1e-4f) stick = glm::normalize(stick);
            // Slow down near the end, as a thumb would.
            if (bestDist < 0.25f) stick *= std::max(0.35f, bestDist / 0.25f);
        }
        input.SetScriptedStick(Stick::Move, stick);
        step();
    }
    input.SetScriptedStick(Stick::Move, glm::vec2(0.0f));
    // One frame with the stick let go, so that the pet stands still before the next step.
    step();
    // The last look at the distance comes before the last steered frame, so a target reached
    // during that frame still gives the message. Allow a frame to spare when choosing the limit.
    return arrived ? "" : "did not reach \"" + target + "\" in time";
}

}  // namespace purr
