/*
 * Knocks the panel away from the first thing tagged "Cat" that hits it, with a random strength and
 * direction; `collided` then blocks later hits.
 */
#include "play/GoatPanel.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"

namespace purr {

void GoatPanel::Start() {
    if (!rb) rb = GetComponent<platform::Rigidbody>();
}

void GoatPanel::OnCollisionEnter(platform::Collision& collision) {
    if (collided || !collision.collider || !collision.gameObject().CompareTag("Cat")) return;
    collided = true;
    Push(collision.transform().Position());
}

void GoatPanel::Push(const glm::vec3& petPosition) {
    auto& rand = engine().Rand();
    // With the default base of 0.6 the impulse lies between 0.4 and 0.9.
    const float power = rand.Range(pushPower_base / 1.5f, pushPower_base * 1.5f);
    const float turn = rand.Range(-60.0f, 60.0f);
    const glm::vec3 away = transform().Position() - petPosition;
    // A pet at the panel's own position gives a zero vector that cannot be normalised, so then
    // only the sound plays.
    if (rb && glm::length(away) > 1e-6f) {
        const glm::vec3 dir = glm::angleAxis(glm::radians(turn), glm::vec3(0, 1, 0)) * glm::normalize(away);
        rb->AddForce(dir * power, platform::ForceMode::Impulse);
    }
    if (sound) sound->Play();
}

}  // namespace purr
