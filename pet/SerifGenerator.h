// pet — the lines a pet says: now and then, when it picks a new idle behaviour, it says one of the
// lines the player taught it in a bubble over its head; right after the player adds a line it says
// that one at its next chance.
#pragma once

#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"
#include "platform/scene/WeakRef.h"

namespace purr {

class CatSetter_Play;
class SerifContainer;
class SerifHolder;

class SerifGenerator : public platform::Component {
  public:
    platform::Prefab serifTemplate;  // the bubble; its root carries a SerifHolder
    SerifContainer* serifContainer = nullptr;
    platform::WeakRef<platform::GameObject> serifObj;  // the bubble up now
    bool serifAdded = false;                           // a line was just added for this pet
    CatSetter_Play* catSetter = nullptr;

    // Called as the pet picks a new idle behaviour: maybe says something.
    void PreGenerate();
    void Generate(const std::vector<std::string>& serifs);
    void InitSerifHolder(SerifHolder& serifHolder);

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    int CatIndex() const;
};

}  // namespace purr
