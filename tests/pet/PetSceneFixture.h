// The pieces of the play scene that a pet's gauges and levels meet: the shared container, the play
// screen's coin label and message panel, the effects player, and a pet holder with its plate.
// Pets are stored, then spawned as the play scene spawns them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "content/sounds/Sounds.h"
#include "core/TransData.h"
#include "pet/CatBody.h"
#include "pet/CatGenerator.h"
#include "pet/CatParameter.h"
#include "pet/CatSetter_Play.h"
#include "pet/TimeManager.h"
#include "pet/UIinCat.h"
#include "platform/diag/EventLog.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/WorldAnchor.h"
#include "play/AssetContainer_Play.h"
#include "play/LockOnManager.h"
#include "play/UIinPlay.h"
#include "sound/GeneralSE.h"
#include "storage/SaveKey.h"
#include "storage/SaveMethod.h"
#include "storage/SaveMethodCat.h"
#include "tests/support/GameFixture.h"

namespace purr::testing {

// Builds a small play scene by hand for pet tests, its components wired to each other by pointer.
// SetUp starts a game, waits for the making scene, then creates the container, screen, sounds,
// lock-on manager and generator. A test calls Spawn, which writes the records and starts the
// generator; after one more frame, Pet and Plate reach the pets' components. AddTimeManager is a
// separate step, so a test can store a time stamp before decay begins, or run without decay.
struct StoredPet {
    // Tests fill this struct with designated initializers, which must follow the order of
    // declaration, so reordering the fields breaks them. Fields left out keep the defaults given
    // here.
    int exp = 0;
    int stomach = 50;
    int emotion = 50;
    int mission = 100;
    int sex = 0;
    std::string name = "Momo";
    int shape = 1;
};

class PetSceneFixture : public GameFixture {
  protected:
    // The body box of a pet at scale 1.
    static constexpr glm::vec3 kBoxSize{0.18f, 0.2f, 0.34f};
    // The centre's y is half the box's height of 0.2, so the box stands on the holder's origin
    // instead of straddling it.
    static constexpr glm::vec3 kBoxCenter{0.03f, 0.1f, 0.02f};

    // The scene check is a fatal assertion: if it fails, SetUp returns at once, the pointers below
    // stay null, and the test framework skips the test body.
    void SetUp() override {
        StartGame();
        ASSERT_TRUE(RunUntilScene(TransData::makingScene)) << "a game without pets opens the making scene";
        platform::Engine& e = Host().engine();
        auto& shared = e.CreateGameObject("AssetContainer_Play");
        container = &shared.AddComponent<AssetContainer_Play>();
        // The position in catBodies is the shape number, so bodies must be added in order. Shapes
        // 0 to 11 have a body and 12 is the first without one.
        for (int shape = 0; shape < 12; ++shape) container->catBodies.push_back(BareBody(shape));

        auto& screen = e.CreateGameObject("UIinPlay");
        uiInPlay = &screen.AddComponent<UIinPlay>();
        uiInPlay->coinTxt =
            &e.CreateGameObject("coinTxt", &screen.transform()).AddComponent<platform::Label>();
        uiInPlay->messagePanel = &e.CreateGameObject("messagePanel", &screen.transform());
        uiInPlay->messagePanel->AddComponent<platform::Panel>();
        uiInPlay->messageTxt = &e.CreateGameObject("messageTxt", &uiInPlay->messagePanel->transform())
                                    .AddComponent<platform::Label>();
        container->uiInPlay = uiInPlay;

        container->generalSE = &e.CreateGameObject("GeneralSE").AddComponent<GeneralSE>();
        sounds::Author(*container->generalSE);

        auto& lockOn = e.CreateGameObject("LockOnManager").AddComponent<LockOnManager>();
        generator = &e.CreateGameObject("CatGenerator").AddComponent<CatGenerator>();
        generator->assetContainer_Play = container;
        generator->lockOnManager = &lockOn;
        // The generator gets a recipe, not a finished object. It must be in place before Spawn
        // calls Init.
        generator->holderTemplate =
            std::make_shared<platform::Prefab>(platform::Prefab{"CatHolder", BuildHolder});
        container->catGenerator = generator;
    }

