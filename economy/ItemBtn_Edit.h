// economy — one button of the dress-up list: an owned item's picture, green while the pet wears it.
#pragma once

#include <string_view>

#include "core/ListItem.h"
#include "platform/render/Texture.h"
#include "platform/ui/Widget.h"

namespace purr {

class EditList;

class ItemBtn_Edit : public ListItem {
public:
    platform::Label* voiceName = nullptr;
    platform::Image* icon = nullptr;
    EditList* editList = nullptr;

    void Initialize(int itemId, platform::TextureRef sprite, EditList* list);
    // Green when the locked pet's record holds this id under `key`.
    void ChangeToSelectedColorInEdit(std::string_view key, int defaultValue);
    void SetVoiceState();
    void OnClick() override;
};

// The button that takes the category's item off.
class EditOffBtn : public platform::Component {
public:
    EditList* editList = nullptr;
    void OnClick();

protected:
    void Awake() override;
};

}  // namespace purr
