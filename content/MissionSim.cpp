/*
 * Reports the state of a mission course as JSON and plays the course by steering the pet. Both
 * halves find their objects in the engine afresh on each call and keep nothing between calls. The
 * autopilot works only through scripted sticks and the pet's own jump, with the caller's step
 * function running the frames, so the game's normal movement code carries the pet. On each frame
 * it picks the item with the shortest walk, aims at a corner of that path and turns the direction
 * into stick axes relative to the camera.
 */
#include "content/MissionSim.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "mission/CatCtrl_TP.h"
#include "mission/CatSetter_Mission.h"
#include "mission/CollectPoint.h"
#include "mission/MainCamParent_TP.h"
#include "mission/MissionCatCollision.h"
#include "mission/MissionManager.h"
#include "mission/MissionStageGenerator.h"
#include "platform/input/Input.h"
#include "platform/nav/NavWorld.h"

namespace purr {

using nlohmann::json;
using namespace platform;

namespace {
json V3(const glm::vec3& v) { return json::array({v.x, v.y, v.z}); }

// Adds up the straight pieces from the start through each corner in turn. A first corner equal to
// the start adds 0, and an empty list gives 0.
float PathLength(const glm::vec3& from, const std::vector<glm::vec3>& corners) {
    float len = 0;
    glm::vec3 at = from;
    for (const glm::vec3& c : corners) {
        len += glm::length(c - at);
        at = c;
    }
    return len;
}
}  // namespace

json MissionDump(Engine& engine) {
    auto* generator = engine.FindObjectOfType<MissionStageGenerator>();
    // The stage generator is the sign that a course is loaded. The nullptr becomes a JSON null.
    if (!generator) return nullptr;
    json m = {{"course", generator->GetLevelName()}, {"level", generator->level}, {"places", generator->places},
              {"hintTime", generator->hintTime}, {"goalScore", generator->goalScore},
              {"resultCoin", generator->resultCoin}, {"target", generator->targetName}};
    json tiles = json::array();
    for (GameObject* t : generator->tiles)
        if (t) tiles.push_back(t->Name());
    m["tiles"] = tiles;
    // These keys are merged into the top level of the dump, and are absent when there is no
    // manager.
    if (auto* manager = engine.FindObjectOfType<MissionManager>())
        m.update({{"score", manager->score}, {"cleared", manager->cleared}, {"playTime", manager->playTime},
                  {"showedHintBtn", manager->showedHintBtn}});
    json items = json::array();
    for (GameObject* item : engine.FindGameObjectsWithTag("CollectItem")) {
        Transform* point = item->transform().Parent();
        // The level belongs to the point the item hangs under, not to the item. An item without a
        // parent, or whose parent has no CollectPoint, reports level 0.
        auto* cp = point ? point->Owner().GetComponent<CollectPoint>() : nullptr;
        items.push_back({{"position", V3(item->transform().Position())}, {"level", cp ? cp->level : 0}});
    }
    m["items"] = items;
    int markers = 0;
    // Counts by exact object name, so renaming the marker or its prefab would silently turn this
    // count into 0.
    for (auto& o : engine.Objects())
        if (!o->Destroying() && o->ActiveInHierarchy() && o->Name() == "HintMarker(Clone)") ++markers;
    m["hintMarkers"] = markers;
    if (auto* ctrl = engine.FindObjectOfType<CatCtrl_TP>()) {
        json pet = {{"position", V3(ctrl->transform().Position())}, {"yaw", ctrl->transform().EulerAngles().y},
                    {"jumping", ctrl->jumping}, {"movePower", V3(ctrl->movePower)},
                    {"grounded", ctrl->cc && ctrl->cc->IsGrounded()}};
        if (auto* setter = ctrl->GetComponent<CatSetter_Mission>()) {
            pet["size"] = setter->size;
            // One axis stands for the whole scale, so a body scaled unevenly would not show up
            // here.
            pet["bodyScale"] = setter->body ? json(setter->body->transform().LocalScale().x) : json(nullptr);
        }
        // The radius key is left out when there is no cc, while riding is always written and is
        // null when the pet rides nothing.
        if (ctrl->cc) pet["radius"] = ctrl->cc->Radius();
        auto* collision = ctrl->GetComponent<MissionCatCollision>();
        pet["riding"] = collision && collision->Riding() ? json(collision->Riding()->Name()) : json(nullptr);
        m["pet"] = pet;
    }
    if (auto* rig = engine.FindObjectOfType<MainCamParent_TP>()) {
        json cam = {{"pitch", rig->roteuler.x}, {"yaw", rig->roteuler.y}, {"arm", rig->ArmLength()}};
        if (rig->cam) cam["position"] = V3(rig->cam->Position());
        m["camera"] = cam;
    }
    return m;
}

// Runs a closed loop: look at the world, set the sticks, run one frame, look again. The two checks
// at the top return before any stick is touched. Running out of frames with items left still
// returns the empty string, so a caller who needs them all must count what remains.
std::string MissionAutopilot(Engine& engine, int frames, const std::function<void()>& step) {
    auto* ctrl = engine.FindObjectOfType<CatCtrl_TP>();
    if (!ctrl || !ctrl->mainCam) return "no pet steered in third person here";
    NavWorld& nav = engine.Service<NavWorld>();
    if (!nav.HasSurface()) return "the course has no walkable surface";
    Input& input = Input::Of(engine);
    glm::vec3 lastPos = ctrl->transform().Position();
    float stuck = 0;
    for (int f = 0; f < frames; ++f) {
        // Asked again on every frame, because a step can collect an item and so change both the
        // list and the nearest one.
        const auto items = engine.FindGameObjectsWithTag("CollectItem");
        if (items.empty()) break;
        const glm::vec3 pos = ctrl->transform().Position();
        // The nearest item by the length of the walk there.
        std::vector<glm::vec3> best;
        float bestLen = std::numeric_limits<float>::max();
        for (GameObject* item : items) {
            std::vector<glm::vec3> corners;
            // Items that no path leads to are passed over, so they can't win the comparison.
            if (!nav.CalculatePath(pos, item->transform().Position(), corners)) continue;
            const float len = PathLength(pos, corners);
            if (len < bestLen) {
                bestLen = len;
                best = std::move(corners);
            }
        }
        // With no path to any item the pet heads straight for the first one. Otherwise the end of
        // the path is the aim unless the loop below finds an earlier corner.
        glm::vec3 aim = best.empty() ? items.front()->transform().Position() : best.back();
        for (const glm::vec3& c : best)
            if (glm::length(glm::vec2(c.x - pos.x, c.z - pos.z)) > 0.12f) {
                aim = c;
                break;
            }
        glm::vec3 want(aim.x - pos.x, 0.0f, aim.z - pos.z);
        glm::vec2 stick(0.0f);
        if (glm::length(want) > 1e-4f) {
            want = glm::normalize(want);
            const Transform& cam = ctrl->mainCam->transform();
            glm::vec3 fwd = cam.Forward();
            fwd.y = 0;
            // A camera looking straight down has no forward direction left once y is removed, and
            // normalizing that would divide by zero. World +Z stands in for it.
            fwd = glm::length(fwd) > 1e-5f ? glm::normalize(fwd) : glm::vec3(0, 0, 1);
            const glm::vec3 right = cam.Right();
            // Splits the wanted direction into a sideways and a forward share as the camera sees
            // it. If the camera's right is +X and its forward +Z, an aim due +X gives (1, 0).
            stick = {glm::dot(want, right), glm::dot(want, fwd)};
            if (glm::length(stick) > 1e-4f) stick = glm::normalize(stick);
            // The camera swings round behind the way the pet goes, as a player's thumb would.
            const float side = std::clamp(stick.x * 1.5f, -1.0f, 1.0f);
            // Small turns are ignored so that the camera doesn't jitter: stick.x of 0.1 gives side
            // 0.15 and no rotation. At 0.8 the 1.2 is clamped to 1 and the stick gets 0.6.
            input.SetScriptedStick(Stick::Rotate, {std::abs(side) > 0.2f ? side * 0.6f : 0.0f, 0.0f});
        }
        input.SetScriptedStick(Stick::Move, stick);
        // Held against something (a car crossing, a block's lip) for a while: hop.
        stuck = glm::length(pos - lastPos) < 0.004f ? stuck + 1.0f / 60.0f : 0.0f;
        if (stuck > 0.5f && !ctrl->jumping) {
            ctrl->Jump();
            stuck = 0;
        }
        lastPos = pos;
        step();
    }
    // A scripted stick holds its last value, so both are let go here or the pet would walk on
    // after the autopilot ends.
    input.SetScriptedStick(Stick::Move, glm::vec2(0.0f));
    input.SetScriptedStick(Stick::Rotate, glm::vec2(0.0f));
    return "";
}

}  // namespace purr
