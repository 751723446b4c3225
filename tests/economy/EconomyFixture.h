// The shop, the dress-up editor and the furniture editor in the headless game: stored pets, the
// play scene once (as the player always passes through it), then the scene under test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/Engine.h"
#include "platform/ui/Widget.h"
#include "storage/MakeSaveKey_Cat.h"
#include "storage/SaveKey.h"
#include "storage/SaveMethod.h"
#include "storage/SaveMethodCat.h"
#include "tests/support/GameFixture.h"

namespace purr::testing {

class EconomyFixture : public GameFixture {
protected:
    static constexpr double kFrame = 1.0 / 60;

    // Pets of the given shapes (cats 0 .. 5, dogs 6 .. 11), `locked` selected, `coins` units.
    void Open(const std::string& scene, const std::vector<int>& shapes = {1}, int locked = 0, int coins = 20000) {
        StartGame();
        for (int i = 0; i < 600 && (SceneName() == "Load" || E().Scenes().LoadPending()); ++i) Run(kFrame);
        for (size_t i = 0; i < shapes.size(); ++i) {
            const int index = static_cast<int>(i);
            SaveMethodCat::SaveName(index, "Pet" + std::to_string(index));
            SaveMethodCat::SaveShape(index, shapes[i]);
        }
        Store().SetInt(SaveKey::lastCatIndex, static_cast<int>(shapes.size()) - 1);
        Store().SetInt(SaveKey::lockedCatIndex, locked);
        Store().SetInt(SaveKey::coin, coins);
        Load("PlayScene");
        Load(scene);
    }
    void Load(const std::string& scene) {
        E().Scenes().LoadScene(scene);
        ASSERT_TRUE(RunUntilScene(scene)) << scene;
        Run(0.1);
    }
    platform::Engine& E() { return Host().engine(); }
    bool Shown(const std::string& name) { return platform::FindShownWidget(E(), name) != nullptr; }
    std::string TextOf(const std::string& name) {
        auto* w = platform::FindShownWidget(E(), name);
        return w ? w->Text() : "<hidden>";
    }
    // Presses a shown button as a finger would; false when there is none or it cannot be pressed.
    bool Click(const std::string& name) {
        auto* b = platform::FindShownWidget<platform::Button>(E(), name);
        const bool pressed = b && b->Click();
        Run(kFrame);
        return pressed;
    }
    // The shown buttons whose names start with `stem`, in drawing order.
    std::vector<std::string> ShownButtons(const std::string& stem) {
        std::vector<std::string> out;
        for (platform::Widget* w : platform::ShownWidgets(E()))
            if (dynamic_cast<platform::Button*>(w) && w->gameObject().Name().rfind(stem, 0) == 0)
                out.push_back(w->gameObject().Name());
        return out;
    }
    platform::Color ColorOf(const std::string& button) {
        auto* b = platform::FindShownWidget<platform::Button>(E(), button);
        return b ? b->color : platform::Color{-1, -1, -1, -1};
    }
    static bool IsGreen(const platform::Color& c) {
        return c.r == platform::ui_colors::kSelected.r && c.g == platform::ui_colors::kSelected.g &&
               c.b == platform::ui_colors::kSelected.b;
    }
};

}  // namespace purr::testing
