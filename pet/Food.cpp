#include "pet/Food.h"

#include "core/TransMethod.h"

namespace purr {

namespace {

constexpr int kNoCollarBowl = 11;

// Renderers only read their material; the shared bowl and paint materials are never written.
platform::MaterialRef Drawn(const std::shared_ptr<const platform::Material>& m) {
    return std::const_pointer_cast<platform::Material>(m);
}

}  // namespace

bool Food::HasBowlMat(int index) const {
    return index >= 0 && index < static_cast<int>(bowlMats.size()) && bowlMats[static_cast<size_t>(index)];
}

void Food::SetBowlMat(int index) {
    // No collar (-1), or a collar this bowl has no colour for: the bowl keeps the look it has.
    if (!mr_bowl || !HasBowlMat(index)) return;
    mr_bowl->material = Drawn(bowlMats[static_cast<size_t>(index)]);
}

void Food::PreDestroyFood() {
    Invoke(kUntouchedLife, [this] { DestroyFood(); });
}

void Food::DestroyFood() {
    engine().Destroy(&gameObject());
}

void Food::PaintPenki(int type) {
    const auto paint = TransMethod::GetPenkiMat(type);
    if (!paint) return;
    if (mr_bowl) mr_bowl->material = Drawn(paint);
    if (mr_karikari) mr_karikari->material = Drawn(paint);
}

void Food::WashPenki(int index) {
    const int bowl = HasBowlMat(index) ? index : kNoCollarBowl;
    if (mr_bowl && HasBowlMat(bowl)) mr_bowl->material = Drawn(bowlMats[static_cast<size_t>(bowl)]);
    if (mr_karikari && karikariMat) mr_karikari->material = Drawn(karikariMat);
}

}  // namespace purr
