// content/pets — the twelve pet shapes and the joint layout each one gets: the numbers the body
// models are built from and the motions are fitted to (a sit must put the rump of a corgi and of a
// long-legged dog on the same floor).
#pragma once

#include <array>
#include <string_view>

#include <glm/glm.hpp>

namespace purr::pets {

enum class Ears { Pointed, Folded, SmallRound, Floppy, HalfFold, Rose, Shiba, Big };
enum class TailKind { Cat, Long, Dog, Curled, Stub };
enum class Face { Cat, Smile, Dog };

struct BodyShape {
    std::string_view name;
    bool dog = false;
    float leg = 0.052f;     // hip joint to sole
    float radius = 0.04f;   // of the torso
    float half = 0.045f;    // half the straight middle of the torso
    float head = 0.057f;    // skull radius
    glm::vec3 headScale{1.07f, 0.95f, 0.95f};
    float snout = 0.0f;     // length of a dog's muzzle beyond the skull
    Ears ears = Ears::Pointed;
    float earSize = 1.0f;
    TailKind tail = TailKind::Cat;
    float tailSegment = 0.04f;
    Face face = Face::Cat;
};

// Shapes 0 .. 5 are cats, 6 .. 11 dogs, in the order the save files number them.
const std::array<BodyShape, 12>& BodyShapes();

// Where the joints sit for one shape, in the parent bone's space (metres, facing +z, feet on y = 0).
struct Rig {
    BodyShape shape;
    float upper = 0, lower = 0;  // leg segments
    float jointDrop = 0;         // leg joints below the spine and chest line
    float spineY = 0;
    glm::vec3 chestAt{0.0f};     // from the spine
    glm::vec3 neckAt{0.0f};      // from the chest
    glm::vec3 headAt{0.0f};      // from the neck
    glm::vec3 jawAt{0.0f};       // from the head
    float frontX = 0, hindX = 0, hindZ = 0, frontDrop = 0;
    glm::vec3 tailAt{0.0f};      // first tail joint, from the spine
    std::array<float, 3> tailPitch{};   // rest pitch of each segment (up is positive)
    std::array<float, 3> tailLength{};
    glm::vec3 eyeAt{0.0f};       // the right eye from the head; the left one mirrors it
    float eyeRadius = 0.017f;
    float eyeYaw = 14.0f;        // each eye turned out by this much
    glm::vec3 earAt{0.0f};       // the right ear from the head

    bool Dog() const { return shape.dog; }
    // Front of the face along z, from the body's origin, in the rest pose.
    float NoseZ() const;
    float HeadY() const;
    float HeadZ() const;
};

Rig MakeRig(const BodyShape& shape);

}  // namespace purr::pets
