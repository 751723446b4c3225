/*
 * Keeps an object's active state and turns its changes into component callbacks. The effective
 * state depends on all ancestors, so it is cached against the engine's hierarchy stamp. SetActive
 * moves that stamp and then walks down the tree, while Attach hands new components to the engine
 * to wake now or later.
 */
#include "platform/scene/GameObject.h"

#include "platform/scene/Engine.h"

namespace purr::platform {

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(engine), transform_(*this), life_(std::make_shared<char>(0)), name_(std::move(name)) {}

GameObject::~GameObject() = default;

bool GameObject::ActiveInHierarchy() const {
    // Asked for every object and component every frame; the walk to the root runs only after a change.
    if (activeStamp_ == engine_.hierarchyStamp_) return activeCached_;
    const Transform* parent = transform_.Parent();
    activeCached_ = activeSelf_ && (!parent || parent->Owner().ActiveInHierarchy());
    activeStamp_ = engine_.hierarchyStamp_;
    return activeCached_;
}

void GameObject::HierarchyChanged() { ++engine_.hierarchyStamp_; }

Scene* GameObject::GetScene() const {
    const Transform* t = &transform_;
    while (t->Parent()) t = t->Parent();
    return t->Owner().scene_;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Read before the flag flips, and the stamp must move before PropagateActive, or that would
    // compare against a stale cached answer.
    const bool was = ActiveInHierarchy();
    activeSelf_ = active;
    HierarchyChanged();
    PropagateActive(was);
}

void GameObject::PropagateActive(bool wasActive) {
    const bool now = ActiveInHierarchy();
    // Under an inactive parent the effective state stays false either way, so no callbacks run.
    if (now == wasActive || destroying_) return;
    // Components attached later during a callback are handled by their own Attach.
    const size_t count = components_.size();
    for (size_t i = 0; i < count; ++i) {
        Component& c = *components_[i];
        if (c.destroying_) continue;
        if (now) {
            if (!c.awoken_) {
                // Inside a build scope the wake is left to EndBuild.
                if (engine_.buildDepth_ == 0) engine_.Wake(c);
            } else if (c.enabled_ && !c.enabledCalled_) {
                c.enabledCalled_ = true;
                c.OnEnable();
            }
        } else if (c.enabledCalled_) {
            c.enabledCalled_ = false;
            c.OnDisable();
        }
    }
    // Copied because callbacks may change the list of children.
    const std::vector<Transform*> children = transform_.Children();
    for (Transform* child : children)
        if (child->Owner().activeSelf_) child->Owner().PropagateActive(wasActive);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    // Set before waking, because Awake may use gameObject().
    c->owner_ = this;
    Component& ref = *c;
    components_.push_back(std::move(c));
    ++engine_.componentStamp_;
    if (destroying_) return;
    if (engine_.buildDepth_ > 0)
        engine_.QueueWake(ref);
    else if (ActiveInHierarchy())
        engine_.Wake(ref);
}

}  // namespace purr::platform
