/*
 * Carries one job from the button press to the pay. StartWork copies the spot's kind and reward,
 * locks the controls, runs the start step for that kind and sets a timer; FinishWork undoes the
 * lock, runs the closing step, saves the result and destroys the spot. The spot, dish and visitor
 * are held by weak references and checked at each use, as they may vanish while the timer runs.
 * Once the job is over, Update watches for steering to release the pose.
 */
#include "economy/WorkManager.h"

#include <cmath>

#include "core/TransMethod.h"
#include "economy/WorkBar.h"
#include "economy/WorkBtn.h"
#include "economy/WorkChara.h"
#include "economy/WorkCoinTxt.h"
#include "economy/WorkGenerator.h"
#include "economy/WorkHolder.h"
#include "online/AssetContainer_Online.h"
#include "online/CatSetter_Online.h"
#include "online/OnlineGenerator.h"
#include "mission/MainCamParent_TP.h"
#include "pet/CatAnim.h"
#include "pet/CatBody.h"
#include "platform/storage/Stores.h"
#include "sound/SE_Online.h"
#include "storage/SaveKey.h"
#include "storage/SaveMethod.h"

namespace purr {

using namespace platform;

namespace {

glm::quat Yaw(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }

// The angle about up from `from` to `to`, sign included (positive turns forward towards right).
float SignedAngleUp(glm::vec3 from, glm::vec3 to) {
    // Height is dropped, so only the direction on the floor counts; a vector with no length left
    // gives 0.
    from.y = to.y = 0;
    if (glm::length(from) < 1e-6f || glm::length(to) < 1e-6f) return 0.0f;
    from = glm::normalize(from);
    to = glm::normalize(to);
    // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN;
    // hence the clamp.
    const float angle = glm::degrees(std::acos(std::clamp(glm::dot(from, to), -1.0f, 1.0f)));
    // From (0,0,1) to (1,0,0) the cross product has y = 1, so the result is +90.
    return glm::cross(from, to).y >= 0 ? angle : -angle;
}

}  // namespace

Transform* WorkManager::Player() const { return container && container->player ? &container->player->transform() : nullptr; }

float WorkManager::PlayerScale() const {
    Transform* p = Player();
    // The size without its sign, so a mirrored pet does not turn the distances below negative.
    return p ? std::fabs(p->LocalScale().x) : 1.0f;
}

void WorkManager::SetMotionOnline() {
    if (!container || !container->player) return;
    // The lookups are kept until the container holds a different player.
    if (!catSetter_ || &catSetter_->gameObject() != container->player) {
        catSetter_ = container->player->GetComponent<CatSetter_Online>();
        catCtrl_ = container->player->GetComponent<CatCtrl_Online>();
    }
}

bool WorkManager::Moving() const {
    if (!catCtrl_) return false;
    if (catCtrl_->Jumping()) return true;
    const glm::vec2 stick = catCtrl_->StickValue();
    // Compares the squared length, so a push of about 0.001 or less counts as rest.
    return glm::dot(stick, stick) > 1e-6f;
}

void WorkManager::ExeManual(std::string_view motion) {
    if (catSetter_ && catSetter_->catAnim) catSetter_->catAnim->SetAnim(motion);
    manualPose_ = true;
}

void WorkManager::PlacePlayer(const glm::vec3& position, const glm::quat& rotation) {
    Transform* p = Player();
    if (!p) return;
    if (catCtrl_) {
        catCtrl_->Warp(position);
        // Movement left over from before would otherwise carry the pet off its place.
        catCtrl_->movePower = glm::vec3(0.0f);
    } else {
        p->SetPosition(position);
    }
    p->SetRotation(rotation);
    // The camera comes round behind the pet, so that the pet is seen at its job and not hidden
    // behind what it works on.
    if (container && container->mcp) {
        container->mcp->transform().SetRotation(rotation);
        container->mcp->ResetRoteuler();
    }
}

void WorkManager::StartWork() {
    // Must come first: Moving reads catCtrl_ and answers false without it.
    SetMotionOnline();
    if (working || Moving()) return;
    WorkHolder* holder = workBtn ? workBtn->currentWorkHolder.Get() : nullptr;
    if (!holder || !Player()) return;
    // An undecided kind would fall to the default case below and be run as sleep.
    holder->Decide();
    working = true;
    holder_ = holder;
    currentType = holder->type;
    currentReward = holder->rewardAmount;
    if (uiInOnline) uiInOnline->DispOperateObjs(false);
    // The pet stays where the job put it until the job is over.
    if (catCtrl_) catCtrl_->controllable = false;
    float duration = WORK_DURATION;
    switch (currentType) {
        case Work::Type::Eat: StartEat(); break;
        case Work::Type::Scratch: StartScratch(); break;
        case Work::Type::Massage: StartMassage(); break;
        case Work::Type::Pound: StartPound(); break;
        default:
            StartSleep();
            duration = SLEEP_DURATION;
            break;
    }
    // Hidden, not destroyed: holder_ still refers to it until FinishWork removes it.
    holder->gameObject().SetActive(false);
    if (workBtn) workBtn->Hide();
    if (workBar) workBar->Show(duration);
    // The same duration drives bar and timer, so the pay comes as the bar fills: 3 seconds for
    // sleep, 5 for the rest.
    Invoke(duration, [this] { FinishWork(); });
}

void WorkManager::StartSleep() { ExeManual(CatAnim::SLEEP); }

void WorkManager::StartEat() {
    WorkHolder* holder = holder_.Get();
    // Kept apart from the spot, so that FinishEat can clear the dish even if the spot has gone.
    targetObj = holder ? holder->targetObj.Get() : nullptr;
    GameObject* dish = targetObj.Get();
    if (dish && catSetter_ && catSetter_->catBody && catSetter_->catBody->frontPoint)
        TransMethod::MakePosRotSame(dish->transform(), *catSetter_->catBody->frontPoint);
    ExeManual(CatAnim::PRETEND_EAT);
}

void WorkManager::StartScratch() {
    // The motion starts before the checks, so a missing post still gives a job, played where the
    // pet stands.
    ExeManual(CatAnim::SCRATCH);
    WorkHolder* holder = holder_.Get();
    GameObject* post = holder ? holder->targetObj.Get() : nullptr;
    Transform* p = Player();
    if (!post || !p) return;
    const float s = PlayerScale();
    const float t = post->transform().LocalScale().x;
    const glm::vec3 at = post->transform().Position();
    glm::vec3 toPost = at - p->Position();
    toPost.y = 0;
    // Heading to the post: one lying towards +x gives 90. Standing right on it there is no
    // direction, so the pet keeps its own.
    const float yaw = glm::length(toPost) > 1e-5f ? glm::degrees(std::atan2(toPost.x, toPost.z)) : p->EulerAngles().y;
    const glm::quat facing = Yaw(yaw);
    const glm::vec3 back = facing * glm::vec3(0, 0, -1);
    // Set back from the post's centre by both sizes: with s = 1 and t = 1 that is 0.0696 + 0.5 +
    // 0.08, about 0.65. Height is put to the floor at 0.
    PlacePlayer(glm::vec3(at.x, 0.0f, at.z) + back * ((s - 0.52f) * 0.145f + t * 0.5f + 0.08f), facing);
}

void WorkManager::StartMassage() {
    ExeManual(CatAnim::KEAD);
    WorkHolder* holder = holder_.Get();
    GameObject* chara = holder ? holder->targetObj.Get() : nullptr;
    chara_ = chara;
    Transform* p = Player();
    if (!chara || !p) return;
    const Transform& v = chara->transform();
    // Read before the pet is moved: 1 for the visitor's right, -1 for its left. Straight ahead
    // counts as right.
    const float side = SignedAngleUp(v.Forward(), p->Position() - v.Position()) >= 0 ? 1.0f : -1.0f;
    const float s = PlayerScale();
    // Beside the visitor, on the side the pet came from, facing it.
    const glm::quat rot = v.Rotation() * Yaw(side * -90.0f);
    // At scale 1 on the right, the pet ends 0.22 to the visitor's right and 0.048 behind its
    // centre, facing left; the left side mirrors this.
    PlacePlayer(v.Position() + rot * glm::vec3(side * -0.048f, 0.0f, s * -0.22f), rot);
}

void WorkManager::StartPound() {
    ExeManual(CatAnim::SCRATCH);
    WorkHolder* holder = holder_.Get();
    GameObject* chara = holder ? holder->targetObj.Get() : nullptr;
    chara_ = chara;
    Transform* p = Player();
    if (!chara || !p) return;
    auto* visitor = chara->GetComponent<WorkChara>();
    const bool dog = visitor && visitor->type == WorkChara::Type::Dog;
    if (dog && visitor->animCommon) visitor->animCommon->SetAnim("SitHigh");
    const float s = PlayerScale();
    const Transform& v = chara->transform();
    // At scale 1 this is 0.34 behind a dog and 0.25 behind a person. A target without WorkChara
    // takes the person's distance.
    const float back = dog ? s * 0.125f + 0.215f : s * 0.16f + 0.09f;
    // Sharing the visitor's rotation from behind makes the pet face its back.
    PlacePlayer(v.Position() + v.Rotation() * glm::vec3(0.0f, 0.0f, -back), v.Rotation());
}

void WorkManager::FinishEat() {
    if (GameObject* dish = targetObj.Get()) engine().Destroy(dish);
    targetObj.Reset();
    ExeManual(CatAnim::SIT);
}

void WorkManager::FinishChara() {
    ExeManual(CatAnim::SIT);
    if (GameObject* chara = chara_.Get())
        if (auto* visitor = chara->GetComponent<WorkChara>()) visitor->FinishWork();
    chara_.Reset();
}

void WorkManager::FinishWork() {
    working = false;
    if (uiInOnline) uiInOnline->DispOperateObjs(true);
    if (catCtrl_) catCtrl_->controllable = true;
    if (workBar) workBar->Hide();
    // Sleep and scratch have no closing step: their motion goes on until Update sees the pet
    // steered.
    if (currentType == Work::Type::Eat) FinishEat();
    if (currentType == Work::Type::Massage || currentType == Work::Type::Pound) FinishChara();
    {
        // The pay and the used job land together, or neither does.
        SaveBatch batch;
        ProcessGetCoin(currentReward);
        DecrementWorkCount();
    }
    if (WorkHolder* holder = holder_.Get()) engine().Destroy(&holder->gameObject());
    holder_.Reset();
    if (se_Online) se_Online->Play("Get");
}

void WorkManager::ProcessGetCoin(int amount) {
    // Takes coin units, the same number WorkCoinTxt divides by ten: 400 shows as "+ 40".
    SaveMethod::ChangeCoin(amount);
    if (workCoinTxt) workCoinTxt->Show(amount);
}

void WorkManager::DecrementWorkCount() {
    Storage& s = Stores::Current();
    // Held at 0, so a count that is missing or already used up does not go negative.
    s.SetInt(SaveKey::workCount, std::max(0, s.GetInt(SaveKey::workCount, 0) - 1));
}

void WorkManager::Update() {
    // After a job the pet keeps its pose until it is steered again.
    if (working || !manualPose_ || !catCtrl_) return;
    // Tested ahead of Moving, which is also true in a jump: a jump only releases the pose, while
    // the standing motion set below would cut into it.
    if (catCtrl_->Jumping()) {
        manualPose_ = false;
    } else if (Moving()) {
        manualPose_ = false;
        if (catSetter_ && catSetter_->catAnim) catSetter_->catAnim->SetAnim(CatAnim::STAND_TPS);
    }
}

}  // namespace purr
