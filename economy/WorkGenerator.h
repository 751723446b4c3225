// economy — puts up the room's job spots once the player has joined: up to the jobs left in this
// half-day (three a half-day), each at a different work point the pet can work at.
#pragma once

#include <functional>
#include <vector>

#include "platform/scene/Component.h"

namespace purr {

class WorkHolder;
class WorkPoint;

class WorkGenerator : public platform::Component {
public:
    static constexpr int MAX_WORK_COUNT = 3;

    std::vector<WorkPoint*> workPoints;  // the points this pet can work at, filled by Generate
    platform::GameObject* mainCam = nullptr;
    std::vector<WorkHolder*> generated;  // the spots put up
    // Runs first: the room may put up visitors by what its stage drew.
    std::function<void()> beforeGenerate;

    void Generate();
    // The number of spots: the jobs left in this half-day (three again in a new one), at most one
    // a point.
    int GetWorkHolderCount();
    // Jobs left in this half-day, after the reset a new half-day makes.
    static int WorkCountNow();
};

}  // namespace purr
