// The shape library: every primitive is closed, faces outwards, has unit normals that agree with
// its faces and encloses the volume its measures promise; models keep their named bones.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <string>
#include <tuple>

#include "content/models/Icons.h"
#include "content/models/Models.h"
#include "content/models/Primitives.h"
#include "platform/render/MeshRenderer.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Engine.h"

using namespace purr::models;
using purr::platform::Mesh;

namespace {

// A float, so expected volumes worked out in double still carry its rounding, about 3e-8 of the
// value. The tightest tolerance used together with it is 1e-4, far above that.
constexpr float kPi = std::numbers::pi_v<float>;

// Signed volume by the divergence theorem: positive when the faces point outwards.
double SignedVolume(const Mesh& m) {
    double v = 0;
    // Written as `i + 2 < size` because the size is unsigned: `size - 2` would wrap round for an
    // empty mesh.
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const glm::dvec3 a(m.vertices[m.indices[i]].position), b(m.vertices[m.indices[i + 1]].position),
            c(m.vertices[m.indices[i + 2]].position);
        // Each triangle and the origin span a tetrahedron with this signed volume; corners at 1 on
        // the x, y and z axes give 1/6. What lies outside the shape cancels out between near and
        // far faces, so the sum means something only for a closed mesh.
        v += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return v;
}

// Every edge, by corner positions, is walked once each way: no holes, no flipped triangles.
bool ClosedAndConsistent(const Mesh& m, std::string* why) {
    using Key = std::tuple<long, long, long>;
    // Corners are compared by place, not by index, since a hard edge has several vertices at one
    // spot with different normals. Rounding to a grid of 1e-4 (0.5 becomes 5000) makes them one;
    // corners closer together than that may merge too.
    auto key = [](const glm::vec3& p) {
        return Key{std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4)};
    };
    std::map<std::pair<Key, Key>, int> edges;
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3)
        for (int k = 0; k < 3; ++k) {
            // The modulo closes the triangle: k = 0, 1, 2 gives the edges 0-1, 1-2 and 2-0, in
            // winding order.
            const Key a = key(m.vertices[m.indices[i + k]].position), b = key(m.vertices[m.indices[i + (k + 1) % 3]].position);
            // Triangles may shrink to a line where corners meet in one point; an edge of no length
            // has no direction to count.
            if (a == b) continue;
            ++edges[{a, b}];
        }
    for (const auto& [edge, count] : edges) {
        const auto back = edges.find({edge.second, edge.first});
        // Two neighbours that face the same way walk their shared edge in opposite directions,
        // once each. A hole leaves the way back at 0, and a flipped triangle gives 2 one way and 0
        // the other.
        if (count != 1 || back == edges.end() || back->second != 1) {
            *why = "an edge is walked " + std::to_string(count) + " times one way and " +
                   std::to_string(back == edges.end() ? 0 : back->second) + " the other";
            return false;
        }
    }
    return true;
}

// A box grown round an inner box by a ball of radius r.
double RoundedBoxVolume(glm::dvec3 size, double r) {
    // The inner box, a slab of thickness r on each face, quarter cylinders along the edges (four
    // to a direction make one whole) and eight corners that make one ball. Size 1, 2, 3 with r =
    // 0.2 has an inner box of 0.6, 1.6, 2.6 and gives about 5.80, against 6 for the sharp box.
    // With r at half of every side only the ball is left.
    const glm::dvec3 in = size - 2.0 * r;
    return in.x * in.y * in.z + 2 * r * (in.x * in.y + in.y * in.z + in.x * in.z) + kPi * r * r * (in.x + in.y + in.z) +
           4.0 / 3.0 * kPi * r * r * r;
}

struct Case {
    std::string name;
    std::function<Mesh()> make;
    // Zero or less leaves the volume unchecked beyond being positive, as for the heart.
    double volume;     // what the measures promise
    double tolerance;  // share of it a low-poly shape may miss
    // The full extent along x, y and z; an axis given as 0 is not checked.
    glm::vec3 size;
};

