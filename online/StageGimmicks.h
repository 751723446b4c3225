// online — the small toys of the room's stage, each running on its own client: a ring that rides
// up and down, a toilet whose lid opens for a pet, blocks and domes that change colour, things
// set at a random turn or colour, balls to kick, cars that drive a loop, and what the VR glasses
// show.
#pragma once

#include <memory>
#include <vector>

#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"

namespace purr {

// Rides along its own z axis between its start height − range and + range.
class JumpRing : public platform::Component {
public:
    enum class Dir { Up = 0, Down = 1 };
    float range = 0.5f;
    float height_original = 0;
    float speed = 0.4f;
    Dir dir = Dir::Up;

protected:
    void Start() override;
    void Update() override;
};

class ToiletHuman : public platform::Component {
public:
    enum class LidState { BeforeOpen = 0, Opening = 1, Opened = 2 };
    platform::Transform* lid = nullptr;  // its local x angle: closed above 0, open at 0
    float speed_lidOpen = 2.0f;
    LidState lidState = LidState::BeforeOpen;

protected:
    void Update() override;
    void OnTriggerEnter(platform::Collider& other) override;
};

// Gives a colour of random red, green and blue (alpha kept) to a material.
void PaintRandom(platform::Engine& e, platform::Material& mat);

class ColorChangeBlockCol : public platform::Component {
public:
    platform::MeshRenderer* blockMR = nullptr;

protected:
    void Start() override;
    void OnTriggerEnter(platform::Collider& other) override;
};

class HemisphereTransparent : public platform::Component {
public:
    std::shared_ptr<platform::Material> mat;

protected:
    void Start() override;
    void OnTriggerEnter(platform::Collider& other) override;
};

class SetRandomColor : public platform::Component {
public:
    std::shared_ptr<platform::Material> mat;

protected:
    void Start() override;
};

class RandomRotate : public platform::Component {
protected:
    void Start() override;
};

class BallOnline : public platform::Component {
public:
    bool randomInitPos = false;
    platform::Rigidbody* rb = nullptr;
    bool waiting = false;
    float waitSeconds = 1.0f;

    // A pet ran into the ball: a kick away from it, a little upwards; none again for a second.
    void Blown(platform::Transform& pet);

protected:
    void Start() override;
};

class MovingCar_Online : public platform::Component {
public:
    float moveSpeed = 1.5f;
    float rotSpeed = 3.0f;
    std::vector<platform::Transform*> wps;  // a closed loop, in order
    int currentTargetIndex = 0;

protected:
    void Update() override;
    void OnTriggerEnter(platform::Collider& other) override;
};

// The floor as the VR glasses show it: gone, or in the glasses' own look.
class OnlineVR : public platform::Component {
public:
    platform::MeshRenderer* floorMR = nullptr;
    std::shared_ptr<platform::Material> mat_vr;
    int shown = -1;  // which of the three looks it took: 0 gone, 1 the VR look, 2 the VR look in white

protected:
    void Start() override;
};

// Things only the VR glasses show, scattered over an area.
class OnlineVRObj : public platform::Component {
public:
    static constexpr int COUNT = 5;
    std::vector<std::shared_ptr<const platform::Prefab>> objs;
    float x_min = -5, x_max = 5, z_min = -5, z_max = 5;
    std::vector<platform::GameObject*> spawned;

protected:
    void Start() override;
};

}  // namespace purr
