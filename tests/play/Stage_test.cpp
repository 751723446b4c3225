// The play stage: what gets placed where, the registry of placed items, light by the hour and the
// pet camera's sticks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/stage/Stage.h"
#include "platform/input/Input.h"
#include "platform/nav/NavSurface.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/Engine.h"
#include "platform/storage/Stores.h"
#include "platform/ui/Widget.h"
#include "play/CatCamParent.h"
#include "play/CloudCtrl.h"
#include "play/CloudGenerator.h"
#include "play/GoatPanel.h"
#include "play/ParticleEffect.h"
#include "play/PlaceItemRefs.h"
#include "play/SkyLight.h"
#include "play/StageGenerator.h"
#include "play/StrollItem.h"
#include "play/SwitchCam.h"
#include "play/ZoomBtn.h"
#include "storage/SaveMethod.h"
#include "tests/support/GameFixture.h"

namespace purr {
namespace {

using platform::DateTime;
using platform::GameObject;

// Tests of the builder call OpenStage, which starts a game, loads a scene with little more than
// the builder in it and keeps the registry in refs. Placed then finds the results by object name.
// The light test skips OpenStage and makes its own objects in a started game.
class StageTest : public testing::GameFixture {
  protected:
    platform::Engine& E() { return Host().engine(); }

    // A fresh game opened on a bare stage in the yard (0) or the room (1): the builder and the
    // registry it fills, nothing else of the play scene.
    void OpenStage(int location) {
        StartGame();
        Run(1.0);  // through the boot scene
        // Stored before the load, because the location decides which items the builder places when
        // the scene starts.
        Store().SetInt("LOCATION", location);
        E().Scenes().Register("StageOnly", [](platform::Engine& e) {
            auto& stageGenerator = e.CreateGameObject("StageGenerator").AddComponent<StageGenerator>();
            // The builder is handed its registry while the scene is being made, before any frame
            // in which it could start placing items.
            stageGenerator.placeItemRefs = &e.CreateGameObject("PlaceItemRefs").AddComponent<PlaceItemRefs>();
        });
        E().Scenes().LoadScene("StageOnly");
        // Gives the load and the builder a few frames to finish before anything is looked up.
        Run(0.2);
        ASSERT_EQ(SceneName(), "StageOnly");
        // Looked up anew on each call, since a test may open a second stage and the registry of
        // the first goes with its scene.
        refs = E().FindObjectOfType<PlaceItemRefs>();
        ASSERT_NE(refs, nullptr);
    }
    // Returns the first object of that name, or null. Objects already marked for destruction are
    // passed over, so an item on its way out does not count as placed.
    GameObject* Placed(const std::string& name) {
        for (auto& o : E().Objects())
            if (o->Name() == name && !o->Destroying()) return o.get();
        return nullptr;
    }

