/*
 * Switches the pet between walking and flying and steers its height. Exe stores the kind of flight
 * and calls Set, which swaps the buttons, the gravity and the motion; FinishBtn calls Set again to
 * undo them. In between, Update turns buttons and taps into a vertical speed each frame.
 */
#include "online/NekopterOnline.h"

#include "core/TransMethod.h"
#include "online/AssetContainer_Online.h"
#include "online/CatSetter_Online.h"
#include "pet/CatAnim.h"
#include "platform/ui/UiSystem.h"
#include "storage/SaveMethodCat.h"

namespace purr {

using namespace platform;

void NekopterOnline::Exe(State s) {
    state = s;
    Set(true);
}

void NekopterOnline::Set(bool on) {
    // The player's components and tricks are taken once; while there is no player yet, the next
    // call tries again.
    if (!taken_ && container && container->player) {
        GameObject& p = *container->player;
        catAnim = p.GetComponent<CatAnim>();
        catCtrl_Online = p.GetComponent<CatCtrl_Online>();
        catSetter_Online = p.GetComponent<CatSetter_Online>();
        gotActions = SaveMethodCat::GetActions_Locked();
        taken_ = true;
    }
    for (GameObject* o : nekopterUIs)
        if (o) o->SetActive(on);
    if (motionBtn) motionBtn->SetActive(!on);
    if (jumpBtn) jumpBtn->SetActive(!on);
    if (catSetter_Online) {
        // The state must not change during a flight, since Set(false) uses it to switch off the
        // same gear that was switched on.
        if (state == State::WingFly)
            catSetter_Online->SetWingFly(on);
        else
            catSetter_Online->SetNekopter(on);
    }
    flying_ = on;
    // A tap left over from one flight must not steer the next.
    tap_ = 0.0f;
    if (on) {
        std::string motion = CatAnim::FLOATING;
        if (state == State::Nekopter) motion = TransMethod::GetNekopterMotion(gotActions);
        if (catAnim) {
            if (motion == CatAnim::HANG) catAnim->ResetAnimSpeed();
            catAnim->SetAnim(motion);
        }
        if (catCtrl_Online) {
            catCtrl_Online->SetGravity(0.0f);
            catCtrl_Online->SetMovePowerY(0.0f);
        }
    } else {
        if (catCtrl_Online) {
            catCtrl_Online->SetGravity(GRAVITY);
            catCtrl_Online->jumping = true;  // so that landing stands it up
        }
        if (catAnim) catAnim->SetAnim(CatAnim::STAND);
    }
}

void NekopterOnline::Up() {
    if (catCtrl_Online) catCtrl_Online->SetMovePowerY(speed_up);
}
void NekopterOnline::Down() {
    if (catCtrl_Online) catCtrl_Online->SetMovePowerY(-speed_down);
}
void NekopterOnline::Idle() {
    if (catCtrl_Online) catCtrl_Online->SetMovePowerY(-speed_idle);
}
void NekopterOnline::FinishBtn() { Set(false); }

void NekopterOnline::TapUp() {
    tap_ = tapSeconds;
    tapDir_ = 1;
}
void NekopterOnline::TapDown() {
    tap_ = tapSeconds;
    tapDir_ = -1;
}

void NekopterOnline::Update() {
    if (!flying_) return;
    // A held button wins over a tap, whose remaining time stands still meanwhile. A tap of 0.6 s
    // lasts about 30 frames of 0.02 s, then Idle lets the pet sink slowly.
    Widget* held = UiSystem::Of(engine()).Pressed();
    if (held && upBtn && held == upBtn) {
        Up();
    } else if (held && downBtn && held == downBtn) {
        Down();
    } else if (tap_ > 0.0f) {
        tap_ -= engine().Time().deltaTime;
        if (tapDir_ > 0)
            Up();
        else
            Down();
    } else {
        Idle();
    }
}

}  // namespace purr
