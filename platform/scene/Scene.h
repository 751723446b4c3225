// platform/scene — scenes: named builders loaded whole, at once or in the background.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace purr::platform {

class Engine;
class GameObject;

class Scene {
public:
    Scene(std::string name, int handle) : name_(std::move(name)), handle_(handle) {}
    const std::string& Name() const { return name_; }
    int Handle() const { return handle_; }
    bool IsLoaded() const { return loaded_; }

private:
    friend class SceneManager;
    std::string name_;
    int handle_;
    bool loaded_ = false;
};

// A background scene load. Progress climbs to 0.9 while loading and stops there while activation
// is held; once allowed, the scene replaces the current one at the end of that frame and
// progress becomes 1.
//
// A held load is dropped (never done, IsDropped) when the scene that asked for it is left by any
// other load, or when a later load is let through while it still waits: a preload nobody will
// release must not stand in front of the queue for good.
class AsyncOperation {
public:
    float Progress() const { return progress_; }
    bool IsDone() const { return done_; }
    bool IsDropped() const { return dropped_; }
    bool AllowSceneActivation() const { return allowActivation_; }
    void SetAllowSceneActivation(bool allow) { allowActivation_ = allow; }
    const std::string& SceneName() const { return scene_; }

private:
    friend class SceneManager;
    std::string scene_;
    float progress_ = 0;
    bool done_ = false;
    bool dropped_ = false;
    bool allowActivation_ = true;
    int framesLoaded_ = 0;
    int origin_ = 0;  // the handle of the scene that asked for it
};

class SceneManager {
public:
    using Builder = std::function<void(Engine&)>;

    explicit SceneManager(Engine& engine);

    void Register(std::string name, Builder builder);
    bool Has(std::string_view name) const;
    std::vector<std::string> Names() const;

    // Replaces the active scene at the end of the current frame.
    void LoadScene(std::string_view name);
    // Loads in the background; see AsyncOperation. Loads queue behind one another; a held one
    // gives way to a later one that may go.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    // Replaces the active scene now. For boot and tests; never during a frame's update.
    void LoadSceneNow(std::string_view name);

    const Scene& ActiveScene() const { return *active_; }
    // The scene of objects kept across loads.
    Scene& PersistentScene() { return *persistent_; }
    void DontDestroyOnLoad(GameObject& object);

    // How many frames a background load takes before it reaches 0.9.
    void SetLoadFrames(int frames) { loadFrames_ = frames < 1 ? 1 : frames; }
    bool LoadPending() const { return pendingLoad_.has_value() || !async_.empty(); }

    // Called after a scene has been built and its objects awoken.
    void AddSceneLoadedListener(std::function<void(const Scene&)> fn) { loaded_.push_back(std::move(fn)); }

    // Engine side: called once per frame after deferred destroys.
    void EndOfFrame();
    // The scene new objects go into: the one being built, else the active one.
    Scene* TargetScene() { return building_ ? building_ : active_; }

private:
    void Activate(const std::string& name);
    void DropSuperseded();

    Engine& engine_;
    std::map<std::string, Builder, std::less<>> builders_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* active_ = nullptr;
    Scene* persistent_ = nullptr;
    Scene* building_ = nullptr;
    int nextHandle_ = 1;
    int loadFrames_ = 3;
    std::optional<std::string> pendingLoad_;
    std::deque<std::shared_ptr<AsyncOperation>> async_;
    std::vector<std::function<void(const Scene&)>> loaded_;
};

}  // namespace purr::platform
