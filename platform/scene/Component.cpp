/*
 * Links a component's enabled state to its OnEnable and OnDisable hooks, and hands its timed work
 * to the engine's scheduler. Coroutines and invokes are started under life_, and the same pointer
 * later finds them again to stop or query them. The engine is reached through owner_, so these
 * calls need an owner.
 */
#include "platform/scene/Component.h"

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

namespace purr::platform {

Transform& Component::transform() const { return owner_->transform(); }
Engine& Component::engine() const { return owner_->engine(); }

bool Component::IsActiveAndEnabled() const {
    return enabled_ && !destroying_ && owner_ && owner_->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag is already stored, so a change made before waking or while inactive is kept but
    // calls no hook here.
    if (!awoken_ || destroying_ || !owner_->ActiveInHierarchy()) return;
    if (enabled && !enabledCalled_) {
        // Set before the hook runs, so an OnEnable that calls SetEnabled(false) still gets its
        // matching OnDisable.
        enabledCalled_ = true;
        OnEnable();
    } else if (!enabled && enabledCalled_) {
        enabledCalled_ = false;
        OnDisable();
    }
}

CoroutineId Component::StartCoroutine(Coroutine co) { return engine().GetScheduler().Start(life_, std::move(co)); }
void Component::StopCoroutine(CoroutineId id) { engine().GetScheduler().Stop(id); }
void Component::StopAllCoroutines() { engine().GetScheduler().StopOwnedBy(life_.get(), false); }

void Component::Invoke(double delaySeconds, std::function<void()> fn) {
    engine().GetScheduler().Invoke(life_, delaySeconds, std::move(fn));
}
void Component::InvokeRepeating(double delaySeconds, double rateSeconds, std::function<void()> fn) {
    engine().GetScheduler().Invoke(life_, delaySeconds, std::move(fn), rateSeconds);
}
void Component::CancelInvoke() { engine().GetScheduler().CancelInvokes(life_.get()); }
bool Component::IsInvoking() const { return engine().GetScheduler().HasInvokes(life_.get()); }

}  // namespace purr::platform
