// What pets look like and wear: every coat, collar, jelly, paint and wear path of the catalogues
// loads; the coats show their pattern where the body is; the fur UVs land in their region's tile;
// every hat, pair of glasses and pair of wings is a model of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "content/models/Primitives.h"
#include "content/pets/Coats.h"
#include "content/pets/Wear.h"
#include "core/ResData.h"
#include "core/TransMethod.h"
#include "pet/CatAnim.h"
#include "pet/CatBody.h"
#include "platform/anim/Animator.h"
#include "platform/render/Texture.h"
#include "platform/resources/Resources.h"
#include "tests/content/pets/PetFixture.h"

namespace purr::testing {
namespace {

using pets::CoatColor;
using pets::CoatRegion;
using platform::GameObject;

// Each list is walked by index, since the getters take a position in the catalogue and not a name.
// The name is only printed on failure, to say which entry did not load.
TEST_F(PetFixture, EveryLookAndWearOfTheCataloguesLoads) {
    for (int i = 0; i < static_cast<int>(ResData::hairs.size()); ++i) EXPECT_NE(ResData::GetHairMat_Cat(i), nullptr) << ResData::hairs[i];
    for (int i = 0; i < static_cast<int>(ResData::hairs_dog.size()); ++i) EXPECT_NE(ResData::GetHairMat_Dog(i), nullptr) << ResData::hairs_dog[i];
    for (int i = 0; i < static_cast<int>(ResData::rings.size()); ++i) EXPECT_NE(ResData::GetRingMat(i), nullptr) << ResData::rings[i];
    for (int i = 0; i < static_cast<int>(ResData::jellyMats.size()); ++i) EXPECT_NE(ResData::GetJellyMat(i), nullptr);
    // The paints are counted by a literal here, not by a list's size, so this bound has to move
    // with the number of paints: 10 covers indices 0 to 9.
    for (int i = 0; i < 10; ++i) EXPECT_NE(TransMethod::GetPenkiMat(i), nullptr) << TransMethod::PenkiName(i);
    for (int i = 0; i < static_cast<int>(ResData::hats.size()); ++i) EXPECT_NE(ResData::GetHat(i), nullptr) << ResData::hats[i];
    for (int i = 0; i < static_cast<int>(ResData::glasses.size()); ++i) EXPECT_NE(ResData::GetGlass(i), nullptr) << ResData::glasses[i];
    for (int i = 0; i < static_cast<int>(ResData::backs.size()); ++i) EXPECT_NE(ResData::GetBack(i), nullptr) << ResData::backs[i];
}

TEST_F(PetFixture, JellyIsSeeThroughAndGlossyCollarsAreTheirColour) {
    for (int i = 0; i < 3; ++i) {
        auto m = ResData::GetJellyMat(i);
        EXPECT_EQ(m->blend, platform::BlendMode::Transparent);
        EXPECT_LT(m->color.a, 0.9f);
        EXPECT_GT(m->gloss, 0.6f);
    }
    // A sample of the collars, tied to the order of ResData::rings. Reordering that list means
    // renumbering these rows. Each channel may be off by 0.03, so the first collar's red of 0.9
    // passes between 0.87 and 0.93.
    const struct {
        int index;
        glm::vec3 rgb;
    } collars[] = {{0, {0.9f, 0.22f, 0.21f}}, {1, {0.12f, 0.53f, 0.9f}}, {10, {0.19f, 0.19f, 0.19f}}, {11, {0.98f, 0.98f, 0.98f}}};
    for (const auto& c : collars) {
        const auto m = ResData::GetRingMat(c.index);
        EXPECT_NEAR(m->color.r, c.rgb.r, 0.03f) << ResData::rings[static_cast<size_t>(c.index)];
        EXPECT_NEAR(m->color.g, c.rgb.g, 0.03f);
        EXPECT_NEAR(m->color.b, c.rgb.b, 0.03f);
    }
}

// The weights add up to 1, so a grey of value v has a luma of v, black gives 0 and white gives 1.
// That lets the spots below use one scale: under 0.2 counts as black, over 0.85 or 0.9 as white.
float Luma(glm::vec3 c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }
// Green has a band and not just a limit: below 0.35 the colour is a plain red, above 0.7 it drifts
// to yellow or cream. For example (0.9, 0.55, 0.2) passes, while white fails on its green of 1.
bool Orange(glm::vec3 c) { return c.r > 0.75f && c.g > 0.35f && c.g < 0.7f && c.b < 0.4f; }

// Spots: body (a 0.5 on the back, 0.25 / 0.75 the flanks, 0 / 1 underneath; b 0 at the rump, 1 at
// the chest); head (a 0.5 facing forward, b 0 under the chin, 1 on top).
struct CoatSpot {
    // Picks the catalogue as well as the pattern. "White" is listed for both cats and dogs, so the
    // coat's name alone does not identify a coat.
    bool dog;
    const char* coat;
    CoatRegion region;
    glm::vec2 ab;
    // Goes into the failure message and also into the test's name, where everything but letters
    // and digits becomes an underscore.
    const char* what;
    // A plain function pointer, so the lambdas in the table must capture nothing. A shared test
    // such as Orange is passed by its address.
    bool (*holds)(glm::vec3);
};
// Two-tone coats are sampled in several places, so that one flat colour cannot pass. BW must have
// a luma under 0.2 on the back at a 0.5 and over 0.85 near the belly line at a 0.02. A row's
// position ends up in its test's name, so inserting a row renames the ones after it.
const CoatSpot kSpots[] = {
    {false, "Black", CoatRegion::Body, {0.5f, 0.5f}, "black back", [](glm::vec3 c) { return Luma(c) < 0.2f; }},
    {false, "White", CoatRegion::Body, {0.25f, 0.5f}, "white flank", [](glm::vec3 c) { return Luma(c) > 0.9f; }},
    {false, "Gray", CoatRegion::Body, {0.5f, 0.5f}, "mid grey", [](glm::vec3 c) { return Luma(c) > 0.4f && Luma(c) < 0.7f && std::abs(c.r - c.b) < 0.06f; }},
    {false, "BW", CoatRegion::Body, {0.5f, 0.5f}, "black back", [](glm::vec3 c) { return Luma(c) < 0.2f; }},
    {false, "BW", CoatRegion::Body, {0.02f, 0.7f}, "white belly", [](glm::vec3 c) { return Luma(c) > 0.85f; }},
    {false, "BW", CoatRegion::Muzzle, {0.5f, 0.5f}, "white muzzle", [](glm::vec3 c) { return Luma(c) > 0.85f; }},
    {false, "BW", CoatRegion::Leg, {0.5f, 0.05f}, "white paws", [](glm::vec3 c) { return Luma(c) > 0.85f; }},
    {false, "BW", CoatRegion::Chest, {0.5f, 0.2f}, "white chest", [](glm::vec3 c) { return Luma(c) > 0.85f; }},
    {false, "GrayWhite", CoatRegion::Body, {0.5f, 0.5f}, "grey back", [](glm::vec3 c) { return Luma(c) < 0.7f; }},
    {false, "GrayWhite", CoatRegion::Leg, {0.5f, 0.05f}, "white paws", [](glm::vec3 c) { return Luma(c) > 0.85f; }},
    {false, "Cream", CoatRegion::Body, {0.5f, 0.5f}, "pale cream", [](glm::vec3 c) { return Luma(c) > 0.75f && c.r > c.b + 0.1f; }},
    {false, "RB", CoatRegion::Body, {0.5f, 0.5f}, "blue-grey", [](glm::vec3 c) { return c.b > c.r + 0.06f; }},
    {false, "Tora", CoatRegion::Body, {0.3f, 0.5f}, "brown", [](glm::vec3 c) { return c.r > c.b + 0.2f; }},
    {true, "Husky", CoatRegion::Body, {0.5f, 0.5f}, "grey back", [](glm::vec3 c) { return Luma(c) < 0.5f; }},
    {true, "Husky", CoatRegion::Body, {0.02f, 0.5f}, "white belly", [](glm::vec3 c) { return Luma(c) > 0.85f; }},
    {true, "Husky", CoatRegion::Head, {0.5f, 0.35f}, "white mask", [](glm::vec3 c) { return Luma(c) > 0.85f; }},
    {true, "Husky", CoatRegion::Head, {0.5f, 0.95f}, "grey cap", [](glm::vec3 c) { return Luma(c) < 0.6f; }},
    {true, "ShibaA", CoatRegion::Body, {0.5f, 0.5f}, "red-orange back", &Orange},
    {true, "ShibaA", CoatRegion::Muzzle, {0.5f, 0.5f}, "cream muzzle", [](glm::vec3 c) { return Luma(c) > 0.85f; }},
    {true, "ShibaA", CoatRegion::Head, {0.5f, 0.3f}, "cream cheeks", [](glm::vec3 c) { return Luma(c) > 0.8f; }},
    {true, "ShibaB", CoatRegion::Body, {0.5f, 0.5f}, "black back", [](glm::vec3 c) { return Luma(c) < 0.2f; }},
    {true, "ShibaB", CoatRegion::Leg, {0.5f, 0.5f}, "tan legs", [](glm::vec3 c) { return c.r > 0.6f && c.b < 0.4f; }},
    {true, "White", CoatRegion::Body, {0.5f, 0.5f}, "cream-white", [](glm::vec3 c) { return Luma(c) > 0.9f; }},
    {true, "Corgi", CoatRegion::Body, {0.5f, 0.5f}, "red-tan back", &Orange},
    {true, "Corgi", CoatRegion::Head, {0.5f, 0.62f}, "white blaze", [](glm::vec3 c) { return Luma(c) > 0.85f; }},
    {true, "Corgi", CoatRegion::Head, {0.3f, 0.62f}, "red beside the blaze", &Orange},
    {true, "Corgi", CoatRegion::Leg, {0.5f, 0.3f}, "white legs", [](glm::vec3 c) { return Luma(c) > 0.85f; }},
};

class CoatSpotTest : public PetFixture, public ::testing::WithParamInterface<CoatSpot> {};

// Checks in two stages. First the colour that CoatColor computes must satisfy the spot's rule,
// then the painted texture must show that same colour at the matching place. A failure in the
// first points to the pattern, a failure only in the second to the painting or the atlas mapping.
TEST_P(CoatSpotTest, TheCoatLooksLikeItsName) {
    const CoatSpot s = GetParam();
    const glm::vec3 c = CoatColor(s.dog, s.coat, s.region, s.ab);
    EXPECT_TRUE(s.holds(c)) << s.coat << ": " << s.what << " (got " << c.r << ", " << c.g << ", " << c.b << ")";
    // The material shows the same at the spot's place in its texture.
    const auto m = s.dog ? pets::DogCoat(s.coat) : pets::CatCoat(s.coat);
    // An assertion and not an expectation, because the lines below dereference the texture.
    ASSERT_TRUE(m && m->texture);
    // The spot is given within its region, running from 0 to 1 both ways, while the texture holds
    // the tiles of all regions. This turns the one into the other.
    const glm::vec2 uv = pets::AtlasUv(s.region, s.ab);
    const auto& t = *m->texture;
    // The cast cuts off the fraction, so a uv of 0.5 on a width of 256 gives column 128. A uv of
    // exactly 1 would give the width itself, one past the last column, which the clamp below
    // brings back.
    const int x = static_cast<int>(uv.x * static_cast<float>(t.Width())), y = static_cast<int>(uv.y * static_cast<float>(t.Height()));
    float nearest = 1e9f;  // over the pixel and its neighbours, the spot lying between their centres
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            // At the texture's border the clamp reads the edge pixel again instead of one outside.
            const glm::vec4 px = t.GetPixel(std::clamp(x + dx, 0, t.Width() - 1), std::clamp(y + dy, 0, t.Height() - 1));
            nearest = std::min(nearest, glm::length(glm::vec3(px) - c));
        }
    // This is a distance over all three channels together, with alpha left out. If red, green and
    // blue are off by the same amount, each may differ by about 0.035.
    EXPECT_LT(nearest, 0.06f) << "the texture does not show the coat at its spot";
}

// GoogleTest wants unique names made of letters, digits and underscores, so the description is
// cleaned and the index added. The row "red-orange back" of ShibaA becomes
// ShibaA_red_orange_back_17. The coat's name goes in as it is and must already fit.
INSTANTIATE_TEST_SUITE_P(Spots, CoatSpotTest, ::testing::ValuesIn(kSpots), [](const auto& info) {
    std::string what = info.param.what;
    for (char& ch : what)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    // The cast above matters because isalnum is undefined for a negative char.
    return std::string(info.param.coat) + "_" + what + "_" + std::to_string(info.index);
});

// Patterned coats change along the flank; plain ones hardly.
TEST_F(PetFixture, TabbiesAreStripedAndCalicoesPatched) {
    // Returns the gap between the lightest and darkest of 61 samples in a line along one flank.
    // The limits start reversed, lo at 1 and hi at 0, so the first sample replaces both.
    auto contrast = [](bool dog, const char* coat) {
        float lo = 1, hi = 0;
        for (int i = 0; i <= 60; ++i) {
            // b runs from 0.1 at i = 0 through 0.5 at i = 30 to 0.9 at i = 60, which leaves out
            // the rump and chest ends, where a coat may change for other reasons than stripes.
            const float l = Luma(CoatColor(dog, coat, CoatRegion::Body, {0.28f, 0.1f + 0.8f * static_cast<float>(i) / 60.0f}));
            lo = std::min(lo, l), hi = std::max(hi, l);
        }
        return hi - lo;
    };
    // The two limits leave a gap on purpose-free ground: a contrast between 0.12 and 0.22
    // satisfies neither list, so a coat cannot count as both striped and plain.
    for (const char* striped : {"Tora", "AS"}) EXPECT_GT(contrast(false, striped), 0.22f) << striped;
    for (const char* plain : {"Gray", "Black", "White", "RB"}) EXPECT_LT(contrast(false, plain), 0.12f) << plain;
    // Patches may lie anywhere, so a grid of 800 points is searched and one hit for each colour is
    // enough. The grid covers a from 0.1 to 0.86 and b from 0 to 0.975.
    bool white = false, orange = false, black = false;
    for (int i = 0; i < 40; ++i)
        for (int j = 0; j < 20; ++j) {
            const glm::vec3 c = CoatColor(false, "Mike", CoatRegion::Body, {0.1f + 0.8f * static_cast<float>(j) / 20.0f, static_cast<float>(i) / 40.0f});
            white |= Luma(c) > 0.9f;
            orange |= Orange(c);
            black |= Luma(c) < 0.2f;
        }
    EXPECT_TRUE(white && orange && black) << "calico: white with orange and black patches";
}

// The fur parts point into the tile of their region, so the pattern lands on the right part.
TEST_F(PetFixture, FurPartsDrawFromTheirRegionsTile) {
    const struct {
        const char* part;
        CoatRegion region;
    } parts[] = {{"torso", CoatRegion::Body}, {"skull", CoatRegion::Head},       {"leg_FL_upper_fur", CoatRegion::Leg},
                 {"tail2_fur", CoatRegion::Tail}, {"cheek_L", CoatRegion::Muzzle}, {"chestFur", CoatRegion::Chest},
                 {"ear_R_fur", CoatRegion::Ear},  {"iris_L", CoatRegion::Eye}};
    GameObject& cat = Spawn(1);
    for (const auto& p : parts) {
        auto* t = Find(cat.transform(), p.part);
        ASSERT_NE(t, nullptr) << p.part;
        const auto* r = t->Owner().GetComponent<platform::MeshRenderer>();
        ASSERT_NE(r, nullptr);
        // The tile's two opposite corners. Using them as lower and upper limits relies on AtlasUv
        // rising along both axes.
        const glm::vec2 lo = pets::AtlasUv(p.region, {0, 0}), hi = pets::AtlasUv(p.region, {1, 1});
        for (const auto& v : r->mesh->vertices) {
            // The small slack absorbs float rounding for vertices that sit exactly on the tile's
            // edge. Asserting stops at the first stray vertex instead of reporting each one of a
            // misplaced part.
            ASSERT_GE(v.uv.x, lo.x - 1e-5f) << p.part;
            ASSERT_LE(v.uv.x, hi.x + 1e-5f) << p.part;
            ASSERT_GE(v.uv.y, lo.y - 1e-5f) << p.part;
            ASSERT_LE(v.uv.y, hi.y + 1e-5f) << p.part;
        }
    }
}

// A plain TEST, since mapping a mesh needs neither an engine nor the registered assets.
TEST(FurMap, NoTriangleSmearsAcrossTheSeam) {
    // A ball mapped round its axis: the triangles behind it meet the seam.
    for (auto kind : {pets::FurMap::Kind::Ball, pets::FurMap::Kind::Around}) {
        // The 0.05 here and the map's from and to below belong together: the map's range has to
        // span the ball from end to end. Change one and the others must follow.
        platform::Mesh m = models::Sphere(0.05f, 17, 9);
        pets::FurMap map;
        map.kind = kind;
        map.region = CoatRegion::Head;
        map.from = -0.05f, map.to = 0.05f;
        pets::MapFur(m, glm::mat4(1.0f), map);
        // The width of the head's tile in atlas coordinates, so that the limit below is a share of
        // the tile and not of the whole texture.
        const float tile = pets::AtlasUv(CoatRegion::Head, {1, 0}).x - pets::AtlasUv(CoatRegion::Head, {0, 0}).x;
        for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
            float lo = 1, hi = 0;
            for (int k = 0; k < 3; ++k) {
                lo = std::min(lo, m.vertices[m.indices[i + k]].uv.x);
                hi = std::max(hi, m.vertices[m.indices[i + k]].uv.x);
            }
            // A triangle that bridged the seam would have corners near both sides of the tile, say
            // at 0.03 and 0.97 of its width, and stretch the whole coat across itself. That span
            // of 0.94 is well over the half allowed here.
            EXPECT_LT(hi - lo, tile * 0.5f) << "triangle " << i / 3;
        }
        for (const auto& v : m.vertices) EXPECT_EQ(v.color, glm::vec4(1.0f)) << "the coat gives the colour";
    }
}

