/*
 * Chooses where jobs appear in the room. Generate first lets the room add its visitors, then
 * gathers the tagged points the locked pet can work at, and puts spots on randomly picked ones
 * until the count is reached. That count comes from the stored jobs left, which WorkCountNow
 * refills when the half-day stamp changes.
 */
#include "economy/WorkGenerator.h"

#include <algorithm>

#include "core/ActionData.h"
#include "core/DateTimeMethod.h"
#include "core/TransMethod.h"
#include "economy/WorkChara.h"
#include "economy/WorkHolder.h"
#include "economy/WorkPoint.h"
#include "platform/scene/Engine.h"
#include "platform/storage/Stores.h"
#include "storage/SaveKey.h"
#include "storage/SaveMethod.h"
#include "storage/SaveMethodCat.h"

namespace purr {

using namespace platform;

int WorkGenerator::WorkCountNow() {
    Storage& s = Stores::Current();
    const std::string now = DateTimeMethod::GetNowTxt();
    if (s.GetString(SaveKey::workResetDate, "") != now) {
        // Stamp and count are saved together; a new stamp without its count would leave the old
        // number in force for the whole half-day.
        SaveBatch batch;
        s.SetString(SaveKey::workResetDate, now);
        s.SetInt(SaveKey::workCount, MAX_WORK_COUNT);
    }
    return s.GetInt(SaveKey::workCount, 0);
}

int WorkGenerator::GetWorkHolderCount() {
    return std::min(WorkCountNow(), static_cast<int>(workPoints.size()));
}

void WorkGenerator::Generate() {
    if (beforeGenerate) {
        beforeGenerate();
        beforeGenerate = nullptr;  // once a visit
    }
    const std::vector<int> actions = SaveMethodCat::GetActions_Locked();
    const bool dog = TransMethod::LockedIsDog();
    const bool airScratch = std::find(actions.begin(), actions.end(), ActionData::AirScratch) != actions.end();

    workPoints.clear();
    for (GameObject* o : engine().FindGameObjectsWithTag("WorkPoint")) {
        auto* point = o->GetComponent<WorkPoint>();
        if (!point) continue;
        if (dog && point->DogCannotDo()) continue;
        if (point->type == Work::Type::Scratch && !airScratch) continue;
        workPoints.push_back(point);
    }
    // The room's weather is known now: visitors open their umbrellas in the rain.
    const bool rain = WorkChara::Weather() == 1;
    for (WorkChara* visitor : engine().FindObjectsOfType<WorkChara>())
        if (visitor->umbrella) visitor->umbrella->SetActive(rain);

    // Needs workPoints filled above: with 3 jobs left and 2 points it gives 2.
    const int count = GetWorkHolderCount();
    if (count <= 0) return;
    const std::string name = SaveMethod::GetLockedCatName();
    // Picks are removed from a copy, so no point is used twice and workPoints keeps the full list.
    std::vector<WorkPoint*> left = workPoints;
    for (int i = 0; i < count && !left.empty(); ++i) {
        const int pick = engine().Rand().Index(static_cast<int>(left.size()));
        WorkPoint* point = left[static_cast<size_t>(pick)];
        if (WorkHolder* holder = point->GenerateWorkHolder(name, mainCam)) generated.push_back(holder);
        left.erase(left.begin() + pick);
    }
}

}  // namespace purr
