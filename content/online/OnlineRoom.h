// content/online — the online room "Online" as a place: a round park of lawn with a plaza and the
// spawn circle in the middle, a ring of circle slots round it, the big slots in a row to the north
// and the rectangle slots to the south, a hedge and trees round the edge, teleport points, the
// weather, the balls, and the safety net under it all. The play objects on the slots are templates
// under "Online/SlotObjs_C/", "Online/SlotObjs_B/" and "Online/SlotObjs_R/" (OnlineSlotObjs.cpp).
#pragma once

#include "platform/render/Light.h"
#include "platform/scene/Engine.h"

namespace purr {
class AssetContainer_Online;
class StageGenerator_Online;
class TeleportOnline;
}  // namespace purr

namespace purr::online_stage {

inline constexpr int kCircleSlots = 12;
inline constexpr float kCircleRing = 7.5f;   // radius of the ring of circle slots
inline constexpr float kGroundRadius = 36.0f;
inline constexpr float kHedgeRadius = 33.0f;

struct OnlineRoom {
    StageGenerator_Online* stageGenerator = nullptr;
    TeleportOnline* teleport = nullptr;
};

// Registers every stage template; safe to call again.
void RegisterOnlineStageTemplates();

OnlineRoom BuildOnlineRoom(platform::Engine& e, AssetContainer_Online& container, platform::Light& sun);

}  // namespace purr::online_stage
