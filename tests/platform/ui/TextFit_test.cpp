// Texts in their widgets, measured with the window's own fonts and no GL: a label that does not
// fit shrinks, then is cut with "…"; a button's word never wraps; and emoji (beyond the toolkit's
// 16-bit characters) get real pictures from the emoji font, a box when none has them, never "�".
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Engine.h"
#include "platform/time/Clock.h"
#include "platform/ui/InputField.h"
#include "platform/ui/TextFit.h"
#include "platform/ui/Widget.h"
#include "platform/ui/imgui/UiFonts.h"

using namespace purr::platform;

namespace {

// Lays out labels, buttons and input fields in a small engine and checks how their text was
// placed, shrunk or cut, then looks up glyphs and pictures directly. The fixture's tests make
// widgets under one canvas, set their text, and call Placed, which runs a frame and measures the
// scene on this 1280 x 720 screen. They share one TextFit per suite through a static pointer,
// while the clock, engine and canvas are new for each test. The atlas and fallback tests stand
// outside the fixture and create their own TextFit, because their results depend on how it starts.
constexpr glm::vec2 kScreen{1280.0f, 720.0f};

class TextFitTest : public ::testing::Test {
protected:
    // The static pointer owns the object between set-up and tear-down. TooLongTest inherits both
    // functions but is a suite of its own, so it makes and deletes its own TextFit.
    static void SetUpTestSuite() { fit = TextFit::Create().release(); }
    static void TearDownTestSuite() {
        delete fit;
        fit = nullptr;
    }

    // The canvas is made by the first call in a test and reused after that. The returned reference
    // is to a component inside the engine, so it is good only while the engine lives.
    template <class W>
    W& Make(const std::string& name, RectLayout rect) {
        if (!canvas) canvas = &engine.CreateGameObject("Canvas");
        auto& w = engine.CreateGameObject(name, &canvas->transform()).AddComponent<W>();
        w.rect = rect;
        return w;
    }
    TextPlacement Placed(const std::string& name) {
        // The step comes first so that the measurement sees the widgets after a frame has run on
        // them. The first widget with the name wins, so names must differ within a test. A missing
        // one records a failure and gives an empty placement, and the test goes on.
        engine.Step(1.0f / 60);
        for (const TextPlacement& t : fit->Measure(engine, kScreen))
            if (t.widget->gameObject().Name() == name) return t;
        ADD_FAILURE() << name << " shows no text";
        return {};
    }

