/*
 * Builds a course in one pass during Awake: the chosen name selects a level, the level a row of
 * parameters, and these drive the tiles, the items and the start place. The order matters, since
 * collect and start points are looked up by tag and those on the tiles exist only once the tiles
 * are spawned, and the item template must be loaded before it is placed. Score goal and camera
 * position are also set here, so that the manager and the rig can use them in their own Start.
 */
#include "mission/MissionStageGenerator.h"

#include <algorithm>

#include "core/LocalizeGeneral.h"
#include "core/ProcessState.h"
#include "core/TransMethod.h"
#include "mission/CollectPoint.h"
#include "mission/MissionManager.h"
#include "mission/TipHolder.h"
#include "mission/UIinMission.h"
#include "platform/diag/Log.h"
#include "platform/nav/NavSurface.h"
#include "platform/render/Texture.h"
#include "platform/resources/Resources.h"

namespace purr {

using namespace platform;

namespace {
// A fresh start of the game has picked no course yet.
[[maybe_unused]] const bool kCourseResetRegistered =
    (RegisterProcessStateReset([] { MissionStageGenerator::shareLvName.clear(); }), true);
}  // namespace

// Gives the same form that shareLvName uses, so Col_F3 yields "Col_F3"; the quit report uses it as
// its key.
std::string MissionStageGenerator::GetLevelName() const {
    if (missionLevel == MissionLevel::Test) return "Test";
    return "Col_F" + std::to_string(static_cast<int>(missionLevel));
}

void MissionStageGenerator::SetLvParam() {
    struct Row {
        int level, places;
        float hintTime;
        int goal, coin;
    };
    // Indexed by the MissionLevel value, so the rows must stay in enum order. The fourth row, for
    // Col_F3, means level 3, two tiles, a hint after 180 s, 3 items to collect and 400 coins.
    static constexpr Row rows[] = {
        {0, 1, 0, 3, 200}, {1, 1, 80, 2, 200}, {2, 1, 110, 3, 300}, {3, 2, 180, 3, 400}, {4, 2, 270, 4, 500},
        {5, 2, 230, 5, 600},  // the last course offers its hint before the fourth does
    };
    const Row& r = rows[static_cast<int>(missionLevel)];
    const bool test = missionLevel == MissionLevel::Test;
    // The Test course takes its level and hint time from the fields, but tiles, goal and coins
    // from row 0.
    level = test ? testLevel : r.level;
    places = r.places;
    hintTime = test ? testHintTime : r.hintTime;
    goalScore = r.goal;
    resultCoin = r.coin;
}

void MissionStageGenerator::Awake() {
    // A name that matches none of the five, such as an empty one, leaves missionLevel as it was
    // set on the component.
    for (int i = 1; i <= 5; ++i)
        if (shareLvName == "Col_F" + std::to_string(i)) missionLevel = static_cast<MissionLevel>(i);
    // Must agree with the rows that have one place: the centre wall stands only when there is no
    // second tile.
    const bool oneTile = missionLevel == MissionLevel::Test || missionLevel == MissionLevel::Col_F1 ||
                         missionLevel == MissionLevel::Col_F2;
    if (wallCenter) wallCenter->SetActive(oneTile);
    SetLvParam();
    if (uiInMission)
        uiInMission->SetMissionName(
            LocalizeGeneral::DynamicLocalize("Collect ", "集める ", "Recoger ", "Собирать ") + std::to_string(level));
    if (missionManager) missionManager->goalScore = goalScore;
    SpawnTiles();
    SelectTarget();
    PlaceTargets();
    PlaceStart();
}

void MissionStageGenerator::Start() {
    // The walkable surface of the tiles, for anything that finds its way on the course.
    if (stageRoot)
        if (auto* surface = stageRoot->Owner().GetComponent<NavSurface>()) surface->Bake();
}

void MissionStageGenerator::SpawnTiles() {
    const std::string set = std::string("TipHolders/") +
                            (missionLevel == MissionLevel::Test ? "TipHolder_Test" : "TipHolder_Col_F");
    auto holder = Resources::Load<TipHolder>(set);
    if (!holder || holder->ramdomTips.empty()) {
        LogLine("mission", "no tiles in \"" + set + "\"");
        return;
    }
    const int count = static_cast<int>(holder->ramdomTips.size());
    if (count < places) LogLine("mission", "\"" + set + "\" has fewer tiles than the course needs");
    // Holds the indices already laid. With 3 tiles and 1 in use, a second draw of 1 is repeated
    // until it gives 0 or 2. Once all are used the redraw stops, so a set that is too small
    // repeats a tile instead of looping forever.
    std::vector<int> used;
    for (int i = 0; i < places; ++i) {
        int pick = engine().Rand().Index(count);
        // Drawn again until it differs from the tiles already down (while there are others left).
        while (static_cast<int>(used.size()) < count && std::find(used.begin(), used.end(), pick) != used.end())
            pick = engine().Rand().Index(count);
        used.push_back(pick);
        // The first tile lies at x = 0 and the second at x = 15, turned half a circle from each
        // other; the camera rig aims at x = 7.5 between them.
        const glm::quat turn = EulerDegrees({0.0f, i == 0 ? -90.0f : 90.0f, 0.0f});
        tiles.push_back(&engine().Instantiate(*holder->ramdomTips[static_cast<size_t>(pick)],
                                              glm::vec3(tileSize * static_cast<float>(i), 0.0f, 0.0f), turn,
                                              stageRoot));
    }
}

void MissionStageGenerator::SelectTarget() {
    // The first course has a fixed item; the others draw from all four names, Milk included. The
    // name also forms both resource paths, so a new entry needs a matching template and image.
    targetName = missionLevel == MissionLevel::Col_F1
                     ? "Milk"
                     : targetNames[engine().Rand().Index(static_cast<int>(std::size(targetNames)))];
    targetItem = Resources::Load<Prefab>("TargetItems/Mission" + targetName);
    if (uiInMission) uiInMission->SetTargetImage(Resources::Load<Texture>("TargetItems/Image/" + targetName));
}

// Erasing each drawn point means no point gets two items from one list. If the points run out
// before the count, fewer items are placed.
void MissionStageGenerator::SelectGenerateTarget(std::vector<GameObject*>& points, int count) {
    if (!targetItem) return;
    for (int i = 0; i < count && !points.empty(); ++i) {
        const int at = engine().Rand().Index(static_cast<int>(points.size()));
        GameObject* point = points[static_cast<size_t>(at)];
        GameObject& item = engine().Instantiate(*targetItem, &point->transform());
        TransMethod::RandomRotate(item.transform());
        item.transform().SetLocalPosition(glm::vec3(0.0f));
        points.erase(points.begin() + at);
    }
}

void MissionStageGenerator::PlaceTargets() {
    std::vector<GameObject*> top, lower;
    for (GameObject* p : engine().FindGameObjectsWithTag("TargetPoint")) {
        auto* cp = p->GetComponent<CollectPoint>();
        if (!cp) continue;
        if (cp->level == level)
            top.push_back(p);
        else if (cp->level < level)
            lower.push_back(p);
    }
    if (missionLevel == MissionLevel::Test) {
        SelectGenerateTarget(top, static_cast<int>(top.size()));
        return;
    }
    // Two items go on points of the course's own level and the rest on easier ones: course 4 with
    // a goal of 4 places 2 and 2, course 1 with a goal of 2 places 2 and 0. Points of a higher
    // level are in neither list.
    SelectGenerateTarget(top, minPointsFromMaxLevel);
    SelectGenerateTarget(lower, goalScore - minPointsFromMaxLevel);
}

void MissionStageGenerator::PlaceStart() {
    startPoints = engine().FindGameObjectsWithTag("StartPoint");
    if (startPoints.empty()) return;
    const glm::vec3 at = startPoints[static_cast<size_t>(engine().Rand().Index(static_cast<int>(startPoints.size())))]
                             ->transform()
                             .Position();
    // Only x and z come from the point; the height is 0. Pet and rig share the spot, from which
    // the rig then works out its first view.
    const glm::vec3 ground(at.x, 0.0f, at.z);
    if (cat) cat->transform().SetPosition(ground);
    if (mainCamParent) mainCamParent->transform().SetPosition(ground);
}

}  // namespace purr
