// platform/render — what the renderer walks each frame: the enabled renderers, cameras, lights,
// particle effects and blob shadows of an engine. They enter on OnEnable and leave on OnDisable,
// so an inactive object costs nothing to skip.
#pragma once

#include <algorithm>
#include <vector>

namespace purr::platform {

class Engine;
class MeshRenderer;
class Camera;
class Light;
class ParticleEffect;
class BlobShadow;

class RenderWorld {
public:
    explicit RenderWorld(Engine&) {}
    static RenderWorld& Of(Engine& engine);
    static RenderWorld* Find(Engine& engine);

    std::vector<MeshRenderer*> renderers;
    std::vector<Camera*> cameras;
    std::vector<Light*> lights;
    std::vector<ParticleEffect*> particles;
    std::vector<BlobShadow*> blobs;

    template <class T>
    static void Add(std::vector<T*>& list, T* item) {
        if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
    }
    template <class T>
    static void Remove(std::vector<T*>& list, T* item) {
        std::erase(list, item);
    }
};

}  // namespace purr::platform
