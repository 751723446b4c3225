// online — the room's stage: the master client draws which play object stands on which slot and
// whether it rains, publishes the draw in the room's properties and builds it; every other client
// builds the same from those properties. The objects themselves live on each client alone.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "online/SlotHolderOnline.h"
#include "platform/net/NetClient.h"
#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"

namespace purr {

class AssetContainer_Online;
class SkyOnline;

class StageGenerator_Online : public platform::Component, public platform::NetListener {
public:
    static constexpr std::array<const char*, 20> NAMES_CIRCLE = {
        "ColorBlock", "SphereOpaque", "SphereTransparent", "FriedEgg", "BigBall", "Table",   "Stump",
        "SoundBlock", "Dog",          "Human",             "StepStones", "JumpRing", "Archs", "Pipe",
        "DiceStep",   "Kagami",       "PenkiA",            "PenkiB",  "BigArch", "ThinPole"};
    static constexpr std::array<const char*, 3> NAMES_BIG = {"House", "Cottage", "BarnL"};
    static constexpr std::array<const char*, 5> NAMES_RECT = {"WaterTower", "Van", "Shed", "LargeCars", "PigPen"};
    static constexpr int USE_SLOT_OBJ_COUNT_CIRCLE = 9;
    static constexpr int TRAMPOLINE = -1;  // the circle draw's key for the trampoline
    static constexpr const char* PATH_CIRCLE = "Online/SlotObjs_C/";
    static constexpr const char* PATH_BIG = "Online/SlotObjs_B/";
    static constexpr const char* PATH_RECT = "Online/SlotObjs_R/";

    SlotHolderOnline* slotHolder = nullptr;
    platform::Transform* objHolder = nullptr;
    std::shared_ptr<const platform::Prefab> trampoline;
    AssetContainer_Online* container = nullptr;
    SkyOnline* skyOnline = nullptr;
    // How long a client waits for a master's draw that has not reached it yet before it builds
    // the default stage.
    float waitForDrawSeconds = 6.0f;

    inline static int weather = 0;
    inline static int TRANPOLINE_POS = -1;

    // What was built, one entry per spawned object, for checks and the sim's dumps.
    struct Placed {
        SlotOnline::Type slotType;
        int slot;
        std::string name;
        platform::GameObject* object;
    };
    std::vector<Placed> placed;
    bool built = false;
    // Run once the stage stands (at once on the master, when the draw arrives elsewhere).
    std::vector<std::function<void()>> onBuilt;

    void Begin();
    void Generate_Master();
    void Generate_Client();
    // 9 distinct circle objects and the trampoline, each on its own circle slot.
    static platform::NetIntDict MakeSlotData_Circle(int circleSlotCount);
    // One distinct object of `nameCount` for each of `slotCount` slots, in random order.
    static platform::NetIntArray MakeSlotData(int slotCount, int nameCount);
    void SetWeather(int num);
    void Build(const platform::NetIntDict& circle, const platform::NetIntArray& big,
               const platform::NetIntArray& rect);

    void OnRoomPropertiesUpdate(const platform::NetTable& changed) override;

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    platform::GameObject* SpawnAt(const std::string& path, platform::Transform& slot);
    void BuildFromRoom();
    bool waiting_ = false;
    float waited_ = 0;
};

}  // namespace purr
