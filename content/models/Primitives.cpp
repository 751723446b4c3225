/*
 * Builds meshes from a few dimensions: vertices and triangle indices are appended to a local Mesh,
 * its bounds are recalculated, and the mesh is returned by value. Capsule, Cylinder and Cone just
 * write a profile and leave the surface to Lathe, while Extrusion cuts its outline into triangles
 * by ear clipping before it adds the walls. Vertices are shared within a smooth patch and repeated
 * where the normal or the UV has to jump, so several vertices often sit at one position. Index
 * order carries the facing, so a change to the order in which vertices are pushed must be matched
 * in the index lists. Nothing is kept between calls.
 */
#include "content/models/Primitives.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace purr::models {

using platform::Vertex;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Splits the quad along its a–c diagonal. Both triangles keep the turning sense of the corners, so
// swapping two arguments turns the whole quad inside out.
void AddQuad(Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    // a b c d go round the quad so that cross(b - a, c - a) faces out.
    m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

// Returns the index of the vertex just added, so callers can name corners directly instead of
// counting vertices.
std::uint32_t Push(Mesh& m, const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv, const glm::vec4& color) {
    m.vertices.push_back(Vertex{p, n, uv, color});
    return static_cast<std::uint32_t>(m.vertices.size() - 1);
}

// The six faces of a cube: normal and two axes along the face with cross(u, v) = normal.
struct Face {
    glm::vec3 n, u, v;
};
// The order of u and v matters: for +x they are y and z, and y × z = x. Swapping them would make
// Box and RoundedBox wind that face inwards, though its stored normal would still point out.
constexpr Face kFaces[6] = {
    {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
    {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
};

// Picks the component of v that lies on an axis-aligned unit axis. The abs drops the axis's sign,
// so -x and +x both give v.x and a half size stays positive.
float Along(const glm::vec3& axis, const glm::vec3& v) { return glm::dot(glm::abs(axis), v); }

}  // namespace

Mesh Box(const glm::vec3& size, const glm::vec4& color) {
    Mesh m;
    m.name = "Box";
    const glm::vec3 h = size * 0.5f;
    for (const Face& f : kFaces) {
        // The face centre and the two half edges, all scaled from the half size. A box of size (2,
        // 4, 6) has h = (1, 2, 3), so its +x face is centred on (1, 0, 0) with half edges (0, 2,
        // 0) and (0, 0, 3).
        const glm::vec3 c = f.n * Along(f.n, h);
        const glm::vec3 u = f.u * Along(f.u, h), v = f.v * Along(f.v, h);
        const auto a = Push(m, c - u - v, f.n, {0, 1}, color);
        const auto b = Push(m, c + u - v, f.n, {1, 1}, color);
        const auto cc = Push(m, c + u + v, f.n, {1, 0}, color);
        const auto d = Push(m, c - u + v, f.n, {0, 0}, color);
        AddQuad(m, a, b, cc, d);
    }
    m.RecalculateBounds();
    return m;
}

Mesh RoundedBox(const glm::vec3& size, float radius, int segments, const glm::vec4& color) {
    Mesh m;
    m.name = "RoundedBox";
    const glm::vec3 h = size * 0.5f;
    // A radius above half the smallest side would turn the inner box inside out, so it is capped
    // there. At the cap the box has no flat part left along that side.
    const float r = std::clamp(radius, 0.0f, std::min({h.x, h.y, h.z}));
    // Without a radius the rounded bands would collapse onto the edges, so a plain box is
    // returned, and its name is then "Box".
    if (r <= 1e-6f) return Box(size, color);
    segments = std::max(1, segments);
    // The inner box holds the centres of the rounding: each surface point lies r away from its
    // nearest point in this box.
    const glm::vec3 inner = h - glm::vec3(r);

    // Grid lines along one axis of a face: the rounded band spaced by equal angles, then the flat middle.
    auto lines = [&](float half) {
        // Half of the flat stretch; the band of width r lies outside it on either side.
        const float flat = half - r;
        std::vector<float> out;
        // A line at r · tan(angle) from the flat part is seen from the rounding centre, which lies
        // r below the face, at that angle. With 3 segments the angles are 45°, 30° and 15°. The
        // outermost is 45°, where tan is 1 and the line falls on the cube's edge, so the
        // neighbouring face meets it at the same points.
        for (int k = segments; k >= 1; --k) out.push_back(-flat - r * std::tan(kPi * 0.25f * k / segments));
        out.push_back(-flat);
        // With no flat middle, both of its borders would be the same line and give a strip of zero
        // width. The default 3 segments therefore give 8 lines, or 7 without a flat part.
        if (flat > 1e-6f) out.push_back(flat);
        for (int k = 1; k <= segments; ++k) out.push_back(flat + r * std::tan(kPi * 0.25f * k / segments));
        return out;
    };
    for (const Face& f : kFaces) {
        const std::vector<float> us = lines(Along(f.u, h)), vs = lines(Along(f.v, h));
        const float depth = Along(f.n, h);
        const auto base = static_cast<std::uint32_t>(m.vertices.size());
        for (std::size_t j = 0; j < vs.size(); ++j)
            for (std::size_t i = 0; i < us.size(); ++i) {
                // A point on the sharp cube's face is pulled onto the rounded surface: clamp it
                // into the inner box, then go r from there towards the point. On the flat part
                // this gives back the point itself, with the face's normal.
                const glm::vec3 q = f.n * depth + f.u * us[i] + f.v * vs[j];
                const glm::vec3 core = glm::clamp(q, -inner, inner);
                glm::vec3 n = q - core;
                const float len = glm::length(n);
                n = len > 1e-7f ? n / len : f.n;
                // The UV comes from the position on the sharp cube, so each face spans 0 to 1
                // including its share of the rounding. The second coordinate is flipped to run
                // from 1 at the lowest v to 0 at the highest.
                const glm::vec2 uv((us[i] / Along(f.u, h) + 1.0f) * 0.5f, 1.0f - (vs[j] / Along(f.v, h) + 1.0f) * 0.5f);
                Push(m, core + n * r, n, uv, color);
            }
        const auto row = static_cast<std::uint32_t>(us.size());
        for (std::uint32_t j = 0; j + 1 < vs.size(); ++j)
            for (std::uint32_t i = 0; i + 1 < row; ++i) {
                // Neighbouring cells share their corners within a face. Faces share none with each
                // other, because their UVs differ, but the normals agree at the seam and the
                // shading stays smooth.
                const std::uint32_t a = base + j * row + i;
                AddQuad(m, a, a + 1, a + 1 + row, a + row);
            }
    }
    m.RecalculateBounds();
    return m;
}

Mesh Sphere(float radius, int segments, int rings, const glm::vec4& color) {
    Mesh m;
    m.name = "Sphere";
    // Fewer than 3 segments or 2 rings cannot enclose a volume, so smaller counts are raised.
    segments = std::max(3, segments);
    rings = std::max(2, rings);
    for (int i = 0; i <= rings; ++i) {
        const float phi = kPi * static_cast<float>(i) / static_cast<float>(rings);
        // The loop runs to segments inclusive: the last column repeats the first one's positions
        // with u = 1 instead of 0, so the texture doesn't run backwards across the seam. The
        // defaults of 16 and 10 give 17 × 11 = 187 vertices.
        for (int j = 0; j <= segments; ++j) {
            const float theta = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(segments);
            const glm::vec3 n(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
            Push(m, n * radius, n, {static_cast<float>(j) / segments, static_cast<float>(i) / rings}, color);
        }
    }
    const auto row = static_cast<std::uint32_t>(segments + 1);
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(rings); ++i)
        for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(segments); ++j) {
            // a and b lie on the upper ring, d and c below them. Each pole row yields one triangle
            // per segment instead of two, so 16 segments and 10 rings make 16 × 18 = 288
            // triangles.
            const std::uint32_t a = i * row + j, b = a + 1, d = a + row, c = d + 1;
            if (i != 0) m.indices.insert(m.indices.end(), {a, b, d});  // the top pole's corners coincide
            if (i + 1 != static_cast<std::uint32_t>(rings)) m.indices.insert(m.indices.end(), {b, c, d});
        }
    m.RecalculateBounds();
    return m;
}

Mesh Lathe(const std::vector<glm::vec2>& profile, int segments, const glm::vec4& color) {
    Mesh m;
    m.name = "Lathe";
    segments = std::max(3, segments);
    const std::size_t n = profile.size();
    // A single point has no surface to turn, so the mesh comes back empty, with its name set but
    // its bounds not recalculated.
    if (n < 2) return m;

    // Each profile segment's outward normal in the (radius, height) plane.
    std::vector<glm::vec2> segNormal(n - 1);
    std::vector<float> along(n, 0.0f);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const glm::vec2 d = profile[i + 1] - profile[i];
        const float len = glm::length(d);
        // Turning the direction (x, y) into (y, -x) points to its right, away from the solid on
        // the left: a step straight up (0, 1) gives (1, 0), away from the axis. A repeated point
        // has no direction and takes a placeholder; no triangles are made for that step.
        segNormal[i] = len > 1e-8f ? glm::vec2(d.y, -d.x) / len : glm::vec2(1, 0);
        // Length travelled along the profile, so that the V coordinate follows real distance and
        // not the spacing of the points. V is 1 at the first point and 0 at the last.
        along[i + 1] = along[i] + len;
    }
    const float total = std::max(along.back(), 1e-6f);

    // Rings: a profile point gets one ring, or two at a crease (one for the segment below, one above).
    struct Ring {
        std::size_t point;
        glm::vec2 normal;
        std::uint32_t first;
    };
    // Triangles between points i and i + 1 run from above[i] to below[i + 1]. At a smooth point
    // both entries name the same ring, at a crease two rings with different normals.
    std::vector<Ring> below(n), above(n);
    auto addRing = [&](std::size_t i, glm::vec2 normal) {
        const auto first = static_cast<std::uint32_t>(m.vertices.size());
        const glm::vec2 p = profile[i];
        for (int j = 0; j <= segments; ++j) {
            const float theta = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(segments);
            const float c = std::cos(theta), s = std::sin(theta);
            Push(m, {p.x * c, p.y, p.x * s}, glm::normalize(glm::vec3(normal.x * c, normal.y, normal.x * s)),
                 {static_cast<float>(j) / segments, 1.0f - along[i] / total}, color);
        }
        return Ring{i, normal, first};
    };
    // Compared with the cosine between neighbouring segment normals. A cylinder's rim turns by
    // 90°, cosine 0, and is split; a capsule with the minimum of 2 cap rings turns by 45° per
    // step, cosine 0.71, and stays smooth.
    constexpr float kCreaseCos = 0.64f;  // turns sharper than about 50° keep their edge
    for (std::size_t i = 0; i < n; ++i) {
        if (i == 0) {
            above[i] = addRing(i, segNormal[0]);
        } else if (i == n - 1) {
            below[i] = addRing(i, segNormal[n - 2]);
        } else if (glm::dot(segNormal[i - 1], segNormal[i]) < kCreaseCos) {
            below[i] = addRing(i, segNormal[i - 1]);
            above[i] = addRing(i, segNormal[i]);
        } else {
            // The sum cannot be zero here, because normals that pass the crease test point in
            // similar directions.
            below[i] = above[i] = addRing(i, glm::normalize(segNormal[i - 1] + segNormal[i]));
        }
    }
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const Ring& lo = above[i];
        const Ring& hi = below[i + 1];
        // A ring on the axis has all its vertices in one place, so the triangle with two corners
        // on it would have no area and is left out.
        const bool loOnAxis = std::abs(profile[i].x) < 1e-7f, hiOnAxis = std::abs(profile[i + 1].x) < 1e-7f;
        if (glm::length(profile[i + 1] - profile[i]) < 1e-8f) continue;
        for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(segments); ++j) {
            const std::uint32_t hj = hi.first + j, hj1 = hj + 1, lj = lo.first + j, lj1 = lj + 1;
            if (!hiOnAxis) m.indices.insert(m.indices.end(), {hj, hj1, lj});
            if (!loOnAxis) m.indices.insert(m.indices.end(), {hj1, lj1, lj});
        }
    }
    m.RecalculateBounds();
    return m;
}

