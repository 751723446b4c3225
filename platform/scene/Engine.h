// platform/scene — the engine: every object, the scenes, time, timers, randomness and the one
// frame loop.
//
// Step(dt) runs one frame in this order:
//   input → physics → Start → Update → timers → LateUpdate → deferred destroys → scene changes → end of frame
// Drawing is the window's business and follows Step.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/time/Clock.h"
#include "platform/time/Coroutine.h"
#include "platform/time/FrameTime.h"
#include "platform/time/Random.h"

namespace purr::platform {

// A template: a name and a function that fills in a new object tree.
struct Prefab {
    std::string name;
    std::function<void(GameObject& root)> build;
};

class Engine {
public:
    Engine(Clock& clock, std::uint64_t seed = 1);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine the game runs on (the last one made and not yet gone).
    static Engine& Current();
    static bool HasCurrent();

    // --- services ---
    const FrameTime& Time() const { return time_; }
    void SetTimeScale(float scale) { time_.timeScale = scale; }
    void SetTargetFrameRate(int fps) { time_.targetFrameRate = fps; }
    Random& Rand() { return random_; }
    Clock& GetClock() { return *clock_; }
    void SetClock(Clock& clock) { clock_ = &clock; }
    Scheduler& GetScheduler() { return scheduler_; }
    SceneManager& Scenes() { return scenes_; }
    // The game asks to be closed (the player confirmed quitting); whoever runs the frames ends the run.
    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

    // Engine-wide services of other platform modules (the physics world, the audio mixer, ...),
    // one per type, made on first use and gone with the engine.
    template <class T>
    T* FindService() const {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
    }
    template <class T, class... Args>
    T& EmplaceService(Args&&... args) {
        auto p = std::make_shared<T>(std::forward<Args>(args)...);
        T& ref = *p;
        services_[std::type_index(typeid(T))] = std::move(p);
        serviceOrder_.push_back(std::type_index(typeid(T)));
        return ref;
    }
    template <class T>
    T& Service() {
        if (T* t = FindService<T>()) return *t;
        return EmplaceService<T>(*this);
    }

    // --- objects ---
    GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);
    // Builds a copy of the template named template name + "(Clone)"; its components wake once the
    // whole tree is built.
    GameObject& Instantiate(const Prefab& prefab, Transform* parent = nullptr);
    GameObject& Instantiate(const Prefab& prefab, const glm::vec3& position, const glm::quat& rotation,
                            Transform* parent = nullptr);
    // Destroys at the end of the frame, or once `delaySeconds` of game time have passed.
    void Destroy(GameObject* object, double delaySeconds = 0);
    void Destroy(Component* component);

    GameObject* Find(std::string_view name) const;  // first active object with this name
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (auto& o : objects_) {
            if (o->destroying_ || (!includeInactive && !o->ActiveInHierarchy())) continue;
            for (auto& c : o->components_)
                if (!c->destroying_ && (includeInactive || c->enabled_))
                    if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& o : objects_) {
            if (o->destroying_ || (!includeInactive && !o->ActiveInHierarchy())) continue;
            for (auto& c : o->components_)
                if (!c->destroying_ && (includeInactive || c->enabled_))
                    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
        return out;
    }
    // Every live object in creation order (roots and children alike).
    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return objects_; }
    // Roots in creation order: the drawing order of their trees.
    std::vector<GameObject*> Roots() const;

    // While a build scope is open, new components wait to wake until the outermost scope closes.
    class BuildScope {
    public:
        explicit BuildScope(Engine& e) : e_(e) { ++e_.buildDepth_; }
        ~BuildScope() { e_.EndBuild(); }
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        Engine& e_;
    };

    // --- the frame ---
    void Step(float deltaSeconds);
    void SetInputStep(std::function<void()> fn) { inputStep_ = std::move(fn); }
    void SetPhysicsStep(std::function<void(float)> fn) { physicsStep_ = std::move(fn); }
    void AddEndOfFrame(std::function<void()> fn) { endOfFrame_.push_back(std::move(fn)); }

    // Destroys every object of `scene` now (scene changes and engine shutdown).
    void DestroySceneObjects(const Scene* scene);

private:
    friend class GameObject;
    friend class Component;
    friend class SceneManager;

    void Wake(Component& c);  // Awake, then OnEnable when active and enabled
    void QueueWake(Component& c);
    void EndBuild();
    void RunStarts();
    void RunUpdates(bool late);
    void ProcessDestroys();
    void MarkDestroying(GameObject& o);
    void FinalizeDestroy(GameObject& o);

    Clock* clock_;
    FrameTime time_;
    Random random_;
    Scheduler scheduler_;
    SceneManager scenes_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> pendingStart_;
    std::vector<Component*> pendingWake_;
    std::vector<WeakRef<GameObject>> destroyQueue_;
    std::vector<Component*> destroyComponents_;
    struct TimedDestroy {
        WeakRef<GameObject> object;
        double due;
    };
    std::vector<TimedDestroy> timedDestroys_;
    int buildDepth_ = 0;
  public:
    // Moves on whenever an active flag or a parent changes anywhere (for caches of what is shown).
    std::uint64_t HierarchyStamp() const { return hierarchyStamp_; }
    // Moves on whenever a component is added to or removed from any object.
    std::uint64_t ComponentStamp() const { return componentStamp_; }

  private:
    std::uint64_t hierarchyStamp_ = 1;  // moves on at every change of an active flag or a parent
    std::uint64_t componentStamp_ = 1;
    // Per pass (Update, LateUpdate): the components that may have one, in the order of the walk
    // over objects and their components; remade after components come or go.
    struct UpdateEntry {
        GameObject* object;
        Component* component;
    };
    struct UpdateList {
        std::vector<UpdateEntry> entries;
        std::uint64_t stamp = 0;  // the component stamp it was made at
        bool prune = false;       // some entries turned out to have none
    };
    UpdateList updateLists_[2];
    void RemakeUpdateList(bool late);
    bool inFrame_ = false;
    bool quitRequested_ = false;
    std::function<void()> inputStep_;
    std::function<void(float)> physicsStep_;
    std::vector<std::function<void()>> endOfFrame_;
    Engine* previous_ = nullptr;
    std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
    std::vector<std::type_index> serviceOrder_;  // torn down newest first, after the objects
};

// Shorthands for game code, on the current engine.
inline Engine& Game() { return Engine::Current(); }

}  // namespace purr::platform
