// economy — the shop's and the editor's pictures of every item, by catalogue index (drawn from the
// item models once per run by the content and handed to the lists).
#pragma once

#include <vector>

#include "platform/render/Texture.h"

namespace purr {

struct BuyItemSprites {
    std::vector<platform::TextureRef> collar_sprites, hat_sprites, glass_sprites, back_sprites, newCat_sprites;
    platform::TextureRef voiceItemSprite;

    // The picture at `id`, or none past the end.
    static platform::TextureRef At(const std::vector<platform::TextureRef>& sprites, int id) {
        return id >= 0 && id < static_cast<int>(sprites.size()) ? sprites[static_cast<size_t>(id)] : nullptr;
    }
};

}  // namespace purr