Mesh Capsule(float radius, float height, int segments, int capRings, const glm::vec4& color) {
    // A height below the diameter would make the straight part negative and let the caps overlap.
    height = std::max(height, 2.0f * radius);
    capRings = std::max(2, capRings);
    const float half = height * 0.5f - radius;
    std::vector<glm::vec2> profile;
    for (int k = 0; k <= capRings; ++k) {  // bottom cap, pole to equator
        const float a = -kPi * 0.5f + kPi * 0.5f * static_cast<float>(k) / capRings;
        profile.push_back({radius * std::cos(a), -half + radius * std::sin(a)});
    }
    for (int k = 0; k <= capRings; ++k) {  // top cap, equator to pole
        const float a = kPi * 0.5f * static_cast<float>(k) / capRings;
        if (k == 0 && half <= 1e-6f) continue;  // a capsule as short as it is wide is a sphere
        profile.push_back({radius * std::cos(a), half + radius * std::sin(a)});
    }
    // cos(±90°) in floats is a tiny number, not zero. Exact zeros put the poles on the axis, so
    // Lathe recognises them and leaves out the empty triangles there.
    profile.front().x = profile.back().x = 0.0f;
    Mesh m = Lathe(profile, segments, color);
    m.name = "Capsule";
    return m;
}

