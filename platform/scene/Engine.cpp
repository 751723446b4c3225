/*
 * Runs the frame and the life of objects over a single owned list. Creation appends to that list,
 * and components wake at once or when the outermost build scope closes, which also queues them for
 * Start. Destroying raises flags and fills queues; ProcessDestroys later runs the callbacks,
 * strikes raw component pointers from the wake and start lists, and frees the memory. The update
 * lists hold raw pointers too and are remade once componentStamp_ has moved.
 */
#include "platform/scene/Engine.h"

#include <algorithm>
#include <cassert>

namespace purr::platform {

namespace {
Engine* g_current = nullptr;
}

Engine::Engine(Clock& clock, std::uint64_t seed)
    : clock_(&clock), random_(seed), scheduler_(&time_.time, &time_.frameCount), scenes_(*this) {
    // Engines form a chain: each remembers the one it displaced, and the destructor puts that one
    // back if this engine is still current.
    previous_ = g_current;
    g_current = this;
}

// Objects go before services, so OnDisable and OnDestroy can still reach them. Only roots are
// marked here, because MarkDestroying walks down to the children.
Engine::~Engine() {
    scheduler_.Clear();
    for (auto& o : objects_)
        if (!o->transform().Parent() && !o->destroying_) MarkDestroying(*o);
    ProcessDestroys();
    objects_.clear();
    for (auto it = serviceOrder_.rbegin(); it != serviceOrder_.rend(); ++it) services_.erase(*it);
    if (g_current == this) g_current = previous_;
}

Engine& Engine::Current() {
    assert(g_current && "no engine: create a purr::platform::Engine first");
    return *g_current;
}

bool Engine::HasCurrent() { return g_current != nullptr; }

// Only a root gets scene_; a child's scene is read from its root. The heap allocation keeps the
// returned reference good when objects_ grows.
GameObject& Engine::CreateGameObject(std::string name, Transform* parent) {
    auto obj = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& ref = *obj;
    objects_.push_back(std::move(obj));
    if (parent)
        ref.transform().SetParent(parent, false);
    else
        ref.scene_ = scenes_.TargetScene();
    return ref;
}

GameObject& Engine::Instantiate(const Prefab& prefab, Transform* parent) {
    BuildScope scope(*this);
    GameObject& root = CreateGameObject(prefab.name + "(Clone)", parent);
    if (prefab.build) prefab.build(root);
    return root;
}

GameObject& Engine::Instantiate(const Prefab& prefab, const glm::vec3& position, const glm::quat& rotation,
                                Transform* parent) {
    BuildScope scope(*this);
    GameObject& root = CreateGameObject(prefab.name + "(Clone)", parent);
    if (prefab.build) prefab.build(root);
    // Placed before the scope closes, so Awake and OnEnable already see the final position.
    root.transform().SetPositionAndRotation(position, rotation);
    return root;
}

void Engine::Destroy(GameObject* object, double delaySeconds) {
    if (!object || object->destroying_) return;
    if (delaySeconds > 0) {
        // The due time is in scaled game time: at time 10 with a delay of 2 it is 12, and a time
        // scale of 0 holds it back. The weak reference lets the object be destroyed earlier by
        // another call.
        timedDestroys_.push_back({WeakRef<GameObject>(object), time_.time + delaySeconds});
        return;
    }
    MarkDestroying(*object);
}

void Engine::Destroy(Component* component) {
    if (!component || component->destroying_) return;
    component->destroying_ = true;
    destroyComponents_.push_back(component);
}

// The flag is set before the walk down, so children find their parent already doomed and stay out
// of destroyQueue_; only the top of the tree is queued.
void Engine::MarkDestroying(GameObject& o) {
    if (o.destroying_) return;
    o.destroying_ = true;
    for (auto& c : o.components_) c->destroying_ = true;
    for (Transform* child : o.transform().Children()) MarkDestroying(child->Owner());
    if (!o.transform().Parent() || !o.transform().Parent()->Owner().destroying_) destroyQueue_.emplace_back(&o);
}

GameObject* Engine::Find(std::string_view name) const {
    for (auto& o : objects_)
        if (!o->destroying_ && o->Name() == name && o->ActiveInHierarchy()) return o.get();
    return nullptr;
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
    for (auto& o : objects_)
        if (!o->destroying_ && o->CompareTag(tag) && o->ActiveInHierarchy()) return o.get();
    return nullptr;
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (!o->destroying_ && o->CompareTag(tag) && o->ActiveInHierarchy()) out.push_back(o.get());
    return out;
}

std::vector<GameObject*> Engine::Roots() const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (!o->destroying_ && !o->transform().Parent()) out.push_back(o.get());
    return out;
}

