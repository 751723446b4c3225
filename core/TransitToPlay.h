// core — the way back to the play scene: preloaded with activation held as soon as the scene
// starts, released by Transit behind the loading cover.
#pragma once

#include <memory>

#include "platform/scene/Component.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Widget.h"

namespace purr {

class TransitToPlay : public platform::Component {
public:
    platform::GameObject* loadingPanel = nullptr;
    platform::Label* message = nullptr;
    std::shared_ptr<platform::AsyncOperation> async;

    void Transit();

protected:
    void Start() override;
};

}  // namespace purr
