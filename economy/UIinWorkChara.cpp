/*
 * Answers an emoji with a bubble of its own after a short wait. PreShowEmoji stores the id and
 * raises showing, ShowEmoji picks the answer and ShowId puts it up, and FinishShow takes it down
 * and lowers the flag, so one exchange runs at a time. ShowLine uses the same word bubble for a
 * spoken line but leaves the flag alone.
 */
#include "economy/UIinWorkChara.h"

#include "core/LocalizeGeneral.h"
#include "online/AssetContainer_Online.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Widget.h"

namespace purr {

using L = LocalizeGeneral;

std::string UIinWorkChara::EmojiWord(int emojiId) {
    switch (emojiId) {
        case 0: return L::DynamicLocalize("Hi", "こん にちは", "Hola", "Привет");
        case 1: return L::DynamicLocalize("Cool!", "いいね!", "", "Супер!");
        case 2: return L::DynamicLocalize("Let's play", "あそ ぼう", "Vamos a jugar", "Давайте играть!");
        case 3: return L::DynamicLocalize("Let's be friends", "友達に なろう", "Seamos amigos", "Давай дружить");
        case 4: return L::DynamicLocalize("Follow me", "ついて きて", "Sígueme", "Следуйте за мной");
        case 5: return L::DynamicLocalize("Bye!", "バイ バイ!", "¡Adiós!", "До свидания!");
        default: return "Hi!";
    }
}

void UIinWorkChara::Start() {
    if (!container) container = AssetContainer_Online::Find(engine());
    if (!mainCam && container) mainCam = container->mainCam;
}

void UIinWorkChara::PreShowEmoji(int emojiId) {
    // The flag is up during the wait too, so a second emoji arriving then is dropped and cannot
    // overwrite id.
    if (!container || showing) return;
    id = emojiId;
    showing = true;
    Invoke(waitTime, [this] { ShowEmoji(); });
}

int UIinWorkChara::RandomIcon() {
    const int count = PictureCount();
    // With 5 pictures this gives 6 to 10; with none it gives 6, and ShowId then leaves the sprite
    // unchanged.
    return WORDS_COUNT + (count > 0 ? engine().Rand().Index(count) : 0);
}

void UIinWorkChara::ShowEmoji() {
    Invoke(SHOW_SECONDS, [this] { FinishShow(); });
    int answer;
    if (id == NUM_FOLLOW_ME)
        answer = RandomIcon();  // it does not follow anyone
    else if (id >= 0 && id < WORDS_COUNT)
        answer = id;
    else
        answer = engine().Rand().Range(0, 3) == 0 ? id : RandomIcon();
    ShowId(answer);
}

void UIinWorkChara::ShowId(int emojiId) {
    shownId = emojiId;
    HideBubbles();
    if (emojiId < WORDS_COUNT) {
        if (wordTxt) wordTxt->text = EmojiWord(emojiId);
        if (emojiWord) emojiWord->SetActive(true);
        return;
    }
    const int picture = emojiId - WORDS_COUNT;
    if (iconImg && picture >= 0 && picture < PictureCount()) iconImg->sprite = pictures[static_cast<size_t>(picture)];
    if (emojiIcon) emojiIcon->SetActive(true);
}

void UIinWorkChara::ShowLine(const std::string& line) {
    HideBubbles();
    if (wordTxt) wordTxt->text = line;
    if (emojiWord) emojiWord->SetActive(true);
    Invoke(SHOW_SECONDS, [this] {
        // An emoji exchange begun since the line went up owns the bubbles now, and its own
        // FinishShow hides them.
        if (!showing) HideBubbles();
    });
}

void UIinWorkChara::FinishShow() {
    showing = false;
    HideBubbles();
}

void UIinWorkChara::HideBubbles() {
    if (emojiIcon) emojiIcon->SetActive(false);
    if (emojiWord) emojiWord->SetActive(false);
}

}  // namespace purr
