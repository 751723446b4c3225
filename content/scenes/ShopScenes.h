// content/scenes — the shop "Buy", the dress-up editor "Edit" and the furniture editor
// "LocationEdit": their sets, screens and logic.
#pragma once

#include "platform/scene/Engine.h"

namespace purr::scenes {

void BuildBuy(platform::Engine& e);
void BuildEdit(platform::Engine& e);
void BuildLocationEdit(platform::Engine& e);

}  // namespace purr::scenes
