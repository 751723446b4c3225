// economy — the bubbles over a visitor: a second after a pet near it shows an emoji, it shows one
// back (the same word, or a picture), for four seconds.
#pragma once

#include <string>
#include <vector>

#include "platform/render/Texture.h"

#include "platform/scene/Component.h"

namespace purr {

namespace platform {
class Image;
class Label;
}  // namespace platform
class AssetContainer_Online;

class UIinWorkChara : public platform::Component {
public:
    static constexpr float SHOW_SECONDS = 4.0f;
    static constexpr int WORDS_COUNT = 6;  // ids 0..5 are words, 6 and up pictures
    static constexpr int NUM_FOLLOW_ME = 4;

    AssetContainer_Online* container = nullptr;
    platform::GameObject* mainCam = nullptr;
    platform::GameObject* emojiIcon = nullptr;  // the picture bubble
    platform::GameObject* emojiWord = nullptr;  // the word bubble (also a spoken line)
    platform::Image* iconImg = nullptr;
    platform::Label* wordTxt = nullptr;
    int id = 0;
    bool showing = false;
    float waitTime = 1.0f;
    int shownId = -1;  // what it answered last
    std::vector<platform::TextureRef> pictures;  // the emoji pictures, id 6 first

    void PreShowEmoji(int emojiId);
    void ShowEmoji();
    void FinishShow();
    // A line of its own in the word bubble.
    void ShowLine(const std::string& line);
    // The picture answer: any of the pictures.
    int RandomIcon();
    int PictureCount() const { return static_cast<int>(pictures.size()); }
    static std::string EmojiWord(int emojiId);

protected:
    void Start() override;

private:
    void ShowId(int emojiId);
    void HideBubbles();
};

}  // namespace purr