TEST(PrimitivesTest, ShapesAreClosedFaceOutwardsAndHoldTheirVolume) {
    const std::vector<glm::vec2> square{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    // The same square with its corners in reverse, so the extrusion has to face outwards whichever
    // way the outline runs.
    const std::vector<glm::vec2> clockwiseSquare(square.rbegin(), square.rend());
    const auto star = StarOutline(5, 1.0f, 0.45f);
    // Two sides of 1 and 0.45 with 36 degrees between them give half their product times the sine;
    // ten of those make 5 * 0.45 * 0.5878, about 1.32.
    const double starArea = 5.0 * 1.0 * 0.45 * std::sin(kPi / 5.0);  // ten triangles from the middle
    // The capsule's 1.5 is its whole length: caps of radius 0.25 leave a cylinder of 1.0. The
    // torus holds 2 * pi^2 * R * r^2 and is 2 * (R + r) = 2.5 wide. The vase is a cylinder of
    // radius 0.5 less a hole of radius 0.25 that starts 0.2 above the bottom, hence 0.8 deep. The
    // star has a point straight up, so it reaches 1 above the middle and cos 36 degrees below it.
    const Case cases[] = {
        {"box", [] { return Box({1, 2, 3}); }, 6.0, 1e-6, {1, 2, 3}},
        {"rounded box", [] { return RoundedBox({1, 2, 3}, 0.2f, 4); }, RoundedBoxVolume({1, 2, 3}, 0.2), 0.01, {1, 2, 3}},
        {"rounded box, all round", [] { return RoundedBox({1, 1, 1}, 0.5f, 6); }, 4.0 / 3.0 * kPi * 0.125, 0.03, {1, 1, 1}},
        {"sphere", [] { return Sphere(0.5f, 24, 16); }, 4.0 / 3.0 * kPi * 0.125, 0.03, {1, 1, 1}},
        {"capsule", [] { return Capsule(0.25f, 1.5f, 24, 8); }, kPi * 0.0625 * 1.0 + 4.0 / 3.0 * kPi * 0.015625, 0.03,
         {0.5f, 1.5f, 0.5f}},
        {"cylinder", [] { return Cylinder(0.5f, 2.0f, 32); }, kPi * 0.25 * 2.0, 0.01, {1, 2, 1}},
        {"cone", [] { return Cone(0.5f, 1.5f, 32); }, kPi * 0.25 * 1.5 / 3.0, 0.01, {1, 1.5f, 1}},
        {"torus", [] { return Torus(1.0f, 0.25f, 32, 16); }, 2.0 * kPi * kPi * 1.0 * 0.0625, 0.05, {2.5f, 0.5f, 2.5f}},
        {"lathe vase", [] { return Lathe({{0, 0}, {0.5f, 0}, {0.5f, 1}, {0.25f, 1}, {0.25f, 0.2f}, {0, 0.2f}}, 32); },
         kPi * (0.25 * 1.0 - 0.0625 * 0.8), 0.01, {1, 1, 1}},
        {"extruded square", [&] { return Extrusion(square, 2.0f); }, 2.0, 1e-6, {1, 1, 2}},
        {"extruded square, other way round", [&] { return Extrusion(clockwiseSquare, 2.0f); }, 2.0, 1e-6, {1, 1, 2}},
        {"extruded star", [&] { return Extrusion(star, 0.5f); }, starArea * 0.5, 1e-4, {2 * std::cos(0.1f * kPi), 1 + std::cos(kPi / 5), 0.5f}},
        {"extruded heart", [] { return Extrusion(HeartOutline(1.0f), 0.2f); }, -1, 0, {0, 0, 0.2f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Mesh m = c.make();
        ASSERT_FALSE(m.indices.empty());
        std::string why;
        EXPECT_TRUE(ClosedAndConsistent(m, &why)) << why;
        const double volume = SignedVolume(m);
        EXPECT_GT(volume, 0.0) << "faces point inwards";
        if (c.volume > 0) {
            // The share scales with the shape, so the sphere of 0.5236 may miss 0.0157; the added
            // 1e-6 is a floor for rounding.
            EXPECT_NEAR(volume, c.volume, c.volume * c.tolerance + 1e-6);
        }
        for (int axis = 0; axis < 3; ++axis) {
            if (c.size[axis] > 0) {
                EXPECT_NEAR(m.GetBounds().Size()[axis], c.size[axis], 0.02f) << "axis " << axis;
            }
        }

        // Unit normals that agree with the faces they belong to.
        for (const auto& v : m.vertices) ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
        for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
            const auto& a = m.vertices[m.indices[i]];
            const auto& b = m.vertices[m.indices[i + 1]];
            const auto& cc = m.vertices[m.indices[i + 2]];
            const glm::vec3 face = glm::cross(b.position - a.position, cc.position - a.position);
            // A collapsed triangle has no face direction, and normalizing its zero vector would
            // give values that are not numbers.
            if (glm::length(face) < 1e-9f) continue;
            // On smooth shapes a corner's normal leans away from the face, so it only has to point
            // to the same side, less than 90 degrees off.
            for (const auto* v : {&a, &b, &cc}) ASSERT_GT(glm::dot(glm::normalize(face), v->normal), 0.0f);
        }
    }
}

TEST(PrimitivesTest, FlatShadingKeepsTheShapeAndGivesFaceNormals) {
    const Mesh smooth = Sphere(1.0f, 12, 8);
    const Mesh flat = FlatShaded(smooth);
    EXPECT_NEAR(SignedVolume(flat), SignedVolume(smooth), 1e-5);
    // An exact comparison of the first and third corners: a flat triangle must carry one normal,
    // not two that are nearly alike.
    for (std::size_t i = 0; i + 2 < flat.indices.size(); i += 3)
        EXPECT_EQ(flat.vertices[flat.indices[i]].normal, flat.vertices[flat.indices[i + 2]].normal);
}

TEST(ModelsTest, APetHasItsNamedBonesAsObjects) {
    const Model cat = PetFigure(PetLook{});
    purr::platform::ManualClock clock;
    purr::platform::Engine engine(clock, 1);
    auto& root = purr::platform::InstantiateModel(engine, cat, nullptr, "CatBody");
    // Each path is walked from the root by name, so renaming a bone or hanging it on another
    // parent fails here.
    for (const char* path : {"spine", "spine/chest/neck/head", "spine/chest/neck/head/ear_L", "spine/chest/neck/head/jaw",
                             "spine/chest/leg_FL_upper/leg_FL_lower", "spine/leg_BR_upper/leg_BR_lower",
                             "spine/tail1/tail2/tail3"})
        EXPECT_NE(root.transform().Find(path), nullptr) << path;
    // Turning the head bone turns the parts on it.
    auto* head = root.transform().Find("spine/chest/neck/head");
    ASSERT_NE(head, nullptr);
    auto* skull = head->Find("skull");
    ASSERT_NE(skull, nullptr);
    // The centre of the drawn bounds is measured, not the bone's own position, which shows that
    // the mesh follows the bone.
    const glm::vec3 before = skull->Owner().GetComponent<purr::platform::MeshRenderer>()->WorldBounds().Center();
    head->SetLocalEulerAngles({0, 90, 0});
    head->SetLocalPosition(head->LocalPosition() + glm::vec3(0.1f, 0, 0));
    const glm::vec3 after = skull->Owner().GetComponent<purr::platform::MeshRenderer>()->WorldBounds().Center();
    EXPECT_GT(glm::length(after - before), 0.05f);
    // The whole cat sits on the floor, about the size the art asks for.
    const auto bounds = cat.ComputeBounds();
    EXPECT_NEAR(bounds.min.y, 0.0f, 0.01f);
    EXPECT_GT(bounds.Size().z, 0.25f);
    EXPECT_LT(bounds.Size().z, 0.4f);
}

TEST(ModelsTest, IconsAreRegisteredByPathAndWaitForTheRenderer) {
    auto model = std::make_shared<Model>(RubberBall());
    auto icon = RegisterIcon("Icons/Test/Ball", model, 64);
    auto found = purr::platform::Resources::Load<purr::platform::Texture>("Icons/Test/Ball");
    EXPECT_EQ(found, icon);
    ASSERT_NE(found->icon, nullptr);
    // The icon must share the caller's model, not hold a copy of it.
    EXPECT_EQ(found->icon->model, model);
    EXPECT_TRUE(found->Pixels().empty());  // drawn on the GPU the first time a widget shows it
    EXPECT_EQ(purr::platform::Resources::Load<purr::platform::Texture>("Icons/Test/Nothing"), nullptr);
    // Resources are looked up through static calls, so the test icon would otherwise stay
    // registered for later tests.
    purr::platform::Resources::Unregister<purr::platform::Texture>("Icons/Test/Ball");
}

}  // namespace
