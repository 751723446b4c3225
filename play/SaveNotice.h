// play — tells the player, on the screen, when this run's progress does not reach the save: the
// save could only be read (the run is on a copy of it), could not be read at all, or the disk
// started refusing writes. Each is told once per run of the game, in a banner at the top.
#pragma once

#include <string>

#include "platform/scene/Component.h"

namespace purr {

class SaveNotice : public platform::Component {
  public:
    float seconds = 10.0f;  // how long the banner stays

    static std::string CopyText();
    static std::string UnreadableText();
    static std::string NotSavingText();

  protected:
    void Start() override;
    void Update() override;

  private:
    void Show(const std::string& text);
};

}  // namespace purr
