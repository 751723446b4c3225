// content/online — named spots of the online room for what other parts of the game place in it.
//
// The work points: each spot below is kept free of stage objects and scenery (a clear patch of
// lawn about 1.2 m across, reachable on foot from the plaza). `type` is the work kind number
// (0 either sleep or eat, 1 sleep, 2 eat, 3 scratch, 4 a dog visitor, 5 massage, 6 pound); `yaw`
// (degrees about up) is the way a visitor or a post placed there should face: towards the plaza.
// The room also holds an empty object of each name under "WorkSpots", at the position and yaw.
//
// Inside the two circle objects "Dog" and "Human" an empty child named "VisitorSpot" marks where
// a visiting dog or human stands by that toy (on the ground, facing the slot's centre).
#pragma once

#include <array>

#include <glm/glm.hpp>

namespace purr::online_stage {

struct WorkSpot {
    const char* name;
    int type;
    glm::vec3 position;
    float yaw;
};

inline constexpr std::array<WorkSpot, 8> kWorkSpots = {{
    {"WorkSpot_Sleep", 1, {3.6f, 0.0f, 3.6f}, 225.0f},
    {"WorkSpot_Eat", 2, {-3.6f, 0.0f, 3.6f}, 135.0f},
    {"WorkSpot_SleepOrEat", 0, {0.0f, 0.0f, -4.4f}, 0.0f},
    {"WorkSpot_Scratch", 3, {4.6f, 0.0f, -1.2f}, 270.0f},
    {"WorkSpot_Dog", 4, {-4.6f, 0.0f, -1.2f}, 90.0f},
    {"WorkSpot_Massage", 5, {10.5f, 0.0f, 2.0f}, 260.0f},
    {"WorkSpot_Pound", 6, {-10.5f, 0.0f, 2.0f}, 100.0f},
    {"WorkSpot_Dog2", 4, {0.0f, 0.0f, 11.0f}, 180.0f},
}};

// Where the pets arrive: the spawn circle's object, whose x scale is the circle's diameter.
inline constexpr const char* kSpawnRange = "SpawnRange";

}  // namespace purr::online_stage
