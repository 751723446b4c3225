// The voices. The lags line the sound up with the crying motions: a cat opens its mouth a little
// sooner than a dog does. Quieter clips are the ones that carry (the lion, the cow, the spring).
#include <memory>

#include "content/items/Items.h"
#include "core/BuyItemData.h"
#include "core/ItemData_Voice.h"
#include "core/ResData.h"
#include "platform/resources/Resources.h"

namespace purr {

namespace {
struct VoiceEntry {
    std::string key;  // "0".."20" or "Purr"
    std::string name;
    float vol;
    float lagForCryMotion;
    float lagDog;
};

const std::vector<VoiceEntry>& VoiceEntries() {
    static const std::vector<VoiceEntry> entries = {
        {"0", "Cat1", 1.0f, 0.25f, 0.3f},       {"1", "Cat2", 1.0f, 0.25f, 0.3f},
        {"2", "Cat3", 0.9f, 0.25f, 0.3f},       {"3", "Cat4", 0.9f, 0.25f, 0.3f},
        {"4", "Cat5", 1.0f, 0.2f, 0.3f},        {"5", "Cat6", 1.0f, 0.2f, 0.3f},
        {"6", "Cat7", 0.9f, 0.3f, 0.3f},        {"7", "Cat8", 0.9f, 0.3f, 0.3f},
        {"8", "Lion1", 0.7f, 0.3f, 0.35f},      {"9", "Lion2", 0.7f, 0.3f, 0.35f},
        {"10", "Cow", 0.75f, 0.3f, 0.35f},      {"11", "Chick", 1.0f, 0.2f, 0.25f},
        {"12", "Bird", 0.9f, 0.2f, 0.25f},      {"13", "Cuckoo", 0.85f, 0.25f, 0.3f},
        {"14", "Otter", 0.9f, 0.2f, 0.25f},     {"15", "Dog1", 0.9f, 0.25f, 0.3f},
        {"16", "Cat9", 1.0f, 0.25f, 0.3f},      {"17", "Cat10", 1.0f, 0.25f, 0.3f},
        {"18", "Trampoline", 0.7f, 0.2f, 0.2f}, {"19", "Dog2", 0.9f, 0.25f, 0.3f},
        {"20", "Dog3", 0.9f, 0.25f, 0.3f},      {"Purr", "Purr", 0.6f, 0.0f, 0.0f},
    };
    return entries;
}
}  // namespace

void RegisterVoiceRecords() {
    for (const VoiceEntry& e : VoiceEntries()) {
        auto record = std::make_shared<ItemData_Voice>();
        record->name = e.name;
        record->price =
            e.key == "Purr" ? 0 : BuyItemData::voice_prices.at(static_cast<size_t>(std::stoi(e.key)));
        record->sprite = "ItemIcons/Voice";  // one picture serves every voice
        record->clip = "Voices/" + e.name;
        record->vol = e.vol;
        record->lagForCryMotion = e.lagForCryMotion;
        record->lagDog = e.lagDog;
        platform::Resources::Register<ItemData_Voice>(ResData::path_voice + e.key, record);
        platform::Resources::Register<ItemData>(ResData::path_voice + e.key, record);
    }
}

}  // namespace purr
