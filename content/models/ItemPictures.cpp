#include "content/models/ItemPictures.h"

#include <cmath>
#include <string>

#include "content/items/Items.h"
#include "content/models/Icons.h"
#include "content/models/Models.h"
#include "content/models/Primitives.h"
#include "content/pets/PetBodies.h"
#include "content/pets/Wear.h"
#include "content/stage/Stage.h"
#include "core/ResData.h"
#include "platform/resources/Resources.h"

namespace purr::models {

using platform::Model;
using platform::TextureRef;

namespace {

constexpr int kIconSize = 128;
// Wear is seen as on the pet: from the front, a little to its left and above.
const glm::vec3 kFront{0.45f, -0.35f, -1.0f};
const glm::vec3 kHalfSide{0.9f, -0.45f, -0.8f};

// Made when first drawn and let go after: most of these pictures are never shown in a run, and
// their meshes would otherwise stay in memory for the whole of it.
template <class Make>
TextureRef Picture(Make make, const glm::vec3& view = kFront) {
    return MakeIcon([make] { return std::make_shared<const Model>(make()); }, kIconSize, view);
}

// A collar as it lies on a table: the coloured ring and its bell.
Model CollarModel(int index) {
    Model m;
    m.name = "Collar" + std::to_string(index);
    auto ring = std::const_pointer_cast<platform::Material>(ResData::GetRingMat(index));
    if (!ring) ring = platform::MakeMaterial(platform::Color{0.9f, 0.2f, 0.2f, 1});
    m.AddPart("ring", -1, Share(Torus(0.05f, 0.009f, 32, 10)), ring, {0, 0, 0},
              glm::angleAxis(glm::radians(-70.0f), glm::vec3(1, 0, 0)));
    auto gold = std::make_shared<platform::Material>();
    gold->gloss = 0.8f;
    m.AddPart("bell", -1, Share(Sphere(0.014f, 14, 9, Hex("#FFD54F"))), gold, {0, -0.048f, -0.02f});
    return m;
}

// A speaker with two sound waves, for every voice (the list tints it and writes the name over it).
TextureRef VoicePicture() {
    return platform::Texture::Generate(kIconSize, kIconSize, [](float u, float v) {
        const float x = u - 0.5f, y = v - 0.5f;
        const bool box = x > -0.32f && x < -0.18f && std::abs(y) < 0.09f;
        const bool horn = x >= -0.18f && x < 0.0f && std::abs(y) < 0.09f + (x + 0.18f) * 1.2f;
        const float r = std::sqrt((x + 0.02f) * (x + 0.02f) + y * y);
        const bool wave = x > 0.04f && std::abs(y) < x * 1.3f &&
                          (std::abs(r - 0.16f) < 0.028f || std::abs(r - 0.28f) < 0.028f);
        return box || horn || wave ? glm::vec4(0.31f, 0.2f, 0.18f, 1.0f) : glm::vec4(0.0f);
    });
}

BuyItemSprites Make() {
    BuyItemSprites s;
    for (std::string_view name : ResData::hats) s.hat_sprites.push_back(Picture([name] { return pets::HatModel(name); }));
    for (std::string_view name : ResData::glasses)
        s.glass_sprites.push_back(Picture([name] { return pets::GlassesModel(name); }));
    for (std::string_view name : ResData::backs)
        s.back_sprites.push_back(Picture([name] { return pets::WingsModel(name); }, kHalfSide));
    for (int i = 0; i < static_cast<int>(ResData::rings.size()); ++i)
        s.collar_sprites.push_back(Picture([i] { return CollarModel(i); }, {0.3f, -0.6f, -1.0f}));
    s.newCat_sprites.push_back(MakeIcon([] { return std::make_shared<const Model>(pets::StillBodyModel(1)); }, 256,
                                        {0.7f, -0.35f, -1.0f}));
    s.voiceItemSprite = VoicePicture();
    return s;
}

}  // namespace

const BuyItemSprites& ItemPictures() {
    static const BuyItemSprites sprites = Make();
    return sprites;
}

void RegisterItemPictures() {
    static const bool done = [] {
        for (const PlaceItemEntry& e : PlaceItemEntries())
            if (stage::HasPlaceItemModel(e.name))
                platform::Resources::Register<platform::Texture>(
                    "ItemIcons/PlaceItems/" + e.name,
                    MakeIcon([name = e.name] { return stage::PlaceItemModel(name); }, kIconSize, {0.6f, -0.6f, 1.0f}));
        platform::Resources::Register<platform::Texture>(
            "ItemIcons/Voice", ItemPictures().voiceItemSprite);
        return true;
    }();
    (void)done;
}

}  // namespace purr::models
