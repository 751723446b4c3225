/*
 * Swaps whole scenes by destroying the old one's objects and running a named builder for the new
 * one. Requests are only recorded during the frame; EndOfFrame carries them out, a direct load
 * first and then the front of the background queue. LoadSceneNow skips the waiting, and all three
 * routes meet in Activate.
 */
#include "platform/scene/Scene.h"

#include <algorithm>

#include "platform/diag/Log.h"
#include "platform/scene/Engine.h"

namespace purr::platform {

// Two scenes exist from the start, with handles 1 and 2, so objects have a home before the first
// load, which gets handle 3. Handle 0 is left to mean no scene.
SceneManager::SceneManager(Engine& engine) : engine_(engine) {
    scenes_.push_back(std::make_unique<Scene>("", nextHandle_++));
    active_ = scenes_.back().get();
    active_->loaded_ = true;
    scenes_.push_back(std::make_unique<Scene>("DontDestroyOnLoad", nextHandle_++));
    persistent_ = scenes_.back().get();
    persistent_->loaded_ = true;
}

void SceneManager::Register(std::string name, Builder builder) { builders_[std::move(name)] = std::move(builder); }

bool SceneManager::Has(std::string_view name) const { return builders_.find(name) != builders_.end(); }

std::vector<std::string> SceneManager::Names() const {
    std::vector<std::string> out;
    for (auto& [name, _] : builders_) out.push_back(name);
    return out;
}

void SceneManager::LoadScene(std::string_view name) {
    if (!Has(name)) {
        LogLine("scene", "no scene named '" + std::string(name) + "' is registered");
        return;
    }
    // A later call in the same frame overwrites this, so the last one wins.
    pendingLoad_ = std::string(name);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    auto op = std::make_shared<AsyncOperation>();
    op->scene_ = std::string(name);
    if (!Has(name)) {
        LogLine("scene", "no scene named '" + std::string(name) + "' is registered");
        return op;  // never completes, as a load that cannot start
    }
    op->origin_ = TargetScene() ? TargetScene()->Handle() : 0;
    async_.push_back(op);
    return op;
}

void SceneManager::LoadSceneNow(std::string_view name) {
    if (!Has(name)) {
        LogLine("scene", "no scene named '" + std::string(name) + "' is registered");
        return;
    }
    Activate(std::string(name));
}

void SceneManager::DontDestroyOnLoad(GameObject& object) {
    // Scenes are recorded on roots, so the whole tree is kept, not just this object.
    GameObject& root = object.transform().Root().Owner();
    root.scene_ = persistent_;
}

void SceneManager::EndOfFrame() {
    if (pendingLoad_) {
        const std::string name = *pendingLoad_;
        // Cleared before activation, so a LoadScene made while the new scene is built or wakes
        // survives until the next frame.
        pendingLoad_.reset();
        Activate(name);
    }
    DropSuperseded();
    if (async_.empty()) return;
    auto op = async_.front();
    ++op->framesLoaded_;
    // With 3 load frames progress reads 0.3, 0.6, 0.9, and the cap holds it there while activation
    // is withheld.
    op->progress_ = std::min(0.9f, 0.9f * static_cast<float>(op->framesLoaded_) / static_cast<float>(loadFrames_));
    if (op->framesLoaded_ >= loadFrames_ && op->allowActivation_) {
        // Taken off the queue first, or Activate would mark it dropped along with the other loads
        // asked for by the leaving scene.
        async_.pop_front();
        Activate(op->scene_);
        op->progress_ = 1.0f;
        op->done_ = true;
    }
}

void SceneManager::DropSuperseded() {
    // Held loads in front of one that may go have been overtaken by it.
    auto go = std::find_if(async_.begin(), async_.end(), [](auto& op) { return op->allowActivation_; });
    // If every load is held, all keep waiting. With A and B held and C allowed, A and B are
    // dropped and C moves to the front.
    if (go == async_.end()) return;
    for (auto it = async_.begin(); it != go; ++it) (*it)->dropped_ = true;
    async_.erase(async_.begin(), go);
}

void SceneManager::Activate(const std::string& name) {
    auto it = builders_.find(name);
    if (it == builders_.end()) return;
    Scene* old = active_;
    // The scene that asked for these is going: nobody is left to release them.
    for (auto& op : async_)
        if (old && op->origin_ == old->Handle()) op->dropped_ = true;
    std::erase_if(async_, [](auto& op) { return op->dropped_; });
    scenes_.push_back(std::make_unique<Scene>(name, nextHandle_++));
    Scene* next = scenes_.back().get();
    // Whatever the old scene's OnDestroy makes belongs to the new one.
    building_ = next;
    engine_.DestroySceneObjects(old);
    if (old) old->loaded_ = false;
    // The old Scene is freed here, so pointers and references to it must not be kept past a load.
    std::erase_if(scenes_, [old](const std::unique_ptr<Scene>& s) { return s.get() == old; });
    active_ = next;
    {
        // The inner block closes the scope, and so wakes the new objects, before the scene counts
        // as loaded and the listeners hear of it.
        Engine::BuildScope scope(engine_);
        it->second(engine_);
    }
    building_ = nullptr;
    next->loaded_ = true;
    for (auto& fn : loaded_) fn(*next);
}

}  // namespace purr::platform
