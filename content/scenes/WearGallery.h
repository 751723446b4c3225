// content/scenes — scenes for looking at the wear on a body: "WearGallery/Hat/1" (every hat on a
// CatMiddle), "WearGallery/Hat/7/0" (hats 0 to 34 on a DogMiddle), the same for Glass, Back, Collar.
#pragma once

#include "platform/scene/Scene.h"

namespace purr::scenes {

void RegisterWearGalleries(platform::SceneManager& scenes);

}  // namespace purr::scenes
