/*
 * Builds the pets' bodies from code: a shape's Rig becomes a BodyModel of bones, parts and collar
 * meshes, which is then turned into a live GameObject tree or a still, posed Model. BodyBuilder
 * gathers bones and parts while the Build functions for torso, legs, head, tail and collar add
 * them in a fixed order. Finished models, detail levels and animator controllers are cached per
 * shape, so pets of one shape share their meshes. BuildBody, run through the prefabs that
 * RegisterPetContent registers, creates the objects and hands their renderers to a LodGroup;
 * PosedModel instead copies the cached model and bends its bones by a sampled clip.
 */
#include "content/pets/PetBodies.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <mutex>
#include <numbers>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "content/models/Models.h"
#include "content/models/Primitives.h"
#include "content/pets/Coats.h"
#include "content/pets/PetMotions.h"
#include "content/pets/PetRig.h"
#include "content/pets/Wear.h"
#include "core/ResData.h"
#include "pet/CatBody.h"
#include "platform/anim/Animator.h"
#include "platform/anim/HeadGaze.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/LodGroup.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Model.h"
#include "platform/resources/Resources.h"

namespace purr {

using namespace platform;
using models::Hex;
using models::Mesh;

namespace pets {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// A body model: bones and parts, which parts are fur (they draw with the coat), and the collar's
// meshes (ring, bell, its slit and loop), hung on every pet of the shape.
struct BodyModel {
    Model model;
    // Runs parallel to model.parts, one flag per part. BuildBody and PosedModel index both lists
    // with the same i, so a part must not be added without its flag.
    std::vector<bool> fur;
    // Kept with the meshes because coarser levels are rebuilt from it, and because BuildBody and
    // PosedModel place hats, wings and colliders by its measures.
    Rig rig;
    // Read by position in AddCollar: 0 ring, 1 bell, 2 slit, 3 loop.
    std::vector<MeshRef> collar;
};

// The same shapes with fewer sides and rings at each coarser level: the finest has the counts the
// body is written with, the middle about half, the coarsest about a third. The middle keeps a side
// facing straight ahead and an equator (sides in fours, at least eight; rings even, at least four),
// so an eye's front, a pupil before its iris and the outline stay where they are, and the small
// parts (a mouth behind its chin, a nose) do not sink out of sight.
int LevelSides(int sides, int level) {
    if (level <= 0) return sides;
    // Rounds to a multiple of four and never goes above the count asked for. 20 sides: 20 / 8 =
    // 2.5 rounds to 3, giving 12. 14 sides give 8, while 6 stay 6 because the outer min wins over
    // the floor of eight.
    if (level == 1) return std::min(sides, std::max(8, static_cast<int>(std::lround(static_cast<float>(sides) / 8.0f)) * 4));
    // The coarsest shows a pet a few dozen pixels tall: six sides hold a round outline there, and
    // the dots written with as few are under a pixel and become diamonds.
    if (sides <= 6) return std::min(sides, 4);
    // About a third, kept even: 24 / 6 = 4 gives 8 sides, and 12 / 6 = 2 gives 4, which the floor
    // lifts to 6.
    return std::min(sides, std::max(6, static_cast<int>(std::lround(static_cast<float>(sides) / 6.0f)) * 2));
}
int LevelRings(int rings, int level) {
    if (level <= 0) return rings;
    if (level == 2 && rings <= 4) return 2;
    // Halves or thirds the rings, then rounds to an even number so that a ring lies on the
    // equator. 12 rings become 6 at level 1 and 4 at level 2; 9 rings become 4 at level 1, since
    // 2.25 rounds to 2.
    const int want = static_cast<int>(std::lround(static_cast<float>(rings) / (level == 1 ? 2.0f : 3.0f) / 2.0f)) * 2;
    return std::min(rings, std::max(4, want));
}
int LevelCapRings(int rings, int level) {
    if (level <= 0) return rings;
    // Integer division that rounds up, never below two unless the caller asked for fewer: 7 cap
    // rings become (7 + 1) / 2 = 4 at level 1 and (7 + 2) / 3 = 3 at level 2.
    return std::min(rings, std::max(2, (rings + (level == 1 ? 1 : 2)) / (level == 1 ? 2 : 3)));
}

// Collects one BodyModel at one level of detail. Parts of a coarser level are matched to the
// finest body by their position in the list, so the Build functions must add the same parts in the
// same order whatever the level; only the meshes may differ.
class BodyBuilder {
public:
    // `finer`: the finest body of the same shape, whose parts' boxes a coarser level keeps.
    BodyBuilder(const Rig& rig, int level, const BodyModel* finer) : level_(level), finer_(finer) {
        body_.rig = rig;
        body_.model.name = std::string(rig.shape.name);
    }

    Mesh Sphere(float r, int sides, int rings, const glm::vec4& color = models::kWhite) const {
        // A speck (a whisker dot, a second glint) covers a pixel or two at the middle level and less
        // at the coarsest: a diamond draws it as well there.
        if ((level_ == 1 && r < 0.0016f) || (level_ >= 2 && r < 0.0036f)) return models::Sphere(r, 4, 2, color);
        return models::Sphere(r, LevelSides(sides, level_), LevelRings(rings, level_), color);
    }
    Mesh Capsule(float r, float h, int sides, int capRings) const {
        return models::Capsule(r, h, LevelSides(sides, level_), LevelCapRings(capRings, level_));
    }
    Mesh Cone(float r, float h, int sides) const { return models::Cone(r, h, LevelSides(sides, level_)); }
    Mesh Torus(float major, float minor, int sides, int minorSides, const glm::vec4& color = models::kWhite) const {
        return models::Torus(major, minor, LevelSides(sides, level_), LevelSides(minorSides, level_), color);
    }
    Mesh Arc(float radius, float thickness, float fromDeg, float toDeg, float depth) const;

    void Collar(Mesh mesh) {
        // The size of the list before the push is the index this mesh is about to get, so it picks
        // the same collar piece of the finest body. The bounds have to be set before the mesh is
        // shared.
        if (finer_) mesh.SetBounds(finer_->collar[body_.collar.size()]->GetBounds());
        body_.collar.push_back(models::Share(std::move(mesh)));
    }

    // The parent is looked up by name at once, so it must have been added before its child; an
    // empty parent makes a root bone. Returning the builder lets a chain such as spine, chest,
    // neck, head be written in one go.
    BodyBuilder& Bone(const std::string& name, std::string_view parent, glm::vec3 at, glm::vec3 euler = glm::vec3(0)) {
        body_.model.AddBone(name, parent.empty() ? -1 : body_.model.FindBone(parent), at, EulerDegrees(euler));
        return *this;
    }

