// pet — one body model: its coat, collar and wear, and the points others use (the head, the spot
// just in front of the pet, the sign shown after a trick is learned).
#pragma once

#include <vector>

#include "platform/anim/Animator.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"

namespace purr {

class CatBody : public platform::Component {
public:
    enum class Type { Cat = 0, Dog = 1 };

    int catIndex = 0;
    std::vector<platform::MeshRenderer*> smr;  // the fur surfaces; their material is the coat
    platform::GameObject* spine = nullptr;
    platform::GameObject* blobShadow = nullptr;
    platform::Transform* hatParent = nullptr;
    platform::Transform* backParent = nullptr;
    platform::Animator* wingAnim = nullptr;  // of the worn back item, when it has one
    platform::Transform* glassParent = nullptr;
    platform::GameObject* ring = nullptr;
    platform::MeshRenderer* ringMR = nullptr;
    platform::GameObject* exclamation = nullptr;
    platform::GameObject* headCol = nullptr;
    platform::Transform* frontPoint = nullptr;
    Type type = Type::Cat;

    void InitSet(int index);
    void SetHair(int num);
    void SetHair_Saved();
    void SetJelly(int num);
    void Paint(int paintType);
    void SetRing(int num);
    void SetHat(int num);
    void SetGlass(int num);
    void SetBack(int num);
    void SetItem(platform::Transform* parent, const platform::Prefab* itemTemplate);
    void SwitchWingAnim(bool on);
    // The online avatar's looks: hair, hat, collar, back and glasses at elements 3 to 7.
    void SetFromIntProps(const std::vector<int>& intParams);
    bool IsDog() const { return type == Type::Dog; }
    // Takes an object out of view and out of its parent at once, then destroys it at frame end,
    // so a replacement never stands beside it in between.
    static void Discard(platform::GameObject& object);

private:
    void SetFur(const std::shared_ptr<const platform::Material>& material);
    // Takes every child off at once (so a second item never sits beside the first) and destroys it.
    static void ClearChildren(platform::Transform* parent);
};

}  // namespace purr
