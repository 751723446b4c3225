// Every screen in the four languages with the longest names a player can give: no text runs out
// of its widget, its card or the screen, and no text or control lies over another. Each fault is
// named by screen, widget and language, all of them in one report.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "content/Sim.h"
#include "core/DialogCommon.h"
#include "platform/device/Device.h"
#include "platform/time/Clock.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/TextFit.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/Widget.h"
#include "platform/ui/WorldAnchor.h"
#include "play/MissionDialog.h"
#include "play/RateDialog.h"
#include "tests/support/GameFixture.h"

namespace purr {
namespace {

using nlohmann::json;
using namespace platform;

constexpr glm::vec2 kScreen{1280.0f, 720.0f};
constexpr float kSlack = 2.0f;  // screen points two boxes may share before it counts

TextFit& Fit() {
    static std::unique_ptr<TextFit> fit = TextFit::Create();
    return *fit;
}

// The name of ten characters (the field's limit) that takes the most room in a label.
std::string WidestName() {
    static const std::string widest = [] {
        ManualClock clock;
        Engine engine(clock, 1);
        auto& canvas = engine.CreateGameObject("Canvas");
        auto& label = engine.CreateGameObject("probe", &canvas.transform()).AddComponent<Label>();
        label.rect = RectLayout::At({0.5f, 0.5f}, {4000, 80});
        label.wrap = TextWrap::Overflow;
        label.richText = false;
        std::string best;
        float most = 0;
        for (const char* name : {"WWWWWWWWWW", "ＷＷＷＷＷＷＷＷＷＷ", "ЖЖЖЖЖЖЖЖЖЖ", "ЩЩЩЩЩЩЩЩЩЩ", "龍龍龍龍龍龍龍龍龍龍",
                                 "🐱🐶🐱🐶🐱🐶🐱🐶🐱🐶", "ぁ@@@@@@@@@"}) {
            label.text = name;
            engine.Step(1.0f / 60);
            for (const TextPlacement& t : Fit().Measure(engine, kScreen))
                if (t.ink.Size().x > most) most = t.ink.Size().x, best = name;
        }
        return best;
    }();
    return widest;
}

bool Within(const UiRect& inner, const UiRect& outer) {
    return inner.min.x >= outer.min.x - 1 && inner.min.y >= outer.min.y - 1 && inner.max.x <= outer.max.x + 1 &&
           inner.max.y <= outer.max.y + 1;
}

bool Overlap(const UiRect& a, const UiRect& b) {
    const UiRect i = a.Intersect(b);
    return i.Size().x > kSlack && i.Size().y > kSlack;
}

bool IsAncestor(const GameObject& maybe, const GameObject& of) {
    for (const Transform* t = of.transform().Parent(); t; t = t->Parent())
        if (&t->Owner() == &maybe) return true;
    return false;
}

// The object that pins the widget to a point in the world (a pet's plate, a hint), if any.
const GameObject* Pin(const Widget& w) {
    for (const Transform* t = &w.transform(); t; t = t->Parent())
        if (t->Owner().GetComponent<WorldAnchor>()) return &t->Owner();
    return nullptr;
}

bool IsControl(const Widget& w) {
    return dynamic_cast<const Button*>(&w) || dynamic_cast<const InputField*>(&w) ||
           dynamic_cast<const Slider*>(&w) || dynamic_cast<const Joystick*>(&w);
}

// A plain card or picture-less image nearly opaque: what it covers does not show.
bool Hides(const Widget& w) {
    auto* image = dynamic_cast<const Image*>(&w);
    return image && !dynamic_cast<const Button*>(&w) && !image->sprite && image->color.a >= 0.9f && image->fillAmount >= 1.0f;
}

struct Box {
    const Widget* widget;
    UiRect rect;
    int order;  // in drawing order
    bool text;
};

std::string Name(const Widget& w) { return w.gameObject().Name(); }

// Every fault of the screen shown now, one line each.
std::vector<std::string> Faults(Engine& engine, const std::string& screen, const std::string& lang) {
    std::vector<std::string> faults;
    auto fault = [&](const std::string& what) { faults.push_back(screen + " / " + lang + ": " + what); };
    UiSystem* ui = engine.FindService<UiSystem>();
    const std::vector<WidgetPlacement> layout = LayoutWidgets(engine, kScreen, ui ? ui->SafeArea() : SafeAreaInsets{});
    std::map<const Widget*, int> order;
    std::map<const GameObject*, UiRect> cards;
    for (const WidgetPlacement& p : layout) {
        if (!p.visible || p.rect.Empty()) continue;
        order[p.widget] = static_cast<int>(order.size());
        if (dynamic_cast<const Panel*>(p.widget)) cards[&p.widget->gameObject()] = p.rect;
    }

    std::vector<Box> boxes;
    for (const TextPlacement& t : Fit().Measure(engine, kScreen)) {
        const std::string who = "\"" + Name(*t.widget) + "\" (\"" + t.text + "\")";
        auto at = [](const UiRect& r) {
            std::ostringstream o;
            o << "[" << r.min.x << "," << r.min.y << " .. " << r.max.x << "," << r.max.y << "]";
            return o.str();
        };
        // PURR_SCREEN_TEXTS_LOG=1 lists what had to shrink: where a language wants its own size.
        if (t.shrunk && getenv("PURR_SCREEN_TEXTS_LOG"))
            std::cerr << screen << " / " << lang << ": " << Name(*t.widget) << " \"" << t.text << "\" shrunk "
                      << t.askedPoints << " -> " << t.points << (t.elided ? " and cut" : "") << "\n";
        if (!t.fits) fault(who + " runs out of its widget: ink " + at(t.ink) + " in " + at(t.box));
        if (!Within(t.ink, {{0, 0}, kScreen})) fault(who + " runs off the screen");
        for (const Transform* a = t.widget->transform().Parent(); a; a = a->Parent())
            if (auto c = cards.find(&a->Owner()); c != cards.end()) {
                if (!Within(t.ink, c->second)) fault(who + " runs out of its card \"" + a->Owner().Name() + "\"");
                break;
            }
        const UiRect seen = t.ink.Intersect(t.clip);
        // Toasts tell of something that just happened and are drawn over everything on purpose.
        if (order.count(t.widget) && !t.overlay && !seen.Empty()) boxes.push_back({t.widget, seen, order[t.widget], true});
    }
    for (const WidgetPlacement& p : layout)
        if (p.visible && !p.rect.Empty() && IsControl(*p.widget) && !p.overlay && order.count(p.widget))
            boxes.push_back({p.widget, p.rect.Intersect(p.clip), order[p.widget], false});

    for (std::size_t i = 0; i < boxes.size(); ++i)
        for (std::size_t j = 0; j < boxes.size(); ++j) {
            const Box& a = boxes[i];
            const Box& b = boxes[j];
            if (a.order > b.order || (a.order == b.order && i >= j)) continue;
            if (a.widget == b.widget) continue;
            const GameObject& ao = a.widget->gameObject();
            const GameObject& bo = b.widget->gameObject();
            if (&ao == &bo || IsAncestor(ao, bo) || IsAncestor(bo, ao)) continue;  // a label on its own button
            // Plates move with their pets and fade where they meet (another check's matter); inside
            // one plate nothing may overlap.
            if ((Pin(*a.widget) || Pin(*b.widget)) && Pin(*a.widget) != Pin(*b.widget)) continue;
            // Two texts side by side need a little air, or they read as one word ("Lv. 1Tama").
            const UiRect grown = a.text && b.text ? UiRect{a.rect.min - glm::vec2(kSlack, 0), a.rect.max + glm::vec2(kSlack, 0)}
                                                  : a.rect;
            if (!Overlap(grown, b.rect)) continue;
            const UiRect shared = a.rect.Intersect(b.rect);
            bool hidden = false;  // a card drawn between the two covers the lower one there
            for (const WidgetPlacement& p : layout)
                if (p.visible && order.count(p.widget) && order[p.widget] > a.order && order[p.widget] <= b.order &&
                    Hides(*p.widget) && Within(shared, p.rect.Intersect(p.clip)) && &p.widget->gameObject() != &ao)
                    hidden = true;
            if (hidden) continue;
            auto what = [](const Box& x) { return std::string(x.text ? "the text of " : "") + "\"" + Name(*x.widget) + "\""; };
            fault(what(b) + " lies over (or against) " + what(a));
        }
    return faults;
}

class ScreenTextsTest : public ::testing::TestWithParam<const char*> {
protected:
    ~ScreenTextsTest() override { Device::ResetOverrides(); }
};

TEST_P(ScreenTextsTest, EveryTextFitsItsWidgetAndNoneLiesOverAnother) {
    const std::string lang = GetParam();
    const std::string name = WidestName();
    testing::TempFolder data;
    SimOptions options;
    options.dataFolder = data.Path();
    options.language = lang;
    Sim sim(options);
    std::vector<std::string> faults, unreached;
    std::stringstream out, err;
    auto step = [&](const json& s) { return sim.RunStep(s, out, err); };
    auto check = [&](const std::string& screen) {
        step({{"run", 0.6}});  // cards popped in, the scene settled
        for (std::string& f : Faults(sim.Host()->engine(), screen, lang)) faults.push_back(std::move(f));
    };
    // A step that leads to a screen; a screen that cannot be reached is a fault of its own.
    auto go = [&](const json& s, const std::string& screen) {
        err.str("");
        if (!step(s)) {
            unreached.push_back(screen + " / " + lang + ": " + err.str());
            return false;
        }
        check(screen);
        return true;
    };
    auto closeAll = [&] {
        for (DialogCommon* d : sim.Host()->engine().FindObjectsOfType<DialogCommon>(true))
            if (d->IsOpen()) d->Close();
        step({{"run", 0.6}});
    };

    step({{"ads", {{"interstitial", {{"available", false}}}}}});
    step({{"run", 1.0}});
    check("creation: species");
    go({{"click", "SpeciesBtn_Cat"}}, "creation: species chosen");
    go({{"click", "okBtn_arrow"}}, "creation: body");
    go({{"click", "okBtn_arrow"}}, "creation: coat");
    go({{"click", "okBtn_arrow"}}, "creation: coat 2");
    go({{"click", "okBtn_arrow"}}, "creation: name, empty");
    go({{"click", "RandomBtn"}}, "creation: name, random");
    go({{"text", {"nameField", name}}}, "creation: name at its limit");
    go({{"click", "okBtn_arrow"}}, "creation: confirm");
    go({{"click", "okBtn_txt"}}, "play: arriving");
    step({{"run", 2.5}});
    check("play: first arrival");
    go({{"click", "CloseBtn"}}, "play");

    // A second pet with the same long name: the switch button shows beside the name.
    const json pet = {{"Back", -1}, {"Collar", -1}, {"Emotion", 50}, {"Exp", 0},     {"Glass", -1},
                      {"GotActions", {0}}, {"Hair", 2}, {"Hat", -1}, {"Mission", 600}, {"Name", name},
                      {"Serifs", json::array()}, {"Sex", 1}, {"Shape", 7}, {"Stomach", 50}, {"Voice", 0}};
    for (const auto& [key, value] : pet.items()) step({{"save", {"C1.kv3", key, value}}});
    step({{"save", {"C0.kv3", "Mission", 600}}});
    step({{"save", {"C0.kv3", "Exp", 3000}}});  // past level 3, when the menu offers the rating
    step({{"pref", {"CAT_INDEX_LAST", 1}}});
    go({{"load", "PlayScene"}}, "play: two pets");
    closeAll();
    check("play: two pets, no dialog");

    const std::vector<std::pair<std::vector<std::string>, std::string>> dialogs = {
        {{"MenuBtn"}, "menu"},
        {{"MenuBtn", "SettingsBtn"}, "settings"},
        {{"MenuBtn", "moreAppsBtn"}, "more apps"},
        {{"HelpBtn"}, "help"},
        {{"HelpBtn", "OpenControls"}, "controls"},
        {{"MoveBtn"}, "move"},
        {{"MoveBtn", "regionBtn"}, "region"},
        {{"MissionBtn"}, "mission course"},
        {{"actionBtn"}, "trick menu"},
        {{"BookBtn"}, "book: tricks"},
        {{"BookBtn", "CateBtn_Collection"}, "book: collection"},
    };
    for (const auto& [clicks, screen] : dialogs) {
        closeAll();
        bool ok = true;
        for (std::size_t i = 0; i < clicks.size() && ok; ++i) {
            err.str("");
            ok = step({{"click", clicks[i]}});
            if (!ok) unreached.push_back(screen + " / " + lang + ": " + err.str());
            step({{"run", 0.3}});
        }
        if (ok) check(screen);
    }
    closeAll();
    if (auto* rate = sim.Host()->engine().FindObjectOfType<RateDialog>(true)) {
        rate->Open();
        check("rating request");
    }
    closeAll();
    go({{"key", "Escape"}}, "quit question");
    closeAll();

    // Each scene, and the screens inside it a few presses away.
    const std::vector<std::pair<const char*, std::vector<std::string>>> scenes = {
        {"Buy", {"GroupBtn_ForBody", "EnterCategory_Glass"}},
        {"Edit", {"EnterCategory_Voice"}},
        {"LocationEdit", {}},
        {"Mission", {"StartBtn", "pauseBtn"}},
        {"Online", {}},
    };
    for (const auto& [scene, presses] : scenes) {
        step({{"load", "PlayScene"}});
        step({{"run", 1.0}});
        go({{"load", scene}}, std::string("scene ") + scene);
        step({{"run", 1.5}});
        check(std::string("scene ") + scene + ", settled");
        for (const std::string& press : presses)
            if (!go({{"click", press}}, std::string("scene ") + scene + ", " + press)) break;
    }

    std::string report;
    for (const std::string& f : faults) report += "  " + f + "\n";
    EXPECT_TRUE(faults.empty()) << "name \"" << name << "\"\n" << report;
    std::string missed;
    for (const std::string& u : unreached) missed += "  " + u + "\n";
    EXPECT_TRUE(unreached.empty()) << missed;
}

// A name with emoji, typed at creation: the field, the confirm card, the top bar and the plate over
// the pet draw every character from a font or the emoji font (no "�", no box), and the stored name
// is what was typed.
TEST_P(ScreenTextsTest, EmojiInANameShowEverywhereAndAreStoredAsTyped) {
    ASSERT_TRUE(Fit().HasEmojiFont()) << "install fonts-noto-color-emoji (scripts/install-deps.sh)";
    const std::string lang = GetParam();
    for (const std::string name : {"Tama🐱", "🐶ポチ"}) {
        testing::TempFolder data;
        SimOptions options;
        options.dataFolder = data.Path();
        options.language = lang;
        Sim sim(options);
        std::stringstream out, err;
        Engine& engine = sim.Host()->engine();
        std::vector<std::string> seen;
        auto expectDrawn = [&](const std::string& where, const std::vector<std::string>& widgets) {
            for (const TextPlacement& t : Fit().Measure(engine, kScreen)) {
                const std::string& w = t.widget->gameObject().Name();
                if (std::find(widgets.begin(), widgets.end(), w) == widgets.end()) continue;
                EXPECT_EQ(t.text, name) << where << " " << w;
                for (const auto& [cp, kind] : Fit().Glyphs(t.text))
                    EXPECT_TRUE(kind == GlyphKind::Font || kind == GlyphKind::Emoji)
                        << where << " " << w << " / " << lang << ": U+" << std::hex << static_cast<unsigned>(cp);
                seen.push_back(w);
            }
        };
        const json script = json::parse(R"([{"ads": {"interstitial": {"available": false}}}, {"run": 1},
            {"click": "SpeciesBtn_Cat"}, {"click": "okBtn_arrow"}, {"click": "okBtn_arrow"}, {"click": "okBtn_arrow"},
            {"click": "okBtn_arrow"}, {"run": 0.6}])");
        ASSERT_TRUE(sim.RunScript(script, out, err)) << err.str();
        ASSERT_TRUE(sim.RunStep({{"text", {"nameField", name}}}, out, err)) << err.str();
        expectDrawn("name card", {"nameField"});
        ASSERT_TRUE(sim.RunScript(json::parse(R"([{"click": "okBtn_arrow"}, {"run": 0.6}])"), out, err)) << err.str();
        expectDrawn("confirm card", {"confirmNameTxt"});
        ASSERT_TRUE(sim.RunScript(json::parse(R"([{"click": "okBtn_txt"}, {"run": 2.5}, {"click": "CloseBtn"},
                                                  {"run": 0.6}, {"dump": "stored"}])"),
                                  out, err))
            << err.str();
        expectDrawn("play screen", {"nameTxt"});
        for (const char* w : {"nameField", "confirmNameTxt", "nameTxt"})
            EXPECT_NE(std::find(seen.begin(), seen.end(), w), seen.end()) << w << " never showed the name";
        std::string last;
        for (std::string line; std::getline(out, line);)
            if (!line.empty()) last = line;  // the dump: one line of JSON
        const json dump = json::parse(last);
        EXPECT_EQ(dump["files"]["C0.kv3"]["Name"], name) << "the stored name is the typed one";
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, ScreenTextsTest, ::testing::Values("en", "ja", "es", "ru"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace purr
