// content/models — the shapes everything is built from: box, rounded box, sphere, capsule,
// cylinder, cone, torus, lathe and extrusion, with normals, UVs and one vertex colour.
//
// Sizes are in metres, centred on the origin unless said otherwise; round shapes stand along y.
// Triangles face outwards (see platform/render/Mesh.h). Curved faces are smooth; a sharp turn of
// a profile (a cylinder's rim) keeps its edge.
#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Mesh.h"

namespace purr::models {

using platform::Mesh;
using platform::MeshRef;

inline constexpr glm::vec4 kWhite{1.0f};

Mesh Box(const glm::vec3& size, const glm::vec4& color = kWhite);
// A box with its edges and corners rounded by `radius` (at most half the smallest side).
Mesh RoundedBox(const glm::vec3& size, float radius, int segments = 3, const glm::vec4& color = kWhite);
Mesh Sphere(float radius, int segments = 16, int rings = 10, const glm::vec4& color = kWhite);
// Total height from pole to pole (at least 2 × radius).
Mesh Capsule(float radius, float height, int segments = 16, int capRings = 5, const glm::vec4& color = kWhite);
Mesh Cylinder(float radius, float height, int segments = 16, const glm::vec4& color = kWhite);
// Base on y = 0, tip at y = height.
Mesh Cone(float radius, float height, int segments = 16, const glm::vec4& color = kWhite);
// Lying in the xz plane round the y axis.
Mesh Torus(float majorRadius, float minorRadius, int majorSegments = 24, int minorSegments = 10,
           const glm::vec4& color = kWhite);
// Turns a profile of (distance from the axis, height) points round the y axis. List the points with
// the solid on their left: from the bottom up along the outside (a cup goes back down its inside).
Mesh Lathe(const std::vector<glm::vec2>& profile, int segments = 16, const glm::vec4& color = kWhite);
// Pushes a flat outline (x, y, any turning sense, no crossings) `depth` along z, centred.
Mesh Extrusion(const std::vector<glm::vec2>& outline, float depth, const glm::vec4& color = kWhite);

// Every triangle gets its own corners and face normal: the faceted low-poly look.
Mesh FlatShaded(const Mesh& mesh);
// A mesh to share between renderers.
inline MeshRef Share(Mesh mesh) { return std::make_shared<const Mesh>(std::move(mesh)); }

// Outlines for Extrusion.
std::vector<glm::vec2> StarOutline(int points, float outerRadius, float innerRadius);
std::vector<glm::vec2> HeartOutline(float size, int steps = 32);

}  // namespace purr::models
