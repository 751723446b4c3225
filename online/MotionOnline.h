// online — the own avatar's motion state: a motion from the list holds until the pet jumps or
// the stick moves it; a cat left sitting grooms itself now and then. On every copy it keeps the
// flags the head gaze reads (a moonwalk, a short pause of the gaze).
#pragma once

#include <string>
#include <vector>

#include "online/NetView.h"
#include "platform/scene/Component.h"
#include "platform/ui/Joystick.h"

namespace purr {

class AssetContainer_Online;
class CatAnim;
class CatBody;
class CatCtrl_Online;
class VoiceManager_Online;

class MotionOnline : public platform::Component, public NetRpcReceiver {
public:
    enum class State { Normal = 0, Manual = 1 };
    static constexpr float AUTO_MOTION_WAIT_Time = 6.0f;

    platform::Joystick* leftStick = nullptr;
    CatCtrl_Online* catCtrl_Online = nullptr;
    CatBody* catBody = nullptr;
    CatAnim* catAnim = nullptr;
    State state = State::Normal;
    bool sitting = false;
    float elapsedTime = 0.0f;
    VoiceManager_Online* voiceManager_Online = nullptr;
    AssetContainer_Online* container = nullptr;
    bool moonwalking = false;
    bool temporalNotUseIK = false;

    void ExeManual(const std::string& motion);
    void ReturnToNormal();
    bool Moving() const;
    bool IsNormal() const { return state == State::Normal; }
    bool Standing() const;
    bool Sitting() const;
    bool Sleeping() const;
    void PrePreMeow();
    void PrePrePurr();
    void StartTempDisableIK();
    void ExeAuto();
    // The owner's pet is at a job (its controls stepped aside).
    bool Working() const;

    bool OnNetRpc(int sender, const std::string& method, const std::vector<platform::NetValue>& args) override;

protected:
    void Start() override;
    void Update() override;

private:
    bool Mine() const;
    void Send(const std::string& method, std::vector<platform::NetValue> args);
    int tempIK_ = 0;
};

}  // namespace purr
