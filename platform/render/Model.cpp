/*
 * Fills a model's bone and part lists and turns them into matrices, a bounding box or a tree of
 * scene objects. Bones and parts point to bones by index, so reordering or removing bones breaks
 * those links. BoneMatrix and PartMatrix combine the same local places that InstantiateModel
 * writes into transforms, so a change to one route needs the same change in the other.
 */
#include "platform/render/Model.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/MeshRenderer.h"
#include "platform/scene/Engine.h"

namespace purr::platform {

// The parent index is stored unchecked; the returned index is what children and parts use to refer
// to this bone.
int Model::AddBone(std::string boneName, int parent, const glm::vec3& position, const glm::quat& rotation) {
    bones.push_back({std::move(boneName), parent, position, rotation});
    return static_cast<int>(bones.size()) - 1;
}

int Model::FindBone(std::string_view boneName) const {
    for (std::size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == boneName) return static_cast<int>(i);
    return -1;
}

// The reference points into the parts vector, so another AddPart may leave it dangling.
ModelPart& Model::AddPart(std::string partName, int bone, MeshRef mesh, MaterialRef material,
                          const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale) {
    ModelPart part;
    part.name = std::move(partName);
    part.bone = bone;
    part.mesh = std::move(mesh);
    part.material = std::move(material);
    part.position = position;
    part.rotation = rotation;
    part.scale = scale;
    parts.push_back(std::move(part));
    return parts.back();
}

glm::mat4 Model::BoneMatrix(int bone) const {
    glm::mat4 m(1.0f);
    // Walk up to the root, guarding against a loop in hand-made data.
    for (std::size_t guard = 0; bone >= 0 && bone < static_cast<int>(bones.size()) && guard <= bones.size(); ++guard) {
        const ModelBone& b = bones[static_cast<std::size_t>(bone)];
        // The parent goes on the left, so the bone's own place applies first: unrotated, a child
        // at x = 1 under a root at x = 2 puts its origin at x = 3.
        m = glm::translate(glm::mat4(1.0f), b.position) * glm::mat4_cast(b.rotation) * m;
        bone = b.parent;
    }
    return m;
}

// Read from the right: a vertex is scaled, turned and moved within the bone's space, then carried
// into model space.
glm::mat4 Model::PartMatrix(const ModelPart& part) const {
    return BoneMatrix(part.bone) * glm::translate(glm::mat4(1.0f), part.position) * glm::mat4_cast(part.rotation) *
           glm::scale(glm::mat4(1.0f), part.scale);
}

// Parts without a mesh are skipped; if no part has one, the box stays empty.
Bounds Model::ComputeBounds() const {
    Bounds b;
    for (const ModelPart& part : parts)
        if (part.mesh) b.Encapsulate(part.mesh->GetBounds().Transformed(PartMatrix(part)));
    return b;
}

GameObject& InstantiateModel(Engine& engine, const Model& model, Transform* parent, std::string name) {
    Engine::BuildScope scope(engine);
    GameObject& root = engine.CreateGameObject(name.empty() ? model.name : std::move(name), parent);
    root.transform().SetLocalPosition(glm::vec3(0.0f));
    std::vector<Transform*> boneObjects(model.bones.size(), nullptr);
    // Parents come before children in well-made data; make the rest on demand all the same.
    std::function<Transform*(int)> boneObject = [&](int i) -> Transform* {
        if (i < 0 || i >= static_cast<int>(model.bones.size())) return &root.transform();
        // The vector got its full size up front, so this reference holds while the recursion fills
        // other slots.
        auto& slot = boneObjects[static_cast<std::size_t>(i)];
        if (slot) return slot;
        const ModelBone& b = model.bones[static_cast<std::size_t>(i)];
        Transform* up = b.parent == i ? &root.transform() : boneObject(b.parent);
        GameObject& o = engine.CreateGameObject(b.name, up);
        o.transform().SetLocalPosition(b.position);
        o.transform().SetLocalRotation(b.rotation);
        slot = &o.transform();
        return slot;
    };
    for (int i = 0; i < static_cast<int>(model.bones.size()); ++i) boneObject(i);
    for (const ModelPart& part : model.parts) {
        // A part whose bone index is -1 or out of range lands on the root object.
        GameObject& o = engine.CreateGameObject(part.name, boneObject(part.bone));
        o.transform().SetLocalPosition(part.position);
        o.transform().SetLocalRotation(part.rotation);
        o.transform().SetLocalScale(part.scale);
        auto& r = o.AddComponent<MeshRenderer>(part.mesh, part.material);
        r.castShadows = part.castShadows;
    }
    return root;
}

}  // namespace purr::platform
