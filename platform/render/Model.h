// platform/render — a model: named bones in a tree and mesh parts hung on them, as plain data.
//
// Instantiated, each bone becomes an object named after it (so animation finds "head", "tail1",
// ...) and each part a child object of its bone with a MeshRenderer. The same data draws an icon.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace purr::platform {

class Engine;
class GameObject;
class Transform;

struct ModelBone {
    std::string name;
    int parent = -1;                 // -1: hangs from the model's root object
    glm::vec3 position{0.0f};        // rest pose, in the parent bone's space
    glm::quat rotation{1, 0, 0, 0};
};

struct ModelPart {
    std::string name;
    int bone = -1;  // -1: on the root object
    MeshRef mesh;
    MaterialRef material;
    glm::vec3 position{0.0f};  // in the bone's space
    glm::quat rotation{1, 0, 0, 0};
    glm::vec3 scale{1.0f};
    bool castShadows = true;
};

struct Model {
    std::string name;
    std::vector<ModelBone> bones;
    std::vector<ModelPart> parts;

    int AddBone(std::string boneName, int parent, const glm::vec3& position,
                const glm::quat& rotation = glm::quat(1, 0, 0, 0));
    int FindBone(std::string_view boneName) const;  // -1 when missing
    ModelPart& AddPart(std::string partName, int bone, MeshRef mesh, MaterialRef material,
                       const glm::vec3& position = glm::vec3(0.0f), const glm::quat& rotation = glm::quat(1, 0, 0, 0),
                       const glm::vec3& scale = glm::vec3(1.0f));

    // Bone space to model space in the rest pose (identity for -1).
    glm::mat4 BoneMatrix(int bone) const;
    glm::mat4 PartMatrix(const ModelPart& part) const;
    // The box round every part in the rest pose, in model space.
    Bounds ComputeBounds() const;
};

using ModelRef = std::shared_ptr<const Model>;

// Builds `model` as an object tree under `parent`; the root is named `name`, else the model's name.
GameObject& InstantiateModel(Engine& engine, const Model& model, Transform* parent = nullptr,
                             std::string name = {});

}  // namespace purr::platform
