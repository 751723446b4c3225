/*
 * Assembles the gift from painted meshes under one root object and returns that root. The tag, the
 * collider and the motion component sit on the root, while everything visible hangs from two child
 * pivots, one for the wrapped box and one for the star. The motion component receives both pivots'
 * transforms, so either can be moved without shifting the tap area. Heights are worked up from the
 * box's base at y = 0.
 */
#include "content/stage/Present.h"

#include "content/stage/StageKit.h"
#include "economy/PresentBox.h"
#include "platform/physics/BoxCollider.h"

namespace purr::stage {

using namespace platform;
using models::Box;
using models::Extrusion;
using models::Hex;
using models::RoundedBox;
using models::Sphere;
using models::Torus;

GameObject& BuildPresentBox(Engine& e) {
    // About the size of a sitting pet, so that it reads from where the player stands.
    constexpr float kSide = 0.27f, kHeight = 0.2f, kLid = 0.055f, kRibbon = 0.045f;
    const glm::vec4 paper = Hex("#E94B6A"), lid = Hex("#F06A85"), ribbon = Hex("#FFD54F"), bow = Hex("#FFC107");

    GameObject& root = e.CreateGameObject("PresentBox");
    root.SetTag("Present");
    auto& collider = root.AddComponent<BoxCollider>();
    // The collider is 0.355 high and centred at half that, so it rests on y = 0 and reaches past
    // the bow.
    collider.SetSize({kSide + 0.04f, kHeight + kLid + 0.1f, kSide + 0.04f});
    collider.SetCenter({0.0f, (kHeight + kLid + 0.1f) * 0.5f, 0.0f});

    GameObject& body = AddEmpty(root, "body", {0, 0, 0});
    AddMesh(body, "box", RoundedBox({kSide, kHeight, kSide}, 0.012f, 3, paper), {0, kHeight * 0.5f, 0});
    AddMesh(body, "lid", RoundedBox({kSide + 0.016f, kLid, kSide + 0.016f}, 0.01f, 3, lid),
            {0, kHeight + kLid * 0.5f - 0.006f, 0});
    // The ribbon round both ways, a hair proud of the paper and the lid.
    for (int way = 0; way < 2; ++way) {
        // For way 0 the strip is 0.045 by 0.292 against the lid's 0.286, so it stands out 0.003 at
        // each end.
        const glm::vec3 across = way == 0 ? glm::vec3(kRibbon, 0, 0) : glm::vec3(0, 0, kRibbon);
        const glm::vec3 along = way == 0 ? glm::vec3(0, 0, kSide + 0.022f) : glm::vec3(kSide + 0.022f, 0, 0);
        AddMesh(body, way == 0 ? "ribbonA" : "ribbonB",
                Box(across + along + glm::vec3(0, kHeight + kLid - 0.004f, 0), ribbon),
                {0, (kHeight + kLid - 0.006f) * 0.5f, 0});
    }
    // The bow: two loops leaning out, two tails and a knot.
    const float top = kHeight + kLid - 0.004f;
    AddMesh(body, "loopL", Torus(0.036f, 0.012f, 18, 8, bow), {-0.034f, top + 0.028f, 0}, {0, 0, 70});
    AddMesh(body, "loopR", Torus(0.036f, 0.012f, 18, 8, bow), {0.034f, top + 0.028f, 0}, {0, 0, -70});
    AddMesh(body, "tailL", Box({0.014f, 0.004f, 0.05f}, bow), {-0.012f, top + 0.002f, 0.03f}, {0, 25, 0});
    AddMesh(body, "tailR", Box({0.014f, 0.004f, 0.05f}, bow), {0.012f, top + 0.002f, 0.03f}, {0, -25, 0});
    AddMesh(body, "knot", Sphere(0.018f, 12, 8, ribbon), {0, top + 0.015f, 0});

    // A sibling of body, not its child, so moving the box does not carry the star along.
    GameObject& sparkle = AddEmpty(root, "sparkle", {0, top + 0.11f, 0});
    AddMesh(sparkle, "star", Extrusion(models::StarOutline(4, 0.045f, 0.013f), 0.008f, Hex("#FFF59D")), {0, 0, 0},
            {0, 0, 0}, false);

    auto& motion = root.AddComponent<PresentBox>();
    motion.body = &body.transform();
    motion.sparkle = &sparkle.transform();
    return root;
}

}  // namespace purr::stage