    // Null until OpenStage has run. It belongs to the scene OpenStage loaded last, so it must not
    // be used after a test loads a scene by itself.
    PlaceItemRefs* refs = nullptr;
};

// One item expected in a fresh game. Names end in "(Clone)" because the placed object is a copy
// made from a template.
struct Placement {
    int location;
    std::string item;
    int slot;  // -1: a toy, put where its template puts it
};

TEST_F(StageTest, AFreshGameFurnishesEachLocationWithItsDefaultItems) {
    const std::vector<Placement> cases = {
        {0, "CardboardBox(Clone)", 2}, {0, "ScratchPole(Clone)", 13}, {0, "Ball(Clone)", -1},
        {1, "CatBed(Clone)", 3},       {1, "LitterBox(Clone)", 15},   {1, "Ball(Clone)", -1},
    };
    for (int location : {0, 1}) {
        // A failed ASSERT inside OpenStage leaves only OpenStage. This wrapper ends the test as
        // well, so refs is never followed while null.
        ASSERT_NO_FATAL_FAILURE(OpenStage(location));
        // Counted from the table so that the total below also catches extras: the yard has three
        // rows, so a fourth placed item fails.
        int expected = 0;
        for (const Placement& c : cases) {
            if (c.location != location) continue;
            ++expected;
            GameObject* item = Placed(c.item);
            ASSERT_NE(item, nullptr) << c.item << " in location " << location;
            EXPECT_NE(item->Tag(), "Untagged") << c.item << " is listed by the dump";
            if (c.slot < 0) continue;
            // Only x and z are compared with the slot. The height is left open.
            const glm::vec3 at = item->transform().Position(),
                            slot = stage::SlotPositions()[static_cast<size_t>(c.slot)];
            EXPECT_NEAR(at.x, slot.x, 1e-4) << c.item;
            EXPECT_NEAR(at.z, slot.z, 1e-4) << c.item;
        }
        // Nothing else stands on a slot.
        int placed = 0;
        // Counts live copies that carry a PlaceItem, which keeps other copied objects out of the
        // total.
        for (auto& o : E().Objects())
            if (!o->Destroying() && o->Name().ends_with("(Clone)") && o->GetComponent<PlaceItem>()) ++placed;
        EXPECT_EQ(placed, expected) << "location " << location;
        EXPECT_TRUE(E().FindObjectOfType<platform::NavSurface>()->IsBaked());
        EXPECT_EQ(refs->balls.size(), 1u);
    }
}

TEST_F(StageTest, TheYardRegistersItsPoleAndBoxAndTheRoomItsBedAndLitterBox) {
    ASSERT_NO_FATAL_FAILURE(OpenStage(0));
    ASSERT_EQ(refs->scratchPoles.size(), 1u);
    EXPECT_EQ(refs->scratchPoles[0]->Name(), "ScratchPole(Clone)");
    // The box is listed as a stroll target, while the yard's ball is not, so the list has one
    // entry although three items stand there.
    ASSERT_EQ(refs->specificStrollTargets.size(), 1u);
    EXPECT_EQ(refs->specificStrollTargets[0]->Name(), "CardboardBox(Clone)");
    EXPECT_TRUE(refs->beds.empty() && refs->litterBoxes.empty() && refs->rugs.empty());

    ASSERT_NO_FATAL_FAILURE(OpenStage(1));
    ASSERT_EQ(refs->beds.size(), 1u);
    ASSERT_EQ(refs->litterBoxes.size(), 1u);
    // The bed is a stroll item as well as a bed.
    ASSERT_EQ(refs->specificStrollTargets.size(), 1u);
    // Compares pointers: both lists must refer to the same object, not to two beds.
    EXPECT_EQ(refs->specificStrollTargets[0], refs->beds[0]);
    EXPECT_TRUE(refs->scratchPoles.empty());
}

// Changes the saved slots under an open stage, then loads the scene again, because the builder
// reads them while it builds.
TEST_F(StageTest, EmptiedSlotsHoldNothingAndAStoredTurnTurnsTheItem) {
    ASSERT_NO_FATAL_FAILURE(OpenStage(0));
    // An item number of -1 marks a slot as empty. Slots 2 and 13 are where the yard's default box
    // and pole stand.
    for (int slot : {2, 13}) SaveMethod::Save_FixedSlot(slot, {-1, 0});
    SaveMethod::Save_HaveFixed(6);  // bought: a piece that is not owned is left out
    // The pair is the item number and its turn in degrees: item 6, the dog house, turned by 90 in
    // slot 7.
    SaveMethod::Save_FixedSlot(7, {6, 90});
    E().Scenes().LoadScene("StageOnly");
    Run(0.2);
    EXPECT_EQ(Placed("CardboardBox(Clone)"), nullptr);
    EXPECT_EQ(Placed("ScratchPole(Clone)"), nullptr);
    GameObject* house = Placed("DogHouse(Clone)");
    ASSERT_NE(house, nullptr);
    EXPECT_NEAR(house->transform().EulerAngles().y, 90.0f, 0.01f);
    EXPECT_NEAR(house->transform().Position().x, stage::SlotPositions()[7].x, 1e-4);
}

// --- the registry ---

struct RefCase {
    // With strollItem, the input of a case. The lists field names every list that must then hold
    // the object, and an empty one means AddRef has to return false.
    std::string tag;
    bool strollItem;
    std::vector<std::string> lists;
};

TEST(PlaceItemRefsTest, FilesEachObjectByItsTagAndByItsStrollArea) {
    platform::ManualClock clock;
    platform::Engine e(clock);
    const std::vector<RefCase> cases = {
        {"Ball", true, {"balls", "stroll"}},
        {"Ball", false, {"balls"}},
        {"Bed", true, {"beds", "stroll"}},
        {"Rug", true, {"rugs", "stroll"}},
        {"ScratchPole", false, {"scratchPoles"}},
        {"LitterBox", false, {"litterBoxes"}},
        {"Roomba", false, {"roombas"}},
        {"Drone", false, {"drones"}},
        {"PlaceItem", true, {"stroll"}},
        {"PlaceItem", false, {}},
        {"Untagged", false, {}},
    };
    for (const RefCase& c : cases) {
        // Each case gets its own registry, so a list holds either nothing or just this case's
        // object.
        PlaceItemRefs& refs = e.CreateGameObject("Refs").AddComponent<PlaceItemRefs>();
        GameObject& o = e.CreateGameObject("Item");
        o.SetTag(c.tag);
        if (c.strollItem) o.AddComponent<StrollItem>();
        EXPECT_EQ(refs.AddRef(o), !c.lists.empty()) << c.tag;
        // All eight lists are checked in every case, so an object filed in a wrong list fails as
        // surely as one missing from the right list.
        const std::vector<std::pair<std::string, const std::vector<GameObject*>*>> lists = {
            {"balls", &refs.balls},
            {"beds", &refs.beds},
            {"rugs", &refs.rugs},
            {"scratchPoles", &refs.scratchPoles},
            {"litterBoxes", &refs.litterBoxes},
            {"roombas", &refs.roombas},
            {"drones", &refs.drones},
            {"stroll", &refs.specificStrollTargets}};
        for (auto& [name, list] : lists) {
            const bool expected = std::find(c.lists.begin(), c.lists.end(), name) != c.lists.end();
            EXPECT_EQ(list->size(), expected ? 1u : 0u)
                << c.tag << (c.strollItem ? " with" : " without") << " a stroll area, list " << name;
        }
    }
}

TEST(StrollItemTest, StrollPointsStayInsideTheTurnedArea) {
    platform::ManualClock clock;
    platform::Engine e(clock);
    GameObject& item = e.CreateGameObject("Item");
    auto& stroll = item.AddComponent<StrollItem>();
    GameObject& space = e.CreateGameObject("StrollSpace", &item.transform());
    // The scale gives the full size of the area, so points may lie up to 0.2 from the centre along
    // its own x and 0.05 along its own z.
    space.transform().SetLocalScale({0.4f, 1.0f, 0.1f});
    item.transform().SetPosition({1.0f, 0.0f, 2.0f});
    item.transform().SetEulerAngles({0.0f, 90.0f, 0.0f});  // the wide side now runs along z
    stroll.strollSpace = &space.transform();
    float spreadZ = 0.0f;
    // The points are random, so many are drawn: each must keep within the bounds, and together
    // they must spread.
    for (int i = 0; i < 200; ++i) {
        const glm::vec3 p = stroll.GetTargetPosForItemStroll();
        // The quarter turn swaps the two half sizes: 0.05 now limits world x and 0.2 limits world
        // z. The small extra allows for rounding.
        EXPECT_LE(std::abs(p.x - 1.0f), 0.05f + 1e-5f);
        EXPECT_LE(std::abs(p.z - 2.0f), 0.2f + 1e-5f);
        spreadZ = std::max(spreadZ, std::abs(p.z - 2.0f));
    }
    // Without this check, a method that returned the centre every time would pass the bounds
    // above.
    EXPECT_GT(spreadZ, 0.15f) << "the points spread over the whole width";
}

// --- light by the hour ---

struct LightCase {
    int hour, minute, location;
    bool night;
    float intensity;
};

// The cases sit on both sides of each change: night begins at 18:00 sharp and ends at 5:00 sharp.
// The location sets the brightness and the sun's angle, the hour sets the brightness and the sky.
TEST_F(StageTest, TheSunAndSkyFollowTheLocalHourAndTheLocation) {
    const std::vector<LightCase> cases = {
        {17, 59, 0, false, 0.6f}, {18, 0, 0, true, 0.4f}, {4, 59, 0, true, 0.4f},  {5, 0, 0, false, 0.6f},
        {17, 59, 1, false, 1.0f}, {18, 0, 1, true, 0.9f}, {23, 30, 1, true, 0.9f}, {12, 0, 1, false, 1.0f},
    };
    StartGame();
    for (const LightCase& c : cases) {
        // Local time 9 hours ahead of UTC, as in Tokyo.
        clock.SetUtcNow(DateTime::FromCivil(2026, 12, 22, c.hour, c.minute, 0).AddSeconds(-9 * 3600));
        Store().SetInt("LOCATION", c.location);
        // Back to the day sky, so that a night sky left by the previous case cannot pass for this
        // one's result.
        platform::RenderSettings::Of(E()).sky = platform::SkyMaterial::Day();
        GameObject& sun = E().CreateGameObject("Sun");
        auto& light = sun.AddComponent<platform::Light>();
        auto& sky = E().CreateGameObject("SkyLight").AddComponent<SkyLight>();
        sky.dirLight = &light;
        sky.nightSkybox = stage::NightSky();
        Host().Step();
        const std::string when = std::to_string(c.hour) + ":" + std::to_string(c.minute) + " in location " +
                                 std::to_string(c.location);
        EXPECT_FLOAT_EQ(light.intensity, c.intensity) << when;
        EXPECT_EQ(platform::RenderSettings::Of(E()).sky == sky.nightSkybox, c.night) << when;
        const glm::vec3 expected = c.location == 0 ? sky.lightRot_yard : sky.lightRot_room;
        // Compares the directions the light points in, since different Euler angles can describe
        // the same rotation.
        EXPECT_LT(
            glm::length(sun.transform().Forward() - glm::quat(glm::radians(expected)) * glm::vec3(0, 0, 1)),
            1e-4f)
            << when;
        // Both objects go before the next case, so an older SkyLight does not act on the shared
        // sky again.
        E().Destroy(&sun);
        E().Destroy(&sky.gameObject());
    }
}

// --- clouds ---

TEST(CloudGeneratorTest, FillsTheSkyAtOnceThenAddsCloudsFromItsSideThatLeaveAtTheOther) {
    platform::ManualClock clock;
    platform::Engine e(clock, 7);
    const auto cloud = std::make_shared<const platform::Prefab>(
        platform::Prefab{"Cloud", [](GameObject& root) { root.AddComponent<CloudCtrl>(); }});
    GameObject& holder = e.CreateGameObject("CloudGenerator");
    holder.transform().SetPosition({-10.0f, 5.0f, 20.0f});
    // The generator's scale is the size of the region clouds appear in: at y 5 and z 20 it allows
    // 1 up or down and 2 to either side, as checked below.
    holder.transform().SetLocalScale({4.0f, 2.0f, 4.0f});
    auto& generator = holder.AddComponent<CloudGenerator>();
    generator.clouds = {cloud};
    generator.interval = 3.0f;
    const auto clouds = [&] { return e.FindObjectsOfType<CloudCtrl>(); };
    e.Step(1.0f / 60.0f);
    // The very first step fills the sky with ten clouds, without waiting for the interval.
    ASSERT_EQ(clouds().size(), 10u);
    EXPECT_GE(generator.speed, 0.5f);
    EXPECT_LE(generator.speed, 1.0f);
    for (CloudCtrl* c : clouds()) {
        const glm::vec3 p = c->transform().Position();
        // The generator stands at x -10 and the far side mirrors it at +10. The extra 0.1 leaves
        // room for the drift of a step.
        EXPECT_LE(std::abs(p.x), 10.0f + 0.1f);
        EXPECT_LE(std::abs(p.y - 5.0f), 1.0f + 1e-4f);
        EXPECT_LE(std::abs(p.z - 20.0f), 2.0f + 1e-4f);
        EXPECT_EQ(c->destroyPosX, 10.0f);
        EXPECT_EQ(c->speed, generator.speed);
        EXPECT_GT(c->transform().Forward().x, 0.99f) << "it drifts towards the far side";
        // Read in world space, because a cloud is a child of a generator scaled 4, 2, 4 and its
        // size must not be stretched by that.
        const float scale = c->transform().LossyScale().x;
        EXPECT_GE(scale, 0.8f - 1e-4f);
        EXPECT_LE(scale, 1.2f + 1e-4f);
        EXPECT_NEAR(c->transform().LossyScale().z, scale, 1e-4f) << "turned under the generator, still round";
    }
    // One more every interval, from the generator's own side.
    for (int i = 0; i < 190; ++i) e.Step(1.0f / 60.0f);
    // 190 steps are about 3.2 seconds, just past the interval of 3, so one more cloud has been
    // due.
    const auto now = clouds();
    ASSERT_FALSE(now.empty());
    const float newest =
        std::min_element(now.begin(), now.end(),
                         [](CloudCtrl* a, CloudCtrl* b) {
                             return a->transform().Position().x < b->transform().Position().x;
                         })[0]
            ->transform()
            .Position()
            .x;
    // The first clouds have drifted at least 0.5 times 3.2, or 1.6, and are past -9 by now. Only a
    // cloud that just started near -10 can still be behind it.
    EXPECT_LT(newest, -9.0f);
    // Long enough for every cloud to cross: none is left beyond the far side.
    for (int i = 0; i < 60 * 45; ++i) e.Step(1.0f / 60.0f);
    // In 45 seconds even the slowest speed, 0.5, covers 22.5, more than the 20 across. The slack
    // of 0.02 covers one step at full speed, 1/60.
    for (CloudCtrl* c : clouds()) EXPECT_LE(c->transform().Position().x, 10.0f + 0.02f);
}

// --- the pet camera ---

class PetCameraTest : public ::testing::Test {
  protected:
    // Builds the smallest rig that works: a pivot with a look point and a camera one unit behind
    // it. Both are assigned before the first step, so the pivot starts with them in place.
    PetCameraTest() : e(clock), input(platform::Input::Of(e)) {
        GameObject& rig = e.CreateGameObject("CatCamParent");
        pivot = &rig.AddComponent<CatCamParent>();
        GameObject& look = e.CreateGameObject("LookPoint", &rig.transform());
        look.transform().SetLocalPosition({0, 0.1f, 0});
        GameObject& cam = e.CreateGameObject("CatCam", &rig.transform());
        cam.transform().SetLocalPosition({0, 0.1f, -1.0f});
        pivot->cam = &cam;
        pivot->lookPoint = &look.transform();
        e.Step(1.0f / 60.0f);
    }
    // Negative while the camera is behind the look point. It rises towards 0 as the camera nears
    // the pet.
    float CamZ() const { return pivot->cam->transform().LocalPosition().z; }

