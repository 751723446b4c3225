/*
 * Builds a voice's display name from its index: a localized animal word, followed by a number
 * where several voices share the animal. The words that take a number end in a space except in
 * Japanese, so index 2 gives "Cat 3" or "ねこ3". Voices of one animal do not all lie side by side,
 * which is why GetVoiceName mixes ranges with single cases.
 */
#include "core/BuyItemData.h"

#include "core/LocalizeGeneral.h"

namespace purr {

using L = LocalizeGeneral;

std::string BuyItemData::GetCatTxt() {
    return L::DynamicLocalize("Cat ", "ねこ", "Gato ", "Кошка ");
}
std::string BuyItemData::GetDogTxt() {
    return L::DynamicLocalize("Dog ", "犬", "Perro ", "Собака ");
}
std::string BuyItemData::GetLionTxt() {
    return L::DynamicLocalize("Lion ", "ライオン", "León ", "Лев ");
}
std::string BuyItemData::GetCowTxt() {
    return L::DynamicLocalize("Cow", "うし", "Vaca", "Корова");
}
std::string BuyItemData::GetChickTxt() {
    return L::DynamicLocalize("Chick", "ひよこ", "Polluelo", "Цыплёнок");
}
std::string BuyItemData::GetBirdTxt() {
    return L::DynamicLocalize("Bird", "とり", "Pájaro", "Птица");
}
std::string BuyItemData::GetCuckooTxt() {
    return L::DynamicLocalize("Cuckoo", "カッコウ", "Cuco", "Кукушка");
}
std::string BuyItemData::GetOtterTxt() {
    return L::DynamicLocalize("Otter", "カワウソ", "Nutria", "Выдра");
}
std::string BuyItemData::GetTrampolineTxt() {
    return L::DynamicLocalize("Trampoline", "トラン ポリン", "Cama elástica", "Батут");
}

std::string BuyItemData::GetVoiceName(int num) {
    if (num >= 0 && num <= 7) return GetCatTxt() + std::to_string(num + 1);
    // Lions count from 1 again: 8 - 7 = 1 and 9 - 7 = 2.
    if (num == 8 || num == 9) return GetLionTxt() + std::to_string(num - 7);
    // Continues the cats after "Cat 8" at index 7: 16 - 7 = 9 and 17 - 7 = 10.
    if (num == 16 || num == 17) return GetCatTxt() + std::to_string(num - 7);
    switch (num) {
        case 10:
            return GetCowTxt();
        case 11:
            return GetChickTxt();
        case 12:
            return GetBirdTxt();
        case 13:
            return GetCuckooTxt();
        case 14:
            return GetOtterTxt();
        // Dogs sit at 15, 19 and 20, so their numbers are written out rather than computed.
        case 15:
            return GetDogTxt() + "1";
        case 18:
            return GetTrampolineTxt();
        case 19:
            return GetDogTxt() + "2";
        case 20:
            return GetDogTxt() + "3";
        default:
            return "";
    }
}

}  // namespace purr
