// content/sounds — the recipes: one function per sound the game names.
#pragma once

#include <string_view>

#include "content/sounds/Dsp.h"

namespace purr::sounds {

Buffer MakeVoice(int index);  // 0 .. 20, as the voice catalogue numbers them
Buffer MakePurr();
Buffer MakeDrink();
Buffer MakeBoing(float f0, float seconds, float wobbleHz, float up);
// An effect by its name; empty for a name that has no recipe.
Buffer MakeEffect(std::string_view name);
Buffer MakeMusic(std::string_view name);  // one of MusicLoops(); anything else: "Day"
Buffer MakeRain();

}  // namespace purr::sounds
