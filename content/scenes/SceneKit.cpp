/*
 * Builds shared set pieces and widgets for scenes directly in code. Each helper creates its
 * objects in the engine it is handed. The widget helpers hang theirs under a given parent and
 * return the new component, so that a caller can go on adjusting it. The camera helper returns the
 * camera alone, and the floor helper returns nothing.
 */
#include "content/scenes/SceneKit.h"

#include "content/models/Models.h"
#include "content/models/Primitives.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"

namespace purr::scenes {

using namespace platform;

Label& AddLabel(Engine& e, GameObject& parent, const std::string& name, const std::string& text,
                const RectLayout& rect, int fontSize) {
    GameObject& o = e.CreateGameObject(name, &parent.transform());
    auto& l = o.AddComponent<Label>();
    l.text = text;
    l.fontSize = fontSize;
    l.rect = rect;
    l.interactable = false;
    return l;
}

Button& AddButton(Engine& e, GameObject& parent, const std::string& name, const std::string& label,
                  const RectLayout& rect, std::function<void()> onClick) {
    GameObject& o = e.CreateGameObject(name, &parent.transform());
    auto& b = o.AddComponent<Button>();
    b.label = label;
    b.rect = rect;
    // The callback is moved into the button and stays there, so whatever it captures by reference
    // has to live as long as the button.
    b.onClick = std::move(onClick);
    return b;
}

Camera& AddCameraAndSun(Engine& e, glm::vec3 position, glm::vec3 target, float fieldOfView) {
    GameObject& cam = e.CreateGameObject("Main Camera");
    cam.SetTag("MainCamera");
    auto& camera = cam.AddComponent<Camera>();
    camera.fieldOfView = fieldOfView;
    cam.transform().SetPosition(position);
    // LookAt comes after SetPosition because the direction depends on where the camera stands.
    cam.transform().LookAt(target);
    GameObject& sun = e.CreateGameObject("Sun");
    sun.AddComponent<Light>();
    sun.transform().SetEulerAngles({50.0f, 30.0f, 0.0f});
    return camera;
}

void AddRoomFloor(Engine& e, float size) {
    using models::Hex;
    GameObject& floor = e.CreateGameObject("Floor");
    floor.AddComponent<MeshRenderer>(models::Share(models::RoundedBox({size, 0.1f, size}, 0.03f, 2, Hex("#D7B98E"))),
                                     models::PaintedMaterial());
    // Half of the 0.1 thickness goes below zero, so the top of the floor lies at y = 0, where the
    // wall and skirting start.
    floor.transform().SetPosition({0, -0.05f, 0});
    GameObject& wall = e.CreateGameObject("Wall");
    wall.AddComponent<MeshRenderer>(models::Share(models::Box({size, 2.4f, 0.1f}, Hex("#FCE4EC"))),
                                    models::PaintedMaterial());
    wall.transform().SetPosition({0, 1.2f, size * 0.5f});
    GameObject& skirting = e.CreateGameObject("Skirting");
    skirting.AddComponent<MeshRenderer>(models::Share(models::Box({size, 0.08f, 0.12f}, Hex("#FFFFFF"))),
                                        models::PaintedMaterial());
    // The skirting stands a little proud of the wall. With size 4 the wall's front is at z = 1.95
    // and the skirting's at 1.90, while its back sinks into the wall.
    skirting.transform().SetPosition({0, 0.04f, size * 0.5f - 0.04f});
}

}  // namespace purr::scenes
