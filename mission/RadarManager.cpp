/*
 * Draws a flat map of the stage once, then moves a marker over it each frame. Start measures the
 * ground colliders in world space, sizes the radar's frame to them and places the widget that
 * holds the marker at the world's origin. The block images hang under that same widget, so blocks
 * and marker share the coordinates that ToRadar gives. LateUpdate converts the holder's position
 * only; blocks stay where Start put them.
 */
#include "mission/RadarManager.h"

#include <algorithm>

#include "platform/physics/BoxCollider.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Widget.h"

namespace purr {

using namespace platform;

namespace {
// Radar offsets are in screen units, y down; the world's +z is up on the radar.
glm::vec2 ToRadar(float x, float z) { return {x * RadarManager::radarScale, -z * RadarManager::radarScale}; }
}  // namespace

void RadarManager::Start() {
    if (!radar || !stageRoot) return;
    // The blocks go under the marker: each is drawn before it.
    Transform* origin = catMarker ? catMarker->transform().Parent() : &radar->transform();
    // A box may be turned or scaled, so its eight corners go through the transform one by one and
    // their extremes are kept. The bits of i pick the signs: i = 5 gives +x, -y, +z.
    auto worldBox = [](const BoxCollider& box, glm::vec3& lo, glm::vec3& hi) {
        lo = glm::vec3(1e9f);
        hi = glm::vec3(-1e9f);
        for (int i = 0; i < 8; ++i) {
            const glm::vec3 corner =
                box.Center() + box.Size() * 0.5f * glm::vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
            const glm::vec3 w = box.transform().TransformPoint(corner);
            lo = glm::min(lo, w);
            hi = glm::max(hi, w);
        }
    };
    const auto boxes = stageRoot->Owner().GetComponentsInChildren<BoxCollider>();
    // The radar covers the grounds laid down, whatever their number.
    glm::vec2 areaLo(1e9f), areaHi(-1e9f);
    for (BoxCollider* box : boxes) {
        if (box->gameObject().Name() != groundName) continue;
        glm::vec3 lo, hi;
        worldBox(*box, lo, hi);
        areaLo = glm::min(areaLo, glm::vec2(lo.x, lo.z));
        areaHi = glm::max(areaHi, glm::vec2(hi.x, hi.z));
    }
    // With no ground collider found the limits keep their inverted starting values, so the radar
    // is left as it was and gets no blocks.
    if (areaLo.x > areaHi.x) return;
    if (auto* frame = radar->GetComponent<Widget>()) frame->rect.size = (areaHi - areaLo) * radarScale + 2 * border;
    if (auto* o = origin->Owner().GetComponent<Widget>()) {
        // The world's origin within the radar's frame.
        o->rect.anchor = o->rect.pivot = {0.0f, 0.0f};
        // Grounds from x = -5 to 5 give 10 + 40 = 50, so the west edge, at -40 from the origin,
        // lands just inside the 10-unit border. The vertical offset uses the largest z because
        // that edge is at the top.
        o->rect.offset = {border - areaLo.x * radarScale, border + areaHi.y * radarScale};
    }
    int n = 0;
    for (BoxCollider* box : boxes) {
        if (box->IsTrigger() || box->gameObject().CompareTag("MovingCar")) continue;
        glm::vec3 lo, hi;
        worldBox(*box, lo, hi);
        const glm::vec2 mid((lo.x + hi.x) * 0.5f, (lo.z + hi.z) * 0.5f);
        // The centre decides, so a block across the edge is kept whole if its middle is inside.
        if (hi.y < minBlockHeight || mid.x < areaLo.x || mid.x > areaHi.x || mid.y < areaLo.y || mid.y > areaHi.y)
            continue;  // floors and the fence round the grounds stay off
        GameObject& o = engine().CreateGameObject("RadarBlock", origin);
        auto& img = o.AddComponent<Image>();
        img.interactable = false;
        img.blocksPointer = false;
        img.color = hi.y > 1.0f ? Color{0.36f, 0.25f, 0.22f, 0.85f} : Color{0.55f, 0.42f, 0.36f, 0.6f};
        // A wall 0.1 units thick would come to 0.8 radar units; the minimum of 2 keeps it visible.
        img.rect.size = glm::max(glm::vec2(hi.x - lo.x, hi.z - lo.z) * radarScale, glm::vec2(2.0f));
        img.rect.offset = ToRadar((lo.x + hi.x) * 0.5f, (lo.z + hi.z) * 0.5f);
        ++n;
    }
    if (catMarker && n > 0) catMarker->transform().SetAsLastSibling();
}

void RadarManager::LateUpdate() {
    if (!catHolder || !catMarker) return;
    const glm::vec3 p = catHolder->Position();
    if (auto* w = catMarker->GetComponent<Widget>()) w->rect.offset = ToRadar(p.x, p.z);
}

}  // namespace purr
