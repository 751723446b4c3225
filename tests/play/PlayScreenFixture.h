// The play scene with its screen, opened as a player with one pet would: a fresh data folder, the
// stored pet 0, boot, then the play scene.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "content/screens/PlayScreen.h"
#include "platform/scene/Engine.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/Widget.h"
#include "play/AssetContainer_Play.h"
#include "play/UIinPlay.h"
#include "storage/SaveKey.h"
#include "tests/support/GameFixture.h"

namespace purr::testing {

class PlayScreenFixture : public GameFixture {
  protected:
    // Values stored before the first frame, so boot keeps them.
    virtual void Seed() {}

    void OpenPlay() {
        StartGame();
        Store().SetInt(SaveKey::lastCatIndex, 0);
        Seed();
        ASSERT_TRUE(RunUntilScene("PlayScene"));
        EnsureScreen();
        Run(1.0 / 60);  // the screen starts
    }
    // The play scene builder brings the screen in; until it does, the tests put it there themselves.
    void EnsureScreen() {
        platform::Engine& e = Host().engine();
        if (e.FindObjectOfType<UIinPlay>(true)) return;
        platform::Engine::BuildScope scope(e);
        auto* assets = e.FindObjectOfType<AssetContainer_Play>(true);
        if (!assets) assets = &e.CreateGameObject("AssetContainer_Play").AddComponent<AssetContainer_Play>();
        screens::BuildPlayScreen(e, *assets);
    }
    UIinPlay& Ui() { return *Host().engine().FindObjectOfType<UIinPlay>(true); }
    platform::Widget* Shown(const std::string& name) {
        return platform::FindShownWidget(Host().engine(), name);
    }
    std::string TextOf(const std::string& name) {
        auto* w = Shown(name);
        return w ? w->Text() : "<hidden>";
    }
    void Click(const std::string& name) {
        auto* b = dynamic_cast<platform::Button*>(Shown(name));
        ASSERT_NE(b, nullptr) << name << " is not a shown button";
        EXPECT_TRUE(b->Click()) << name;
        Run(1.0 / 60);
    }
    bool Interactable(const std::string& name) {
        auto* w = Shown(name);
        return w && w->interactable;
    }
    // Whether a press in the middle of the screen lands on one of the screen's dialogs.
    bool CentreTakenByADialog() {
        platform::Widget* hit = platform::UiSystem::Of(Host().engine())
                                    .HitTest({platform::kCanvasWidth / 2, platform::kCanvasHeight / 2});
        for (platform::Transform* t = hit ? &hit->transform() : nullptr; t; t = t->Parent())
            for (platform::GameObject* dialog : Ui().dialogs)
                if (&t->Owner() == dialog) return true;
        return false;
    }
};

}  // namespace purr::testing