    // A fur part; `map` is written in the space of bone `mapBone`.
    void Fur(const std::string& name, std::string_view bone, Mesh mesh, std::string_view mapBone, const FurMap& map,
             glm::vec3 at = glm::vec3(0), glm::vec3 euler = glm::vec3(0), glm::vec3 scale = glm::vec3(1)) {
        ModelPart part;
        part.bone = body_.model.FindBone(bone);
        part.position = at;
        part.rotation = EulerDegrees(euler);
        part.scale = scale;
        // Carries mesh points from the part's own space through the model to the space of
        // `mapBone`. That lets parts on different bones share one pattern: the chin hangs on the
        // jaw but is mapped in head space, like the cheeks. Both bones must exist already and
        // stand in their rest pose.
        const glm::mat4 toMap = glm::inverse(body_.model.BoneMatrix(body_.model.FindBone(mapBone))) * body_.model.PartMatrix(part);
        MapFur(mesh, toMap, map);
        // The grey coat is a placeholder for fur parts; BuildBody and PosedModel put the pet's own
        // coat in its place wherever the fur flag is set.
        Add(name, part, std::move(mesh), CatCoat("Gray"), true);
    }

    // A part painted in its own colour (eyes, nose, mouth).
    void Paint(const std::string& name, std::string_view bone, Mesh mesh, const glm::vec4& color, glm::vec3 at = glm::vec3(0),
               glm::vec3 euler = glm::vec3(0), glm::vec3 scale = glm::vec3(1), MaterialRef material = nullptr) {
        ModelPart part;
        part.bone = body_.model.FindBone(bone);
        part.position = at;
        part.rotation = EulerDegrees(euler);
        part.scale = scale;
        // The colour goes into the mesh itself, so differently coloured parts can share the one
        // painted material unless the caller passes another.
        mesh.Tint(color);
        Add(name, part, std::move(mesh), material ? material : models::PaintedMaterial(), false);
    }

