/*
 * Places the room camera for the pet and lets the player zoom it. Start puts the rig on a circle
 * round the origin, turns it to the centre and picks a camera offset from the saved level.
 * LateUpdate then reads one zoom axis a frame and lengthens or shortens camOffset, the value both
 * stages share.
 */
#include "online/MainCamParent_Online.h"

#include <cmath>

#include "core/TransMethod.h"
#include "platform/input/Input.h"
#include "platform/scene/Engine.h"
#include "storage/SaveMethod.h"
#include "storage/SaveMethodCat.h"

namespace purr {

using namespace platform;

int MainCamParent_Online::CamPosIndexForLevel(int level) {
    if (level < 6) return 0;
    if (level <= 10) return 1;
    return 2;
}

void MainCamParent_Online::SpawnOnCircle() {
    const float a = glm::radians(static_cast<float>(engine().Rand().Range(0, 359)));
    const float r = initPosRange ? initPosRange->transform().LocalScale().x * 0.5f : 0.0f;
    transform().SetPosition({r * std::cos(a), 0.005f, r * std::sin(a)});
    Look(glm::vec3(0.0f));
    ResetRoteuler();
}

void MainCamParent_Online::SetCamPos(int index) {
    currentCamPosIndex = index;
    if (index < 0 || index >= static_cast<int>(camPoss.size())) return;
    camOffset = camPoss[static_cast<std::size_t>(index)].localPosition;
    if (cam) {
        cam->SetLocalPosition(camOffset);
        cam->SetLocalEulerAngles(camPoss[static_cast<std::size_t>(index)].localEuler);
    }
}

void MainCamParent_Online::Start() {
    if (!cam && mainCam) cam = &mainCam->transform();
    SpawnOnCircle();
    const int level = TransMethod::GetLevel(SaveMethodCat::GetExp(SaveMethod::GetLockedCatIndex()));
    const int index = CamPosIndexForLevel(level);
    // Index 2 keeps the limit the field was declared with, while the lower two let the camera come
    // closer: level 10 gives index 1 and -0.17, level 11 gives index 2 and -0.22.
    if (index == 0) minDis = -0.13f;
    if (index == 1) minDis = -0.17f;
    SetCamPos(index);
}

void MainCamParent_Online::Zoom(float v, float dt) {
    if (v == 0.0f) return;
    // Depths are negative, so a z above minDis is already too near and one below maxDis too far;
    // the opposite direction stays open from either end.
    if (v > 0.0f && camOffset.z > minDis) return;
    if (v < 0.0f && camOffset.z < maxDis) return;
    const float length = glm::length(camOffset);
    if (length < 1e-6f) return;
    // Straight along the line to the rig's centre, never through it.
    const float next = std::max(0.0f, length - v * zoomSpeed * dt);
    camOffset *= next / length;
}

void MainCamParent_Online::LateUpdate() {
    MainCamParent_TP::LateUpdate();
    float v = 0.0f;
    if (zoomStick && !zoomStick->drives)
        v = zoomStick->Value().y;
    else
        v = Input::Of(engine()).StickValue(Stick::Zoom).y;
    Zoom(v, engine().Time().deltaTime);
}

}  // namespace purr
