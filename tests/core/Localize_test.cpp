// Choosing the language, picking one of four texts, and static labels switching text and size.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/BuyItemData.h"
#include "core/LocalizeGeneral.h"
#include "core/StaticLocalizer.h"
#include "platform/ui/Widget.h"
#include "tests/core/RulesFixture.h"

namespace purr {
namespace {

// Checks how the device language becomes a language number and how that number picks texts and
// font sizes. GetLang reads the language when called, so DynamicLocalize and the voice names
// follow a change at once, while a StaticLocalizer applies its texts once, when it wakes, and
// leaves the label alone after that. An empty text falls back to English. The fixture's
// SetLanguage overrides the device language; one test removes that override to go through the
// environment instead.
class LocalizeTest : public testing::RulesFixture {};

TEST_F(LocalizeTest, DeviceLanguageToLanguageNumber) {
    // Ukrainian shares number 3 with Russian, and languages without texts of their own fall to 0,
    // English.
    const std::pair<const char*, int> cases[] = {{"en", 0}, {"ja", 1}, {"es", 2}, {"ru", 3},
                                                 {"uk", 3}, {"de", 0}, {"zh", 0}, {"pt", 0}};
    for (auto [code, number] : cases) {
        SetLanguage(code);
        EXPECT_EQ(LocalizeGeneral::GetLang(), number) << code;
    }
}

TEST_F(LocalizeTest, DeviceLanguageFromTheLocaleVariables) {
    // While an override is set, the locale variables would not be consulted.
    platform::Device::SetLanguageOverride(std::nullopt);
    const char* before = std::getenv("LC_ALL");
    // Copied because setenv may invalidate the pointer that getenv returned. From here on, the
    // pointer just tells whether the variable was set.
    const std::string saved = before ? before : "";
    // The language part decides: region and character set may differ or be missing, so es_MX gives
    // 2 and ru_RU.KOI8-R gives 3. The plain C locale gives English.
    const std::pair<const char*, int> cases[] = {
        {"uk_UA.UTF-8", 3}, {"ja_JP.UTF-8", 1}, {"es_MX", 2}, {"C", 0}, {"ru_RU.KOI8-R", 3}};
    for (auto [locale, number] : cases) {
        ::setenv("LC_ALL", locale, 1);
        EXPECT_EQ(LocalizeGeneral::GetLang(), number) << locale;
    }
    // An unset variable is not the same as an empty one, so it is unset again and not restored to
    // an empty string.
    if (before)
        ::setenv("LC_ALL", saved.c_str(), 1);
    else
        ::unsetenv("LC_ALL");
}

TEST_F(LocalizeTest, DynamicTextsFallBackToEnglish) {
    struct Case {
        const char* lang;
        const char *en, *jp, *es, *ru;
        const char* expected;
    };
    // A missing translation gives the English text, even when other translations exist: Spanish
    // with an empty text gives Cow and not the Russian word.
    const Case cases[] = {
        {"es", "Cow", "うし", "", "Корова", "Cow"},
        {"ja", "Cow", "うし", "", "Корова", "うし"},
        {"ru", "Cow", "うし", "", "Корова", "Корова"},
        {"uk", "Cow", "うし", "", "Корова", "Корова"},
        {"en", "Cow", "うし", "Vaca", "Корова", "Cow"},
        {"de", "Cow", "うし", "Vaca", "Корова", "Cow"},
        {"en", "", "うし", "Vaca", "Корова", ""},  // English is taken even when empty
        {"ja", "Cow", "", "", "", "Cow"},
        {"ru", "", "", "", "", ""},
    };
    for (const Case& c : cases) {
        SetLanguage(c.lang);
        EXPECT_EQ(LocalizeGeneral::DynamicLocalize(c.en, c.jp, c.es, c.ru), c.expected)
            << c.lang << " " << c.en;
    }
}

// A label authored in English with a localizer, woken as a screen builder would.
struct LabelCase {
    const char* lang;
    // Each holds a text and a font size that are applied independently: an empty text keeps the
    // English words, and a size of 0 keeps the label's own size.
    StaticLocalizer::Text jp, es, ru;
    // This and the size below are what the label must show after waking; it is authored as "Cat or
    // dog?" at 30.
    const char* text;
    int fontSize;
};

// Takes WithParamInterface because the Test base already comes in through LocalizeTest;
// TestWithParam would bring in a second one.
class StaticLocalizerTest : public LocalizeTest, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(StaticLocalizerTest, AppliesOnceWhenTheLabelWakes) {
    const LabelCase& c = GetParam();
    SetLanguage(c.lang);
    auto& o = engine.CreateGameObject("title");
    platform::Label* label;
    {
        // Waking is held back until this scope ends, so the localizer finds the texts and sizes
        // that are set after AddComponent. Without it, the component would wake while its fields
        // are still empty.
        platform::Engine::BuildScope build(engine);
        label = &o.AddComponent<platform::Label>();
        label->text = "Cat or dog?";
        label->fontSize = 30;
        auto& localizer = o.AddComponent<StaticLocalizer>();
        localizer.japaneseText = c.jp.text;
        localizer.japaneseFontSize = c.jp.fontSize;
        localizer.esTxt = c.es.text;
        localizer.esFontSize = c.es.fontSize;
        localizer.ruTxt = c.ru.text;
        localizer.ruFontSize = c.ru.fontSize;
    }
    EXPECT_EQ(label->text, c.text);
    EXPECT_EQ(label->fontSize, c.fontSize);
    // Changing the language later does not touch a label already made.
    SetLanguage("ja");
    // A frame is run so that a refresh made during updates would show up here as well.
    engine.Step(1.0f / 60);
    EXPECT_EQ(label->text, c.text);
}

// With Spanish the text changes and size 0 keeps 30; with Ukrainian the Russian text and its size
// 22 are used. The last case has neither a text nor a size for its language, so the label stays as
// authored.
INSTANTIATE_TEST_SUITE_P(
    Languages, StaticLocalizerTest,
    ::testing::Values(
        LabelCase{
            "en", {"ねこか犬か", 24}, {"¿Gato o perro?", 26}, {"Кошка или собака?", 22}, "Cat or dog?", 30},
        LabelCase{
            "ja", {"ねこか犬か", 24}, {"¿Gato o perro?", 26}, {"Кошка или собака?", 22}, "ねこか犬か", 24},
        LabelCase{
            "es", {"ねこか犬か", 24}, {"¿Gato o perro?", 0}, {"Кошка или собака?", 22}, "¿Gato o perro?", 30},
        LabelCase{"uk",
                  {"ねこか犬か", 24},
                  {"¿Gato o perro?", 26},
                  {"Кошка или собака?", 22},
                  "Кошка или собака?",
                  22},
        // No Spanish text: English stays, the Spanish size still applies.
        LabelCase{"es", {"ねこか犬か", 24}, {"", 20}, {"Кошка или собака?", 22}, "Cat or dog?", 20},
        LabelCase{"ru", {"ねこか犬か", 24}, {"", 20}, {"", 0}, "Cat or dog?", 30}));

TEST_F(LocalizeTest, LocalizerCanDriveALabelElsewhere) {
    SetLanguage("ru");
    auto& panel = engine.CreateGameObject("panel");
    auto& child = engine.CreateGameObject("okTxt", &panel.transform());
    auto& label = child.AddComponent<platform::Label>();
    label.text = "OK";
    {
        platform::Engine::BuildScope build(engine);
        auto& localizer = panel.AddComponent<StaticLocalizer>();
        localizer.ruTxt = "Хорошо";
        localizer.ruFontSize = 18;
        // The localizer sits on the panel, which has no label of its own, so the target is named
        // here, before the scope ends and it wakes.
        localizer.txt = &label;
    }
    EXPECT_EQ(label.text, "Хорошо");
    EXPECT_EQ(label.fontSize, 18);
}

TEST_F(LocalizeTest, BuilderShorthandAppliesTheGivenTexts) {
    SetLanguage("ja");
    auto& o = engine.CreateGameObject("okTxt");
    auto& label = o.AddComponent<platform::Label>();
    label.text = "OK";
    // Read before AddTo, which applies the texts at once, so that the default size need not be
    // written into the test.
    const int authoredSize = label.fontSize;
    StaticLocalizer::AddTo(label, {"はい", 0}, {"Vale", 0}, {"Хорошо", 18});
    EXPECT_EQ(label.text, "はい");
    EXPECT_EQ(label.fontSize, authoredSize) << "size 0 keeps the label's own";
}

TEST_F(LocalizeTest, AButtonCarriesItsOwnWordsAndSizes) {
    const struct {
        const char* lang;
        const char* label;
        int fontSize;
    } cases[] = {{"en", "Random", 26}, {"ja", "おまかせ", 22}, {"es", "Al azar", 26}, {"ru", "Случайно", 20}};
    for (const auto& c : cases) {
        SetLanguage(c.lang);
        // A new button is made for each language, since the texts are applied once and would not
        // follow the next change.
        auto& button = engine.CreateGameObject("RandomBtn").AddComponent<platform::Button>();
        button.label = "Random";
        button.fontSize = 26;
        StaticLocalizer::AddTo(button, {"おまかせ", 22}, {"Al azar", 0}, {"Случайно", 20});
        EXPECT_EQ(button.label, c.label) << c.lang;
        EXPECT_EQ(button.fontSize, c.fontSize) << c.lang;
    }
}

TEST_F(LocalizeTest, VoiceNamesInFourLanguages) {
    struct Case {
        int num;
        const char *en, *ja, *es, *ru;
    };
    // The number in a name is not the index plus one: voices 0 to 7 are Cat 1 to 8, and the cats
    // go on at 16 with Cat 9. Indices on either side of the range, -1 and 21, give an empty name
    // in all four languages.
    const Case cases[] = {
        {0, "Cat 1", "ねこ1", "Gato 1", "Кошка 1"},
        {7, "Cat 8", "ねこ8", "Gato 8", "Кошка 8"},
        {8, "Lion 1", "ライオン1", "León 1", "Лев 1"},
        {9, "Lion 2", "ライオン2", "León 2", "Лев 2"},
        {10, "Cow", "うし", "Vaca", "Корова"},
        {11, "Chick", "ひよこ", "Polluelo", "Цыплёнок"},
        {12, "Bird", "とり", "Pájaro", "Птица"},
        {13, "Cuckoo", "カッコウ", "Cuco", "Кукушка"},
        {14, "Otter", "カワウソ", "Nutria", "Выдра"},
        {15, "Dog 1", "犬1", "Perro 1", "Собака 1"},
        {16, "Cat 9", "ねこ9", "Gato 9", "Кошка 9"},
        {17, "Cat 10", "ねこ10", "Gato 10", "Кошка 10"},
        {18, "Trampoline", "トラン ポリン", "Cama elástica", "Батут"},
        {19, "Dog 2", "犬2", "Perro 2", "Собака 2"},
        {20, "Dog 3", "犬3", "Perro 3", "Собака 3"},
        {21, "", "", "", ""},
        {-1, "", "", "", ""},
    };
    for (const Case& c : cases) {
        const std::pair<const char*, const char*> byLang[] = {
            {"en", c.en}, {"ja", c.ja}, {"es", c.es}, {"ru", c.ru}};
        for (auto [lang, name] : byLang) {
            SetLanguage(lang);
            EXPECT_EQ(BuyItemData::GetVoiceName(c.num), name) << "voice " << c.num << " in " << lang;
        }
    }
    SetLanguage("es");
    // The trailing space is part of the text, matching names such as "Gato 1".
    EXPECT_EQ(BuyItemData::GetCatTxt(), "Gato ");
    EXPECT_EQ(BuyItemData::GetDogTxt(), "Perro ");
}

}  // namespace
}  // namespace purr
