// platform/render — particle effects: hearts for affection, stars for a level-up, a puff of smoke,
// rain. Simulated in Update on the CPU (so they run headless and the sim can ask whether one
// plays), drawn as camera-facing sprites.
//
// Play() starts emitting for `duration` seconds (a burst first, then `rate` per second); the
// particles already out live on after that. Particles have their own random numbers, so an effect
// never shifts the game's random sequence.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/Component.h"
#include "platform/storage/Value.h"

namespace purr::platform {

enum class ParticleShape { Soft, Heart, Star, Drop };

struct ParticleSettings {
    ParticleShape shape = ParticleShape::Soft;
    Color colorStart{1, 1, 1, 1};
    Color colorEnd{1, 1, 1, 0};  // colour at the end of a particle's life; fades out by default
    float lifetimeMin = 0.8f, lifetimeMax = 1.2f;
    float speedMin = 0.4f, speedMax = 0.8f;
    glm::vec3 direction{0.0f, 1.0f, 0.0f};  // in the object's space
    float spreadDegrees = 30.0f;             // cone around the direction
    glm::vec3 emitBox{0.0f};                 // emit anywhere in this box around the object
    float sizeStart = 0.06f, sizeEnd = 0.08f;
    float gravity = 0.0f;  // m/s² downwards; negative floats up
    float drag = 0.0f;     // share of speed lost per second
    float spinMin = 0.0f, spinMax = 0.0f;  // degrees per second
    float tilt = 180.0f;   // a particle starts turned by up to this many degrees either way
    float rate = 0.0f;     // per second while emitting
    int burst = 0;         // at each Play
    int maxParticles = 400;
    bool stretch = false;  // drawn along the velocity (rain)
    bool additive = false; // glows

    static ParticleSettings Hearts();
    static ParticleSettings Stars();
    static ParticleSettings Puff();
    static ParticleSettings Rain();
};

struct Particle {
    glm::vec3 position{0.0f};  // world
    glm::vec3 velocity{0.0f};
    float age = 0, lifetime = 1;
    float rotation = 0, spin = 0;  // degrees
    float Life() const { return lifetime > 0 ? age / lifetime : 1.0f; }
};

class ParticleEffect : public Component {
public:
    ParticleSettings settings;
    float duration = 1.0f;  // seconds of emission after Play
    bool loop = false;      // starts again when the duration is over
    bool playOnAwake = true;  // plays at the first frame unless Play came first

    void Play();
    // Stops emitting; the particles out fly on unless `clear`.
    void Stop(bool clear = false);
    bool IsEmitting() const { return emitting_; }
    // Emitting, or particles still flying.
    bool IsAlive() const { return emitting_ || !particles_.empty(); }
    const std::vector<Particle>& Particles() const { return particles_; }

    // Moves the effect on by `dt` seconds; Update calls it with the frame time.
    void Simulate(float dt);
    void SetSeed(std::uint32_t seed) { random_ = seed ? seed : 1; }

    // Size and colour of a particle now, from the settings.
    float SizeOf(const Particle& p) const;
    Color ColorOf(const Particle& p) const;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Emit(int count);
    float Random01();

    std::vector<Particle> particles_;
    bool emitting_ = false;
    bool played_ = false;
    float emitTime_ = 0;   // seconds since Play
    float emitCarry_ = 0;  // fractions of a particle owed by the rate
    std::uint32_t random_ = 0x9E3779B9u;
};

}  // namespace purr::platform
