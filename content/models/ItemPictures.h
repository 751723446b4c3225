// content/models — the pictures of every item in the shop, the dress-up editor and the furniture
// editor: each drawn from the item's own model into a texture the first time it is shown, then kept
// for the rest of the run. Made once per process.
#pragma once

#include "economy/BuyItemSprites.h"

namespace purr::models {

// Hats, glasses, collars, back items, the new pet and the voice picture.
const BuyItemSprites& ItemPictures();
// The furniture pictures as the textures at their records' paths ("ItemIcons/PlaceItems/" + name),
// and the voice picture at "ItemIcons/Voice"; safe to call again.
void RegisterItemPictures();

}  // namespace purr::models
