// The renderer on a real GL driver (skipped when there is no display; run under xvfb-run): shadows
// on the floor, depth and face order, batching that draws the same picture with fewer draws, the
// same shaders on OpenGL ES 3.0, particles and blob shadows, icons drawn from models (made on
// demand too), and a texture replaced at a new size.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/input/Input.h"
#include "platform/render/GlContext.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Model.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Texture.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Engine.h"
#include "platform/ui/GameView.h"
#include "platform/ui/Widget.h"

using namespace purr::platform;

namespace {

// Small, because whole pictures are read back and some tests draw hundreds of frames.
constexpr glm::ivec2 kSize{320, 240};

// A cube of `size` with its faces wound outwards.
std::shared_ptr<Mesh> Cube(float size) {
    auto m = std::make_shared<Mesh>();
    const float h = size * 0.5f;
    const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    // Each face gets four vertices of its own, so that its normal is not shared round an edge. The
    // cube has 24 vertices and 12 triangles, and the triangle counts checked further down rely on
    // the 12.
    for (const glm::vec3& n : normals) {
        // Any unit vector lying in the face will do for u. The y axis serves four faces but is
        // parallel to the normal of the top and bottom, which take the x axis instead. For the
        // top, u is (1, 0, 0) and v comes out as (0, 0, -1).
        const glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(n.y, 0, 0) : glm::vec3(0, 1, 0);
        const glm::vec3 v = glm::cross(n, u);  // cross(u, v) = n
        // Index of the face's first vertex: 0, 4, 8 and so on. It must be read before the four are
        // added.
        const auto base = static_cast<std::uint32_t>(m->vertices.size());
        for (glm::vec2 c : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)})
            m->vertices.push_back(Vertex{(n + u * c.x + v * c.y) * h, n});
        // Two triangles share the diagonal from the first corner to the third; for base 4 they are
        // 4, 5, 6 and 4, 6, 7. Both run counter-clockwise seen from outside, which face culling
        // depends on.
        m->indices.insert(m->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    m->RecalculateBounds();
    return m;
}

// Holds ints, not bytes, so that sums can pass 255 and margins such as g + 80 do not wrap.
struct Rgb {
    int r, g, b;
    int Sum() const { return r + g + b; }
};

// Expects four bytes a pixel with the top row first, which matches WorldToScreenPoint. In a 320 by
// 240 picture the point (160, 120) starts at byte (120 * 320 + 160) * 4 = 154240. A point off the
// picture is clamped and reads the nearest edge pixel, so a bad projection gives a wrong colour
// and not a bad read.
Rgb PixelAt(const std::vector<std::uint8_t>& rgba, glm::ivec2 size, glm::vec2 p) {
    const int x = std::clamp(static_cast<int>(p.x), 0, size.x - 1), y = std::clamp(static_cast<int>(p.y), 0, size.y - 1);
    const std::uint8_t* px = &rgba[(static_cast<std::size_t>(y) * size.x + x) * 4];
    return {px[0], px[1], px[2]};
}

class GlRenderTest : public ::testing::TestWithParam<GlApi> {
protected:
    ManualClock clock;
    Engine engine{clock, 1};
    // Empty until SetUp makes it, and still empty when the test is skipped. As the last member it
    // is destroyed before the engine.
    std::unique_ptr<Renderer> renderer;

    // The shared context has to exist before the renderer is created. Having no context only skips
    // the test, but a context on which no renderer can be made is a failure.
    void SetUp() override {
        std::string why;
        if (!GlContext::Shared(GetParam(), &why)) GTEST_SKIP() << why;
        renderer = Renderer::Create(&why);
        ASSERT_NE(renderer, nullptr) << why;
        // Keeps the GLES run from passing on a desktop context, or the other way round.
        ASSERT_EQ(renderer->IsGles(), GetParam() == GlApi::Es) << renderer->Description();
        Input::Of(engine).SetScreenSize(glm::vec2(kSize));
    }