    const Model& model() const { return body_.model; }
    // Moves the model out, so the builder is spent after this call.
    BodyModel Build() { return std::move(body_); }

private:
    void Add(const std::string& name, ModelPart part, Mesh mesh, MaterialRef material, bool fur) {
        // Gives a coarser mesh the box of the finest one, so a part's bounds stay the same when
        // its renderer changes level. The part has not been pushed yet, so parts.size() is its own
        // index.
        if (finer_) mesh.SetBounds(finer_->model.parts[body_.model.parts.size()].mesh->GetBounds());
        part.name = name;
        part.mesh = models::Share(std::move(mesh));
        part.material = std::move(material);
        body_.model.parts.push_back(std::move(part));
        body_.fur.push_back(fur);
    }
    BodyModel body_;
    int level_;
    const BodyModel* finer_;
};

MaterialRef Shine() {
    static const MaterialRef m = [] {
        auto mat = MakeMaterial(Color{1, 1, 1, 1});
        // Unlit, so the glints in the eyes and on the nose stay bright when the face is in shade.
        mat->lit = false;
        mat->name = "EyeShine";
        return mat;
    }();
    return m;
}

// A flat arc band: the closed happy eye (over the top) or a smiling mouth (under).
Mesh BodyBuilder::Arc(float radius, float thickness, float fromDeg, float toDeg, float depth) const {
    std::vector<glm::vec2> outline;
    const int steps = level_ <= 0 ? 14 : level_ == 1 ? 7 : 4;
    for (int i = 0; i <= steps; ++i) {
        const float t = glm::radians(fromDeg + (toDeg - fromDeg) * static_cast<float>(i) / steps);
        outline.push_back({std::cos(t) * radius, std::sin(t) * radius});
    }
    for (int i = steps; i >= 0; --i) {
        const float t = glm::radians(fromDeg + (toDeg - fromDeg) * static_cast<float>(i) / steps);
        outline.push_back({std::cos(t) * (radius - thickness), std::sin(t) * (radius - thickness)});
    }
    return models::Extrusion(outline, depth);
}

glm::vec3 Mirror(glm::vec3 v, float side) { return {v.x * side, v.y, v.z}; }

// Measures height up from a point `leg` below the upper leg bone. The upper part, lower part and
// paw are all mapped in that bone's space, so the coat runs on through the knee instead of
// starting afresh on the lower leg.
FurMap LegMap(float leg) {
    FurMap m;
    m.region = CoatRegion::Leg;
    m.kind = FurMap::Kind::Around;
    m.origin = {0, -leg, 0};
    m.axis = {0, 1, 0};
    m.up = {0, 0, 1};
    m.side = {1, 0, 0};
    m.from = 0;
    m.to = leg;
    return m;
}

// `bLow` and `bHigh` choose the slice of the coat region's second coordinate that the part fills;
// the ears use them to take half of the region each.
FurMap FlatMap(CoatRegion region, glm::vec3 origin, float width, float height, float bLow = 0, float bHigh = 1) {
    FurMap m;
    m.region = region;
    m.kind = FurMap::Kind::Flat;
    m.origin = origin;
    m.width = width;
    m.height = height;
    m.bLow = bLow;
    m.bHigh = bHigh;
    return m;
}

FurMap HeadMap() {
    FurMap m;
    m.region = CoatRegion::Head;
    m.kind = FurMap::Kind::Ball;
    return m;
}

void BuildLegs(BodyBuilder& b, const Rig& rig) {
    const BodyShape& s = rig.shape;
    const bool chunky = s.leg < 0.04f;
    // Legs shorter than 0.04 are made 15% thicker: a short-legged dog gets 0.0145 * 1.15 = 0.0167
    // in front, and its hind legs another 8% on top.
    const float frontR = (s.dog ? 0.0145f : 0.0135f) * (chunky ? 1.15f : 1.0f);
    const float hindR = frontR * 1.08f;
    struct LegDef {
        const char* name;
        const char* parent;
        glm::vec3 at;
        bool hind;
    } legs[] = {{"leg_FL", "chest", {-rig.frontX, -rig.frontDrop, 0.004f}, false},
                {"leg_FR", "chest", {rig.frontX, -rig.frontDrop, 0.004f}, false},
                {"leg_BL", "spine", {-rig.hindX, -rig.jointDrop, rig.hindZ}, true},
                {"leg_BR", "spine", {rig.hindX, -rig.jointDrop, rig.hindZ}, true}};
    // The front legs hang on the chest and the hind legs on the spine, so bending the chest
    // carries the front pair along and leaves the hind pair where it was.
    for (const auto& l : legs) {
        const std::string u = std::string(l.name) + "_upper", w = std::string(l.name) + "_lower";
        const float r = l.hind ? hindR : frontR;
        b.Bone(u, l.parent, l.at).Bone(w, u, {0, -rig.upper, 0});
        const FurMap map = LegMap(s.leg);
        // The upper leg reaches well up into the body, so a stretched or folded leg never shows a gap.
        const float up = 0.03f;
        // The capsule runs from `up` + r above the hip joint to r below the knee. Its lower cap is
        // therefore centred on the knee and keeps the joint round when the lower leg bends.
        b.Fur(u + "_fur", u, b.Capsule(r, rig.upper + up + 2 * r, 12, 4), u, map, {0, (up - rig.upper) * 0.5f, 0});
        if (l.hind)
            b.Fur(u + "_haunch", u, b.Sphere(s.radius * 0.6f, 14, 9), u, map, {l.at.x > 0 ? 0.002f : -0.002f, s.radius * 0.22f, -0.002f},
                  {}, {0.72f, 1.1f, 1.15f});
        // Both end on the sole, y = -lower.
        b.Fur(w + "_fur", w, b.Capsule(r * 0.95f, rig.lower + r, 12, 4), u, map, {0, (r - rig.lower) * 0.5f, 0});
        // The ball is flattened to 0.62 of its height and raised by just that half height, r *
        // 1.22 * 0.62, so its underside touches the sole. Change the scale and the offset
        // together, or the paw floats or sinks.
        b.Fur(w + "_paw", w, b.Sphere(r * 1.22f, 12, 7), u, map, {0, -rig.lower + r * 1.22f * 0.62f, r * 0.35f}, {},
              {1.0f, 0.62f, 1.25f});
    }
}

void BuildTorso(BodyBuilder& b, const Rig& rig) {
    const BodyShape& s = rig.shape;
    const float R = s.radius;
    FurMap body;
    body.region = CoatRegion::Body;
    // The coat's length runs from the rump to just past the front of the chest ball, so the range
    // covers more than the torso capsule, which is turned 90 degrees to lie along z.
    body.from = -(s.half + R);
    body.to = rig.chestAt.z + R * 1.1f;
    b.Fur("torso", "spine", b.Capsule(R, 2 * s.half + 2 * R, 20, 7), "spine", body, {0, 0, -0.004f}, {90, 0, 0},
          {1.0f, 1.0f, 0.94f});
    b.Fur("chestFur", "chest", b.Sphere(R * 1.08f, 18, 12), "chest",
          FlatMap(CoatRegion::Chest, {0, 0.004f, 0.01f}, R * 2.3f, R * 2.3f), {0, 0.004f, 0.01f});
    FurMap neck = body;
    neck.origin = {0, 0, 0};
    // This range is far longer than the neck ball, which sits right at its end, so the neck takes
    // the front end of the body's coat instead of squeezing the whole pattern into itself.
    neck.from = -1.0f;
    neck.to = 0.0f;
    b.Fur("neckFur", "neck", b.Sphere(R * 0.74f, 14, 9), "neck", neck, {0, 0, 0.004f});
}

void BuildEars(BodyBuilder& b, const Rig& rig) {
    const BodyShape& s = rig.shape;
    const float k = s.earSize;
    const glm::vec4 pink = Hex(s.dog ? "#EFC2B0" : "#F6A9B9");
    for (float side : {-1.0f, 1.0f}) {
        const std::string ear = side < 0 ? "ear_L" : "ear_R";
        // The left ear takes the lower half of the ear region and the right ear the upper half, so
        // a coat can mark the two ears differently.
        const float bl = side < 0 ? 0.0f : 0.5f, bh = side < 0 ? 0.5f : 1.0f;
        glm::vec3 at = Mirror(rig.earAt, side);
        glm::vec3 rest(0);
        // The default centre of -1 stands for "half the height". Real offsets must stay above -0.5
        // to be told apart from it: the floppy ear passes -0.032 and gets just that.
        auto mapFor = [&](float height, float width, float centre = -1.0f) {
            return FlatMap(CoatRegion::Ear, {0, centre < -0.5f ? height * 0.5f : centre, 0}, width, height, bl, bh);
        };
        switch (s.ears) {
            case Ears::Pointed:
            case Ears::Shiba:
            case Ears::Big: {
                const float r = (s.ears == Ears::Big ? 0.034f : s.ears == Ears::Shiba ? 0.025f : 0.026f) * k;
                const float h = (s.ears == Ears::Big ? 0.064f : s.ears == Ears::Shiba ? 0.042f : 0.048f) * k;
                // Multiplying by -side makes the ears lean away from each other: the one at
                // positive x turns by a negative angle, which tips its top outward, and the other
                // mirrors it.
                rest = {s.ears == Ears::Shiba ? 14.0f : -6.0f, 0, -side * (s.ears == Ears::Big ? 16.0f : 20.0f)};
                if (s.ears == Ears::Big) at.y -= 0.004f;
                b.Bone(ear, "head", at, rest);
                b.Fur(ear + "_fur", ear, b.Cone(r, h, 14), ear, mapFor(h, 2 * r), {0, -0.008f, 0}, {}, {1, 1, 0.45f});
                // Smaller than the fur cone but set 0.0055 forward, so the pink breaks through the
                // front face and leaves a rim of fur around it.
                b.Paint(ear + "_inner", ear, b.Cone(r * 0.62f, h * 0.7f, 12), pink, {0, -0.005f, 0.0055f}, {}, {1, 1, 0.3f});
                break;
            }
            case Ears::Folded: {
                // Small ears folded forward, lying like caps on the top of a round head.
                at.x *= 0.78f;
                at.y += 0.04f * s.head;
                rest = {64, 0, -side * 26};
                b.Bone(ear, "head", at, rest);
                b.Fur(ear + "_fur", ear, b.Cone(0.028f * k, 0.03f * k, 12), ear, mapFor(0.03f, 0.056f), {0, -0.006f, 0}, {},
                      {1, 1, 0.55f});
                break;
            }
            case Ears::SmallRound: {
                rest = {-4, 0, -side * 16};
                b.Bone(ear, "head", at, rest);
                b.Fur(ear + "_fur", ear, b.Sphere(0.019f * k, 12, 8), ear, mapFor(0.036f, 0.038f), {0, 0.004f, 0}, {},
                      {1, 0.95f, 0.42f});
                // At an ear size of 1 the pink reaches 0.0055 + 0.0115 * 0.3 = 0.009 forward and
                // the fur 0.019 * 0.42 = 0.008, so about a millimetre-sized sliver of 0.001 stands
                // out.
                b.Paint(ear + "_inner", ear, b.Sphere(0.0115f * k, 10, 6), pink, {0, 0.004f, 0.0055f}, {}, {1, 0.9f, 0.3f});
                break;
            }
            case Ears::Floppy: {
                // Does not use the rig's ear point: a hanging ear starts at the side of the skull,
                // so the place is worked out from the head's size and width. The ball below is
                // stretched to 1.65 and centred under the bone, so turning the bone swings the ear
                // from its top.
                at = Mirror({0.8f * s.head * s.headScale.x, 0.5f * s.head, -0.06f * s.head}, side);
                rest = {-4, 0, side * 10};
                b.Bone(ear, "head", at, rest);
                b.Fur(ear + "_fur", ear, b.Sphere(0.026f * k, 14, 10), ear, mapFor(0.09f, 0.03f, -0.032f), {side * 0.004f, -0.032f, 0}, {},
                      {0.42f, 1.65f, 1.0f});
                break;
            }
            case Ears::HalfFold: {
                rest = {4, 0, -side * 22};
                b.Bone(ear, "head", at, rest);
                b.Fur(ear + "_fur", ear, b.Cone(0.025f * k, 0.03f * k, 12), ear, mapFor(0.05f, 0.05f), {0, -0.006f, 0}, {},
                      {1, 1, 0.5f});
                // The fold: a second cone set near the top of the first and turned 112 degrees
                // about x, past level, so its point faces forward and slightly down.
                b.Fur(ear + "_tip", ear, b.Cone(0.019f * k, 0.026f * k, 12), ear, mapFor(0.05f, 0.05f), {0, 0.021f * k, 0.002f},
                      {112, 0, 0}, {1, 1, 0.45f});
                break;
            }
            case Ears::Rose: {
                rest = {-62, 0, -side * 34};
                b.Bone(ear, "head", at, rest);
                b.Fur(ear + "_fur", ear, b.Cone(0.021f * k, 0.042f * k, 12), ear, mapFor(0.042f, 0.042f), {0, -0.006f, 0}, {},
                      {1, 1, 0.42f});
                break;
            }
        }
    }
}

void BuildEyes(BodyBuilder& b, const Rig& rig) {
    const float e = rig.eyeRadius;
    const bool smile = rig.shape.face == Face::Smile;
    for (float side : {-1.0f, 1.0f}) {
        const std::string tag = side < 0 ? "_L" : "_R";
        const glm::vec3 at = Mirror(rig.eyeAt, side);
        const glm::vec3 turn(0, side * rig.eyeYaw, 0);
        // The offsets below are measured along the turned eye's own axes, not the head's, so
        // pupil, glints and lid keep their layering whatever the eye's yaw.
        const glm::quat q = EulerDegrees(turn);
        const glm::vec3 fwd = q * glm::vec3(0, 0, 1), right = q * glm::vec3(1, 0, 0), upv = q * glm::vec3(0, 1, 0);
        if (smile) {
            b.Paint("eye" + tag, "head", b.Arc(e * 0.78f, e * 0.26f, 15, 165, e * 0.3f), Hex("#3E2723"), at + fwd * (e * 0.35f) - upv * (e * 0.2f),
                    turn);
            b.Paint("blush" + tag, "head", b.Sphere(e * 0.55f, 12, 8), Hex("#F8A5B8"),
                    at + fwd * (e * 0.2f) - upv * (e * 1.05f) + right * (side * e * 0.45f), turn, {1.2f, 0.7f, 0.35f});
        } else {
            FurMap iris = FlatMap(CoatRegion::Eye, at, 2.0f * e, 2.3f * e);
            // The layers are told apart by depth alone. The iris reaches 0.5e forward; a cat's
            // pupil 0.2e + 0.7e * 0.5 = 0.55e; a dog's 0.6e; the large glint 0.5e + 0.32e * 0.4 =
            // 0.63e. A change to one radius or depth scale can hide the layer in front of it.
            b.Fur("iris" + tag, "head", b.Sphere(e, 18, 12), "head", iris, at, turn, {1, 1.12f, 0.5f});
            b.Paint("pupil" + tag, "head", b.Sphere(e * (rig.Dog() ? 0.8f : 0.7f), 16, 10), Hex("#1B1416"), at + fwd * (e * 0.2f),
                    turn, {1, 1.12f, 0.5f});
            b.Paint("shine" + tag, "head", b.Sphere(e * 0.32f, 10, 6), glm::vec4(1), at + fwd * (e * 0.5f) + upv * (e * 0.38f) - right * (e * 0.26f),
                    turn, {1, 1, 0.4f}, Shine());
            b.Paint("shine2" + tag, "head", b.Sphere(e * 0.14f, 8, 5), glm::vec4(1), at + fwd * (e * 0.5f) - upv * (e * 0.34f) + right * (e * 0.3f),
                    turn, {1, 1, 0.4f}, Shine());
        }
        // The lid waits inside the head and comes forward over the eye to close it.
        const std::string lid = "lid" + tag;
        // A smiling face gets lids as well, though its eyes are drawn closed, so the lid bones
        // exist on every shape for motions that name them.
        b.Bone(lid, "head", at - fwd * (e * 0.95f), turn);
        // The shell is 1.14e * 0.55 = 0.63e deep, so at rest its front lies about 0.32e behind the
        // eye's centre. Moved forward by the 0.95e it was set back, it reaches 0.63e and covers
        // iris and pupil. Mapping it in head space gives it the same fur as the skull around it.
        b.Fur(lid + "_fur", lid, b.Sphere(e * 1.14f, 16, 10), "head", HeadMap(), {}, {}, {1, 1.1f, 0.55f});
        // Angles 195 to 345 give the lower half of a ring, the lash line of a closed eye. It
        // belongs to the lid bone and travels forward with it.
        b.Paint(lid + "_line", lid, b.Arc(e * 0.72f, e * 0.17f, 195, 345, e * 0.12f), Hex("#3E2723"), {0, e * 0.16f, e * 0.6f});
    }
}

void BuildHead(BodyBuilder& b, const Rig& rig) {
    const BodyShape& s = rig.shape;
    const float H = s.head;
    b.Fur("skull", "head", b.Sphere(H, 24, 16), "head", HeadMap(), {}, {}, s.headScale);
    const glm::vec4 mouthDark = Hex("#7A2E3A"), tongue = Hex("#F28B9B");
    if (!s.dog) {
        const glm::vec3 cheek(0.018f, -0.3f * H, 0.8f * H * s.headScale.z);
        // One map for both cheeks and the chin, in head space, so a muzzle marking continues
        // across the three balls.
        const FurMap muzzle = FlatMap(CoatRegion::Muzzle, {0, cheek.y, cheek.z}, 0.05f, 0.034f);
        // Each cheek is 0.0205 * 1.05 = 0.0215 wide from its centre but stands only 0.018 from the
        // middle, so the two overlap and leave no gap under the nose.
        for (float side : {-1.0f, 1.0f})
            b.Fur(side < 0 ? "cheek_L" : "cheek_R", "head", b.Sphere(0.0205f, 14, 10), "head", muzzle, Mirror(cheek, side), {},
                  {1.05f, 0.8f, 0.72f});
        b.Paint("nose", "head", b.Sphere(0.0068f, 12, 8), Hex("#F48FB1"), {0, cheek.y + 0.0125f, cheek.z + 0.0148f}, {-10, 0, 0},
                {1.35f, 0.8f, 0.8f});
        // Hidden behind the chin until the jaw drops.
        b.Paint("mouthInside", "head", b.Sphere(0.011f, 12, 8), mouthDark, {0, cheek.y - 0.013f, cheek.z + 0.003f}, {},
                {1.1f, 0.75f, 1.0f});
        b.Bone("jaw", "head", rig.jawAt);
        b.Fur("chin", "jaw", b.Sphere(0.0145f, 12, 8), "head", muzzle, {0, -0.003f, 0.017f}, {}, {1.1f, 0.62f, 1.0f});
        b.Paint("tongue", "jaw", b.Sphere(0.009f, 10, 6), tongue, {0, 0.0035f, 0.016f}, {}, {1.0f, 0.35f, 1.1f});
        if (s.face == Face::Smile)
            b.Paint("smile", "head", b.Arc(0.017f, 0.0032f, 200, 340, 0.004f), Hex("#3E2723"), {0, cheek.y + 0.009f, cheek.z + 0.0175f},
                    {-8, 0, 0});
        // Whisker pads' dots.
        for (float side : {-1.0f, 1.0f})
            for (int i = 0; i < 3; ++i)
                b.Paint("whiskerDot", "head", b.Sphere(0.0011f, 6, 4), Hex("#6D5A55"),
                        Mirror(cheek + glm::vec3(0.004f + 0.004f * static_cast<float>(i % 2), 0.002f - 0.0035f * static_cast<float>(i),
                                                 0.0145f - 0.0015f * static_cast<float>(i % 2)),
                               side));
    } else {
        const float len = s.snout + 0.046f;
        // Half the snout's length is added here because the capsule grows both ways from its
        // centre. Its back end stays at 0.6 * H * headScale.z - 0.023 whatever the length, so a
        // longer snout only grows forward.
        const glm::vec3 snout(0, -0.27f * H, 0.6f * H * s.headScale.z + s.snout * 0.5f);
        const FurMap muzzle = FlatMap(CoatRegion::Muzzle, snout, 0.06f, 0.05f);
        b.Fur("snout", "head", b.Capsule(0.0235f, len, 16, 6), "head", muzzle, snout, {90, 0, 0}, {1.08f, 1.0f, 0.86f});
        const float tipZ = snout.z + len * 0.5f;
        b.Paint("nose", "head", b.Sphere(0.0118f, 14, 9), Hex("#2A2222"), {0, snout.y + 0.013f, tipZ - 0.006f}, {-15, 0, 0},
                {1.3f, 0.85f, 0.9f});
        b.Paint("noseShine", "head", b.Sphere(0.0035f, 8, 5), glm::vec4(1), {-0.004f, snout.y + 0.02f, tipZ - 0.0015f}, {},
                {1, 0.6f, 0.5f}, Shine());
        b.Paint("mouthInside", "head", b.Sphere(0.015f, 12, 8), mouthDark, {0, snout.y - 0.019f, snout.z + len * 0.12f}, {},
                {1.0f, 0.55f, 1.9f});
        b.Bone("jaw", "head", {0, snout.y - 0.017f, 0.55f * H});
        // Built on the same idea as the snout: the back end stays 0.007 behind the jaw bone and
        // the front reaches snout + 0.023, so both jaws lengthen together.
        b.Fur("lowerJaw", "jaw", b.Capsule(0.0165f, s.snout + 0.03f, 14, 5), "head", muzzle, {0, 0.002f, s.snout * 0.5f + 0.008f},
              {90, 0, 0}, {1.0f, 0.62f, 1.0f});
        b.Paint("tongue", "jaw", b.Sphere(0.011f, 10, 6), tongue, {0, 0.008f, s.snout * 0.5f + 0.006f}, {}, {1.0f, 0.35f, 1.7f});
        b.Paint("mouthLine", "head", b.Capsule(0.0012f, 0.018f, 6, 2), Hex("#3E2723"), {0, snout.y - 0.01f, tipZ - 0.004f},
                {0, 0, 90});
    }
    BuildEyes(b, rig);
    BuildEars(b, rig);
}

void BuildTail(BodyBuilder& b, const Rig& rig) {
    const BodyShape& s = rig.shape;
    const bool fluffy = s.tail == TailKind::Curled || s.tail == TailKind::Stub;
    const float r0 = fluffy ? 0.017f : s.dog ? 0.0125f : 0.012f;
    const char* parents[] = {"spine", "tail1", "tail2"};
    // The first bone starts at the rig's tail point in spine space; after that `at` is the end of
    // the segment just made, in that segment's own space, so bending one bone carries the rest of
    // the tail.
    glm::vec3 at = rig.tailAt;
    for (int i = 0; i < 3; ++i) {
        const std::string name = "tail" + std::to_string(i + 1);
        const float len = rig.tailLength[static_cast<size_t>(i)];
        b.Bone(name, parents[i], at, {rig.tailPitch[static_cast<size_t>(i)], 0, 0});
        FurMap map;
        map.region = CoatRegion::Tail;
        map.axis = {0, 0, -1};
        map.up = {0, 1, 0};
        map.side = {1, 0, 0};
        map.from = 0;
        map.to = len;
        // Each segment takes its third of the tail region, so the pattern runs from root to tip
        // across all three parts.
        map.bLow = static_cast<float>(i) / 3.0f;
        map.bHigh = static_cast<float>(i + 1) / 3.0f;
        // Each segment is 10% of the root's width thinner than the one before, except that a
        // curled tail swells in the middle: 0.017 * 0.9 * 1.1 = 0.0168, nearly as thick as at the
        // root.
        const float r = r0 * (1.0f - 0.1f * static_cast<float>(i)) * (s.tail == TailKind::Curled && i == 1 ? 1.1f : 1.0f);
        // Two radii longer than the bone, so the round caps are centred on the joints and overlap
        // the neighbouring segments when the tail bends.
        b.Fur(name + "_fur", name, b.Capsule(r, len + 2 * r, 12, 4), name, map, {0, 0, -len * 0.5f}, {90, 0, 0});
        at = {0, 0, -len};
    }
}

// The collar hangs on the neck bone; AddCollar places these.
void BuildCollar(BodyBuilder& b, const Rig& rig) {
    // AddCollar repeats this 0.76 to find where the bell hangs, so the two must change together.
    // The ring is slightly wider than the neck ball's 0.74.
    b.Collar(b.Torus(rig.shape.radius * 0.76f, 0.0048f, 28, 8));
    b.Collar(b.Sphere(0.0075f, 14, 9, Hex("#FFD54F")));
    b.Collar(models::Box({0.0105f, 0.0012f, 0.004f}, Hex("#8D6E1F")));
    b.Collar(b.Torus(0.0025f, 0.0009f, 10, 4, Hex("#C9A227")));
}

BodyModel BuildBodyModel(const Rig& rig, int level = 0, const BodyModel* finer = nullptr) {
    BodyBuilder b(rig, level, finer);
    // The trunk comes first because the functions below find these bones by name. Their order also
    // fixes the index of each part, which the coarser levels and the renderers rely on.
    b.Bone("spine", "", {0, rig.spineY, 0})
        .Bone("chest", "spine", rig.chestAt)
        .Bone("neck", "chest", rig.neckAt)
        .Bone("head", "neck", rig.headAt);
    BuildTorso(b, rig);
    BuildLegs(b, rig);
    BuildHead(b, rig);
    BuildTail(b, rig);
    BuildCollar(b, rig);
    return b.Build();
}

// Must cover the whole of BodyShapes(): a shape past this count would be clamped to the last one
// here and would get no controller.
constexpr std::size_t kShapes = 12;

// Out-of-range numbers fall back to the nearest shape: -1 gives 0 and 40 gives 11.
std::size_t ShapeIndex(int shape) { return static_cast<std::size_t>(std::clamp(shape, 0, static_cast<int>(kShapes) - 1)); }

// One of twelve things per shape, made the first time that shape is asked for: a game with one pet
// builds one body and its motions, not every shape's.
template <class T>
class PerShape {
  public:
    template <class Make>
    const T& Get(int shape, Make&& make) {
        const std::size_t i = ShapeIndex(shape);
        // Threads asking for the same shape wait for one build, while other shapes have their own
        // flags and do not wait. If `make` throws, the flag stays unset and the next call tries
        // again. `make` must not ask this same table for the same shape, as that call would wait
        // for itself.
        std::call_once(once_[i], [&] { made_[i] = std::make_unique<const T>(make(i)); });
        return *made_[i];
    }