    static TextFit* fit;
    ManualClock clock;
    // The engine is built from the clock, so the clock must stay declared above it.
    Engine engine{clock, 1};
    GameObject* canvas = nullptr;
};
TextFit* TextFitTest::fit = nullptr;

TEST_F(TextFitTest, ATextThatFitsKeepsItsSize) {
    Make<Label>("title", RectLayout::At({0.5f, 0.5f}, {400, 60})).text = "Name";
    const TextPlacement t = Placed("title");
    EXPECT_TRUE(t.fits);
    EXPECT_FALSE(t.shrunk);
    EXPECT_FLOAT_EQ(t.points, t.askedPoints);
}

// For a button the width is not read, which is why those cases pass 0: the test gives each button
// a box of 112 x 50.
struct TooLong {
    const char* what;
    std::string text;
    bool button;
    float width;  // of a label
    bool wrap;
    bool elided;  // too long even at the smallest size
};

class TooLongTest : public TextFitTest, public ::testing::WithParamInterface<TooLong> {};

TEST_P(TooLongTest, ShrinksThenCutsAndStaysInside) {
    const TooLong& c = GetParam();
    if (c.button) {
        auto& b = Make<Button>("w", RectLayout::At({0.5f, 0.5f}, {112, 50}));
        b.label = c.text;
        b.fontSize = 20;
    } else {
        auto& l = Make<Label>("w", RectLayout::At({0.5f, 0.5f}, {c.width, 40}));
        l.text = c.text;
        l.fontSize = 28;
        l.wrap = c.wrap ? TextWrap::Wrap : TextWrap::Overflow;
    }
    const TextPlacement t = Placed("w");
    EXPECT_TRUE(t.fits) << c.what << ": ink " << t.ink.min.x << ".." << t.ink.max.x << " in " << t.box.min.x << ".."
                        << t.box.max.x;
    EXPECT_TRUE(t.shrunk) << c.what;
    EXPECT_LT(t.points, t.askedPoints) << c.what;
    // The floor is 0.6 of the asked size: 16.8 points for a label asking for 28 and 12 for a
    // button asking for 20. The 0.01 allows for rounding. A cut text must have shrunk too.
    EXPECT_GE(t.points, t.askedPoints * 0.6f - 0.01f) << c.what << ": never smaller than that";
    EXPECT_EQ(t.elided, c.elided) << c.what;
    // One line: the ink is no taller than one line of letters.
    if (c.button || !c.wrap) {
        // The limit uses the shrunk size, so text drawn at 14 points may be 14.5 high, which a
        // second line would exceed.
        EXPECT_LE(t.ink.Size().y, t.points + 0.5f) << c.what << " wrapped";
    }
}

// GoogleTest allows only letters, digits and underscores in these names, so the cases are numbered
// Case0 to Case6 and the readable text goes into the failure messages. Inserting a case renumbers
// those after it.
INSTANTIATE_TEST_SUITE_P(
    Cases, TooLongTest,
    ::testing::Values(TooLong{"a switch word in Spanish", "⇄ Cambiar", true, 0, false, false},
                      TooLong{"a switch word in Russian", "⇄ Сменить", true, 0, false, false},
                      TooLong{"a name of ten wide letters", "ＷＷＷＷＷＷＷＷＷＷ", false, 250, false, false},
                      TooLong{"the same in a narrow plate", "ＷＷＷＷＷＷＷＷＷＷ", false, 120, false, true},
                      TooLong{"a Cyrillic name, wrapping label", "ЖЖЖЖЖЖЖЖЖЖ", false, 200, true, false},
                      TooLong{"the same, far too narrow", "ЖЖЖЖЖЖЖЖЖЖ", false, 100, true, true},
                      TooLong{"a name a bit too long", "Tama-chan the Great", false, 250, false, false}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(TextFitTest, ACutTextEndsWithAnEllipsisAndKeepsItsStart) {
    auto& l = Make<Label>("nameTxt", RectLayout::At({0.5f, 0.5f}, {120, 40}));
    l.text = "Bartholomew the Third";
    l.wrap = TextWrap::Overflow;
    const TextPlacement t = Placed("nameTxt");
    EXPECT_TRUE(t.elided);
    EXPECT_TRUE(t.fits);
    EXPECT_EQ(l.text, "Bartholomew the Third") << "the widget's own text stays whole";
}

TEST_F(TextFitTest, AFieldBeingTypedInShowsItsEndClippedAndOtherwiseFits) {
    auto& f = Make<InputField>("nameField", RectLayout::At({0.5f, 0.5f}, {260, 80}));
    f.SetText("ＷＷＷＷＷＷＷＷＷＷ");
    EXPECT_TRUE(Placed("nameField").fits);
    // Focus changes which part is shown, so the same text is measured once before and once after
    // it.
    f.Focus();
    const TextPlacement typing = Placed("nameField");
    EXPECT_TRUE(typing.fits) << "clipped by the field while typing";
    EXPECT_NEAR(typing.ink.max.x, typing.box.max.x, 1.5f) << "the end, where the typing is, in view";
}

TEST_F(TextFitTest, EmojiInANameAreRealPicturesNotReplacementCharacters) {
    ASSERT_TRUE(fit->HasEmojiFont()) << "install fonts-noto-color-emoji (scripts/install-deps.sh)";
    for (const std::string name : {"Tama🐱", "🐶ポチ", "Мурка😺", "❤️Coco"}) {
        const auto glyphs = fit->Glyphs(name, true);
        for (const auto& [cp, kind] : glyphs) {
            EXPECT_NE(cp, U'\uFFFD') << name;
            EXPECT_TRUE(kind == GlyphKind::Font || kind == GlyphKind::Emoji || kind == GlyphKind::Hidden)
                << name << ": U+" << std::hex << static_cast<unsigned>(cp) << " has no glyph";
        }
        EXPECT_TRUE(std::any_of(glyphs.begin(), glyphs.end(), [](const auto& g) { return g.second == GlyphKind::Emoji; }))
            << name;
    }
    // A script neither text font has shows boxes, not replacement characters.
    for (const auto& [cp, kind] : fit->Glyphs("नमस्ते"))
        EXPECT_TRUE(kind == GlyphKind::Box || kind == GlyphKind::Emoji) << std::hex << static_cast<unsigned>(cp);

    // The picture is the cat's face: many coloured pixels, not an empty cell or a box outline.
    int side = 0;
    const std::vector<std::uint8_t> cat = fit->Picture(U'🐱', &side);
    ASSERT_GT(side, 8);
    int opaque = 0, coloured = 0;
    for (std::size_t i = 0; i < cat.size(); i += 4) {
        if (cat[i + 3] < 128) continue;
        ++opaque;
        // The spread between the strongest and weakest channel tells colour from grey: (250, 180,
        // 60) gives 190 and counts, (120, 120, 120) gives 0 and does not.
        if (std::max({cat[i], cat[i + 1], cat[i + 2]}) - std::min({cat[i], cat[i + 1], cat[i + 2]}) > 40) ++coloured;
    }
    EXPECT_GT(opaque, side * side / 4);
    EXPECT_GT(coloured, opaque / 4) << "the colour emoji font's own colours";

    // In a label the emoji takes room like a letter.
    auto& l = Make<Label>("confirmNameTxt", RectLayout::At({0.5f, 0.5f}, {380, 90}));
    l.text = "Tama";
    l.richText = false;
    const float plain = Placed("confirmNameTxt").ink.Size().x;
    l.text = "Tama🐱";
    EXPECT_GT(Placed("confirmNameTxt").ink.Size().x, plain + 15.0f);
}

// The atlas starts with ASCII only; every other character a text shows is baked from the fonts
// when it first shows, "�" for a broken byte included.
TEST(TextFitAtlasTest, CharactersBeyondAsciiComeFromTheFontsWhenFirstShown) {
    // The suite's shared TextFit may have met these characters already, so first showing needs a
    // new one.
    const std::unique_ptr<TextFit> fresh = TextFit::Create();
    // The byte 0xFF never occurs in UTF-8, so it must come out as U+FFFD. The escape ends at the
    // "m" because that is no hex digit; a letter from a to f there would be swallowed by it.
    const struct {
        const char* text;
        char32_t cp;
    } cases[] = {
        {"¿Misión?", U'ó'},      {"Test advert · 1", U'·'}, {"Mo\xffmo", U'\uFFFD'},
        {"Ещё", U'ё'},           {"ミッション", U'ッ'},     {"芸", U'芸'},
        {"Añadir", U'ñ'},        {"…", U'…'},
    };
    for (const auto& c : cases) {
        // Without this flag a text whose glyph list lacks the character would pass with nothing
        // compared.
        bool found = false;
        for (const auto& [cp, kind] : fresh->Glyphs(c.text)) {
            if (cp != c.cp) continue;
            found = true;
            EXPECT_EQ(kind, GlyphKind::Font) << c.text << ": U+" << std::hex << static_cast<unsigned>(cp);
        }
        EXPECT_TRUE(found) << c.text;
    }
}

TEST(TextFitFallbackTest, WithoutAnEmojiFontAnEmojiIsABoxAndTheGameSaysSo) {
    const std::vector<std::string> saved = ui_impl::UiFonts::EmojiPaths();
    ui_impl::UiFonts::SetEmojiPathsForTest({"/nonexistent/emoji.ttf"});
    testing::internal::CaptureStderr();
    auto fit = TextFit::Create();
    const std::string log = testing::internal::GetCapturedStderr();
    // The paths are shared by the whole process, so they are put back before the first check; an
    // ASSERT that ends the test early then cannot leave the made-up path to later tests.
    ui_impl::UiFonts::SetEmojiPathsForTest(saved);
    EXPECT_NE(log.find("fonts-noto-color-emoji"), std::string::npos) << log;
    EXPECT_FALSE(fit->HasEmojiFont());
    const auto glyphs = fit->Glyphs("Tama🐱");
    // Four letters and one emoji make five entries, although the emoji alone takes four bytes. The
    // size is asserted because index 4 is read below.
    ASSERT_EQ(glyphs.size(), 5u);
    EXPECT_EQ(glyphs[0].second, GlyphKind::Font);
    EXPECT_EQ(glyphs[4].second, GlyphKind::Box);
    int side = 0;
    EXPECT_FALSE(fit->Picture(U'🐱', &side).empty());
}

}  // namespace