Mesh Cylinder(float radius, float height, int segments, const glm::vec4& color) {
    const float h = height * 0.5f;
    // Starting and ending on the axis closes both ends with a disc. Each rim is a crease, so Lathe
    // makes six rings for the four points.
    Mesh m = Lathe({{0.0f, -h}, {radius, -h}, {radius, h}, {0.0f, h}}, segments, color);
    m.name = "Cylinder";
    return m;
}

Mesh Cone(float radius, float height, int segments, const glm::vec4& color) {
    // The base comes first and runs outwards, so its normal points down. The rim always turns more
    // sharply than the crease limit, which keeps the base flat-shaded however steep the cone is.
    Mesh m = Lathe({{0.0f, 0.0f}, {radius, 0.0f}, {0.0f, height}}, segments, color);
    m.name = "Cone";
    return m;
}

Mesh Torus(float majorRadius, float minorRadius, int majorSegments, int minorSegments, const glm::vec4& color) {
    Mesh m;
    m.name = "Torus";
    majorSegments = std::max(3, majorSegments);
    minorSegments = std::max(3, minorSegments);
    // Both directions repeat their first line of vertices at the end, for the UV seams. The
    // defaults of 24 and 10 give 25 × 11 = 275 vertices.
    for (int j = 0; j <= majorSegments; ++j) {
        const float theta = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(majorSegments);
        for (int k = 0; k <= minorSegments; ++k) {
            const float phi = 2.0f * kPi * static_cast<float>(k) / static_cast<float>(minorSegments);
            const glm::vec3 n(std::cos(phi) * std::cos(theta), std::sin(phi), std::cos(phi) * std::sin(theta));
            const glm::vec3 centre(majorRadius * std::cos(theta), 0.0f, majorRadius * std::sin(theta));
            Push(m, centre + n * minorRadius, n,
                 {static_cast<float>(j) / majorSegments, static_cast<float>(k) / minorSegments}, color);
        }
    }
    const auto row = static_cast<std::uint32_t>(minorSegments + 1);
    for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(majorSegments); ++j)
        for (std::uint32_t k = 0; k < static_cast<std::uint32_t>(minorSegments); ++k) {
            const std::uint32_t a = j * row + k, b = a + 1, d = a + row, c = d + 1;
            m.indices.insert(m.indices.end(), {a, b, d, b, c, d});
        }
    m.RecalculateBounds();
    return m;
}