    Camera& MakeCamera(glm::vec3 at, glm::vec3 target) {
        GameObject& o = engine.CreateGameObject("Main Camera");
        o.SetTag("MainCamera");
        o.transform().SetPosition(at);
        o.transform().LookAt(target);
        return o.AddComponent<Camera>();
    }
    // The angles are in degrees, and a pitch of 90 points the light straight down. The strength of
    // 0.8 makes shaded floor dark enough for the tests that ask for less than 75 percent of the
    // lit floor's brightness.
    void MakeSun(glm::vec3 euler) {
        GameObject& o = engine.CreateGameObject("Sun");
        o.transform().SetEulerAngles(euler);
        o.AddComponent<Light>().shadowStrength = 0.8f;
    }
    // Every call builds a mesh of its own, so boxes that end up in one batch share only their
    // material.
    MeshRenderer& MakeBox(glm::vec3 at, float size, MaterialRef material) {
        GameObject& o = engine.CreateGameObject("Box");
        o.transform().SetPosition(at);
        return o.AddComponent<MeshRenderer>(Cube(size), std::move(material));
    }
    // A picture over the whole screen, for the texture tests.
    GameObject& MakePicture(std::shared_ptr<Texture> texture) {
        GameObject& o = engine.CreateGameObject("picture");
        auto& image = o.AddComponent<Image>();
        image.rect = RectLayout::Fill();
        image.sprite = std::move(texture);
        return o;
    }
    // The screen's centre as the widgets draw it.
    Rgb DrawnCentre(GameView& view) {
        // Everything here goes through the view's renderer, not the fixture's. The pixels are read
        // before EndOffscreen, while the offscreen picture is still the target.
        EXPECT_TRUE(view.renderer().BeginOffscreen(kSize, 0));
        view.Draw(engine, glm::vec2(kSize), kSize);
        auto px = view.renderer().ReadPixels(kSize);
        view.renderer().EndOffscreen();
        return PixelAt(px, kSize, glm::vec2(kSize) * 0.5f);
    }
    // Draws the scene once as it stands, without stepping the engine, and returns its pixels. The
    // counts of that frame go to stats if the caller gives one.
    std::vector<std::uint8_t> Draw(FrameStats* stats = nullptr) {
        EXPECT_TRUE(renderer->BeginOffscreen(kSize, 0));
        const FrameStats s = renderer->DrawScene(engine, kSize);
        if (stats) *stats = s;
        auto pixels = renderer->ReadPixels(kSize);
        renderer->EndOffscreen();
        return pixels;
    }
};

TEST_P(GlRenderTest, ABoxCastsItsShadowOnTheFloorAndHidesWhatIsBehindIt) {
    Camera& cam = MakeCamera({0, 3, -4}, {0, 0, 0});
    MakeSun({90, 0, 0});  // straight down
    // The unit cube is stretched to 12 by 12 and sunk by half its height, so its top is the floor
    // at y = 0.
    MakeBox({0, -0.5f, 0}, 1.0f, MakeMaterial(Color{0.9f, 0.9f, 0.9f, 1})).transform().SetLocalScale({12, 1, 12});
    MakeBox({0, 1.0f, 0}, 0.6f, MakeMaterial(Color{0.9f, 0.1f, 0.1f, 1}));
    // A one-sided card facing up, mirrored by its scale: it must still show its face.
    auto card = std::make_shared<Mesh>();
    for (glm::vec3 p : {glm::vec3(-0.3f, 0, -0.3f), glm::vec3(-0.3f, 0, 0.3f), glm::vec3(0.3f, 0, 0.3f), glm::vec3(0.3f, 0, -0.3f)})
        card->vertices.push_back(Vertex{p, {0, 1, 0}});
    // Wound to face up, with a single side: seen from below, or with its winding reversed, it is
    // culled.
    card->indices = {0, 1, 2, 0, 2, 3};
    card->RecalculateBounds();
    GameObject& mirrored = engine.CreateGameObject("Card");
    mirrored.transform().SetPosition({-1.5f, 0.3f, 0});
    // A negative scale on one axis reverses the winding on the screen, so the renderer has to swap
    // which side counts as the front for this object.
    mirrored.transform().SetLocalScale({-1, 1, 1});
    // Casts nothing, so that the only shadow on the floor is the box's.
    mirrored.AddComponent<MeshRenderer>(card, MakeMaterial(Color{0.1f, 0.2f, 0.9f, 1})).castShadows = false;
    const auto px = Draw();

    auto at = [&](glm::vec3 world) { return PixelAt(px, kSize, glm::vec2(cam.WorldToScreenPoint(world, glm::vec2(kSize)))); };
    // The sight line to the origin passes below the box: at the box's near face it is 0.225 high,
    // and the box begins at 0.7. So the first sample is floor in shadow, not the box's side. The
    // third lies on the box's top face, at 1.0 + 0.3.
    const Rgb shaded = at({0, 0, 0}), lit = at({1.5f, 0, 0}), box = at({0, 1.3f, -0.1f}), sky = PixelAt(px, kSize, {5, 2});
    EXPECT_LT(shaded.Sum(), lit.Sum() * 0.75) << "no shadow under the box";
    EXPECT_GT(box.r, box.g + 80) << "the box's top is not drawn in front";
    EXPECT_GT(sky.b, sky.r) << "no sky at the top";
    const Rgb face = at({-1.5f, 0.3f, 0});
    EXPECT_GT(face.b, face.r + 80) << "a mirrored card lost its face";
}

TEST_P(GlRenderTest, BatchingMergesDrawsOfOneMaterialAndDrawsTheSamePicture) {
    MakeCamera({0, 6, -7}, {0, 0, 0});
    MakeSun({55, 30, 0});
    auto grass = MakeMaterial(Color{0.48f, 0.78f, 0.42f, 1});
    auto wood = MakeMaterial(Color{0.7f, 0.5f, 0.3f, 1});
    MakeBox({0, -0.5f, 0}, 1.0f, grass).transform().SetLocalScale({12, 1, 12});
    for (int i = 0; i < 60; ++i) {
        // Ten boxes to a row and six rows, 0.8 apart; box 23 is in column 3 of row 2, at x = -1.1
        // and z = -0.4. Every third box is grass like the floor, which leaves two materials: 21
        // things of grass and 40 of wood.
        MeshRenderer& r = MakeBox({-3.5f + (i % 10) * 0.8f, 0.3f, -2.0f + (i / 10) * 0.8f}, 0.4f, i % 3 ? wood : grass);
        // Each box is turned differently, so a batch that mixed up or dropped a transform would
        // show in the picture.
        r.transform().SetEulerAngles({0, static_cast<float>(i) * 13.0f, 0});
    }
    FrameStats unbatched, batched;
    renderer->SetBatching(false);
    const auto before = Draw(&unbatched);
    renderer->SetBatching(true);
    const auto after = Draw(&batched);

    // Sixty boxes and the floor, each with a draw of its own.
    EXPECT_GE(unbatched.drawCalls, 61);
    EXPECT_LE(batched.drawCalls, 4);  // grass, wood, sky, and nothing else to draw
    EXPECT_EQ(batched.triangles, unbatched.triangles);
    // Counts single colour bytes that differ by more than 8, which leaves room for rounding along
    // edges. Of the 307200 bytes fewer than 307 may do so.
    int differing = 0;
    for (std::size_t i = 0; i < before.size(); ++i) differing += std::abs(int(before[i]) - int(after[i])) > 8;
    EXPECT_LT(differing, static_cast<int>(before.size() / 1000)) << "batched picture differs";
}

// What has kept its place a while is merged and its shadow kept from frame to frame; a caster that
// moves after that, or a sun that turns, must show at once where things now are.
TEST_P(GlRenderTest, AThingMovedAfterStandingStillIsDrawnAndShadowedWhereItNowStands) {
    Camera& cam = MakeCamera({0, 3, -4}, {0, 0, 0});
    MakeSun({90, 0, 0});  // straight down
    GameObject& sun = *engine.Find("Sun");
    MakeBox({0, -0.5f, 0}, 1.0f, MakeMaterial(Color{0.9f, 0.9f, 0.9f, 1})).transform().SetLocalScale({12, 1, 12});
    auto red = MakeMaterial(Color{0.9f, 0.1f, 0.1f, 1});
    Transform& mover = MakeBox({-1.2f, 1.0f, 0}, 0.6f, red).transform();
    MakeBox({1.6f, 1.0f, 1.5f}, 0.6f, red);  // its batch mate, which stays
    // Standing still is counted in drawn frames here, as the engine is not stepped. Eighty must
    // stay above the number the renderer waits for before it merges things and keeps their shadow.
    // The last frame's counts are returned.
    auto settle = [&] {
        FrameStats s;
        for (int i = 0; i < 80; ++i) Draw(&s);
        return s;
    };
    auto floorAt = [&](const std::vector<std::uint8_t>& px, glm::vec3 world) {
        return PixelAt(px, kSize, glm::vec2(cam.WorldToScreenPoint(world, glm::vec2(kSize)))).Sum();
    };
    const FrameStats settled = settle();
    EXPECT_EQ(settled.shadowReused, 1) << "the still casters' shadow was drawn again every frame";
    // The first two lie under the box's two places. The third is clear of both boxes' shadows in
    // every case, so it serves as the measure of lit floor.
    const glm::vec3 oldFloor{-1.2f, 0, 0}, newFloor{0, 0, 0}, litFloor{1.5f, 0, -1.0f};
    const auto before = Draw();
    ASSERT_LT(floorAt(before, oldFloor), floorAt(before, litFloor) * 0.75) << "no shadow under the box at first";

    struct Case {
        const char* what;
        std::function<void()> change;
        glm::vec3 shaded, lit;
    };
    // The cases run in order and build on each other: the box is back at x = -1.2 when the sun
    // turns. The light then comes down at 35 degrees along +x, which moves the shadow by about
    // 1.43 for each metre of height. It covers x from about -0.5 to 0.96, so -0.2 is shaded and
    // the old place is lit.
    const Case cases[] = {
        {"the box moved", [&] { mover.SetPosition({0, 1.0f, 0}); }, newFloor, oldFloor},
        {"the box moved back", [&] { mover.SetPosition({-1.2f, 1.0f, 0}); }, oldFloor, newFloor},
        // A sun from the side throws the box's shadow off the floor under it.
        {"the sun turned", [&] { sun.transform().SetEulerAngles({35, 90, 0}); }, {-0.2f, 0, 0}, oldFloor},
    };
    for (const Case& c : cases) {
        c.change();
        for (int frames : {1, 80}) {  // at once, and after it has stood still long enough to be kept again
            std::vector<std::uint8_t> px;
            // Only the last picture is kept: with 1 it is the very first frame after the change.
            for (int i = 0; i < frames; ++i) px = Draw();
            // Compared with lit floor in the same picture, because a lower sun changes the
            // brightness of the whole floor.
            EXPECT_LT(floorAt(px, c.shaded), floorAt(px, litFloor) * 0.75) << c.what << ", frame " << frames << ": no shadow where it falls now";
            EXPECT_GT(floorAt(px, c.lit), floorAt(px, litFloor) * 0.9) << c.what << ", frame " << frames << ": a shadow left behind";
        }
    }
    const auto last = Draw();
    const Rgb top = PixelAt(last, kSize, glm::vec2(cam.WorldToScreenPoint({-1.2f, 1.3f, -0.1f}, glm::vec2(kSize))));
    EXPECT_GT(top.r, top.g + 80) << "the box is not drawn where it stands";
}

// Moving batches hold only what their pass sees: a box out of the camera's sight is not drawn, yet
// its shadow still falls where the camera looks, and its batch mate in sight is drawn.
TEST_P(GlRenderTest, AMovingBoxOutOfSightStillCastsItsShadowIntoView) {
    Camera& cam = MakeCamera({0, 3, -4}, {0, 0, 0});
    MakeSun({90, 0, 0});  // straight down
    MakeBox({0, -0.5f, 0}, 1.0f, MakeMaterial(Color{0.9f, 0.9f, 0.9f, 1})).transform().SetLocalScale({12, 1, 12});
    auto red = MakeMaterial(Color{0.9f, 0.1f, 0.1f, 1});
    // Its shadow falls straight down onto the origin, reaching 0.4 to each side.
    Transform& above = MakeBox({0, 6.0f, 0}, 0.8f, red).transform();  // over the camera's top edge
    Transform& inSight = MakeBox({1.6f, 0.4f, -0.5f}, 0.6f, red).transform();
    auto floorAt = [&](const std::vector<std::uint8_t>& px, glm::vec3 world) {
        return PixelAt(px, kSize, glm::vec2(cam.WorldToScreenPoint(world, glm::vec2(kSize)))).Sum();
    };
    // Tests the bottom of the box, its lowest part. That point is still about 1.6 in front of the
    // camera, so a negative y really means above the picture and not behind the eye.
    ASSERT_LT(cam.WorldToScreenPoint(above.Position() - glm::vec3(0, 0.4f, 0), glm::vec2(kSize)).y, 0.0f)
        << "the box above must be out of sight for this test";
    for (int frame = 0; frame < 3; ++frame) {  // both keep moving, so they stay in a moving batch
        // The shift is 0.02 at most, so the origin stays well inside the shadow in each frame.
        above.SetPosition({0.01f * frame, 6.0f, 0});
        inSight.SetPosition({1.6f, 0.4f, -0.5f + 0.01f * frame});
        FrameStats stats;
        const auto px = Draw(&stats);
        EXPECT_LT(floorAt(px, {0, 0, 0}), floorAt(px, {-1.5f, 0, 1.0f}) * 0.75) << "frame " << frame << ": the shadow of the box above is lost";
        const Rgb box = PixelAt(px, kSize, glm::vec2(cam.WorldToScreenPoint(inSight.Position() + glm::vec3(0, 0.3f, 0), glm::vec2(kSize))));
        EXPECT_GT(box.r, box.g + 80) << "frame " << frame << ": the box in sight is not drawn";
        // Twelve for the floor and twelve for the box. The count covers what the camera's view
        // draws, so neither the shadow pass nor the sky may add to it.
        EXPECT_EQ(stats.triangles, 24) << "frame " << frame << ": the floor and the box in sight, not the one above";
    }
}

// Each material draws with the parts of the lit shader it needs: its texture, its own colour when
// unlit, the fog over it when the scene has fog.
TEST_P(GlRenderTest, EachMaterialShowsItsTextureColourAndFog) {
    Camera& cam = MakeCamera({0, 0.5f, -3}, {0, 0.5f, 0});
    // A black background means that a box which is not drawn reads as zero and fails all the
    // cases.
    cam.clearFlags = CameraClear::SolidColor;
    cam.backgroundColor = Color{0, 0, 0, 1};
    MakeSun({50, 20, 0});
    auto unlit = MakeMaterial(Color{0.2f, 0.4f, 0.6f, 1});
    unlit->lit = false;
    auto textured = MakeMaterial(Color{1, 1, 1, 1});
    textured->lit = false;
    std::vector<std::uint8_t> texels;
    // All four texels are alike, so filtering and the way the texture lies on the face cannot
    // change the colour read. The material is white, which leaves the texels as they are.
    for (int k = 0; k < 4; ++k) texels.insert(texels.end(), {200, 30, 40, 255});
    textured->texture = std::make_shared<Texture>(2, 2, texels);
    auto lit = MakeMaterial(Color{0.2f, 0.8f, 0.3f, 1});
    struct Case {
        const char* what;
        MaterialRef material;
        bool fog;
        Rgb expected;
    };
    // An unlit colour reaches the screen unchanged: 0.2, 0.4 and 0.6 times 255 are 51, 102 and
    // 153. The fogged box is green and lit, but must show nothing except the fog's colour.
    const Case cases[] = {
        {"unlit", unlit, false, {51, 102, 153}},
        {"textured", textured, false, {200, 30, 40}},
        {"in fog", lit, true, {232, 246, 255}},  // wholly in the fog past its end
    };
    MeshRenderer& box = MakeBox({0, 0.5f, 0}, 1.0f, unlit);
    for (const Case& c : cases) {
        // The same box takes each material in turn, so the renderer has to follow a change of
        // material on an object it has already drawn.
        box.material = c.material;
        RenderSettings& look = RenderSettings::Of(engine);
        // Set in every round, as the settings belong to the engine and would carry over. The box's
        // front is 2.5 from the camera, well past the fog's end at 1.
        look.fog = c.fog;
        look.fogStart = 0.5f;
        look.fogEnd = 1.0f;
        const auto px = Draw();
        const Rgb got = PixelAt(px, kSize, glm::vec2(kSize) * 0.5f);
        EXPECT_NEAR(got.r, c.expected.r, 2) << c.what;
        EXPECT_NEAR(got.g, c.expected.g, 2) << c.what;
        EXPECT_NEAR(got.b, c.expected.b, 2) << c.what;
    }
}

TEST_P(GlRenderTest, ParticlesAndBlobShadowsShow) {
    Camera& cam = MakeCamera({0, 1.5f, -3}, {0, 0.5f, 0});
    cam.clearFlags = CameraClear::SolidColor;
    cam.backgroundColor = Color{0, 0, 0, 1};
    MakeBox({0, -0.5f, 0}, 1.0f, MakeMaterial(Color{1, 1, 1, 1})).transform().SetLocalScale({12, 1, 12});
    GameObject& pet = engine.CreateGameObject("Pet");
    pet.transform().SetPosition({0, 0.05f, 0});
    // The pet has no mesh and the test makes no sun, so the dark patch beneath it can only be the
    // blob.
    pet.AddComponent<BlobShadow>().radius = 0.5f;
    const auto plain = Draw();

    GameObject& fxObject = engine.CreateGameObject("Stars");
    fxObject.transform().SetPosition({0, 0.9f, 0});
    auto& fx = fxObject.AddComponent<ParticleEffect>();
    fx.settings = ParticleSettings::Stars();
    // Particles appear as the engine steps, not when a frame is drawn, so some time has to pass
    // first.
    for (int i = 0; i < 10; ++i) engine.Step(1.0f / 60.0f);
    ASSERT_FALSE(fx.Particles().empty());
    const auto withStars = Draw();

    const Rgb under = PixelAt(plain, kSize, glm::vec2(cam.WorldToScreenPoint({0, 0, 0}, glm::vec2(kSize))));
    const Rgb beside = PixelAt(plain, kSize, glm::vec2(cam.WorldToScreenPoint({1.2f, 0, 0}, glm::vec2(kSize))));
    EXPECT_LT(under.Sum(), beside.Sum() - 60) << "no blob shadow";
    // Counts pixels that are yellow now and were not in the picture without stars, so that nothing
    // already in the scene is taken for a star.
    int yellow = 0;
    for (std::size_t i = 0; i < withStars.size(); i += 4)
        yellow += withStars[i] > 150 && withStars[i + 1] > 120 && withStars[i + 2] < 110 &&
                  !(plain[i] > 150 && plain[i + 1] > 120 && plain[i + 2] < 110);
    EXPECT_GT(yellow, 40) << "no stars drawn";
}

TEST_P(GlRenderTest, IconsAreDrawnFromTheModelOnFirstUse) {
    auto model = std::make_shared<Model>();
    model->AddPart("ball", -1, Cube(0.3f), MakeMaterial(Color{0.9f, 0.15f, 0.1f, 1}));
    std::string why;
    auto view = GameView::Create(1.0f, &why);
    ASSERT_NE(view, nullptr) << why;
    GameObject& o = engine.CreateGameObject("icon");
    auto& image = o.AddComponent<Image>();
    image.rect = RectLayout::Fill();
    image.sprite = Texture::Icon(model, 128);
    // A single frame is drawn, so the icon has to be made from the model and shown within that
    // same frame.
    ASSERT_TRUE(view->renderer().BeginOffscreen(kSize, 0));
    view->Draw(engine, glm::vec2(kSize), kSize);
    const auto px = view->renderer().ReadPixels(kSize);
    view->renderer().EndOffscreen();
    const Rgb centre = PixelAt(px, kSize, glm::vec2(kSize) * 0.5f);
    // The model does not reach the corner, so what shows there is the view's background behind the
    // icon; an opaque icon would cover it.
    const Rgb corner = PixelAt(px, kSize, {3, 3});
    EXPECT_GT(centre.r, centre.g + 60) << "the model is missing from its icon";
    EXPECT_GT(corner.b, corner.r) << "the icon's background is not see-through";
}

TEST_P(GlRenderTest, AnIconMadeOnDemandIsDrawnFromItsModelAndLetsItGo) {
    // Watches the model without keeping it alive, so that the last check can tell whether anything
    // else still holds it.
    std::weak_ptr<const Model> made;
    int makes = 0;
    auto source = std::make_shared<IconSource>();
    // Hands over the only owning pointer and counts its calls. It refers to locals of this test,
    // so it must not be called after they are gone.
    source->make = [&] {
        ++makes;
        auto model = std::make_shared<Model>();
        model->AddPart("ball", -1, Cube(0.3f), MakeMaterial(Color{0.9f, 0.15f, 0.1f, 1}));
        made = model;
        return std::shared_ptr<const Model>(model);
    };
    // Created without pixels: its picture comes from the source set on the next line.
    auto icon = std::make_shared<Texture>(128, 128, std::vector<std::uint8_t>{});
    icon->icon = source;
    std::string why;
    auto view = GameView::Create(1.0f, &why);
    ASSERT_NE(view, nullptr) << why;
    GameObject& o = engine.CreateGameObject("icon");
    auto& image = o.AddComponent<Image>();
    image.rect = RectLayout::Fill();
    image.sprite = icon;
    EXPECT_EQ(makes, 0) << "made before anything showed it";
    std::vector<std::uint8_t> px;
    // The first frame makes the model and draws the icon. The second has to show the finished
    // texture without calling make again.
    for (int frame = 0; frame < 2; ++frame) {
        ASSERT_TRUE(view->renderer().BeginOffscreen(kSize, 0));
        view->Draw(engine, glm::vec2(kSize), kSize);
        px = view->renderer().ReadPixels(kSize);
        view->renderer().EndOffscreen();
    }
    const Rgb centre = PixelAt(px, kSize, glm::vec2(kSize) * 0.5f);
    EXPECT_GT(centre.r, centre.g + 60) << "the model is missing from its icon";
    EXPECT_EQ(makes, 1) << "drawn once, then shown from the texture";
    // Expired means that the texture, the source and the view have all let go of the model,
    // although all three are still alive.
    EXPECT_TRUE(made.expired()) << "the model outlived its drawing";
}

// The font atlas changes size as characters join: the same texture, new pixels, drawn at once.
TEST_P(GlRenderTest, ATextureReplacedAtANewSizeShowsItsNewPixels) {
    auto solid = [](int side, std::uint8_t r, std::uint8_t g) {
        std::vector<std::uint8_t> px;
        for (int i = 0; i < side * side; ++i) px.insert(px.end(), {r, g, 0, 255});
        return px;
    };
    auto texture = std::make_shared<Texture>(2, 2, solid(2, 230, 0));
    std::string why;
    auto view = GameView::Create(1.0f, &why);
    ASSERT_NE(view, nullptr) << why;
    MakePicture(texture);
    auto draw = [&] { return DrawnCentre(*view); };
    const Rgb before = draw();
    EXPECT_GT(before.r, before.g + 150);
    // The id stays the same through the change, so a renderer that looked only at the id would go
    // on showing the old upload.
    const std::uint64_t id = texture->Id();
    // Grows from 2 by 2 to 4 by 4, so the GPU's storage has to change size as well as content. The
    // picture goes from red to green, which makes a stale upload easy to tell.
    texture->Replace(4, 4, solid(4, 0, 230));
    EXPECT_EQ(texture->Id(), id);
    EXPECT_EQ(texture->Width(), 4);
    const Rgb after = draw();
    EXPECT_GT(after.g, after.r + 150) << "the old picture is still drawn";
}

TEST_P(GlRenderTest, ADeferredPictureIsShadedOnceWhenFirstDrawn) {
    int shaded = 0;
    // Called once for each pixel, with a colour in the range 0 to 1. It counts its calls in a
    // local of the test.
    auto texture = Texture::Deferred(2, 2, [&shaded](float, float) {
        ++shaded;
        return glm::vec4(0.0f, 0.9f, 0.0f, 1.0f);
    });
    EXPECT_EQ(shaded, 0) << "shaded before anything asked for it";
    std::string why;
    auto view = GameView::Create(1.0f, &why);
    ASSERT_NE(view, nullptr) << why;
    MakePicture(texture);
    // The second frame has to reuse the pixels of the first: 2 by 2 makes 4 calls, and shading
    // again would make 8.
    for (int frame = 0; frame < 2; ++frame) {
        const Rgb centre = DrawnCentre(*view);
        EXPECT_GT(centre.g, centre.r + 150) << "frame " << frame << ": the picture is not drawn with its pixels";
    }
    EXPECT_EQ(shaded, 4) << "each pixel is shaded once, on the first draw";
}

TEST_P(GlRenderTest, APictureKeptOnTheGpuIsStillDrawnAfterLongUnusedWithoutItsPixels) {
    std::vector<std::uint8_t> red;
    for (int i = 0; i < 4; ++i) red.insert(red.end(), {230, 0, 0, 255});
    auto texture = std::make_shared<Texture>(2, 2, std::move(red));
    // Exempts the texture from being dropped from the GPU after a long time unused.
    texture->keepOnGpu = true;
    std::string why;
    auto view = GameView::Create(1.0f, &why);
    ASSERT_NE(view, nullptr) << why;
    GameObject& o = MakePicture(texture);
    auto draw = [&] { return DrawnCentre(*view); };
    EXPECT_GT(draw().r, 150);
    // Swapping with an empty vector also frees the memory, which clear would not promise. It must
    // come after the first draw, which uploads the pixels; from here on the GPU has the only copy.
    std::vector<std::uint8_t>().swap(texture->Pixels());  // as the font atlas does once uploaded
    o.SetActive(false);
    // The picture is inactive, so these frames pass without using its texture. They only need to
    // be counted, hence the tiny size. Their number must stay above the limit after which the
    // renderer forgets an unused texture.
    for (int frame = 0; frame < 400; ++frame) view->Draw(engine, glm::vec2(8, 8), glm::ivec2(8, 8));
    o.SetActive(true);
    const Rgb after = draw();
    EXPECT_GT(after.r, after.g + 150) << "the only copy of the picture was forgotten";
}

// Every test runs once on each API. If one of them is not available, SetUp skips that half and the
// other still runs.
INSTANTIATE_TEST_SUITE_P(Apis, GlRenderTest, ::testing::Values(GlApi::Desktop, GlApi::Es),
                         [](const auto& info) { return info.param == GlApi::Es ? "GLES3" : "GL33"; });

}  // namespace
