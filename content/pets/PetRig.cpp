/*
 * Turns a dozen short descriptions of cat and dog bodies into joint positions that body models and
 * motions can share. The shape table is filled once, on the first call of BodyShapes, by starting
 * from a cat or dog template and overriding a few sizes. MakeRig then derives the layout from one
 * entry: many measures scale with the leg, the torso or the skull, while neck and head offsets are
 * fixed per species. HeadY, HeadZ and NoseZ add those offsets up afterwards, so they describe the
 * unrotated rest pose.
 */
#include "content/pets/PetRig.h"

namespace purr::pets {

namespace {

// The defaults in BodyShape already describe a cat, so a name is enough; changing a default there
// alters the cats that do not override it.
BodyShape Cat(std::string_view name) {
    BodyShape s;
    s.name = name;
    return s;
}

BodyShape Dog(std::string_view name) {
    BodyShape s;
    s.name = name;
    s.dog = true;
    s.leg = 0.062f;
    s.radius = 0.042f;
    s.half = 0.05f;
    s.head = 0.053f;
    s.headScale = {1.0f, 0.97f, 1.0f};
    s.snout = 0.045f;
    s.ears = Ears::HalfFold;
    s.tail = TailKind::Dog;
    s.tailSegment = 0.036f;
    s.face = Face::Dog;
    return s;
}

std::array<BodyShape, 12> Make() {
    std::array<BodyShape, 12> s{};
    s[0] = Cat("CatShort");
    s[0].leg = 0.034f, s[0].radius = 0.044f, s[0].half = 0.034f, s[0].tailSegment = 0.034f;
    s[1] = Cat("CatMiddle");
    s[2] = Cat("CatLong");
    s[2].leg = 0.055f, s[2].radius = 0.037f, s[2].half = 0.07f, s[2].head = 0.054f, s[2].tailSegment = 0.055f;
    s[2].tail = TailKind::Long;
    s[3] = Cat("CatFlatEar");
    s[3].head = 0.06f, s[3].headScale = {1.13f, 0.96f, 0.96f}, s[3].ears = Ears::Folded;
    s[4] = Cat("CatShortEar");
    s[4].ears = Ears::SmallRound, s[4].headScale = {1.1f, 0.95f, 0.95f};
    s[5] = Cat("CatSmile");
    s[5].face = Face::Smile;
    s[6] = Dog("DogEar");
    s[6].ears = Ears::Floppy;
    s[7] = Dog("DogMiddle");
    s[7].leg = 0.066f;
    s[8] = Dog("DogNose");
    s[8].snout = 0.078f, s[8].ears = Ears::Rose, s[8].head = 0.05f, s[8].leg = 0.068f, s[8].radius = 0.039f;
    s[9] = Dog("DogShibaA");
    s[9].leg = 0.058f, s[9].snout = 0.04f, s[9].ears = Ears::Shiba, s[9].tail = TailKind::Curled;
    s[10] = Dog("DogShibaB");
    s[10].leg = 0.056f, s[10].snout = 0.03f, s[10].ears = Ears::Shiba, s[10].earSize = 0.82f;
    s[10].headScale = {1.15f, 1.0f, 0.98f}, s[10].head = 0.056f, s[10].tail = TailKind::Curled;
    s[11] = Dog("DogCorgi");
    s[11].leg = 0.03f, s[11].radius = 0.045f, s[11].half = 0.068f, s[11].snout = 0.04f, s[11].ears = Ears::Big;
    s[11].tail = TailKind::Stub, s[11].tailSegment = 0.016f;
    return s;
}

}  // namespace

const std::array<BodyShape, 12>& BodyShapes() {
    static const std::array<BodyShape, 12> shapes = Make();
    return shapes;
}

Rig MakeRig(const BodyShape& shape) {
    Rig r;
    r.shape = shape;
    const float R = shape.radius, H = shape.head;
    r.upper = shape.leg * 0.5f;
    r.lower = shape.leg * 0.5f;
    r.jointDrop = 0.6f * R;
    // Lifts the spine so that the soles meet y = 0. For CatMiddle the drop is 0.6 * 0.04 = 0.024
    // and the spine 0.052 + 0.024 = 0.076; the front joints then sit at 0.076 + 0.003 - 0.027 =
    // 0.052, the leg length again. The extra 0.003 in frontDrop cancels the chest's rise and must
    // change with it.
    r.spineY = shape.leg + r.jointDrop;
    r.chestAt = {0, 0.003f, shape.half * 0.95f};
    r.frontDrop = r.jointDrop + 0.003f;
    r.frontX = 0.56f * R;
    r.hindX = 0.6f * R;
    r.hindZ = -shape.half * 0.9f;
    if (shape.dog) {
        r.neckAt = {0, 0.03f, 0.024f};
        r.headAt = {0, 0.03f, 0.03f};
        r.jawAt = {0, -0.55f * H, 0.55f * H};
        r.eyeAt = {0.37f * H * shape.headScale.x, 0.16f * H, 0.86f * H};
        r.eyeRadius = 0.0145f;
        r.eyeYaw = 16.0f;
    } else {
        r.neckAt = {0, 0.028f, 0.02f};
        r.headAt = {0, 0.032f, 0.03f};
        r.jawAt = {0, -0.42f * H, 0.6f * H};
        r.eyeAt = {0.4f * H * shape.headScale.x, 0.06f * H, 0.84f * H};
        r.eyeRadius = 0.0175f;
        r.eyeYaw = 15.0f;
    }
    r.earAt = {0.52f * H * shape.headScale.x, 0.72f * H, -0.08f * H};
    r.tailAt = {0, 0.45f * R, -(shape.half + 0.8f * R)};
    const float seg = shape.tailSegment;
    // There is no default case: a new tail kind without its own line would keep zero pitches and
    // zero lengths.
    switch (shape.tail) {
        case TailKind::Cat: r.tailPitch = {30, 24, 22}; r.tailLength = {seg, seg, seg}; break;
        case TailKind::Long: r.tailPitch = {24, 18, 18}; r.tailLength = {seg, seg, seg}; break;
        case TailKind::Dog: r.tailPitch = {45, -12, -10}; r.tailLength = {seg, seg, seg * 0.9f}; break;
        case TailKind::Curled: r.tailPitch = {78, 72, 70}; r.tailLength = {seg, seg, seg * 0.8f}; break;
        case TailKind::Stub: r.tailPitch = {25, 0, 0}; r.tailLength = {seg, seg * 0.5f, seg * 0.3f}; break;
    }
    return r;
}

float Rig::HeadY() const { return spineY + chestAt.y + neckAt.y + headAt.y; }
float Rig::HeadZ() const { return chestAt.z + neckAt.z + headAt.z; }
// For CatMiddle this is 0.0928 + 0.057 * 0.95 + 0 + 0.006, about 0.153; the last term is a fixed
// allowance per species.
float Rig::NoseZ() const { return HeadZ() + shape.head * shape.headScale.z + shape.snout + (Dog() ? 0.012f : 0.006f); }

}  // namespace purr::pets
