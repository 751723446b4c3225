// online — flying in the room: the propeller hat (nekopter) or the wings on the back. While it
// flies the pet has no gravity, the flight buttons take the place of the motion and jump buttons,
// and up, down or hovering set its vertical speed.
#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/ui/Widget.h"

namespace purr {

class AssetContainer_Online;
class CatAnim;
class CatCtrl_Online;
class CatSetter_Online;
class MotionDialog;

class NekopterOnline : public platform::Component {
public:
    enum class State { Nekopter = 0, WingFly = 1 };
    static constexpr float GRAVITY = 6.0f;

    std::vector<platform::GameObject*> nekopterUIs;
    platform::GameObject* motionBtn = nullptr;
    platform::GameObject* jumpBtn = nullptr;
    AssetContainer_Online* container = nullptr;
    MotionDialog* motionDialog = nullptr;
    CatAnim* catAnim = nullptr;
    CatCtrl_Online* catCtrl_Online = nullptr;
    CatSetter_Online* catSetter_Online = nullptr;
    std::vector<int> gotActions;
    State state = State::Nekopter;
    float speed_up = 0.6f, speed_down = 0.6f, speed_idle = 0.02f;
    // Held buttons steer; a quick tap (a click) climbs or sinks for this long.
    platform::Button* upBtn = nullptr;
    platform::Button* downBtn = nullptr;
    float tapSeconds = 0.6f;

    void Exe(State s);
    void Set(bool on);
    void Up();
    void Down();
    void Idle();
    void FinishBtn();
    bool Flying() const { return flying_; }
    // A tap on a flight button.
    void TapUp();
    void TapDown();

protected:
    void Update() override;

private:
    bool taken_ = false;
    bool flying_ = false;
    float tap_ = 0.0f;
    int tapDir_ = 0;
};

}  // namespace purr
