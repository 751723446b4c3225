// mission — builds the course when the scene opens: its parameters, the random tiles, the target
// item on its collect points, and where the pet starts.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"

namespace purr {

class MissionManager;
class UIinMission;

class MissionStageGenerator : public platform::Component {
public:
    enum class MissionLevel { Test = 0, Col_F1 = 1, Col_F2 = 2, Col_F3 = 3, Col_F4 = 4, Col_F5 = 5 };
    static constexpr int minPointsFromMaxLevel = 2;
    static constexpr float tileSize = 15.0f;
    // The course picked in the play scene: "Col_F1" .. "Col_F5".
    inline static std::string shareLvName;
    static constexpr const char* targetNames[] = {"Milk", "Ice", "Burger", "Muffin"};

    platform::GameObject* cat = nullptr;            // the pet holder
    platform::GameObject* mainCamParent = nullptr;  // the camera rig
    std::vector<platform::GameObject*> startPoints;
    std::shared_ptr<const platform::Prefab> targetItem;
    std::string targetName;
    MissionManager* missionManager = nullptr;
    UIinMission* uiInMission = nullptr;
    MissionLevel missionLevel = MissionLevel::Test;
    int level = 1;
    int places = 1;
    float hintTime = 60.0f;
    int goalScore = 3;
    int resultCoin = 200;
    int testLevel = 5;
    float testHintTime = 20.0f;  // the Test course's hint time
    platform::GameObject* wallCenter = nullptr;
    platform::Transform* stageRoot = nullptr;  // the tiles go under it
    std::vector<platform::GameObject*> tiles;   // as spawned

    std::string GetLevelName() const;
    void SetLvParam();
    void SelectTarget();
    // Puts `count` items on points drawn from `points` (drawn points leave the list).
    void SelectGenerateTarget(std::vector<platform::GameObject*>& points, int count);

protected:
    void Awake() override;
    void Start() override;

private:
    void SpawnTiles();
    void PlaceTargets();
    void PlaceStart();
};

}  // namespace purr
