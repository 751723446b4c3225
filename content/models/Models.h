// content/models — low-poly models composed from the primitives: each part a mesh in its own
// colour (vertex colours, so a whole model draws with one material and batches well), hung on
// named bones that animation moves.
#pragma once

#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "content/models/Primitives.h"
#include "platform/render/Material.h"
#include "platform/render/Model.h"

namespace purr::models {

using platform::Model;

// The lit material that shows each part's vertex colour; shared by every painted model.
platform::MaterialRef PaintedMaterial();
// A vertex colour from "#RRGGBB".
glm::vec4 Hex(std::string_view hex);

// Puts a model together bone by bone and part by part; angles are euler degrees.
class ModelBuilder {
public:
    explicit ModelBuilder(std::string name, platform::MaterialRef material = PaintedMaterial());
    // A bone under `parent` (empty: the model's root).
    ModelBuilder& Bone(std::string name, std::string_view parent, const glm::vec3& position,
                       const glm::vec3& eulerDegrees = glm::vec3(0.0f));
    // A part on `bone` (empty: the root), painted `color`.
    ModelBuilder& Part(std::string name, std::string_view bone, Mesh mesh, const glm::vec4& color,
                       const glm::vec3& position = glm::vec3(0.0f), const glm::vec3& eulerDegrees = glm::vec3(0.0f),
                       const glm::vec3& scale = glm::vec3(1.0f));
    Model Build() { return std::move(model_); }

private:
    Model model_;
    platform::MaterialRef material_;
};

// A pet of the art direction: big round head, short legs, a tail. Bones: spine (the root), chest,
// neck, head, jaw, ear_L, ear_R, leg_FL/FR/BL/BR with _upper and _lower, tail1, tail2, tail3.
// Facing +z, feet on y = 0, about 0.3 long at scale 1.
struct PetLook {
    bool dog = false;
    glm::vec4 coat = Hex("#9E9E9E");
    glm::vec4 belly = Hex("#F5F5F5");
    glm::vec4 eyes = Hex("#3E2723");
    glm::vec4 nose = Hex("#F48FB1");
    bool floppyEars = false;
    float bodyLength = 1.0f;  // 1: the classic proportions
    float legLength = 1.0f;
};
Model PetFigure(const PetLook& look);

Model RubberBall(const glm::vec4& color = Hex("#E53935"), float radius = 0.05f);
Model BeachBall(float radius = 0.09f);
Model CardboardBox(const glm::vec3& size = glm::vec3(0.36f, 0.26f, 0.3f));
Model CushionBed(const glm::vec4& color = Hex("#F8BBD0"));
Model FoodBowl(const glm::vec4& color = Hex("#4FC3F7"));
Model Tree(float height = 1.6f);

}  // namespace purr::models
