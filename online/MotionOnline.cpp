/*
 * Keeps track of whether the pet holds a motion picked by the player and ends that motion when the
 * pet moves. ExeManual enters the Manual state, and Update, on the owner's copy only, watches for
 * a jump or the stick and falls back to Normal. Messages for all copies go through Send and come
 * back through OnNetRpc, which handles the pause of the gaze.
 */
#include "online/MotionOnline.h"

#include "online/AssetContainer_Online.h"
#include "online/CatSetter_Online.h"
#include "online/UIinOnline.h"
#include "pet/CatAnim.h"
#include "pet/CatBody.h"
#include "platform/input/Input.h"
#include "platform/scene/Engine.h"

namespace purr {

using namespace platform;

void MotionOnline::Start() {
    if (!container) container = AssetContainer_Online::Find(engine());
    if (!catAnim) catAnim = GetComponent<CatAnim>();
    if (!catBody) catBody = gameObject().GetComponentInChildren<CatBody>(true);
    if (!catCtrl_Online) catCtrl_Online = GetComponent<CatCtrl_Online>();
    if (!leftStick && container) leftStick = container->leftStick;
}

bool MotionOnline::Mine() const {
    const auto* view = GetComponent<NetView>();
    return view && view->isMine;
}

// With a NetView the call also runs locally through Rpc. Without one only the gaze pause is
// carried out, and other messages are dropped.
void MotionOnline::Send(const std::string& method, std::vector<NetValue> args) {
    if (auto* view = GetComponent<NetView>())
        view->Rpc(method, NetRpcTarget::All, args);
    else if (method == "StartTempDisableIK")
        StartTempDisableIK();
}

bool MotionOnline::Working() const {
    return container && container->uiInOnline && !container->uiInOnline->OperateObjsShown();
}

void MotionOnline::ExeManual(const std::string& motion) {
    state = State::Manual;
    if (catAnim) catAnim->SetAnim(motion);
    sitting = motion == CatAnim::SIT;
    elapsedTime = 0.0f;
    if (motion == CatAnim::SLEEP || motion == CatAnim::PRETEND_EAT) Send("StartTempDisableIK", {});
}

void MotionOnline::ReturnToNormal() {
    state = State::Normal;
    sitting = false;
    elapsedTime = 0.0f;
}

bool MotionOnline::Moving() const {
    if (catCtrl_Online && catCtrl_Online->Jumping()) return true;
    const glm::vec2 stick = catCtrl_Online ? catCtrl_Online->StickValue()
                            : leftStick    ? leftStick->Value()
                                           : glm::vec2(0.0f);
    return stick.x != 0.0f || stick.y != 0.0f;
}

bool MotionOnline::Standing() const {
    return catAnim && (catAnim->CurrentAnimIs(CatAnim::STAND_TPS) || catAnim->CurrentAnimIs(CatAnim::STAND));
}
bool MotionOnline::Sitting() const { return catAnim && catAnim->CurrentAnimIs(CatAnim::SIT); }
bool MotionOnline::Sleeping() const { return catAnim && catAnim->CurrentAnimIs(CatAnim::SLEEP); }

void MotionOnline::Update() {
    if (!Mine() || state != State::Manual || Working()) return;
    if (!catCtrl_Online) catCtrl_Online = GetComponent<CatCtrl_Online>();
    // Jumping is tested on its own because Moving is also true in a jump, and that branch would
    // put the standing motion over it.
    if (catCtrl_Online && catCtrl_Online->Jumping()) {
        ReturnToNormal();
        return;
    }
    if (Moving()) {
        ReturnToNormal();
        if (catAnim) catAnim->SetAnim(CatAnim::STAND_TPS);
        return;
    }
    // The sitting flag stays set while the cat grooms, so the timer goes on and further turns
    // follow.
    if (sitting && catBody && !catBody->IsDog()) {
        elapsedTime += engine().Time().deltaTime;
        if (elapsedTime > AUTO_MOTION_WAIT_Time) ExeAuto();
    }
}

// The timer is cleared before the draw, so a draw of 0 costs another full wait of 6 seconds.
void MotionOnline::ExeAuto() {
    elapsedTime = 0.0f;
    if (engine().Rand().Range(0, 1) == 0) return;
    if (catAnim) catAnim->SetAnim(engine().Rand().Range(0, 1) == 0 ? CatAnim::WASH : CatAnim::PICK);
}

void MotionOnline::PrePreMeow() {
    bool wait = false;
    if (Standing()) {
        ExeManual(CatAnim::STAND_CRY);
        wait = true;
    } else if (Sitting()) {
        // ExeManual is avoided here because it would clear the sitting flag and with it the
        // grooming; only the timer starts over.
        if (catAnim) catAnim->SetAnim(CatAnim::SIT_CRY);
        elapsedTime = 0.0f;
        wait = true;
    }
    Send("PreMeow", {wait});
}

void MotionOnline::PrePrePurr() { Send("PrePurr", {}); }

void MotionOnline::StartTempDisableIK() {
    // A second call during the pause does not lengthen it.
    if (temporalNotUseIK) return;
    temporalNotUseIK = true;
    const int mine = ++tempIK_;
    Invoke(1.0, [this, mine] {
        if (mine == tempIK_) temporalNotUseIK = false;  // FinishTempDisableIK
    });
}

bool MotionOnline::OnNetRpc(int sender, const std::string& method, const std::vector<NetValue>& args) {
    (void)sender;
    (void)args;
    // False lets NetView::Deliver offer the message to the next receiver.
    if (method != "StartTempDisableIK") return false;
    StartTempDisableIK();
    return true;
}

}  // namespace purr
