#include "play/CloudCtrl.h"

#include "core/TransData.h"
#include "core/TransMethod.h"
#include "platform/scene/Engine.h"

namespace purr {

void CloudCtrl::Start() {
    // Indoors the sun comes through the window only; a cloud's shadow there would fall on the floor.
    if (TransMethod::CurrentSceneIs(TransData::playScene) && !TransMethod::IsInYard())
        for (platform::MeshRenderer* mesh : cloudMeshes)
            if (mesh) mesh->castShadows = false;
}

void CloudCtrl::Update() {
    transform().Translate(transform().Forward() * speed * engine().Time().deltaTime, true);
    if (transform().Position().x > destroyPosX) engine().Destroy(&gameObject());
}

}  // namespace purr