namespace {
// The shoelace formula: positive for a counter-clockwise outline and negative for a clockwise one.
float SignedArea(const std::vector<glm::vec2>& p) {
    float a = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const glm::vec2& u = p[i];
        const glm::vec2& v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return a * 0.5f;
}

// Twice the signed area of the triangle a b c: positive when the path turns left at b, zero when
// the points are in line.
float Cross(glm::vec2 a, glm::vec2 b, glm::vec2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

// Expects a b c counter-clockwise. A point on an edge counts as inside, so it also keeps an ear
// from being cut.
bool InTriangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

// Ear clipping of a counter-clockwise polygon: triangles as index triples, each counter-clockwise.
std::vector<std::uint32_t> Triangulate(const std::vector<glm::vec2>& p) {
    std::vector<std::uint32_t> out, left(p.size());
    for (std::size_t i = 0; i < p.size(); ++i) left[i] = static_cast<std::uint32_t>(i);
    // Each pass cuts one corner or ends the loop, so n² passes are more than enough and just bound
    // the loop.
    std::size_t guard = 0;
    while (left.size() > 3 && guard++ < p.size() * p.size()) {
        bool clipped = false;
        for (std::size_t i = 0; i < left.size(); ++i) {
            const std::uint32_t ia = left[(i + left.size() - 1) % left.size()], ib = left[i],
                                ic = left[(i + 1) % left.size()];
            if (Cross(p[ia], p[ib], p[ic]) <= 0) continue;  // a reflex corner is no ear
            bool empty = true;
            for (std::uint32_t k : left)
                if (k != ia && k != ib && k != ic && InTriangle(p[k], p[ia], p[ib], p[ic])) {
                    empty = false;
                    break;
                }
            if (!empty) continue;
            // The corner ib goes and its neighbours become adjacent. A star of 5 points has 10
            // corners and ends as 8 triangles, the last being the three corners left over.
            out.insert(out.end(), {ia, ib, ic});
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        if (!clipped) break;  // not a simple polygon; keep what we have
    }
    if (left.size() == 3) out.insert(out.end(), {left[0], left[1], left[2]});
    return out;
}
}  // namespace

Mesh Extrusion(const std::vector<glm::vec2>& outlineIn, float depth, const glm::vec4& color) {
    Mesh m;
    m.name = "Extrusion";
    if (outlineIn.size() < 3) return m;
    std::vector<glm::vec2> outline = outlineIn;
    // The wall normals, the caps' winding and Triangulate all rely on a counter-clockwise outline,
    // so a clockwise one is turned round first.
    if (SignedArea(outline) < 0) std::reverse(outline.begin(), outline.end());
    const float h = depth * 0.5f;
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const glm::vec2& p : outline) lo = glm::min(lo, p), hi = glm::max(hi, p);
    // Keeps the UV division valid for an outline without width or height.
    const glm::vec2 span = glm::max(hi - lo, glm::vec2(1e-6f));
    auto uvOf = [&](glm::vec2 p) { return glm::vec2((p.x - lo.x) / span.x, 1.0f - (p.y - lo.y) / span.y); };

    const std::vector<std::uint32_t> tris = Triangulate(outline);
    // Front (+z) and back (-z) caps.
    const auto front = static_cast<std::uint32_t>(m.vertices.size());
    for (const glm::vec2& p : outline) Push(m, {p.x, p.y, h}, {0, 0, 1}, uvOf(p), color);
    const auto back = static_cast<std::uint32_t>(m.vertices.size());
    for (const glm::vec2& p : outline) Push(m, {p.x, p.y, -h}, {0, 0, -1}, uvOf(p), color);
    for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
        m.indices.insert(m.indices.end(), {front + tris[t], front + tris[t + 1], front + tris[t + 2]});
        // The back cap uses the same triangles with two corners swapped, so that they face -z.
        m.indices.insert(m.indices.end(), {back + tris[t], back + tris[t + 2], back + tris[t + 1]});
    }
    // Walls: one flat quad per edge, facing away from the inside.
    float run = 0;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const glm::vec2 p = outline[i], q = outline[(i + 1) % outline.size()];
        const glm::vec2 d = q - p;
        const float len = glm::length(d);
        if (len < 1e-8f) continue;
        // The right-hand side of an edge is the outside of a counter-clockwise outline. For the
        // bottom edge of a square, direction (1, 0), this gives (0, -1).
        const glm::vec3 n(d.y / len, -d.x / len, 0.0f);
        // U along the walls is the distance travelled round the outline, in the outline's own
        // units, so it can go past 1, unlike the caps' UVs.
        const float u0 = run, u1 = run + len;
        run = u1;
        const auto a = Push(m, {p.x, p.y, h}, n, {u0, 0}, color);
        const auto b = Push(m, {p.x, p.y, -h}, n, {u0, 1}, color);
        const auto c = Push(m, {q.x, q.y, -h}, n, {u1, 1}, color);
        const auto dd = Push(m, {q.x, q.y, h}, n, {u1, 0}, color);
        AddQuad(m, a, b, c, dd);
    }
    m.RecalculateBounds();
    return m;
}

