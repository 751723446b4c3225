/*
 * Puts up a speech bubble with one of the lines saved for this pet. PreGenerate loads the lines
 * and decides whether to speak; Generate replaces the old bubble, fills the new one through its
 * SerifHolder and hides the pet's uiInCat. The two share serifAdded: when set, it makes
 * PreGenerate call Generate without a draw and makes Generate take the last line.
 */
#include "pet/SerifGenerator.h"

#include "pet/CatParameter.h"
#include "pet/CatSetter_Play.h"
#include "pet/UIinCat.h"
#include "platform/diag/EventLog.h"
#include "play/AssetContainer_Play.h"
#include "play/SerifContainer.h"
#include "play/SerifHolder.h"
#include "storage/SaveMethodCat.h"

namespace purr {

void SerifGenerator::Start() {
    if (!catSetter) catSetter = GetComponent<CatSetter_Play>();
    if (!serifContainer && catSetter && catSetter->assetContainer_Play)
        serifContainer = catSetter->assetContainer_Play->serifContainer;
}

void SerifGenerator::OnDestroy() {
    // The bubble hangs under the screen, not under the pet.
    if (platform::GameObject* bubble = serifObj.Get(); bubble && !bubble->Destroying()) engine().Destroy(bubble);
}

int SerifGenerator::CatIndex() const {
    const auto* parameter = GetComponent<CatParameter>();
    // A pet without a CatParameter speaks the lines of index 0.
    return parameter ? parameter->catIndex : 0;
}

void SerifGenerator::PreGenerate() {
    const std::vector<std::string> serifs = SaveMethodCat::GetSerifs(CatIndex());
    if (serifs.empty()) {
        serifAdded = false;
        return;
    }
    if (serifAdded) {
        // Generate reads serifAdded to choose the line, so the flag may be cleared only
        // afterwards.
        Generate(serifs);
        serifAdded = false;
        return;
    }
    if (engine().Rand().Range(0, 2) == 0) Generate(serifs);
}

void SerifGenerator::Generate(const std::vector<std::string>& serifs) {
    // Leaves before touching the old bubble, which therefore stays up when there is nothing to
    // replace it with.
    if (serifs.empty() || !serifTemplate.build) return;
    if (platform::GameObject* old = serifObj.Get()) {
        // Hidden first, so the old bubble does not show beside the new one even if its destruction
        // is deferred.
        old->SetActive(false);
        engine().Destroy(old);
    }
    platform::Transform* parent = serifContainer ? &serifContainer->transform() : nullptr;
    platform::GameObject& bubble = engine().Instantiate(serifTemplate, parent);
    serifObj = &bubble;
    auto* holder = bubble.GetComponent<SerifHolder>();
    if (!holder) return;
    InitSerifHolder(*holder);
    // With three lines, a set flag takes serifs[2]; otherwise Index(3) draws the position.
    const std::string& line = serifAdded ? serifs.back()
                                         : serifs[static_cast<size_t>(engine().Rand().Index(static_cast<int>(serifs.size())))];
    holder->SetSerif(line);
    if (catSetter && catSetter->uiInCat) catSetter->uiInCat->gameObject().SetActive(false);
    platform::EventLog::Record("serif", line);
}

void SerifGenerator::InitSerifHolder(SerifHolder& serifHolder) {
    serifHolder.cat = &gameObject();
    AssetContainer_Play* container = catSetter ? catSetter->assetContainer_Play : nullptr;
    if (container) {
        serifHolder.playerCam = container->playerCam;
        serifHolder.catCam = container->catCam;
    }
}

}  // namespace purr
