/*
 * Gives a pet's record its starting values, where the body shape decides between the cat's and the
 * dog's voice and actions.
 */
#include "storage/MakeSaveKey_Cat.h"

#include <string>

#include "core/TransData.h"
#include "storage/SaveKey.h"
#include "storage/SaveMethod.h"
#include "storage/SaveMethodCat.h"

namespace purr {

void MakeSaveKey_Cat::Make(int index) {
    // Shapes from 6 up count as dogs. The shape is read here once, so one stored after this call
    // does not change the voice or actions chosen.
    const bool isDog = SaveMethodCat::GetShape(index) >= 6;
    const std::string file = SaveMethodCat::GetFileName(index);
    SaveMethod::MakeKv3Key_int(file, SaveKey::exp, 0);
    SaveMethod::MakeKv3Key_int(file, SaveKey::stomach, 50);
    SaveMethod::MakeKv3Key_int(file, SaveKey::emotion, 50);
    SaveMethod::MakeKv3Key_int(file, SaveKey::missionParam, 100);
    SaveMethod::MakeKv3Key_int(file, SaveKey::collar, -1);
    SaveMethod::MakeKv3Key_int(file, SaveKey::hat, -1);
    SaveMethod::MakeKv3Key_int(file, SaveKey::glass, -1);
    SaveMethod::MakeKv3Key_int(file, SaveKey::back, -1);
    SaveMethod::MakeKv3Key_int(file, SaveKey::voice, GetInitVoice(isDog));
    SaveMethod::MakeKv3Key_intList(file, SaveKey::gotActions, GetInitActionList(isDog));
    // MigrateData takes this key as the sign that a pet is already converted.
    SaveMethod::MakeKv3Key_stringList(file, SaveKey::serifs, {});
}

int MakeSaveKey_Cat::GetInitVoice(bool isDog) { return isDog ? TransData::INIT_DOG_VOICE : 0; }

std::vector<int> MakeSaveKey_Cat::GetInitActionList(bool isDog) {
    if (isDog) return {};
    return {0};
}

}  // namespace purr