// --- wear ---

struct WearKind {
    const char* name;
    // These are views into the catalogue's own strings and not copies, so the catalogue has to
    // outlive this table.
    std::vector<std::string_view> names;
    platform::Model (*model)(std::string_view);
    glm::vec3 maxSize;
};

class WearTest : public PetFixture, public ::testing::WithParamInterface<int> {};

// The order of the rows is the test parameter: 0 hats, 1 glasses, 2 backs. Both the test and its
// name generator look rows up here.
const std::vector<WearKind>& Kinds() {
    static const std::vector<WearKind> kinds = {
        {"hats", {ResData::hats.begin(), ResData::hats.end()}, &pets::HatModel, {0.25f, 0.22f, 0.25f}},
        {"glasses", {ResData::glasses.begin(), ResData::glasses.end()}, &pets::GlassesModel, {0.16f, 0.08f, 0.16f}},
        {"backs", {ResData::backs.begin(), ResData::backs.end()}, &pets::WingsModel, {0.4f, 0.2f, 0.12f}},
    };
    return kinds;
}

TEST_P(WearTest, EachItemIsAModelOfItsOwnAndFitsAPet) {
    const WearKind& kind = Kinds()[static_cast<size_t>(GetParam())];
    std::set<std::tuple<int, int, int, int, int>> seen;
    for (std::string_view name : kind.names) {
        const platform::Model m = kind.model(name);
        ASSERT_FALSE(m.parts.empty()) << kind.name << " " << name << " has nothing to show";
        // Besides catching empty parts, this guarantees there are vertices to divide by when the
        // mean colour is taken below.
        for (const auto& p : m.parts) ASSERT_GT(p.mesh->TriangleCount(), 0) << name;
        const glm::vec3 size = m.ComputeBounds().Size();
        EXPECT_LT(size.x, kind.maxSize.x) << name;
        EXPECT_LT(size.y, kind.maxSize.y) << name;
        EXPECT_LT(size.z, kind.maxSize.z) << name;
        // Shape and colour together: no two items alike.
        glm::vec3 colour(0);
        int verts = 0;
        for (const auto& p : m.parts)
            for (const auto& v : p.mesh->vertices) colour += glm::vec3(v.color), ++verts;
        colour /= static_cast<float>(verts);
        // Truncating to whole steps makes near-equal items collide: sizes in steps of 0.002, the
        // mean colour in steps of 0.02. Widths of 0.123 and 0.1239 both give 61. Depth is not in
        // the key, so two items that differ only in depth count as alike.
        const auto key = std::make_tuple(static_cast<int>(size.x * 500), static_cast<int>(size.y * 500), static_cast<int>(colour.r * 50),
                                         static_cast<int>(colour.g * 50), static_cast<int>(colour.b * 50));
        // insert reports false when the key is already there. The set is new for each kind, so a
        // hat is compared only with other hats.
        EXPECT_TRUE(seen.insert(key).second) << name << " looks like another of the " << kind.name;
    }
}

