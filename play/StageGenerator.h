// play — builds the play stage as the scene opens: the location, the furniture of the sixteen
// slots, the toys, the walkable surface, then the pets, before anything else starts.
#pragma once

#include "play/LocationSetter.h"

namespace purr {

class CatGenerator;
class PlaceItemRefs;

class StageGenerator : public LocationSetter {
  public:
    PlaceItemRefs* placeItemRefs = nullptr;
    CatGenerator* catGenerator = nullptr;

    void SetPlaceItems_Fixed() override;
    void SetPlaceItems_Unfixed() override;
    platform::GameObject* GeneratePlaceItem_Fixed(int slot, int id, int rot) override;
    platform::GameObject* GeneratePlaceItem_Unfixed(int id) override;
    void AddRef(platform::GameObject& obj);

  protected:
    // Awake: the scene's other components start a frame later, and find pets and items by then.
    void Awake() override;
};

}  // namespace purr