void Engine::Wake(Component& c) {
    if (c.awoken_ || c.destroying_) return;
    // Set before Awake runs, so an Awake that toggles its own object cannot wake this component a
    // second time.
    c.awoken_ = true;
    pendingStart_.push_back(&c);
    c.Awake();
    // Awake may have disabled, destroyed or deactivated the component, or a toggle inside it may
    // have run OnEnable already, so everything is checked again.
    if (!c.destroying_ && c.enabled_ && !c.enabledCalled_ && c.owner_->ActiveInHierarchy()) {
        c.enabledCalled_ = true;
        c.OnEnable();
    }
}

void Engine::QueueWake(Component& c) { pendingWake_.push_back(&c); }

// An Awake that opens and closes its own scope runs this loop again from the start; Wake skips
// those already awoken, and the emptied list then ends the outer loop. Indexing is needed because
// the list can grow during the loop.
void Engine::EndBuild() {
    if (--buildDepth_ > 0) return;
    // Awake may build more; those wake in this same pass, after the ones before them.
    for (size_t i = 0; i < pendingWake_.size(); ++i) {
        Component* c = pendingWake_[i];
        // A component skipped for being inactive is not lost: PropagateActive wakes it when its
        // object first becomes active.
        if (!c->destroying_ && c->owner_->ActiveInHierarchy()) Wake(*c);
    }
    pendingWake_.clear();
}

void Engine::RunStarts() {
    std::vector<Component*> batch;
    // Swapping leaves an empty list for components woken during a Start, so they wait for the next
    // frame.
    batch.swap(pendingStart_);
    for (Component* c : batch) {
        if (c->destroying_) continue;
        if (!c->IsActiveAndEnabled()) {
            pendingStart_.push_back(c);  // starts once it is enabled
            continue;
        }
        c->started_ = true;
        c->Start();
    }
}

// Inactive, disabled and unstarted components are listed too, since those states change without
// moving componentStamp_; RunUpdates tests them on each pass.
void Engine::RemakeUpdateList(bool late) {
    UpdateList& list = updateLists_[late ? 1 : 0];
    list.entries.clear();
    for (auto& o : objects_)
        for (auto& c : o->components_)
            if (!(late ? c->noLateUpdate_ : c->noUpdate_)) list.entries.push_back({o.get(), c.get()});
    list.stamp = componentStamp_;
    list.prune = false;
}

void Engine::RunUpdates(bool late) {
    // The list is made before the pass: objects and components made during it wait for their
    // Start next frame, and nothing is freed before the end of the frame.
    UpdateList& list = updateLists_[late ? 1 : 0];
    // Lists begin at stamp 0 and the engine at 1, so the first pass builds them. If an Update adds
    // a component and moves the stamp from 5 to 6, the LateUpdate list is remade with it, but
    // started_ still keeps it from running.
    if (list.stamp != componentStamp_ || list.prune) RemakeUpdateList(late);
    for (const UpdateEntry& e : list.entries) {
        GameObject* o = e.object;
        Component* c = e.component;
        if (o->destroying_ || !o->ActiveInHierarchy()) continue;
        if (late ? c->noLateUpdate_ : c->noUpdate_) continue;
        if (!c->started_ || !c->enabled_ || c->destroying_) continue;
        if (late) {
            c->LateUpdate();
            if (c->noLateUpdate_) list.prune = true;
        } else {
            c->Update();
            // The base Update sets noUpdate_, so an override that calls the base version would
            // also drop out of the list.
            if (c->noUpdate_) list.prune = true;
        }
    }
}

