/*
 * Turns an emoji id into a word or a picture and shows it. A click in the list closes the dialog,
 * shows the own balloon, hands the id to the avatar's PreShowEmoji and starts the wait on the
 * button. Ids 0 to 5 are words and higher ones are pictures, a split that the balloon, the dialog
 * and the list items each test as id > 5, so it has to move together with WORDS_COUNT.
 */
#include "online/EmojiDialog.h"

#include "core/LocalizeGeneral.h"
#include "online/AssetContainer_Online.h"
#include "online/BtnWait.h"
#include "online/CatSetter_Online.h"
#include "online/UIinOnline.h"

#include <cmath>
#include "platform/ui/WorldAnchor.h"

namespace purr {

using namespace platform;
using L = LocalizeGeneral;

std::string EmojiContainer::GetEmojiWord(int id) {
    switch (id) {
        case 0: return L::DynamicLocalize("Hi", "こん にちは", "Hola", "Привет");
        case 1: return L::DynamicLocalize("Cool!", "いいね!", "", "Супер!");
        case 2: return L::DynamicLocalize("Let's play", "あそ ぼう", "Vamos a jugar", "Давайте играть!");
        case 3: return L::DynamicLocalize("Let's be friends", "友達に なろう", "Seamos amigos", "Давай дружить");
        case 4: return L::DynamicLocalize("Follow me", "ついて きて", "Sígueme", "Следуйте за мной");
        case 5: return L::DynamicLocalize("Bye!", "バイ バイ!", "¡Adiós!", "До свидания!");
        default: return "Hi!";
    }
}

TextureRef EmojiContainer::Picture(int id) const {
    // Id 6 gives index 0. A word id gives a negative index, so the range check turns it away along
    // with ids past the last picture.
    const int i = id - WORDS_COUNT;
    if (i < 0 || i >= static_cast<int>(emojis.size())) return nullptr;
    return emojis[static_cast<std::size_t>(i)];
}

void EmojiBG::Show(int id) {
    const bool picture = id > 5;
    if (emojiImg) {
        emojiImg->sprite = picture && emojiContainer ? emojiContainer->Picture(id) : nullptr;
        emojiImg->gameObject().SetActive(picture);
    }
    if (word) {
        word->richText = false;
        word->text = picture ? std::string() : EmojiContainer::GetEmojiWord(id);
        word->gameObject().SetActive(!picture);
    }
    shownId_ = id;
    if (balloon) balloon->SetActive(true);
    // Each Show takes a new number and its timer hides the balloon only if that number is still
    // the latest. With emoji shown at 0 and 3 seconds, the timer at 4 finds 1 against 2 and does
    // nothing, and the one at 7 hides the balloon.
    const int mine = ++shows_;
    Invoke(DURATION, [this, mine] {
        if (mine != shows_) return;
        shownId_ = -1;
        if (balloon) balloon->SetActive(false);
    });
}

bool EmojiBG::Shown() const { return balloon && balloon->ActiveSelf(); }

void EmojiDialog::SetItems() {
    // Has to be set before the items are generated, because ItemBtn_Emoji::Init reads its pictures
    // from this field. With no container the list holds just the six words.
    if (!emojiContainer && container) emojiContainer = container->emojiContainer;
    const int count = emojiContainer ? emojiContainer->Count() : EmojiContainer::WORDS_COUNT;
    for (int id = 0; id < count; ++id) GenerateItem(id);
}

void EmojiDialog::OnItemClicked(int id) {
    Close();
    // Looked up on the first click that finds a player, then kept.
    if (!catSetter_Online && container && container->player)
        catSetter_Online = container->player->GetComponent<CatSetter_Online>();
    EmojiBG* own = id > 5 ? playerEmoji_icon : playerEmoji_word;
    if (own) {
        // The balloon's spot follows the own pet, at the height of its plate on the other screens.
        auto* anchor = own->GetComponent<WorldAnchor>();
        // The anchor may sit on the balloon itself or on its parent.
        if (!anchor && own->transform().Parent()) anchor = own->transform().Parent()->Owner().GetComponent<WorldAnchor>();
        if (anchor && container && container->player) {
            anchor->target = container->player;
            // The scale is read at each click, so a pet that has changed size gets the right
            // height with its next emoji. fabs keeps the offset upward if the x scale is negative.
            const float size = std::fabs(container->player->transform().LocalScale().x);
            anchor->worldOffset = {0.0f, UIinCatOnline::TopOf(size) + UIinCatOnline::ABOVE * size, 0.0f};
        }
        own->Show(id);
    }
    if (catSetter_Online) catSetter_Online->PreShowEmoji(id);
    if (btnWait) btnWait->StartWait();
}

void ItemBtn_Emoji::Init(int itemId, ListDialog* owner) {
    ListItem::Init(itemId, owner);
    // Under another kind of dialog the cast gives null, and a picture item then has no sprite.
    auto* dialog = dynamic_cast<EmojiDialog*>(owner);
    EmojiContainer* emojis = dialog ? dialog->emojiContainer : nullptr;
    const bool picture = itemId > 5;
    if (icon) {
        icon->sprite = picture && emojis ? emojis->Picture(itemId) : nullptr;
        icon->gameObject().SetActive(picture);
    }
    if (word) {
        word->text = picture ? std::string() : EmojiContainer::GetEmojiWord(itemId);
        word->gameObject().SetActive(!picture);
    }
}

}  // namespace purr
