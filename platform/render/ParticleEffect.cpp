/*
 * Emits, moves and ages particles on the CPU, and lists the effect for drawing while it is
 * enabled. Play restarts the emission clock and sends out a burst; Update then passes the frame
 * time to Simulate, which moves the particles already out, removes the expired ones and emits new
 * ones by rate. Emit takes several Random01 values per particle from one shared state, so adding
 * or removing a draw changes what a given seed produces.
 */
#include "platform/render/ParticleEffect.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/gtc/quaternion.hpp>

#include "platform/render/RenderWorld.h"
#include "platform/scene/Engine.h"

namespace purr::platform {

// With the default one-second duration, one play gives six hearts: the burst of 3, and 3 whole
// ones from the rate of 3.5.
ParticleSettings ParticleSettings::Hearts() {
    ParticleSettings s;
    s.shape = ParticleShape::Heart;
    s.colorStart = Color{1.0f, 0.42f, 0.62f, 1.0f};
    s.colorEnd = Color{1.0f, 0.6f, 0.75f, 0.0f};
    s.lifetimeMin = 1.1f, s.lifetimeMax = 1.6f;
    s.speedMin = 0.35f, s.speedMax = 0.6f;
    s.spreadDegrees = 45.0f;
    s.emitBox = glm::vec3(0.15f, 0.05f, 0.15f);
    s.sizeStart = 0.05f, s.sizeEnd = 0.08f;
    s.gravity = -0.1f;
    s.drag = 0.6f;
    s.spinMin = -25.0f, s.spinMax = 25.0f;
    s.tilt = 15.0f;  // hearts stay about upright
    s.rate = 3.5f;
    s.burst = 3;
    return s;
}

// The rate stays at its default of 0, so stars come from bursts alone.
ParticleSettings ParticleSettings::Stars() {
    ParticleSettings s;
    s.shape = ParticleShape::Star;
    s.colorStart = Color{1.0f, 0.88f, 0.3f, 1.0f};
    s.colorEnd = Color{1.0f, 0.95f, 0.7f, 0.0f};
    s.lifetimeMin = 0.7f, s.lifetimeMax = 1.1f;
    s.speedMin = 0.8f, s.speedMax = 1.6f;
    s.spreadDegrees = 70.0f;
    s.sizeStart = 0.11f, s.sizeEnd = 0.06f;
    s.gravity = 1.2f;
    s.drag = 1.2f;
    s.spinMin = -180.0f, s.spinMax = 180.0f;
    s.burst = 24;
    return s;
}

ParticleSettings ParticleSettings::Puff() {
    ParticleSettings s;
    s.shape = ParticleShape::Soft;
    s.colorStart = Color{0.95f, 0.95f, 0.95f, 0.8f};
    s.colorEnd = Color{1.0f, 1.0f, 1.0f, 0.0f};
    s.lifetimeMin = 0.5f, s.lifetimeMax = 0.8f;
    s.speedMin = 0.3f, s.speedMax = 0.7f;
    s.spreadDegrees = 90.0f;
    s.sizeStart = 0.08f, s.sizeEnd = 0.25f;
    s.gravity = -0.2f;
    s.drag = 2.5f;
    s.burst = 14;
    return s;
}

// At 350 drops a second living at most 1.1 seconds, about 385 are out at once, below the cap of
// 600. Raising the rate or the lifetime means raising the cap too.
ParticleSettings ParticleSettings::Rain() {
    ParticleSettings s;
    s.shape = ParticleShape::Drop;
    s.colorStart = Color{0.55f, 0.68f, 0.92f, 0.75f};
    s.colorEnd = Color{0.55f, 0.68f, 0.92f, 0.6f};
    s.tilt = 0.0f;
    s.lifetimeMin = 0.9f, s.lifetimeMax = 1.1f;
    s.speedMin = 7.0f, s.speedMax = 8.0f;
    s.direction = glm::vec3(0.0f, -1.0f, 0.0f);
    s.spreadDegrees = 2.0f;
    s.emitBox = glm::vec3(8.0f, 0.5f, 8.0f);
    s.sizeStart = s.sizeEnd = 0.025f;
    s.rate = 350.0f;
    s.maxParticles = 600;
    s.stretch = true;
    return s;
}

void ParticleEffect::Start() {
    if (playOnAwake && !played_) Play();
}

void ParticleEffect::OnEnable() { RenderWorld::Add(RenderWorld::Of(engine()).particles, this); }

void ParticleEffect::OnDisable() {
    if (auto* world = RenderWorld::Find(engine())) RenderWorld::Remove(world->particles, this);
}

void ParticleEffect::Update() { Simulate(engine().Time().deltaTime); }

// Particles from an earlier play are kept and count towards maxParticles, so a quick replay may
// get a smaller burst.
void ParticleEffect::Play() {
    played_ = true;
    emitting_ = true;
    emitTime_ = 0;
    emitCarry_ = 0;
    Emit(settings.burst);
}

void ParticleEffect::Stop(bool clear) {
    emitting_ = false;
    if (clear) particles_.clear();
}

// A zero state would stay zero for good, which is why SetSeed turns 0 into 1.
float ParticleEffect::Random01() {
    // xorshift32: small, fast and the same on every platform.
    random_ ^= random_ << 13;
    random_ ^= random_ >> 17;
    random_ ^= random_ << 5;
    // The top 24 bits fit a float exactly, so the result is at least 0 and stays below 1.
    return static_cast<float>(random_ >> 8) / static_cast<float>(1u << 24);
}

// Place and rotation are read once per call and particles live in world space, so those already
// out do not follow a moving object. Whatever exceeds maxParticles is dropped, not owed to a later
// frame.
void ParticleEffect::Emit(int count) {
    const glm::vec3 origin = transform().Position();
    const glm::quat rotation = transform().Rotation();
    glm::vec3 axis = settings.direction;
    // A zero-length direction cannot be normalized, so it becomes straight up.
    if (glm::length(axis) < 1e-6f) axis = glm::vec3(0, 1, 0);
    axis = glm::normalize(rotation * axis);
    // Two directions across the axis, to tilt within the cone.
    const glm::vec3 helper = std::abs(axis.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    // The helper switches to x when the axis is nearly vertical; a cross product of near-parallel
    // vectors would be too short to normalize well.
    const glm::vec3 side = glm::normalize(glm::cross(axis, helper));
    const glm::vec3 up = glm::cross(side, axis);
    const float spread = glm::radians(std::clamp(settings.spreadDegrees, 0.0f, 180.0f));

    for (int i = 0; i < count && static_cast<int>(particles_.size()) < settings.maxParticles; ++i) {
        Particle p;
        // Centred on the object: a box 8 wide gives offsets from -4 to 4, turned with the object.
        const glm::vec3 jitter((Random01() - 0.5f) * settings.emitBox.x, (Random01() - 0.5f) * settings.emitBox.y,
                               (Random01() - 0.5f) * settings.emitBox.z);
        p.position = origin + rotation * jitter;
        // Uniform over the cone's cap.
        const float cosTilt = 1.0f - Random01() * (1.0f - std::cos(spread));
        // Rounding could push the squared cosine past 1, and the root of a negative number would
        // be NaN.
        const float sinTilt = std::sqrt(std::max(0.0f, 1.0f - cosTilt * cosTilt));
        const float around = Random01() * 2.0f * std::numbers::pi_v<float>;
        const glm::vec3 dir = axis * cosTilt + (side * std::cos(around) + up * std::sin(around)) * sinTilt;
        p.velocity = dir * (settings.speedMin + (settings.speedMax - settings.speedMin) * Random01());
        p.lifetime = settings.lifetimeMin + (settings.lifetimeMax - settings.lifetimeMin) * Random01();
        p.spin = settings.spinMin + (settings.spinMax - settings.spinMin) * Random01();
        p.rotation = (Random01() * 2.0f - 1.0f) * settings.tilt;
        particles_.push_back(p);
    }
}

// Old particles move before new ones are emitted, so a new one begins its first frame at age 0.
void ParticleEffect::Simulate(float dt) {
    if (dt <= 0) return;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y -= settings.gravity * dt;
        // Clamped so that a long frame stops a particle instead of reversing it: drag 2.5 over 0.5
        // s would give a factor of -0.25.
        p.velocity *= std::max(0.0f, 1.0f - settings.drag * dt);
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (!emitting_) return;
    // Emit only for the part of this frame that falls within the duration.
    const float before = emitTime_;
    emitTime_ += dt;
    // With duration 1, a step of 0.2 from 0.9 counts only 0.1 s, so a rate of 350 yields 35
    // particles, not 70.
    const float inside = std::max(0.0f, std::min(emitTime_, duration) - before);
    emitCarry_ += settings.rate * inside;
    const int count = static_cast<int>(emitCarry_);
    // The fraction carries over so that low rates work at short frames: at 3.5 per second and 0.1
    // s steps, the third step reaches 1.05, emits one and keeps 0.05.
    emitCarry_ -= static_cast<float>(count);
    Emit(count);
    if (emitTime_ >= duration) {
        if (loop) {
            // The overshoot is kept so that loops do not drift: a clock at 1.1 with duration 1
            // restarts at 0.1.
            emitTime_ -= duration;
            if (duration <= 0) emitTime_ = 0;
            Emit(settings.burst);
        } else {
            emitting_ = false;
        }
    }
}

float ParticleEffect::SizeOf(const Particle& p) const {
    const float t = std::clamp(p.Life(), 0.0f, 1.0f);
    return settings.sizeStart + (settings.sizeEnd - settings.sizeStart) * t;
}

Color ParticleEffect::ColorOf(const Particle& p) const {
    const float t = std::clamp(p.Life(), 0.0f, 1.0f);
    const Color& a = settings.colorStart;
    const Color& b = settings.colorEnd;
    return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace purr::platform