    // The order of these members matters: the engine is built from the clock and the input is
    // taken from the engine, and members are initialised in the order they are declared.
    platform::ManualClock clock;
    platform::Engine e;
    platform::Input& input;
    CatCamParent* pivot = nullptr;
};

TEST_F(PetCameraTest, TheZoomStickNeverTurnsTheCameraInTheSameFrame) {
    using platform::Stick;
    struct Case {
        float zoom;
        float camZChange;  // sign: + toward the pet
    };
    // The partial push of 0.4 shows that the zoom stick need not be at its stop to hold back the
    // turning.
    for (const Case c : {Case{1.0f, 1.0f}, Case{-1.0f, -1.0f}, Case{0.4f, 1.0f}}) {
        const glm::quat before = pivot->transform().LocalRotation();
        const glm::vec3 angles = pivot->roteuler;
        const float z = CamZ();
        // Both sticks are pushed in the same frame, so the pivot has to choose, and zoom must win.
        input.SetScriptedStick(Stick::Rotate, {1.0f, -1.0f});
        input.SetScriptedStick(Stick::Zoom, {0.0f, c.zoom});
        e.Step(1.0f / 60.0f);
        EXPECT_EQ(pivot->roteuler, angles) << "zoom " << c.zoom;
        // A quaternion and its negative are the same rotation, so the absolute dot product is
        // compared: near 1 means not turned.
        EXPECT_GT(std::abs(glm::dot(pivot->transform().LocalRotation(), before)), 1.0f - 1e-6f)
            << "zoom " << c.zoom;
        // Multiplying by the expected sign makes one check serve both ways: a change of -0.1 times
        // -1 is 0.1, which passes.
        EXPECT_GT((CamZ() - z) * c.camZChange, 0.0f) << "zoom " << c.zoom << " moves the camera";
    }
    // Let go of the zoom stick and the same rotate stick turns it.
    input.SetScriptedStick(Stick::Zoom, {0.0f, 0.0f});
    const glm::vec3 angles = pivot->roteuler;
    e.Step(1.0f / 60.0f);
    // The rotate stick still holds 1, -1 from the loop. Its x raises the yaw, and pushing y down
    // raises the tilt.
    EXPECT_GT(pivot->roteuler.y, angles.y);
    EXPECT_GT(pivot->roteuler.x, angles.x);
}

TEST_F(PetCameraTest, ZoomStopsAtItsBoundsAndNeverPassesTheLookPoint) {
    using platform::Stick;
    // Distances are local z values, so the near bound of -0.3 is the larger number and the far
    // bound of -1.5 the smaller.
    pivot->minDis = -0.3f;
    pivot->maxDis = -1.5f;
    pivot->zoomSpeed = 5.0f;
    input.SetScriptedStick(Stick::Zoom, {0.0f, 1.0f});
    // Two seconds of full push at this speed are more than enough to reach the bound, so what is
    // tested is the stop.
    for (int i = 0; i < 120; ++i) e.Step(1.0f / 60.0f);
    EXPECT_GT(CamZ(), -0.3f - 0.1f);
    EXPECT_LE(CamZ(), 0.0f) << "not past the pet";
    input.SetScriptedStick(Stick::Zoom, {0.0f, -1.0f});
    for (int i = 0; i < 120; ++i) e.Step(1.0f / 60.0f);
    EXPECT_LT(CamZ(), -1.5f + 1e-5f);
    EXPECT_GT(CamZ(), -1.5f - 0.1f) << "one step beyond the bound at most";
    // Tilt is held between its angles however long the stick is pushed.
    input.SetScriptedStick(Stick::Zoom, {0.0f, 0.0f});
    input.SetScriptedStick(Stick::Rotate, {0.0f, -1.0f});
    for (int i = 0; i < 600; ++i) e.Step(1.0f / 60.0f);
    // Ten seconds of pushing must end on maxAngle itself, not one step past it as the zoom may.
    EXPECT_FLOAT_EQ(pivot->roteuler.x, pivot->maxAngle);
}

// --- the goat panel ---

TEST(GoatPanelTest, APushGoesAwayFromThePetWithinSixtyDegreesAndItsStrengthRange) {
    platform::ManualClock clock;
    platform::Engine e(clock, 3);
    // The push is random within its limits, so twenty panels are tried.
    for (int i = 0; i < 20; ++i) {
        GameObject& o = e.CreateGameObject("GoatPanel");
        // The panels stay in the scene, so each is placed 2 above the last to keep them from
        // colliding.
        o.transform().SetPosition({0.0f, 5.0f + 2.0f * static_cast<float>(i), 0.0f});
        o.AddComponent<platform::BoxCollider>().SetSize({0.3f, 0.4f, 0.02f});
        auto& rb = o.AddComponent<platform::Rigidbody>();
        // Without gravity, the velocity read after the step comes from the push alone.
        rb.SetUseGravity(false);
        auto& panel = o.AddComponent<GoatPanel>();
        panel.pushPower_base = 0.6f;
        e.Step(1.0f / 60.0f);
        panel.Push(o.transform().Position() + glm::vec3(-1.0f, 0.0f, 0.0f));  // the pet stands to the left
        e.Step(1.0f / 60.0f);
        const glm::vec3 v = rb.Velocity();
        const float speed = glm::length(v);
        // Speed times mass gives the impulse back. The base of 0.6 may be divided or multiplied by
        // up to 1.5, which allows 0.4 to 0.9.
        EXPECT_GE(speed * rb.Mass(), 0.6f / 1.5f - 1e-3f);
        EXPECT_LE(speed * rb.Mass(), 0.6f * 1.5f + 1e-3f);
        // The pet is on the -x side, so away is +x. The cosine of 60 degrees is 0.5, so at least
        // half of the speed must point that way.
        EXPECT_GE(v.x / speed, std::cos(glm::radians(60.0f)) - 1e-3f) << "away from the pet";
        EXPECT_NEAR(v.y, 0.0f, 1e-3f);
    }
}

// --- one-off effects ---

TEST(ParticleEffectTest, AnEffectPlaysOnceAndTakesItsObjectAwayWhenItsParticlesAreGone) {
    platform::ManualClock clock;
    platform::Engine e(clock);
    GameObject& o = e.CreateGameObject("StarBurst");
    auto& ps = o.AddComponent<platform::ParticleEffect>();
    // Off, so that the emission seen after the first step was started by the other component and
    // not by the particles themselves.
    ps.playOnAwake = false;
    ps.duration = 0.5f;
    ps.settings.lifetimeMin = ps.settings.lifetimeMax = 0.5f;
    // The unqualified name is the game's own component, which plays the platform's effect of the
    // same name and removes the object afterwards.
    o.AddComponent<ParticleEffect>();
    const auto alive = [&e] { return e.Find("StarBurst") != nullptr; };
    e.Step(1.0f / 60.0f);
    EXPECT_TRUE(ps.IsEmitting());
    int frames = 1;
    // The cap of 600 frames, ten seconds, turns an object that never goes away into a failure
    // instead of an endless loop.
    while (alive() && frames < 600) {
        e.Step(1.0f / 60.0f);
        ++frames;
    }
    EXPECT_FALSE(alive());
    // Half a second of emission is 30 frames at 60 a second.
    EXPECT_GE(frames, 30) << "not before the emission is over";
}

// --- the view switch and the zoom button ---

TEST(SwitchCamTest, EachViewShowsItsOwnControlsAndTheViewOutlivesTheScene) {
    platform::ManualClock clock;
    platform::Engine e(clock);
    const auto make = [&e](const char* name) { return &e.CreateGameObject(name); };
    auto& switchCam = e.CreateGameObject("SwitchCam").AddComponent<SwitchCam>();
    switchCam.catCam = make("CatCamParent");
    switchCam.camIcon = make("camIcon");
    switchCam.manIcon = make("manIcon");
    switchCam.zoomStick = make("zoomStick");
    switchCam.moveStick = make("moveStick");
    switchCam.lookAtCatBtn = make("LookAtCatBtn");
    switchCam.playerControls = make("PlayerControls");
    // The view is static and may still hold what another test left, so it is set before the first
    // step reads it.
    SwitchCam::view = SwitchCam::View::Player;
    e.Step(1.0f / 60.0f);
    struct Shown {
        platform::GameObject* o;
        bool inCamView;
    };
    // Each control with whether it belongs to the camera view. Those marked false must show in the
    // player's view only.
    const std::vector<Shown> shown = {{switchCam.catCam, true},         {switchCam.camIcon, true},
                                      {switchCam.manIcon, false},       {switchCam.zoomStick, true},
                                      {switchCam.moveStick, false},     {switchCam.lookAtCatBtn, false},
                                      {switchCam.playerControls, false}};
    // Starting from Player, the first press leads to Cam and the second back, so both directions
    // are covered.
    for (SwitchCam::View view : {SwitchCam::View::Cam, SwitchCam::View::Player}) {
        switchCam.SwitchBtn();
        EXPECT_EQ(SwitchCam::view, view);
        for (const Shown& s : shown)
            EXPECT_EQ(s.o->ActiveSelf(), s.inCamView == (view == SwitchCam::View::Cam)) << s.o->Name();
    }
    // A new scene opens in the view the player left.
    switchCam.SwitchBtn();
    auto& next = e.CreateGameObject("SwitchCam").AddComponent<SwitchCam>();
    // The camera starts switched off, so only the new switch reading the kept view, Cam, can turn
    // it on.
    next.catCam = make("CatCamParent");
    next.catCam->SetActive(false);
    e.Step(1.0f / 60.0f);
    EXPECT_TRUE(next.catCam->ActiveSelf());
    // Put back, because the static value would otherwise carry over into later tests in the same
    // process.
    SwitchCam::view = SwitchCam::View::Player;
}

TEST(ZoomBtnTest, OpensAndClosesTheStickAndGivesBackTheButtonsColour) {
    platform::ManualClock clock;
    platform::Engine e(clock);
    GameObject& o = e.CreateGameObject("ZoomBtn");
    auto& button = o.AddComponent<platform::Button>();
    auto& zoom = o.AddComponent<ZoomBtn>();
    zoom.button = &button;
    zoom.zoomStick = &e.CreateGameObject("zoomStick");
    zoom.zoomIcon = &e.CreateGameObject("zoomIcon");
    zoom.closeIcon = &e.CreateGameObject("closeIcon");
    zoom.zoomStick->SetActive(false);
    // Taken before the first step, so it is the button's authored colour that closing has to
    // restore.
    const platform::Color start = button.color;
    e.Step(1.0f / 60.0f);
    // The third press opens the stick again after a full round, which shows that closing leaves
    // the button able to open once more.
    for (bool open : {true, false, true}) {
        zoom.OnClick();
        EXPECT_EQ(zoom.zoomStick->ActiveSelf(), open);
        EXPECT_EQ(zoom.closeIcon->ActiveSelf(), open);
        EXPECT_EQ(zoom.zoomIcon->ActiveSelf(), !open);
        EXPECT_EQ(button.color == zoom.closeColor, open);
        EXPECT_EQ(button.color == start, !open);
    }
}

}  // namespace
}  // namespace purr
