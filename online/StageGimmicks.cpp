/*
 * Runs the toys by themselves, without sending anything to other clients. Movement happens in
 * Update, scaled by the frame time, and touches come in through triggers: a pet's body opens the
 * lid or repaints a material, and a waypoint sends a car on to the next one. The ball differs in
 * that its kick is called from outside through Blown. Random looks and places are drawn when a toy
 * starts.
 */
#include "online/StageGimmicks.h"

#include <cmath>

#include <glm/gtx/quaternion.hpp>

#include "core/TransMethod.h"
#include "platform/physics/Collider.h"

namespace purr {

using namespace platform;

namespace {
bool IsPetBody(const Collider& other) { return other.gameObject().CompareTag("CatBody"); }
}  // namespace

// --- ring ---

void JumpRing::Start() { height_original = transform().Position().y; }

void JumpRing::Update() {
    const float dt = engine().Time().deltaTime;
    transform().Translate(glm::vec3(0, 0, dir == Dir::Up ? speed * dt : -speed * dt));
    const float y = transform().Position().y;
    // Testing the direction as well keeps the ring from flipping back and forth while it is still
    // outside the range. From a start height of 1 with range 0.5 it turns just after passing 1.5
    // or 0.5. Height is measured in the world, so its own z axis has to point up.
    if (dir == Dir::Down && y < height_original - range)
        dir = Dir::Up;
    else if (dir == Dir::Up && y > height_original + range)
        dir = Dir::Down;
}

// --- toilet ---

void ToiletHuman::OnTriggerEnter(Collider& other) {
    // Only the first touch counts, since the state never returns to BeforeOpen.
    if (lidState == LidState::BeforeOpen && IsPetBody(other)) lidState = LidState::Opening;
}

void ToiletHuman::Update() {
    if (lidState != LidState::Opening || !lid) return;
    glm::vec3 e = lid->LocalEulerAngles();
    // Easing by a share never quite reaches 0, so below one degree counts as open.
    if (e.x < 1.0f) {
        lidState = LidState::Opened;
        return;
    }
    // Towards 0 by a share of what is left, taken the short way round.
    float diff = std::fmod(0.0f - e.x + 540.0f, 360.0f) - 180.0f;
    // From 90 degrees diff is -90; at speed 2 and a frame of 0.1 s the share is 0.2, giving 72.
    // The clamp keeps a long frame from overshooting.
    e.x += diff * std::clamp(engine().Time().deltaTime * speed_lidOpen, 0.0f, 1.0f);
    lid->SetLocalEulerAngles(e);
}

// --- colours ---

void PaintRandom(Engine& e, Material& mat) {
    Random& r = e.Rand();
    const float red = r.Range(0.0f, 1.0f), green = r.Range(0.0f, 1.0f), blue = r.Range(0.0f, 1.0f);
    // Alpha is kept so that a see-through dome stays see-through.
    mat.color = Color{red, green, blue, mat.color.a};
}

namespace {
// A material of its own, so that a new colour reaches only this thing.
std::shared_ptr<Material> Own(const std::shared_ptr<Material>& m) {
    // A renderer without a material gets a fresh one, so it can still be painted.
    return m ? std::make_shared<Material>(*m) : std::make_shared<Material>();
}
}  // namespace

void ColorChangeBlockCol::Start() {
    if (blockMR) blockMR->material = Own(blockMR->material);
}

void ColorChangeBlockCol::OnTriggerEnter(Collider& other) {
    if (blockMR && blockMR->material && IsPetBody(other)) PaintRandom(engine(), *blockMR->material);
}

void HemisphereTransparent::Start() {
    if (mat) PaintRandom(engine(), *mat);
}

void HemisphereTransparent::OnTriggerEnter(Collider& other) {
    // Paints the material in place, with no copy as for the blocks, so whatever else holds it
    // changes too.
    if (mat && IsPetBody(other)) PaintRandom(engine(), *mat);
}

void SetRandomColor::Start() {
    if (mat) PaintRandom(engine(), *mat);
}

void RandomRotate::Start() { TransMethod::RandomRotate(transform()); }

// --- ball ---

void BallOnline::Start() {
    if (!rb) rb = GetComponent<Rigidbody>();
    if (!randomInitPos) return;
    Random& r = engine().Rand();
    // The start height is kept; only the place on the floor is drawn.
    const float x = r.Range(-5.0f, 5.0f), z = r.Range(-5.0f, 4.0f);
    transform().SetPosition({x, transform().Position().y, z});
}

void BallOnline::Blown(Transform& pet) {
    if (waiting || !rb) return;
    glm::vec3 dir = transform().Position() - pet.Position();
    dir.y = 0;
    // A pet right above or below the ball gives no flat direction, so its facing is used, and +z
    // if that is vertical too. Normalizing a zero vector would yield NaN.
    if (glm::length(dir) < 1e-5f) dir = pet.Forward();
    dir.y = 0;
    if (glm::length(dir) < 1e-5f) dir = {0, 0, 1};
    dir = glm::normalize(dir);
    // The kick rises by 0 .. 30 degrees: turned by -90 .. -60 degrees from straight up.
    const float lift = glm::radians(90.0f + engine().Rand().Range(-90.0f, -60.0f));
    // A draw of -70 gives a lift of 20 degrees: cos 20 along the floor, sin 20 upwards.
    dir = glm::normalize(dir * std::cos(lift) + glm::vec3(0, std::sin(lift), 0));
    // Bigger balls get a stronger push: at scale 2 the range 0.5 .. 2 becomes 1 .. 4.
    const float power = engine().Rand().Range(0.5f, 2.0f) * std::fabs(transform().LocalScale().x);
    rb->AddForce(dir * power, ForceMode::Impulse);
    waiting = true;
    Invoke(waitSeconds, [this] { waiting = false; });
}

// --- cars ---

void MovingCar_Online::Update() {
    if (wps.empty()) return;
    if (currentTargetIndex < 0 || currentTargetIndex >= static_cast<int>(wps.size())) currentTargetIndex = 0;
    Transform* target = wps[static_cast<size_t>(currentTargetIndex)];
    if (!target) return;
    const float dt = engine().Time().deltaTime;
    const glm::vec3 at = transform().Position();
    const glm::vec3 to = target->Position();
    glm::vec3 d = to - at;
    const float dist = glm::length(d);
    const float step = moveSpeed * dt;
    // Lands on the target when one step covers the distance, which avoids both overshooting and
    // dividing by zero.
    transform().SetPosition(dist <= step || dist < 1e-6f ? to : at + d / dist * step);
    d.y = 0;
    if (glm::length(d) > 1e-4f) {
        // quatLookAt aims -z along the direction it is given, so the negated one turns the car's
        // +z towards its travel. Height was dropped above to keep the car level.
        const glm::quat look = glm::quatLookAt(-glm::normalize(d), glm::vec3(0, 1, 0));
        transform().SetRotation(glm::slerp(transform().Rotation(), look, std::clamp(rotSpeed * dt, 0.0f, 1.0f)));
    }
}

void MovingCar_Online::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag("Waypoint")) return;
    for (std::size_t i = 0; i < wps.size(); ++i)
        if (wps[i] == &other.transform()) {
            // Reaching a point does not move the index; touching its trigger does. With four
            // points, touching the last one (3) leads back to 0.
            currentTargetIndex = i + 1 < wps.size() ? static_cast<int>(i + 1) : 0;
            return;
        }
}

// --- VR ---

void OnlineVR::Start() {
    // Without glasses the floor keeps its look and shown stays -1.
    if (!TransMethod::WearingVRGlass() || !floorMR) return;
    shown = engine().Rand().Range(0, 2);
    if (shown == 0) {
        floorMR->SetEnabled(false);
    } else if (mat_vr) {
        // A copy, so that whitening it leaves mat_vr as it was.
        auto m = std::make_shared<Material>(*mat_vr);
        if (shown == 2) m->color = Color{1, 1, 1, m->color.a};
        floorMR->material = m;
    }
}

void OnlineVRObj::Start() {
    if (!TransMethod::WearingVRGlass() || objs.empty() || !objs.front()) return;
    Random& r = engine().Rand();
    for (int i = 0; i < COUNT; ++i) {
        const float x = r.Range(x_min, x_max), z = r.Range(z_min, z_max);
        // All the copies come from the first prefab; other entries in objs are not used.
        spawned.push_back(&engine().Instantiate(*objs.front(), {x, 0.0f, z}, glm::quat(1, 0, 0, 0), &transform()));
    }
}

}  // namespace purr
