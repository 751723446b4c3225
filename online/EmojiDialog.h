// online — emoji: six words and a set of pictures, chosen from a list and shown in a balloon over
// the own pet (on this screen) and over it on everyone else's (through the avatar's remote call).
#pragma once

#include <string>
#include <vector>

#include "core/ListDialog.h"
#include "core/ListItem.h"
#include "platform/render/Texture.h"
#include "platform/ui/Widget.h"

namespace purr {

class AssetContainer_Online;
class BtnWait;
class CatSetter_Online;

class EmojiContainer : public platform::Component {
public:
    static constexpr int WORDS_COUNT = 6;
    static constexpr int NUM_FOLLOW_ME = 4;
    std::vector<platform::TextureRef> emojis;  // the pictures; id 6 is the first

    // The word of ids 0..5 in the current language; "Hi!" for any other id.
    static std::string GetEmojiWord(int id);
    // The picture of an id above 5; none for a word or an id past the pictures.
    platform::TextureRef Picture(int id) const;
    int Count() const { return static_cast<int>(emojis.size()) + WORDS_COUNT; }
};

// A balloon that shows one emoji for four seconds.
class EmojiBG : public platform::Component {
public:
    static constexpr float DURATION = 4.0f;
    platform::Image* emojiImg = nullptr;
    platform::Label* word = nullptr;
    EmojiContainer* emojiContainer = nullptr;
    // What shows and hides; the balloon's own object stays on and keeps the timer.
    platform::GameObject* balloon = nullptr;

    void Show(int id);
    bool Shown() const;
    int ShownId() const { return shownId_; }

private:
    int shownId_ = -1;
    int shows_ = 0;  // so that an older timer never hides a newer emoji
};

class EmojiDialog : public ListDialog {
public:
    AssetContainer_Online* container = nullptr;
    CatSetter_Online* catSetter_Online = nullptr;
    EmojiContainer* emojiContainer = nullptr;
    BtnWait* btnWait = nullptr;
    EmojiBG* playerEmoji_icon = nullptr;
    EmojiBG* playerEmoji_word = nullptr;

    void SetItems() override;
    void OnItemClicked(int id) override;
};

class ItemBtn_Emoji : public ListItem {
public:
    platform::Label* word = nullptr;
    platform::Image* icon = nullptr;
    void Init(int itemId, ListDialog* owner) override;
};

}  // namespace purr