    // Stores the pets as records 0, 1, ... and spawns them; they load on the next frame.
    void Spawn(const std::vector<StoredPet>& pets) {
        for (size_t i = 0; i < pets.size(); ++i) {
            const int index = static_cast<int>(i);
            const StoredPet& p = pets[i];
            SaveMethodCat::SaveName(index, p.name);
            SaveMethodCat::SaveShape(index, p.shape);
            SaveMethodCat::SaveSex(index, p.sex);
            SaveMethodCat::SaveExp(index, p.exp);
            SaveMethodCat::SaveStomach(index, p.stomach);
            SaveMethodCat::SaveEmotion(index, p.emotion);
            SaveMethodCat::SaveMissionParam(index, p.mission);
        }
        // This is an index, not a count: three pets store 2, and an empty list stores -1.
        Store().SetInt(SaveKey::lastCatIndex, static_cast<int>(pets.size()) - 1);
        generator->Init();
    }

    // Adds the play scene's decay, as the scene builder does once the pets are out.
    TimeManager& AddTimeManager() {
        // The first frame after this call reads the stored stamp, so a test that wants a stamp of
        // its own must save it before running that frame.
        auto& tm = Host().engine().CreateGameObject("TimeManager").AddComponent<TimeManager>();
        tm.catGenerator = generator;
        return tm;
    }

    // A bad index throws from at() instead of reading past the end; a negative one becomes a huge
    // size_t and throws too.
    CatParameter& Pet(int index) {
        return *generator->cats.at(static_cast<size_t>(index))->GetComponent<CatParameter>();
    }
    UIinCat& Plate(int index) { return *Pet(index).uiInCat; }
    int Count(const std::string& objectName) {
        int n = 0;
        // The comparison adds 1 or 0. Objects already marked for destruction may still be in the
        // engine's list, so they are left out.
        for (auto& o : Host().engine().Objects()) n += o->Name() == objectName && !o->Destroying();
        return n;
    }
    // Names of what was logged of one kind since the last call.
    std::vector<std::string> Logged(const std::string& kind) {
        std::vector<std::string> out;
        // Draining takes out events of every kind, and those that do not match are dropped. A
        // second call for another kind will not find what was logged before the first.
        for (auto& ev : platform::EventLog::Drain())
            if (ev.kind == kind) out.push_back(ev.name);
        return out;
    }

    AssetContainer_Play* container = nullptr;
    UIinPlay* uiInPlay = nullptr;
    CatGenerator* generator = nullptr;

  private:
    static std::shared_ptr<const platform::Prefab> BareBody(int shape) {
        // The builder runs after this function has returned, so it captures shape by value; a
        // reference would dangle.
        return std::make_shared<platform::Prefab>(platform::Prefab{
            "Body" + std::to_string(shape), [shape](platform::GameObject& root) {
                auto& e = root.engine();
                auto& body = root.AddComponent<CatBody>();
                // Shapes 0 to 5 become cats and 6 to 11 dogs.
                body.type = shape < 6 ? CatBody::Type::Cat : CatBody::Type::Dog;
                body.hatParent = &e.CreateGameObject("hat", &root.transform()).transform();
                body.backParent = &e.CreateGameObject("back", &root.transform()).transform();
                body.glassParent = &e.CreateGameObject("glass", &root.transform()).transform();
                body.ring = &e.CreateGameObject("ring", &root.transform());
            }});
    }

    static void BuildHolder(platform::GameObject& h) {
        auto& e = h.engine();
        h.SetTag("Cat");
        auto& box = h.AddComponent<platform::BoxCollider>();
        box.SetSize(kBoxSize);
        box.SetCenter(kBoxCenter);
        h.AddComponent<CatSetter_Play>();
        h.AddComponent<CatParameter>();
        auto& plate = e.CreateGameObject("UIinCat", &h.transform());
        plate.AddComponent<platform::WorldAnchor>().target = &h;
        auto& ui = plate.AddComponent<UIinCat>();
        auto label = [&](const char* name) {
            return &e.CreateGameObject(name, &plate.transform()).AddComponent<platform::Label>();
        };
        // The experience bar ends at 1 and the two gauge bars at 100, so their slider values are
        // not on one scale.
        auto bar = [&](const char* name, float max) {
            auto& s = e.CreateGameObject(name, &plate.transform()).AddComponent<platform::Slider>();
            s.maxValue = max;
            s.interactable = false;
            return &s;
        };
        ui.nameTxt = label("nameTxt");
        ui.levelTxt = label("levelTxt");
        ui.sexTxt = label("sexTxt");
        ui.stomachSlider = bar("stomachSlider", 100);
        ui.emotionSlider = bar("emotionSlider", 100);
        ui.expSlider = bar("expSlider", 1);
    }
};

}  // namespace purr::testing