Mesh FlatShaded(const Mesh& mesh) {
    Mesh m;
    m.name = mesh.name;
    m.vertices.reserve(mesh.indices.size());
    m.indices.reserve(mesh.indices.size());
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        Vertex a = mesh.vertices[mesh.indices[i]], b = mesh.vertices[mesh.indices[i + 1]],
               c = mesh.vertices[mesh.indices[i + 2]];
        const glm::vec3 n = glm::cross(b.position - a.position, c.position - a.position);
        const float len = glm::length(n);
        // A triangle without area has no normal to divide out, so it is dropped and the result may
        // hold fewer triangles than the input.
        if (len < 1e-12f) continue;
        // The normal follows the winding of the source triangle; the old normals are overwritten
        // while UVs and colours stay as they were.
        a.normal = b.normal = c.normal = n / len;
        const auto base = static_cast<std::uint32_t>(m.vertices.size());
        m.vertices.insert(m.vertices.end(), {a, b, c});
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
    }
    m.RecalculateBounds();
    return m;
}

std::vector<glm::vec2> StarOutline(int points, float outerRadius, float innerRadius) {
    std::vector<glm::vec2> out;
    points = std::max(3, points);
    for (int i = 0; i < points * 2; ++i) {
        // The first corner points straight up, and each following one is 180° / points further
        // counter-clockwise: 36° for five points. Even corners are tips and odd ones the notches
        // between them.
        const float a = kPi * 0.5f + kPi * static_cast<float>(i) / static_cast<float>(points);
        const float r = i % 2 == 0 ? outerRadius : innerRadius;
        out.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return out;
}

std::vector<glm::vec2> HeartOutline(float size, int steps) {
    std::vector<glm::vec2> out;
    steps = std::max(8, steps);
    // The curve below is 32 units wide, from -16 to 16, so size is the heart's width.
    const float k = size / 32.0f;
    for (int i = 0; i < steps; ++i) {
        const float t = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(steps);
        const float s = std::sin(t);
        // At t = 0 the curve is in the notch at y = 5 and at half a turn in the tip at y = -17, so
        // a size of 0.32 puts them at 0.05 and -0.17. It runs clockwise, which Extrusion turns
        // round.
        out.push_back({16.0f * s * s * s * k,
                       (13.0f * std::cos(t) - 5.0f * std::cos(2 * t) - 2.0f * std::cos(3 * t) - std::cos(4 * t)) * k});
    }
    return out;
}

}  // namespace purr::models