  private:
    std::array<std::once_flag, kShapes> once_;
    std::array<std::unique_ptr<const T>, kShapes> made_;
};

const BodyModel& BodyModelOf(int shape) {
    static PerShape<BodyModel> models;
    return models.Get(shape, [](std::size_t i) { return BuildBodyModel(MakeRig(BodyShapes()[i])); });
}

// A shape's meshes at one level, in the order BuildBody hands its renderers to the LodGroup: the
// parts, then the collar.
std::vector<MeshRef> LevelMeshes(const BodyModel& bm) {
    std::vector<MeshRef> out;
    out.reserve(bm.model.parts.size() + bm.collar.size());
    for (const ModelPart& part : bm.model.parts) out.push_back(part.mesh);
    out.insert(out.end(), bm.collar.begin(), bm.collar.end());
    return out;
}

// What a LodGroup needs to choose a level: the shared mesh sets, and a sphere around the resting
// body.
struct BodyLods {
    std::shared_ptr<LodGroup::Set> set;
    glm::vec3 centre{0.0f};
    float radius = 0.1f;
};

// Coarser levels are made the first time a pet of the shape shows one (the coarsest at once, for
// the shadow map), and shared by every pet of that shape.
const BodyLods& BodyLevels(int shape) {
    static PerShape<BodyLods> lods;
    return lods.Get(shape, [](std::size_t i) {
        const int s = static_cast<int>(i);
        const BodyModel& fine = BodyModelOf(s);
        BodyLods out;
        // Captures only the shape number and fetches the finest body from the cache when called. A
        // coarser body's bones and materials are dropped after the build; just its meshes are
        // kept.
        out.set = std::make_shared<LodGroup::Set>([s](int level) {
            const BodyModel& finest = BodyModelOf(s);
            if (level <= 0) return LevelMeshes(finest);
            return LevelMeshes(BuildBodyModel(finest.rig, level, &finest));
        });
        Bounds box;
        for (const ModelPart& part : fine.model.parts)
            if (part.mesh) box.Encapsulate(part.mesh->GetBounds().Transformed(fine.model.PartMatrix(part)));
        out.centre = box.Center();
        // Half the box's diagonal, so the sphere encloses the corners: a box of 0.2 by 0.3 by 0.4
        // gives 0.54 / 2 = 0.27.
        out.radius = glm::length(box.Size()) * 0.5f;
        return out;
    });
}

GameObject& Child(GameObject& parent, const std::string& name, glm::vec3 at) {
    GameObject& o = parent.engine().CreateGameObject(name, &parent.transform());
    o.transform().SetLocalPosition(at);
    return o;
}

MeshRenderer& Draw(GameObject& o, MeshRef mesh, MaterialRef material, bool shadows = true) {
    auto& r = o.AddComponent<MeshRenderer>(std::move(mesh), std::move(material));
    r.castShadows = shadows;
    return r;
}
MeshRenderer& Draw(GameObject& o, Mesh mesh, MaterialRef material, bool shadows = true) {
    return Draw(o, models::Share(std::move(mesh)), std::move(material), shadows);
}

// The collar's renderers, in the order of BodyModel::collar.
std::vector<MeshRenderer*> AddCollar(CatBody& body, Transform& neck, const BodyModel& bm) {
    const float R = bm.rig.shape.radius;
    GameObject& collar = Child(neck.Owner(), "Collar", {0, -0.002f, 0.002f});
    // The ring slopes down towards the chest. The bell below is turned back by the same 38
    // degrees, so it hangs straight relative to the neck.
    collar.transform().SetLocalEulerAngles({38, 0, 0});
    const float major = R * 0.76f;
    body.ring = &collar;
    std::vector<MeshRenderer*> out;
    body.ringMR = &Draw(collar, bm.collar[0], MakeMaterial(ColorFromHex("#E53935")));
    out.push_back(body.ringMR);
    // The bell hangs at the front, below the ring.
    GameObject& bell = Child(collar, "Bell", {0, -0.007f, major + 0.003f});
    bell.transform().SetLocalEulerAngles({-38, 0, 0});
    // Sets gloss but no colour, since the bell's yellow was written into its mesh by BuildCollar.
    auto gold = std::make_shared<Material>();
    gold->gloss = 0.8f;
    gold->name = "Bell";
    out.push_back(&Draw(bell, bm.collar[1], gold));
    GameObject& s = Child(bell, "BellSlit", {0, -0.0035f, 0.0052f});
    out.push_back(&Draw(s, bm.collar[2], models::PaintedMaterial(), false));
    GameObject& loop = Child(bell, "BellLoop", {0, 0.0075f, 0});
    loop.transform().SetLocalEulerAngles({0, 0, 90});
    out.push_back(&Draw(loop, bm.collar[3], models::PaintedMaterial(), false));
    return out;
}

void AddExclamation(CatBody& body, GameObject& root, const Rig& rig) {
    const float top = rig.HeadY() + rig.shape.head + 0.1f;
    // Hung on the root, not on the head bone, so the sign stays still over the pet while the head
    // moves. It starts inactive and is handed out through the CatBody.
    GameObject& sign = Child(root, "Exclamation", {0, top, rig.HeadZ()});
    auto red = MakeMaterial(ColorFromHex("#FF5236"));
    red->gloss = 0.5f;
    red->name = "Exclamation";
    // Big enough to read over a grown pet from the player's height.
    GameObject& bar = Child(sign, "Bar", {0, 0.028f, 0});
    Draw(bar, models::Capsule(0.011f, 0.064f, 12, 4), red, false).gameObject().transform().SetLocalScale({1, 1, 0.8f});
    GameObject& dot = Child(sign, "Dot", {0, -0.024f, 0});
    Draw(dot, models::Sphere(0.0125f, 12, 8), red, false);
    sign.SetActive(false);
    body.exclamation = &sign;
}

void BuildBody(GameObject& root, int shape) {
    const BodyModel& bm = BodyModelOf(shape);
    const Rig& rig = bm.rig;
    Engine& e = root.engine();
    auto& body = root.AddComponent<CatBody>();
    body.type = rig.Dog() ? CatBody::Type::Dog : CatBody::Type::Cat;

    // Bones, then the parts hung on them.
    std::vector<Transform*> bones;
    // Relies on parents standing before their children in the list: bones[bone.parent] must
    // already have been pushed. BodyBuilder::Bone sees to this by looking parents up as it goes.
    for (const ModelBone& bone : bm.model.bones) {
        Transform* parent = bone.parent < 0 ? &root.transform() : bones[static_cast<size_t>(bone.parent)];
        GameObject& o = e.CreateGameObject(bone.name, parent);
        o.transform().SetLocalPosition(bone.position);
        o.transform().SetLocalRotation(bone.rotation);
        bones.push_back(&o.transform());
    }
    // The name must exist; a failed lookup would turn -1 into a huge index. The names used below
    // are added for every shape.
    auto bone = [&](std::string_view name) { return bones[static_cast<size_t>(bm.model.FindBone(name))]; };
    std::vector<MeshRenderer*> drawn;
    // A starting coat by shape number: 11 is the corgi, 9 and 10 the shiba, other dogs the husky,
    // and cats grey. Reordering the shape list would change these choices.
    const MaterialRef coat = !rig.Dog() ? CatCoat("Gray") : shape == 11 ? DogCoat("Corgi") : shape >= 9 ? DogCoat("ShibaA") : DogCoat("Husky");
    for (std::size_t i = 0; i < bm.model.parts.size(); ++i) {
        const ModelPart& part = bm.model.parts[i];
        Transform* parent = part.bone < 0 ? &root.transform() : bones[static_cast<size_t>(part.bone)];
        GameObject& o = e.CreateGameObject(part.name, parent);
        o.transform().SetLocalPosition(part.position);
        o.transform().SetLocalRotation(part.rotation);
        o.transform().SetLocalScale(part.scale);
        auto& r = o.AddComponent<MeshRenderer>(part.mesh, bm.fur[i] ? coat : part.material);
        r.castShadows = part.castShadows;
        // The fur renderers are gathered here so that the coat can be changed as a whole without
        // touching eyes, nose or mouth.
        if (bm.fur[i]) body.smr.push_back(&r);
        drawn.push_back(&r);
    }

    body.spine = &bone("spine")->Owner();
    Transform& head = *bone("head");
    const BodyShape& s = rig.shape;

    // At 88% of the skull's height, so a hat sinks a little into the fur instead of resting on one
    // point. PosedModel repeats this offset, and the one for BackParent, so that stills match the
    // live pet; change them together.
    GameObject& hat = Child(head.Owner(), "HatParent", {0, s.head * s.headScale.y * 0.88f, -0.004f});
    body.hatParent = &hat.transform();
    GameObject& glass = Child(head.Owner(), "GlassParent", {0, rig.eyeAt.y, rig.eyeAt.z + rig.eyeRadius * 0.62f});
    body.glassParent = &glass.transform();
    GameObject& back = Child(bone("spine")->Owner(), "BackParent", {0, s.radius * 0.9f, rig.chestAt.z * 0.45f});
    body.backParent = &back.transform();

    const std::vector<MeshRenderer*> collar = AddCollar(body, *bone("neck"), bm);
    drawn.insert(drawn.end(), collar.begin(), collar.end());
    AddExclamation(body, root, rig);

    // Fewer triangles for a pet that shows small; the finest until a camera says otherwise.
    const BodyLods& lods = BodyLevels(shape);
    auto& lod = root.AddComponent<LodGroup>();
    lod.set = lods.set;
    // `drawn` holds the parts and then the collar, the same order as LevelMeshes. The exclamation
    // mark is not in it and keeps its one mesh.
    lod.renderers.assign(drawn.begin(), drawn.end());
    lod.centre = lods.centre;
    lod.radius = lods.radius;

    GameObject& headCol = Child(head.Owner(), "HeadCol", {0, 0, 0.004f});
    headCol.SetTag("Head");
    auto& sphere = headCol.AddComponent<SphereCollider>();
    // Slightly larger than the skull and a trigger, so it can report touches on the head without
    // pushing anything. As a child of the head bone it follows the head's motion.
    sphere.SetRadius(s.head * 1.02f);
    sphere.SetTrigger(true);
    body.headCol = &headCol;

    body.frontPoint = &Child(root, "FrontPoint", {0, 0, rig.NoseZ() + 0.05f}).transform();

    GameObject& shadow = Child(root, "BlobShadow", {0, 0, -0.01f});
    auto& blob = shadow.AddComponent<BlobShadow>();
    blob.radius = 0.1f + s.half * 0.7f;
    blob.opacity = 0.36f;
    body.blobShadow = &shadow;

    auto& animator = root.AddComponent<Animator>();
    animator.SetController(BodyController(shape));
    auto& gaze = root.AddComponent<HeadGaze>();
    gaze.head = &head;
    gaze.neck = bone("neck");
    // Starts with no influence, so the head follows the animation alone until something raises the
    // weight.
    gaze.SetWeight(0.0f);
}

}  // namespace

const Model& StillBodyModel(int shape) {
    return BodyModelOf(shape).model;
}

namespace {

// Hangs an item model (a hat, wings) on one bone of a body model, at `at` in the bone's space.
void Hang(Model& into, const Model& item, int bone, glm::vec3 at) {
    std::vector<int> remap;
    for (const ModelBone& b : item.bones) {
        const bool top = b.parent < 0;
        remap.push_back(into.AddBone(b.name, top ? bone : remap[static_cast<size_t>(b.parent)],
                                     top ? b.position + at : b.position, b.rotation));
    }
    for (const ModelPart& p : item.parts) {
        const bool top = p.bone < 0;
        ModelPart& q = into.AddPart(p.name, top ? bone : remap[static_cast<size_t>(p.bone)], p.mesh, p.material,
                                    top ? p.position + at : p.position, p.rotation, p.scale);
        q.castShadows = p.castShadows;
    }
}

}  // namespace

// Makes a still of a pet at a moment of a motion; a `phase` of 0.5 in a clip of 2 seconds samples
// it at 1 second. An unknown motion, or a state without a clip, leaves the rest pose. A shape out
// of range gets the nearest body, but no controller, and so the rest pose too.
ModelRef PosedModel(int shape, std::string_view motion, float phase, const PosedLooks& looks) {
    const BodyModel& bm = BodyModelOf(shape);
    // A full copy, as the cached model is shared by the live pets and must not be bent. The meshes
    // themselves stay shared.
    Model m = bm.model;
    m.name = std::string(bm.rig.shape.name) + "_" + std::string(motion);
    const MaterialRef coat = looks.coat ? looks.coat : (bm.rig.Dog() ? DogCoat("Husky") : CatCoat("Gray"));
    // Has to run before a hat or wings are hung: bm.fur has flags for the body's own parts only,
    // and Hang makes m.parts longer.
    for (std::size_t i = 0; i < m.parts.size(); ++i)
        if (bm.fur[i]) m.parts[i].material = coat;
    const AnimatorControllerRef c = BodyController(shape);
    const int state = c ? c->StateIndex(motion) : -1;
    if (state >= 0 && c->states[static_cast<size_t>(state)].clip) {
        const PoseClip& clip = *c->states[static_cast<size_t>(state)].clip;
        for (const BoneTrack& track : clip.tracks) {
            const int b = m.FindBone(track.bone);
            // A track for a bone this body lacks is passed over, not treated as an error.
            if (b < 0) continue;
            const BonePose pose = PoseClip::Sample(track, phase * clip.length);
            // The clip holds offsets from the rest pose: its rotation is applied inside the bone's
            // rest rotation, so the order of the product matters, and its position is added to the
            // rest position.
            m.bones[static_cast<size_t>(b)].rotation = m.bones[static_cast<size_t>(b)].rotation * pose.rotation;
            m.bones[static_cast<size_t>(b)].position += pose.position;
        }
    }
    const BodyShape& s = bm.rig.shape;
    if (!looks.hat.empty())
        Hang(m, HatModel(looks.hat), m.FindBone("head"), {0, s.head * s.headScale.y * 0.88f, -0.004f});
    if (!looks.back.empty())
        Hang(m, WingsModel(looks.back), m.FindBone("spine"), {0, s.radius * 0.9f, bm.rig.chestAt.z * 0.45f});
    return std::make_shared<const Model>(std::move(m));
}

AnimatorControllerRef BodyController(int shape) {
    // Unlike the model lookup this does not clamp, so callers can tell an unknown shape from a
    // known one.
    if (shape < 0 || shape >= static_cast<int>(kShapes)) return nullptr;
    // One controller per shape, shared by its pets and by PosedModel, which reads the clips
    // straight from its states.
    static PerShape<AnimatorControllerRef> controllers;
    return controllers.Get(shape, [](std::size_t i) { return MakePetController(MakeRig(BodyShapes()[i])); });
}

}  // namespace pets

