// pet — spawns one holder per stored pet in index order and hands the locked one to the selection.
#pragma once

#include <memory>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"
#include "storage/MakeSaveKey_Cat.h"

namespace purr {

class AssetContainer_Play;
class LockOnManager;

class CatGenerator : public platform::Component {
public:
    AssetContainer_Play* assetContainer_Play = nullptr;
    LockOnManager* lockOnManager = nullptr;
    MakeSaveKey_Cat makeSaveKey_Cat;
    std::shared_ptr<const platform::Prefab> holderTemplate;
    std::vector<platform::GameObject*> cats;  // in pet index order

    // Once, by the stage builder, after the stage and its walkable surface exist.
    void Init();
    void HandleError();
    void MakeCat();
};

}  // namespace purr
