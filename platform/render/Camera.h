// platform/render — cameras: what part of the world lands where on the screen.
//
// Screen points are in window coordinates (origin top left, y down), the same as the pointer's.
// The projections are plain math on the transform, so they work headless: the sim and the tests
// aim taps and cast rays through the camera without any drawing.
#pragma once

#include <optional>

#include <glm/glm.hpp>

#include "platform/physics/Physics.h"
#include "platform/scene/Component.h"
#include "platform/storage/Value.h"

namespace purr::platform {

class Engine;
class GameObject;

enum class CameraClear {
    Sky,         // the scene's sky
    SolidColor,  // backgroundColor
    DepthOnly,   // draws over what the cameras before it drew
};

class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.05f;
    float farClipPlane = 300.0f;
    int depth = 0;  // cameras draw in rising depth
    // Where the view is taken from, in the camera's own frame: a camera can look over the shoulder
    // of the object it sits on while that object keeps its place (what it holds, where it turns).
    glm::vec3 viewOffset{0.0f};
    glm::vec3 EyePosition() const;
    CameraClear clearFlags = CameraClear::Sky;
    Color backgroundColor{0.62f, 0.85f, 0.96f, 1.0f};
    // The camera's share of the screen: x, y of its top left corner, width, height, all 0..1.
    glm::vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};
    // How many times its size on this camera an object counts when it picks its level of detail: a
    // close-up of one pet wants the pet at its finest, however small the pet is.
    float detailBias = 1.0f;

    // x, y: the screen point in pixels; z: distance in front of the camera (negative behind it).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 WorldToScreenPoint(const glm::vec3& world, glm::vec2 screenSize) const;
    // A ray from the near plane through a screen point, its direction normalized.
    Ray ScreenPointToRay(glm::vec2 point) const;
    Ray ScreenPointToRay(glm::vec2 point, glm::vec2 screenSize) const;
    // The world point at `z` in front of the camera under a screen point.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& point, glm::vec2 screenSize) const;

    // World to eye space as GL wants it (looking down -z), and the projection for an aspect.
    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix(float aspect) const;
    // The pixel rectangle of the camera on a screen: x, y (top left), width, height.
    glm::vec4 PixelRect(glm::vec2 screenSize) const;

    // The enabled camera on an object tagged "MainCamera" (lowest depth first); without one, the
    // enabled camera of lowest depth; null when there is none.
    static Camera* Main(Engine& engine);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

// The size of the game's screen in window coordinates: the window's, or 1280 × 720 headless.
glm::vec2 ScreenSize(Engine& engine);

// Makes the engine's scripted taps aim where the main camera shows an object (the middle of its
// renderers' bounds, else its position); off screen or behind the camera means "not on screen".
void UseMainCameraForScreenPoints(Engine& engine);
// Where the main camera shows `object`, as UseMainCameraForScreenPoints aims.
std::optional<glm::vec2> MainCameraScreenPointOf(Engine& engine, const GameObject& object);

}  // namespace purr::platform
