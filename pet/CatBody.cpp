/*
 * Dresses a pet's body from saved choices, from single numbers or from a table of properties.
 * Coats and rings swap the material on existing renderers, while hats, glasses and back items are
 * instantiated under a parent transform after its old children are discarded. For those worn items
 * -1 means nothing is worn.
 */
#include "pet/CatBody.h"

#include "core/ResData.h"
#include "core/TransMethod.h"
#include "platform/scene/Engine.h"
#include "storage/SaveMethodCat.h"

namespace purr {

using platform::Transform;

// The index is stored first because SetHair_Saved later uses it to bring back the saved coat after
// SetJelly or Paint.
void CatBody::InitSet(int index) {
    catIndex = index;
    SetHair(SaveMethodCat::GetHair(index));
    SetRing(SaveMethodCat::GetCollar(index));
    SetHat(SaveMethodCat::GetHat(index));
    SetGlass(SaveMethodCat::GetGlass(index));
    SetBack(SaveMethodCat::GetBack(index));
}

void CatBody::SetFur(const std::shared_ptr<const platform::Material>& material) {
    if (!material) return;  // an unknown coat keeps the one it has
    // Renderers only read their material; the shared coat is never written through them.
    auto shared = std::const_pointer_cast<platform::Material>(material);
    for (auto* r : smr)
        if (r) r->material = shared;
}

void CatBody::SetHair(int num) { SetFur(IsDog() ? ResData::GetHairMat_Dog(num) : ResData::GetHairMat_Cat(num)); }
void CatBody::SetHair_Saved() { SetHair(SaveMethodCat::GetHair(catIndex)); }
void CatBody::SetJelly(int num) { SetFur(ResData::GetJellyMat(num)); }
void CatBody::Paint(int paintType) { SetFur(TransMethod::GetPenkiMat(paintType)); }

// The ring is hidden rather than destroyed, so it can be shown again. An unknown number still
// shows it, with the material it had.
void CatBody::SetRing(int num) {
    if (!ring) return;
    if (num == -1) {
        ring->SetActive(false);
        return;
    }
    ring->SetActive(true);
    if (auto mat = ResData::GetRingMat(num); mat && ringMR) ringMR->material = std::const_pointer_cast<platform::Material>(mat);
}

// Hidden and detached at once, so the old item neither shows nor counts as a child, even if
// destruction takes effect later.
void CatBody::Discard(platform::GameObject& object) {
    object.SetActive(false);
    object.transform().SetParent(nullptr, false);
    object.engine().Destroy(&object);
}

void CatBody::ClearChildren(Transform* parent) {
    if (!parent) return;
    // A copy, because Discard detaches each child and so changes the parent's own list during the
    // loop.
    const std::vector<Transform*> children = parent->Children();
    for (Transform* child : children) Discard(child->Owner());
}

void CatBody::SetItem(Transform* parent, const platform::Prefab* itemTemplate) {
    if (!parent) return;
    ClearChildren(parent);
    if (itemTemplate) engine().Instantiate(*itemTemplate, parent);
}

// The old hat goes before the new one is looked up, so an unknown number leaves the head bare.
void CatBody::SetHat(int num) {
    if (!hatParent) return;
    ClearChildren(hatParent);
    if (num == -1) return;
    auto hat = ResData::GetHat(num);
    if (!hat) return;
    platform::GameObject& item = engine().Instantiate(*hat, hatParent);
    if (IsDog()) {
        // Dogs' heads are a little smaller under the hat.
        const float s = item.transform().LocalScale().x * 0.95f;
        item.transform().SetLocalScale(glm::vec3(s));
    }
}

void CatBody::SetGlass(int num) {
    // The shared pointer is held here so that the raw pointer stays valid throughout SetItem.
    auto glass = num == -1 ? nullptr : ResData::GetGlass(num);
    SetItem(glassParent, glass.get());
}

void CatBody::SetBack(int num) {
    if (!backParent) return;
    ClearChildren(backParent);
    // It pointed into the item just discarded. It stays null for a back item without an animator,
    // and SwitchWingAnim then does nothing.
    wingAnim = nullptr;
    if (num == -1) return;
    auto back = ResData::GetBack(num);
    if (!back) return;
    platform::GameObject& item = engine().Instantiate(*back, backParent);
    wingAnim = item.GetComponentInChildren<platform::Animator>(true);
}

void CatBody::SwitchWingAnim(bool on) {
    if (wingAnim) wingAnim->SetTrigger(on ? "Flap" : "Stop");
}

// Needs at least eight entries, since the last one read is p[7]. Nothing is saved here, and
// entries 0 to 2 are not used.
void CatBody::SetFromIntProps(const std::vector<int>& p) {
    if (p.size() < 8) return;  // a short table from a peer changes nothing
    SetHair(p[3]);
    SetHat(p[4]);
    SetRing(p[5]);
    SetBack(p[6]);
    SetGlass(p[7]);
}

}  // namespace purr
