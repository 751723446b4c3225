/*
 * Turns pets stepping on the two blocks into a walk along the scale. A trigger passes its side to
 * the shared holder, which recolours both blocks, moves the tone on and hands it to the player.
 */
#include "online/SoundBlock.h"

#include "platform/physics/Collider.h"
#include "platform/render/Material.h"

namespace purr {

using namespace platform;

void SoundBlockTone::PlayTone(int tone) {
    // A tone outside the clips is dropped and lastTone stays as it was.
    if (tone < 0 || tone >= static_cast<int>(clips.size())) return;
    lastTone = tone;
    Exe(vol, clips[static_cast<size_t>(tone)]);
}

namespace {
// Each block gets a material of its own, so lighting one leaves the other and every other thing
// painted with the shared material alone.
void OwnMaterial(MeshRenderer* r) {
    if (r && r->material) r->material = std::make_shared<Material>(*r->material);
}
void Tint(MeshRenderer* r, const Color& c) {
    if (r && r->material) r->material->color = c;
}
}  // namespace

void SoundBlockHolder::Start() {
    OwnMaterial(mr_left);
    OwnMaterial(mr_right);
}

// The end tones are not repeated: from the starting -1 going up come 0, 1 .. 7, then 6 .. 0, then
// 1 again. The direction flips through the reference, so the caller's dir carries over to the next
// step.
int SoundBlockHolder::NextTone(int t, Dir& d) {
    if (d == Dir::Up) {
        if (t > 6) {
            d = Dir::Down;
            return 6;
        }
        return t + 1;
    }
    if (t <= 0) {
        d = Dir::Up;
        return 1;
    }
    return t - 1;
}

bool SoundBlockHolder::Collide(Type side) {
    if (side == type || side == Type::None) return false;
    type = side;
    const Color white{1, 1, 1, 1};
    Tint(side == Type::Left ? mr_left : mr_right, steppedColor);
    Tint(side == Type::Left ? mr_right : mr_left, white);
    tone = NextTone(tone, dir);
    if (soundBlockTone) soundBlockTone->PlayTone(tone);
    return true;
}

void SoundBlockCol::OnTriggerEnter(Collider& other) {
    if (soundBlockHolder && other.gameObject().CompareTag("CatBody")) soundBlockHolder->Collide(type);
}

}  // namespace purr