// One prefab per shape, made on first use. A prefab holds just the shape's number, captured by
// value, so listing them all builds no body; that happens when a prefab's `build` runs.
const std::vector<std::shared_ptr<const Prefab>>& PetBodyTemplates() {
    static const std::vector<std::shared_ptr<const Prefab>> templates = [] {
        std::vector<std::shared_ptr<const Prefab>> out;
        for (int i = 0; i < static_cast<int>(pets::BodyShapes().size()); ++i) {
            auto p = std::make_shared<Prefab>();
            p->name = std::string(pets::BodyShapes()[static_cast<size_t>(i)].name);
            p->build = [i](GameObject& root) { pets::BuildBody(root, i); };
            out.push_back(std::move(p));
        }
        return out;
    }();
    return templates;
}

// Registers coats and wear ahead of the bodies that use them, then puts each body under two names.
// Both names lead to the same prefab, so a pet loaded by the "Online_" name is built exactly like
// the other.
void RegisterPetContent() {
    pets::RegisterCoatMaterials();
    pets::RegisterWear();
    for (const auto& body : PetBodyTemplates()) {
        Resources::Register<Prefab>("CatBody/" + body->name, body);
        Resources::Register<Prefab>("CatBody/Online_" + body->name, body);
    }
}

}  // namespace purr
