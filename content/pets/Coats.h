// content/pets — what a pet's fur looks like. Every fur part of a body draws with the coat
// material, so changing the coat is changing one material: the pattern lives in a small texture
// laid out in tiles, one per region of the body (torso, head, legs, ...), and each fur part's UVs
// point into its region's tile by where the vertex sits on the body. A plain colour (jelly, paint)
// then simply covers the whole pet.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace purr::pets {

enum class CoatRegion { Body, Head, Leg, Tail, Muzzle, Chest, Ear, Eye };

// How a fur part's vertices find their place in the region's tile. Coordinates (a, b) in 0..1:
//  Around: a = angle round `axis` (0.5 towards `up`, rising towards `side`, the seam opposite
//          `up`), b = distance along `axis` from `from` to `to`.
//  Ball:   a = angle round `up` (0.5 towards `axis`, the seam behind), b = height (0 below, 1 on top).
//  Flat:   a = across `side` over `width`, b = along `up` over `height`, both centred on `origin`.
struct FurMap {
    enum class Kind { Around, Ball, Flat };
    CoatRegion region = CoatRegion::Body;
    Kind kind = Kind::Around;
    glm::vec3 origin{0.0f};
    glm::vec3 axis{0, 0, 1}, up{0, 1, 0}, side{1, 0, 0};
    float from = -1, to = 1;        // Around
    float width = 1, height = 1;    // Flat
    float bLow = 0, bHigh = 1;      // the share of the region's b this part covers
};

// Writes the tile UVs of `map` into `mesh`, whose vertices are moved by `toMapSpace` first, and
// whitens its colours (the coat gives the colour). Triangles across a seam are pinned to one side.
void MapFur(platform::Mesh& mesh, const glm::mat4& toMapSpace, const FurMap& map);

// The texture coordinate of region coordinates (a, b), kept off the tile's border.
glm::vec2 AtlasUv(CoatRegion region, glm::vec2 ab);

// Coats by the catalogue's names; empty when the name is not a coat of that species.
platform::MaterialRef CatCoat(std::string_view name);
platform::MaterialRef DogCoat(std::string_view name);
// The colour of a coat at one spot, for tests and icons (linear 0..1 RGB).
glm::vec3 CoatColor(bool dog, std::string_view name, CoatRegion region, glm::vec2 ab);

// Registers the cat and dog coats, the collar colours, the jelly and the paint materials under the
// paths the catalogue loads them by. Safe to call again.
void RegisterCoatMaterials();

}  // namespace purr::pets