// Children finish before the parent's own components. OnDisable runs only to match an earlier
// OnEnable, and a component that never awoke gets no OnDestroy. Timers are stopped last, which
// also catches any started by these callbacks.
void Engine::FinalizeDestroy(GameObject& o) {
    o.finalized_ = true;
    for (Transform* child : o.transform().Children()) FinalizeDestroy(child->Owner());
    for (auto& c : o.components_) {
        if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            c->OnDisable();
        }
        if (c->awoken_) c->OnDestroy();
        scheduler_.StopOwnedBy(c->life_.get());
    }
}

void Engine::ProcessDestroys() {
    for (auto& t : timedDestroys_)
        if (t.object && t.due <= time_.time + 1e-6) {
            Destroy(t.object.Get());
            t.object.Reset();
        }
    std::erase_if(timedDestroys_, [](const TimedDestroy& t) { return !t.object; });

    // OnDestroy may destroy more; keep going until nothing is left.
    while (!destroyQueue_.empty() || !destroyComponents_.empty()) {
        std::vector<Component*> comps;
        // Work queued by the callbacks lands in the emptied list and is taken by the next round of
        // the loop.
        comps.swap(destroyComponents_);
        for (Component* c : comps) {
            GameObject* o = c->owner_;
            if (o->destroying_) continue;  // goes with its object
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                c->OnDisable();
            }
            if (c->awoken_) c->OnDestroy();
            scheduler_.StopOwnedBy(c->life_.get());
            // Both lists hold raw pointers, so they must let go before the component is freed two
            // lines down.
            std::erase(pendingStart_, c);
            std::erase(pendingWake_, c);
            std::erase_if(o->components_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
            ++componentStamp_;
        }
        std::vector<WeakRef<GameObject>> queue;
        queue.swap(destroyQueue_);
        for (auto& ref : queue)
            if (GameObject* o = ref.Get()) FinalizeDestroy(*o);
        // Detaching waits until every queued tree has had its callbacks, so OnDestroy still sees
        // its parent. Without it a surviving parent would keep a pointer to a freed child.
        for (auto& ref : queue)
            if (GameObject* o = ref.Get()) o->transform().DetachFromParent();
        std::erase_if(pendingStart_, [](Component* c) { return c->owner_->destroying_; });
        std::erase_if(pendingWake_, [](Component* c) { return c->owner_->destroying_; });
        // Only what this pass finished: an object doomed by an OnDestroy above is still in its
        // parent's children until the next pass detaches it.
        if (std::erase_if(objects_, [](const std::unique_ptr<GameObject>& p) { return p->finalized_; }) > 0)
            ++componentStamp_;
    }
}

// Objects moved to the persistent scene carry another scene_ and are passed over. The closing
// ProcessDestroys also handles whatever else was already queued.
void Engine::DestroySceneObjects(const Scene* scene) {
    if (!scene) return;
    for (GameObject* root : Roots())
        if (root->scene_ == scene) MarkDestroying(*root);
    ProcessDestroys();
}

void Engine::Step(float deltaSeconds) {
    inFrame_ = true;
    // Time moves first, so every later step of the frame reads the same values. With a delta of
    // 0.02 and a time scale of 0.5, time gains 0.01 and unscaledTime 0.02; at scale 0 updates
    // still run, with a deltaTime of 0.
    time_.unscaledDeltaTime = deltaSeconds;
    time_.deltaTime = deltaSeconds * time_.timeScale;
    time_.unscaledTime += deltaSeconds;
    time_.time += time_.deltaTime;
    ++time_.frameCount;

    if (inputStep_) inputStep_();
    if (physicsStep_) physicsStep_(time_.deltaTime);
    RunStarts();
    RunUpdates(false);
    scheduler_.Tick();
    RunUpdates(true);
    ProcessDestroys();
    scenes_.EndOfFrame();
    for (auto& fn : endOfFrame_) fn();
    inFrame_ = false;
}

}  // namespace purr::platform
