// online — doors and stairs of the stage: standing in one's zone shows a button that takes the
// pet to the other side (a door picture or a stair picture).
#pragma once

#include "online/ActAura_Online.h"
#include "platform/render/Texture.h"
#include "platform/scene/Component.h"
#include "platform/scene/WeakRef.h"
#include "platform/ui/Widget.h"

namespace purr {

class AssetContainer_Online;

class ActBtn_Online : public platform::Component {
public:
    AssetContainer_Online* container = nullptr;
    platform::WeakRef<ActAura_Online> currentAura;
    platform::Image* icon = nullptr;
    platform::TextureRef sp_door;
    platform::TextureRef sp_stair;

    void Show(ActAura_Online& aura);
    void Hide();
    void OnClick();
};

}  // namespace purr
