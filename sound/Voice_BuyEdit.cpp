/*
 * Looks up a voice record by its number, loads the clip the record names and plays it through
 * ExeVoice at the record's volume.
 */
#include "sound/Voice_BuyEdit.h"

#include <string>

#include "core/ItemData_Voice.h"
#include "core/ResData.h"
#include "platform/resources/Resources.h"

namespace purr {

void Voice_BuyEdit::PlayVoice(int id) {
    auto record = platform::Resources::Load<ItemData_Voice>(ResData::path_voice + std::to_string(id));
    if (!record) return;
    ExeVoice(record->vol, platform::Resources::Load<platform::AudioClip>(record->clip));
}

}  // namespace purr