// Range leaves out its upper end, so this gives 0, 1 and 2. A new row in Kinds() is tested only
// once the bound is raised too.
INSTANTIATE_TEST_SUITE_P(Kinds, WearTest, ::testing::Range(0, 3), [](const auto& info) { return std::string(Kinds()[static_cast<size_t>(info.param)].name); });

TEST_F(PetFixture, WornItemsHangOnTheirPointsAndWingsCarryTheirAnimator) {
    GameObject& pet = Spawn(4);
    auto* body = pet.GetComponent<CatBody>();
    body->SetHat(36);
    body->SetGlass(0);
    body->SetBack(15);
    EXPECT_EQ(body->hatParent->ChildCount(), 1);
    EXPECT_EQ(body->glassParent->ChildCount(), 1);
    ASSERT_EQ(body->backParent->ChildCount(), 1);
    // Equality alone would also hold if both sides were null, which is why the next line checks
    // the pointer itself.
    EXPECT_EQ(body->wingAnim, body->backParent->GetChild(0)->Owner().GetComponent<platform::Animator>());
    ASSERT_NE(body->wingAnim, nullptr);
    // The wings' bones are their own: the pet's motions still find theirs.
    auto* anim = pet.GetComponent<platform::Animator>();
    // The wings sit below the pet in the same tree and have an Animator of their own, so the pet
    // is driven only after they are on.
    anim->SetTrigger(CatAnim::SIT);
    Run(1.0f);
    EXPECT_TRUE(anim->CurrentStateIs(CatAnim::SIT));
}

}  // namespace
}  // namespace purr::testing
