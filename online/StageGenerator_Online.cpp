/*
 * Settles one stage layout for the room and spawns it locally. Begin splits the work: the master
 * draws, publishes and builds at once, while another client reads the room's properties or, if the
 * draw is not there yet, waits until a property update brings it or the time runs out. All these
 * paths set the weather first and then go through Build, which runs once per generator. The order
 * matters because lamps in the spawned buildings read the darkness when they start.
 */
#include "online/StageGenerator_Online.h"

#include "core/ProcessState.h"
#include "core/TransMethod.h"
#include "online/AssetContainer_Online.h"
#include "online/CustomPropMethods.h"
#include "online/DiceStep.h"
#include "online/OnlineService.h"
#include "online/SkyOnline.h"
#include "platform/resources/Resources.h"

namespace purr {

using namespace platform;

namespace {
// Both values are static and outlive the generator, so they are put back with the rest of the
// process state.
const bool g_registered = [] {
    RegisterProcessStateReset([] {
        StageGenerator_Online::weather = 0;
        StageGenerator_Online::TRANPOLINE_POS = -1;
    });
    return true;
}();
}  // namespace

// Listening starts in Awake so that a draw arriving during the wait is noticed; OnDestroy takes
// the listener out again before the pointer goes stale.
void StageGenerator_Online::Awake() { OnlineService::AddListener(this); }
void StageGenerator_Online::OnDestroy() { OnlineService::RemoveListener(this); }

void StageGenerator_Online::Begin() {
    // A repeated call while waiting or after building must not wipe the trampoline's slot or draw
    // a second stage.
    if (built || waiting_) return;
    TRANPOLINE_POS = -1;
    if (OnlineService::Client().IsMasterClient())
        Generate_Master();
    else
        Generate_Client();
}

NetIntDict StageGenerator_Online::MakeSlotData_Circle(int circleSlotCount) {
    std::vector<int> objs = TransMethod::GetRandomIntsInRange(USE_SLOT_OBJ_COUNT_CIRCLE, NAMES_CIRCLE.size());
    // Nine drawn objects plus the trampoline make ten keys, each paired with the slot at the same
    // index. Should fewer slots come back, the end of the list is dropped, the trampoline first.
    objs.push_back(TRAMPOLINE);
    const std::vector<int> slots = TransMethod::GetRandomIntsInRange(static_cast<int>(objs.size()), circleSlotCount);
    NetIntDict out;
    for (std::size_t i = 0; i < objs.size() && i < slots.size(); ++i) out[objs[i]] = slots[i];
    return out;
}

NetIntArray StageGenerator_Online::MakeSlotData(int slotCount, int nameCount) {
    const std::vector<int> drawn = TransMethod::GetRandomIntsInRange(slotCount, nameCount);
    return NetIntArray(drawn.begin(), drawn.end());
}

void StageGenerator_Online::Generate_Master() {
    // Only a draw of 0 gives rain; the single entry is 1 for rain and 0 for fair.
    const NetIntArray general{engine().Rand().Range(0, 11) == 0 ? 1 : 0};
    const int circles = slotHolder ? static_cast<int>(slotHolder->slots_circle.size()) : 0;
    const int bigs = slotHolder ? static_cast<int>(slotHolder->slots_big.size()) : 0;
    const int rects = slotHolder ? static_cast<int>(slotHolder->slots_rect.size()) : 0;
    const NetIntDict circle = MakeSlotData_Circle(circles);
    const NetIntArray big = MakeSlotData(bigs, static_cast<int>(NAMES_BIG.size()));
    const NetIntArray rect = MakeSlotData(rects, static_cast<int>(NAMES_RECT.size()));
    CustomPropMethods::SetStageParams(general, circle, big, rect);
    // The published draw comes back only later: this client builds from what it drew.
    SetWeather(general[0]);
    Build(circle, big, rect);
}

void StageGenerator_Online::Generate_Client() {
    // A client that came in just after the master may be here before the master's draw: it
    // waits a little for the draw rather than showing a stage nobody else sees.
    if (!OnlineService::Client().RoomProperties().count(CustomPropMethods::SLOT_CIRCLE) && waitForDrawSeconds > 0) {
        waiting_ = true;
        waited_ = 0;
        return;
    }
    BuildFromRoom();
}

void StageGenerator_Online::BuildFromRoom() {
    // Ends the wait first, so that neither Update nor a later property change starts another
    // build.
    waiting_ = false;
    const NetIntArray general = CustomPropMethods::GetStageParams_General();
    // With no weather published the room is fair.
    SetWeather(general.empty() ? 0 : general[0]);
    Build(CustomPropMethods::GetStageParams_Slot_Circle(), CustomPropMethods::GetStageParams_Slot_Big(),
          CustomPropMethods::GetStageParams_Slot_Rect());
}

void StageGenerator_Online::OnRoomPropertiesUpdate(const NetTable& changed) {
    // The circle slots are the sign that a draw has arrived; other property changes leave the wait
    // running.
    if (waiting_ && changed.count(CustomPropMethods::SLOT_CIRCLE)) BuildFromRoom();
}

void StageGenerator_Online::Update() {
    if (!waiting_) return;
    waited_ += engine().Time().deltaTime;
    // With the default 6 seconds and frames of 0.5, the twelfth frame gives up waiting and builds.
    if (waited_ >= waitForDrawSeconds) BuildFromRoom();
}

void StageGenerator_Online::SetWeather(int num) {
    // Anything but 1 counts as fair, so an odd value from the room cannot reach the sky.
    weather = num == 1 ? 1 : 0;
    if (skyOnline) skyOnline->Set(weather);
}

GameObject* StageGenerator_Online::SpawnAt(const std::string& path, Transform& slot) {
    // An empty path stands for the trampoline, whose prefab is a field and is not loaded by name.
    std::shared_ptr<const Prefab> prefab = path.empty() ? trampoline : Resources::Load<Prefab>(path);
    if (!prefab) return nullptr;
    GameObject& o = engine().Instantiate(*prefab, slot.Position(), glm::quat(1, 0, 0, 0), objHolder);
    // The dice object is one of the drawn circle toys, so the container learns of its DiceStep
    // only when it is spawned here.
    if (prefab->name == "DiceStep" && container) container->diceStep = o.GetComponentInChildren<DiceStep>(true);
    return &o;
}

void StageGenerator_Online::Build(const NetIntDict& circle, const NetIntArray& big, const NetIntArray& rect) {
    // Without a slot holder built stays false and nothing is spawned.
    if (built || !slotHolder) return;
    built = true;
    placed.clear();
    const auto& cs = slotHolder->slots_circle;
    // The key is the object and the value its slot: an entry 3 -> 5 puts FriedEgg on circle slot
    // 5.
    for (const auto& [obj, slot] : circle) {
        // The draw may come from another device: anything outside the lists is left out.
        if (slot < 0 || slot >= static_cast<int>(cs.size()) || !cs[static_cast<size_t>(slot)]) continue;
        if (obj != TRAMPOLINE && (obj < 0 || obj >= static_cast<int>(NAMES_CIRCLE.size()))) continue;
        if (obj == TRAMPOLINE) TRANPOLINE_POS = slot;
        const std::string name = obj == TRAMPOLINE ? "Trampoline" : NAMES_CIRCLE[static_cast<size_t>(obj)];
        GameObject* o = SpawnAt(obj == TRAMPOLINE ? std::string() : PATH_CIRCLE + name, *cs[static_cast<size_t>(slot)]);
        // An object whose prefab was not found is left out of placed.
        if (o) placed.push_back({SlotOnline::Type::Circle, slot, name, o});
    }
    // Here the position in the data is the slot and the value is the object, the reverse of the
    // circle table. Big data {2, 0} puts BarnL on slot 0 and House on slot 1; slots beyond the end
    // of the data stay empty.
    auto row = [&](const std::vector<Transform*>& slots, const NetIntArray& data, const char* path, auto& names,
                   SlotOnline::Type type) {
        for (std::size_t i = 0; i < slots.size() && i < data.size(); ++i) {
            const int n = data[i];
            if (n < 0 || n >= static_cast<int>(names.size()) || !slots[i]) continue;
            if (GameObject* o = SpawnAt(std::string(path) + names[static_cast<size_t>(n)], *slots[i]))
                placed.push_back({type, static_cast<int>(i), names[static_cast<size_t>(n)], o});
        }
    };
    row(slotHolder->slots_big, big, PATH_BIG, NAMES_BIG, SlotOnline::Type::Big);
    row(slotHolder->slots_rect, rect, PATH_RECT, NAMES_RECT, SlotOnline::Type::Rectangle);
    // Runs after all spawning, so a callback finds placed complete.
    for (auto& fn : onBuilt)
        if (fn) fn();
}

}  // namespace purr
