/*
 * Runs a pet's tricks around currentId, which is -1 while none runs. AutoAction learns or picks a
 * trick, ExeAction clears what the former one left and starts the new one, Update clocks it while
 * the AI's state is Action, and FinishAction hands the pet back to the AI's rest. Tricks that are
 * over within the frame call FinishAction from inside ExeAction. Changes of size, fur and hair
 * outlive their trick and are undone by RestoreForm at the next start. Longer programs belong to
 * the single behaviour in indiAction, stepped by Update and told of arrivals by the contact
 * methods.
 */
#include "pet/ActionController.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "core/ActionData.h"
#include "core/LocalizeGeneral.h"
#include "core/ResData.h"
#include "core/TransData.h"
#include "core/TransMethod.h"
#include "pet/CatAnim.h"
#include "pet/CatBody.h"
#include "pet/CatParameter.h"
#include "pet/CatSetter_Play.h"
#include "pet/Food.h"
#include "pet/IndiAction.h"
#include "platform/diag/EventLog.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "play/AssetContainer_Play.h"
#include "play/CatCamParent.h"
#include "play/PlaceItemRefs.h"
#include "play/UIinPlay.h"
#include "sound/GeneralSE.h"
#include "storage/SaveMethodCat.h"

namespace purr {

namespace {

using Mode = CatCtrl_AI::ReturnStillMode;

constexpr double kExclamationTime = 9.5;
constexpr float kToastTime = 4.0f;
constexpr float kFloatBack = 0.05f;
constexpr float kSpin = 40.0f;
constexpr float kBigSize = 2.0f;
constexpr float kSmallSize = 0.3f;
// A scale of exactly 0 leaves nothing to light or to invert; this one is as good as gone.
constexpr float kHiddenScale = 0.0001f;

// A soft white puff that rises along the effect's own z (the effect is turned to stand it up).
const std::shared_ptr<const platform::Prefab>& PlainPuff() {
    // Built on first use and shared by the controllers whose actionEffect is unset.
    static const auto puff = std::make_shared<const platform::Prefab>(platform::Prefab{
        "ActionEffect", [](platform::GameObject& o) {
            auto& fx = o.AddComponent<platform::ParticleEffect>();
            fx.settings = platform::ParticleSettings::Puff();
            fx.settings.direction = {0.0f, 0.0f, 1.0f};
            fx.duration = 0.3f;
        }});
    return puff;
}

bool Contains(const std::vector<int>& list, int id) { return std::find(list.begin(), list.end(), id) != list.end(); }

}  // namespace

// Both are defined here, where IndiAction is a complete type: the header only forward-declares it,
// and destroying the unique_ptr member needs the full type.
ActionController::ActionController() = default;
ActionController::~ActionController() = default;

void ActionController::Start() {
    // Only references that are still null are looked up, so those set beforehand win. The order
    // matters: catBody and placeItemRefs are read through catSetter, and exclamation through
    // catBody.
    if (!catSetter) catSetter = GetComponent<CatSetter_Play>();
    if (!catBody && catSetter) catBody = catSetter->catBody;
    if (!catCtrl_AI) catCtrl_AI = GetComponent<CatCtrl_AI>();
    if (!catParameter) catParameter = GetComponent<CatParameter>();
    if (!agent) agent = GetComponent<platform::NavAgent>();
    if (!catAnim) catAnim = GetComponent<CatAnim>();
    if (!exclamation && catBody) exclamation = catBody->exclamation;
    if (!placeItemRefs && catSetter && catSetter->assetContainer_Play)
        placeItemRefs = catSetter->assetContainer_Play->placeItemRefs;
    duration = 10.0f;
}

// The bowl is held by a weak reference, so one that is already gone reads as null and is skipped.
// The behaviour is released without its Finish.
void ActionController::OnDestroy() {
    if (platform::GameObject* bowl = food.Get()) engine().Destroy(bowl);
    indiAction.reset();
}

int ActionController::CatIndex() const { return catParameter ? catParameter->catIndex : 0; }
bool ActionController::IsDog() const { return catBody && catBody->IsDog(); }

bool ActionController::HasScratchPole() const { return placeItemRefs && !placeItemRefs->scratchPoles.empty(); }
bool ActionController::HasLitterBox() const { return placeItemRefs && !placeItemRefs->litterBoxes.empty(); }
bool ActionController::HasBed() const { return placeItemRefs && !placeItemRefs->beds.empty(); }
bool ActionController::HasRug() const { return placeItemRefs && !placeItemRefs->rugs.empty(); }
bool ActionController::HasRoomba() const { return placeItemRefs && !placeItemRefs->roombas.empty(); }

void ActionController::SetMotion(const char* motion) {
    if (catAnim) catAnim->SetAnim(motion);
}

// --- each frame ---

void ActionController::Update() {
    if (!catCtrl_AI) return;
    const float dt = engine().Time().deltaTime;
    // The AI can leave Action without FinishAction being called, so the leftovers of the trick are
    // cleared here on the next Update. ReturnStill is not called, because the AI is already in
    // another state. A changed form stays until RestoreForm.
    if (catCtrl_AI->state != CatCtrl_AI::State::Action) {
        // Called, fed or taken by a toy in the middle of a trick: its behaviour lets go cleanly.
        if (currentId != -1 || indiAction) {
            if ((currentId == ActionData::FastAirKnead || currentId == ActionData::FastSwing) && catAnim)
                catAnim->ResetAnimSpeed();
            DropIndiAction();
            currentId = -1;
            rotateSpeed = 0;
            moving = false;
            if (catSetter && catSetter->body) catSetter->body->transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
        }
        return;
    }
    if (indiAction) indiAction->Step(dt);
    // Step may itself have ended the trick through FinishAction, so the state is read again before
    // more time is counted.
    if (catCtrl_AI->state != CatCtrl_AI::State::Action) return;
    // On the way only reachTime_ runs here and TimeCount is not reached, so the walk takes nothing
    // from a 10 second trick unless the behaviour counts that time itself.
    if (moving && indiAction) {
        reachTime_ += dt;
        indiAction->Moving(dt);
        // A walk that counts no time of its own still gives up in the end.
        if (moving && catCtrl_AI->state == CatCtrl_AI::State::Action && !indiAction->CountsOwnTime() &&
            reachTime_ >= REACH_TIME)
            FinishAction(false, Mode::StandSit);
        return;
    }
    reachTime_ = 0;
    TimeCount(dt);
    // TimeCount may have ended the trick just above, hence the second look at the state. At 40
    // degrees a second a trick of 10 seconds turns the pet by 400 degrees, a little more than one
    // full turn.
    if (rotateSpeed != 0.0f && catCtrl_AI->state == CatCtrl_AI::State::Action)
        transform().Rotate({0.0f, rotateSpeed * dt, 0.0f});
}

void ActionController::TimeCount(float dt) {
    if (!catCtrl_AI) return;
    // The clock lives in the AI and ExeAction sets it to zero, so it measures the current trick
    // alone.
    catCtrl_AI->elapsedTime += dt;
    if (catCtrl_AI->elapsedTime >= duration) FinishAction(false, Mode::StandSit);
}

// --- choosing and learning ---

std::vector<int> ActionController::GetGotActionList() const { return SaveMethodCat::GetActions(CatIndex()); }

void ActionController::AutoAction() {
    // The copy is refreshed from the save first, because CannotLearn, GetCanLearnList and
    // ExeAction_Random all read gotActions. When nothing can be learned the pet falls through to
    // performing a trick it knows.
    gotActions = GetGotActionList();
    if (!CannotLearn()) {
        const std::vector<int> canLearn = GetCanLearnList();
        if (!canLearn.empty()) {
            LearnNewAction(TransMethod::GetRandomIntFromList(canLearn));
            return;
        }
    }
    ExeAction_Random();
}

// The level caps the number of tricks. At level 5, a pet with 1 trick may learn, one with 3 may
// learn half the time, and one with 5 has no room until its level rises. Because of the draw, two
// calls in a row can answer differently.
bool ActionController::CannotLearn() {
    const int learned = static_cast<int>(gotActions.size());
    if (learned >= ActionData::ALL_ACTION_COUNT) return true;
    const int level = catParameter ? catParameter->level : 1;
    if (learned >= level) return true;
    if (learned < 2) return false;
    return engine().Rand().Range(0, 1) == 0;
}

// Each species is refused the tricks reserved for the other, and a trick reserved for neither
// passes for both. Without a body IsDog is false, so the pet is treated as a cat.
bool ActionController::CannotLearnForSpecies(int num) const {
    return IsDog() ? TransMethod::IsActionForCat(num) : TransMethod::IsActionForDog(num);
}

// An id is offered when the pet does not know it, it suits the species and its case below passes.
// The cases ask for an earlier trick, a placed item, something worn, or 7 known tricks: with 6
// known Teleport is left out, with 7 it is offered. An id without a case needs nothing more.
std::vector<int> ActionController::GetCanLearnList() const {
    const int index = CatIndex();
    const int learned = static_cast<int>(gotActions.size());
    std::vector<int> out;
    for (int id = 0; id < ActionData::ALL_ACTION_COUNT; ++id) {
        if (Contains(gotActions, id) || CannotLearnForSpecies(id)) continue;
        bool ok = true;
        switch (id) {
            case ActionData::FastSwing: ok = Contains(gotActions, ActionData::Swing); break;
            case ActionData::Teleport:
            case ActionData::Big:
            case ActionData::Invisible:
            case ActionData::ChangeFood:
            case ActionData::ChangeHair:
            case ActionData::Small:
            case ActionData::LearnWords:
            case ActionData::Paper:
            case ActionData::Jelly: ok = learned >= 7; break;
            case ActionData::Scratch: ok = HasScratchPole() && Contains(gotActions, ActionData::AirScratch); break;
            case ActionData::Litter: ok = HasLitterBox(); break;
            case ActionData::Bed: ok = HasBed(); break;
            case ActionData::DO_NOT_DISTURB: ok = HasRug(); break;
            case ActionData::Roomba: ok = HasRoomba(); break;
            case ActionData::Nekopter:
                // Either earlier trick is enough, but the hat is needed in both cases: Swing with
                // the hat passes, Swing and Float without it do not.
                ok = (Contains(gotActions, ActionData::Float) || Contains(gotActions, ActionData::Swing)) &&
                     !TransMethod::NotWearPropellerHat(index);
                break;
            case ActionData::ScratchYou: ok = Contains(gotActions, ActionData::Scratch); break;
            case ActionData::Boxing2: ok = Contains(gotActions, ActionData::Boxing1); break;
            case ActionData::WingFly: ok = !TransMethod::NotWearWing(index); break;
            default: break;
        }
        if (ok) out.push_back(id);
    }
    return out;
}

// The list is saved before the trick is performed, so the learning holds even if the performance
// is cut short.
void ActionController::LearnNewAction(int newAction) {
    gotActions.push_back(newAction);
    SaveMethodCat::SaveActions(CatIndex(), gotActions);
    // Passing false for isAuto lets a newly learned litter trick run even while canLitter is
    // false.
    ExeAction(newAction, false);
    AssetContainer_Play* container = catSetter ? catSetter->assetContainer_Play : nullptr;
    if (container && container->uiInPlay)
        container->uiInPlay->ShowToast(PlayToast::Type::Normal, GetLearnMes(newAction), kToastTime);
    if (exclamation) {
        exclamation->SetActive(true);
        // The mark goes after 9.5 seconds, or sooner when the player ends a trick and FinishAction
        // is called as manual.
        Invoke(kExclamationTime, [this] { HideExclamation(); });
    }
    if (container && container->generalSE) container->generalSE->Play("LearnAction");
}

// The pieces close around the trick's name, so in English a pet called Momo and a trick called
// Spin give: Momo learned "Spin" ! Without a catParameter the pet's name comes from the save.
std::string ActionController::GetLearnMes(int newAction) const {
    const std::string name = catParameter ? catParameter->name : SaveMethodCat::GetName(CatIndex());
    return name + LocalizeGeneral::DynamicLocalize(" learned \"", "が「", " aprendió \"", " \"") +
           TransMethod::GetActionName<ActionData>(newAction) +
           LocalizeGeneral::DynamicLocalize("\" !", "」をおぼえました!", "", "");
}

void ActionController::ExeAction_Random() {
    const int index = CatIndex();
    // Filtering a copy keeps the learned list whole: a pet that knows Bed skips it while no bed is
    // placed and can pick it again once one is.
    std::vector<int> list = gotActions;
    auto drop = [&list](int id) { list.erase(std::remove(list.begin(), list.end(), id), list.end()); };
    if (!HasScratchPole()) drop(ActionData::Scratch);
    if (!HasLitterBox()) drop(ActionData::Litter);
    if (!HasBed()) drop(ActionData::Bed);
    if (!HasRug()) drop(ActionData::DO_NOT_DISTURB);
    if (!HasRoomba()) drop(ActionData::Roomba);
    if (TransMethod::NotWearPropellerHat(index)) drop(ActionData::Nekopter);
    if (TransMethod::NotWearWing(index)) drop(ActionData::WingFly);
    // ExeAction ends this one at once without showing anything, so it is kept out of the draw.
    drop(ActionData::LearnWords);
    // With nothing left to perform the pet is sent to rest here; otherwise it would stay in the
    // Action state until TimeCount ended it.
    if (list.empty()) {
        FinishAction(false, Mode::StandSit);
        return;
    }
    ExeAction(TransMethod::GetRandomIntFromList(list), true);
}

void ActionController::HideExclamation() {
    if (exclamation) exclamation->SetActive(false);
}

// --- running ---

void ActionController::ExeAction(int id, bool isAuto) {
    // The old form has to be undone before the new trick starts, because the switch below sets the
    // same flags that RestoreForm clears; run later, it would take the new form away at once.
    // Asking for Big twice therefore returns the pet to its normal size and then enlarges it
    // again.
    RestoreForm();
    // A trick started over another: the old behaviour lets go first.
    DropIndiAction();
    rotateSpeed = 0;
    moving = false;
    reachTime_ = 0;
    if (catSetter && catSetter->body) catSetter->body->transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    currentId = id;
    // The default time is set before the switch, so that a behaviour can replace it through
    // SetDuration from its Move or Exe.
    duration = 10.0f;
    if (catCtrl_AI) catCtrl_AI->elapsedTime = 0;
    // Every start shows in the sim's log, also of the tricks that are over within the frame.
    platform::EventLog::Record("trick", std::to_string(CatIndex()) + ":" + std::to_string(id));
    // Takes ownership of the behaviour and sets actionCtrl before the first call, since the
    // behaviour reaches the pet through it. With walks set it begins with Move, and for the pole,
    // the roomba and the waypoint tricks Exe follows from the contact methods; otherwise Exe runs
    // straight away.
    auto startBehaviour = [this](std::unique_ptr<IndiAction> b, bool walks) {
        indiAction = std::move(b);
        indiAction->actionCtrl = this;
        if (walks)
            indiAction->Move();
        else
            indiAction->Exe();
    };
    switch (id) {
        case ActionData::AirKnead:
            // FastAirKnead plays this same motion at speed 9, so the pace is put back first. Swing
            // does the same because FastSwing shares its motion at speed 4.
            if (catAnim) catAnim->ResetAnimSpeed();
            SetMotion(CatAnim::KEAD);
            break;
        case ActionData::AirScratch: SetMotion(CatAnim::SCRATCH); break;
        case ActionData::Rotation:
            SetMotion(CatAnim::FREEZE);
            rotateSpeed = kSpin;
            break;
        case ActionData::BadSleepRotate:
            SetMotion(CatAnim::SLEEP);
            rotateSpeed = kSpin;
            break;
        case ActionData::Swing:
            if (catAnim) catAnim->ResetAnimSpeed();
            SetMotion(CatAnim::HANG);
            break;
        case ActionData::Float: Floating(); break;
        case ActionData::FastAirKnead:
            if (catAnim) catAnim->SetAnimSpeed(9.0f);
            SetMotion(CatAnim::KEAD);
            break;
        case ActionData::PretendEat: SetMotion(CatAnim::PRETEND_EAT); break;
        case ActionData::FastSwing:
            if (catAnim) catAnim->SetAnimSpeed(4.0f);
            SetMotion(CatAnim::HANG);
            break;
        case ActionData::Teleport:
            Teleport();
            FinishAction(false, Mode::StandSit);
            break;
        case ActionData::Scratch: startBehaviour(std::make_unique<Action_Scratch>(), true); break;
        case ActionData::Litter:
            // Only a litter trick the pet chose by itself depends on canLitter; one the player
            // asked for goes ahead.
            if (isAuto && !canLitter) {
                FinishAction(false, Mode::StandSit);
                break;
            }
            startBehaviour(std::make_unique<Action_Litter>(), true);
            break;
        case ActionData::Bed: startBehaviour(std::make_unique<Action_Bed>(), true); break;
        case ActionData::DO_NOT_DISTURB: startBehaviour(std::make_unique<Action_DoNotDisturb>(), true); break;
        case ActionData::Roomba: startBehaviour(std::make_unique<Action_Roomba>(), true); break;
        case ActionData::ScratchYou: startBehaviour(std::make_unique<Action_ScratchYou>(), true); break;
        case ActionData::BadSleepMove:
        case ActionData::Slide:
        case ActionData::Dash: startBehaviour(std::make_unique<Action_Wander>(), false); break;
        case ActionData::Moonwalk:
            startBehaviour(std::make_unique<Action_Wander>(), false);
            // Only the body is turned by half a circle while the root keeps its heading, so the
            // pet appears to travel backwards. This must follow the reset of the body's rotation
            // above, and FinishAction straightens the body again.
            if (catSetter && catSetter->body)
                catSetter->body->transform().SetLocalRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
            break;
        // ChangeSize calls FinishAction itself, so the trick is over here while the size stays.
        case ActionData::Big: ChangeSize(false, kBigSize); break;
        case ActionData::Invisible:
            SetFurShown(false);
            EmitActionParticle();
            FinishAction(false, Mode::StandSit);
            break;
        case ActionData::ChangeFood: {
            // The scale has to be read before ChangeSize shrinks the body to 0.0001, or the bowl
            // would be given that hidden size too. A body at 1.2 gives a bowl at 1.2.
            const float s = catSetter && catSetter->body ? catSetter->body->transform().LocalScale().x : 1.0f;
            ChangeSize(true, 0.0f);
            const auto& bowlTemplate = foodTemplate;
            if (bowlTemplate) {
                platform::GameObject& bowl =
                    engine().Instantiate(*bowlTemplate, transform().Position(), transform().Rotation());
                if (auto* f = bowl.GetComponent<Food>()) {
                    f->SetBowlMat(SaveMethodCat::GetCollar(CatIndex()));
                    // A decoy: no pet comes to eat it, and it never goes stale by itself.
                    f->SetEnabled(false);
                }
                bowl.SetTag("Untagged");
                // The bowl hangs under the pet's root and not under the shrunken body, so it stays
                // visible and moves along with the pet.
                bowl.transform().SetParent(&transform(), true);
                TransMethod::ChangeScale(bowl.transform(), s);
                // The trick itself has already ended inside ChangeSize; the bowl remains until
                // RestoreForm removes it when the next trick starts.
                food = &bowl;
            }
            break;
        }
        case ActionData::ChangeHair: {
            const int count = ResData::GetHairCount(IsDog() ? 1 : 0);
            // Both ends of the range can be drawn, so 12 coats give an index from 0 to 11. The
            // coat is not saved here, which lets RestoreForm go back to the saved one.
            if (catBody && count > 0) catBody->SetHair(engine().Rand().Range(0, count - 1));
            hairChanged = true;
            EmitActionParticle();
            FinishAction(false, Mode::StandSit);
            break;
        }
        case ActionData::Small: ChangeSize(false, kSmallSize); break;
        case ActionData::Nekopter: startBehaviour(std::make_unique<Action_Fly>(), false); break;
        case ActionData::Boxing1:
        case ActionData::Boxing2: startBehaviour(std::make_unique<Action_Boxing>(), false); break;
        case ActionData::Jump:
            if (catCtrl_AI) catCtrl_AI->JumpMotion(true);
            FinishAction(false, Mode::NoMotionChange);
            break;
        case ActionData::LearnWords: FinishAction(false, Mode::NoMotionChange); break;
        case ActionData::WingFly: {
            auto fly = std::make_unique<Action_Fly>();
            fly->type = Action_Fly::WING_FLY;
            startBehaviour(std::move(fly), false);
            break;
        }
        case ActionData::Paw:
            SetMotion(CatAnim::PAW);
            // The trick ends in the same frame but its motion is meant to play on, so the return
            // to rest is asked to leave the motion alone.
            FinishAction(false, Mode::NoMotionChange);
            break;
        case ActionData::LieDown:
            SetMotion(CatAnim::HUSE);
            if (catCtrl_AI) catCtrl_AI->stillWaitTime = duration;
            FinishAction(false, Mode::NoMotionChange);
            break;
        case ActionData::SitHigh:
            SetMotion(CatAnim::ERECT);
            FinishAction(false, Mode::NoMotionChange);
            if (catCtrl_AI) catCtrl_AI->stillWaitTime = 10.0f;
            break;
        case ActionData::Paper: Paper(); break;
        case ActionData::Jelly: {
            if (catBody) catBody->SetJelly(engine().Rand().Range(0, static_cast<int>(ResData::jellyMats.size()) - 1));
            // The jelly look shares this flag with ChangeHair, because RestoreForm undoes both by
            // putting back the saved hair.
            hairChanged = true;
            EmitActionParticle();
            FinishAction(false, Mode::StandSit);
            break;
        }
        // An id without a case ends at once instead of holding the pet in Action until the clock
        // runs out.
        default: FinishAction(false, Mode::StandSit); break;
    }
}

// This can be entered again from within DropIndiAction when a behaviour's Finish ends the trick.
// The fields are cleared before that point, so the inner call finds no trick and no behaviour left
// to end. The pace is checked first because the check needs currentId, which is cleared right
// after.
void ActionController::FinishAction(bool manual, CatCtrl_AI::ReturnStillMode stillMode) {
    if (manual) HideExclamation();
    // A fast knead or swing leaves the pace behind: what the pet does next plays at its own speed.
    if ((currentId == ActionData::FastAirKnead || currentId == ActionData::FastSwing) && catAnim)
        catAnim->ResetAnimSpeed();
    rotateSpeed = 0;
    moving = false;
    currentId = -1;
    reachTime_ = 0;
    DropIndiAction();
    // The return to rest comes after the behaviour's Finish, so the AI has the last word over
    // whatever Finish did.
    if (catCtrl_AI) catCtrl_AI->ReturnStill(stillMode);
    if (catSetter && catSetter->body) catSetter->body->transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
}

void ActionController::DropIndiAction() {
    if (!indiAction) return;
    // Finish may end up here again (a ride put down ends the trick): take it out first.
    std::unique_ptr<IndiAction> running = std::move(indiAction);
    running->Finish();
}

// --- form changes ---

bool ActionController::FurHidden() const { return !hiddenParts_.empty(); }

// Hiding records each part it changes, and showing turns back only the recorded ones, so a part
// that cast only a shadow beforehand stays that way. The records are weak references: a part
// destroyed while the pet is invisible is simply skipped.
void ActionController::SetFurShown(bool shown) {
    if (shown) {
        for (auto& r : hiddenParts_)
            if (platform::MeshRenderer* part = r.Get()) part->shadowsOnly = false;
        hiddenParts_.clear();
        return;
    }
    if (!catSetter || !catSetter->body) return;
    // Fur, eyes, collar and wear all go from sight; the shadow still walks the floor.
    for (platform::MeshRenderer* r : catSetter->body->GetComponentsInChildren<platform::MeshRenderer>(true)) {
        // The search also returns inactive objects, and LearnNewAction switches the exclamation
        // mark on only after ExeAction. Without this exception a pet that has just learned
        // Invisible would show no mark.
        if (r->shadowsOnly || (exclamation && r->transform().IsChildOf(exclamation->transform()))) continue;
        r->shadowsOnly = true;
        hiddenParts_.emplace_back(r);
    }
}

// Each kind of change has its own test, so a pet in its normal form gets no puff. The size flag
// covers Big, Small, Paper and ChangeFood, and all four go back to the size calculated from the
// pet's level.
void ActionController::RestoreForm() {
    if (onSizeChangeAction) {
        onSizeChangeAction = false;
        if (catParameter) catParameter->ChangeSize(TransMethod::CalcSize(catParameter->level));
        EmitActionParticle();
        if (platform::GameObject* bowl = food.Get()) {
            // Switched off first, so the bowl is out of sight even if its removal waits until
            // later in the frame.
            bowl->SetActive(false);
            engine().Destroy(bowl);
        }
        food.Reset();
    }
    if (FurHidden()) {
        SetFurShown(true);
        EmitActionParticle();
    }
    if (hairChanged) {
        if (catBody) catBody->SetHair_Saved();
        EmitActionParticle();
        hairChanged = false;
    }
}

// With changeOnlyBody the root and the size held by catParameter are left alone, which ChangeFood
// needs for the bowl under the root; its size of 0 is raised to 0.0001. Otherwise the change goes
// through catParameter. In both cases the flag is set for RestoreForm and the trick ends.
void ActionController::ChangeSize(bool changeOnlyBody, float size) {
    if (changeOnlyBody) {
        if (catSetter && catSetter->body)
            TransMethod::ChangeScale(catSetter->body->transform(), std::max(size, kHiddenScale));
    } else if (catParameter) {
        catParameter->ChangeSize(size);
    }
    onSizeChangeAction = true;
    EmitActionParticle();
    FinishAction(false, Mode::StandSit);
}

void ActionController::Paper() {
    if (catSetter && catSetter->body) {
        platform::Transform& body = catSetter->body->transform();
        const float x = body.LocalScale().x;
        body.SetLocalScale({x, x, TransData::PAPER_THICKNESS});
    }
    onSizeChangeAction = true;
    EmitActionParticle();
    FinishAction(false, Mode::NoMotionChange);
}

void ActionController::Floating() {
    SetMotion(CatAnim::FLOATING);
    glm::vec3 p = transform().Position() - transform().Forward() * kFloatBack;
    const float r = TransData::PosRangeOnStage;
    p = {std::clamp(p.x, -r, r), 0.0f, std::clamp(p.z, -r, r)};
    DirectMove(p);
    AssetContainer_Play* container = catSetter ? catSetter->assetContainer_Play : nullptr;
    // The view is turned only while the pet camera is showing. The yaw is written straight into
    // the rig through the reference: 90 becomes 130 and 270 becomes -130.
    if (container && container->catCam && container->catCam->gameObject().ActiveInHierarchy()) {
        if (auto* rig = engine().FindObjectOfType<CatCamParent>()) {
            // Seen from the side, where the float shows.
            float& yaw = rig->roteuler.y;
            yaw = yaw < 180.0f ? 130.0f : -130.0f;
        }
    }
}

// One puff marks where the pet leaves and one where it arrives. Each is placed at the pet's
// current position, so the first has to come before DirectMove.
void ActionController::Teleport() {
    EmitActionParticle();
    DirectMove(TransMethod::GetRandomPosOnStage());
    transform().SetRotation(glm::angleAxis(glm::radians(engine().Rand().Range(-180.0f, 180.0f)), glm::vec3(0, 1, 0)));
    EmitActionParticle();
}

void ActionController::EmitActionParticle() {
    const auto& effect = actionEffect ? actionEffect : PlainPuff();
    // Turning by -90 degrees about x takes the effect's own z axis, (0, 0, 1), to (0, 1, 0),
    // straight up.
    const glm::quat up = glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0));
    platform::GameObject& o = engine().Instantiate(*effect, transform().Position(), up);
    TransMethod::ChangeScale(o.transform(), catParameter ? catParameter->size : 1.0f);
    double lasts = 1.0;
    if (auto* fx = o.GetComponentInChildren<platform::ParticleEffect>(true)) {
        fx->Play();
        // The object must outlast its last particle. With 0.3 seconds of emission and particles
        // living up to 0.5, it is destroyed after 0.9 seconds; an object without a ParticleEffect
        // goes after 1.1.
        lasts = fx->duration + fx->settings.lifetimeMax;
    }
    engine().Destroy(&o, lasts + 0.1);
}

// --- for the trick behaviours ---

void ActionController::StartMove(const glm::vec3& target) {
    if (agent) agent->SetDestination(target);
    SetMotion(CatAnim::RUN);
    if (catCtrl_AI) catCtrl_AI->StartMoving(0.7f);
    moving = true;
    reachTime_ = 0;
}

// The agent is stopped as well as slowed to zero, so it does not go on towards the old target.
// Clearing moving lets Update pass from the walking time to the trick's own clock.
void ActionController::FinishMove() {
    if (agent) {
        agent->SetVelocity(glm::vec3(0.0f));
        agent->SetStopped(true);
    }
    moving = false;
}

// An enabled agent is moved by Warp, so that it and the transform stay together. When there is no
// agent, it is switched off by SwitchNMA or it refuses the spot, the transform is set directly.
void ActionController::DirectMove(const glm::vec3& pos) {
    if (agent && agent->Enabled() && agent->Warp(pos)) return;
    transform().SetPosition(pos);
}

void ActionController::SwitchNMA(bool state) {
    if (agent) agent->SetEnabled(state);
}

// Only these three tricks treat the AI's waypoint as their target. Since moving must still be set,
// a contact after FinishMove does not start the performance again.
void ActionController::Collided_WPinAction() {
    if (!moving || !indiAction || !catCtrl_AI) return;
    if (currentId != ActionData::Litter && currentId != ActionData::Bed && currentId != ActionData::DO_NOT_DISTURB) return;
    if (platform::GameObject* w = catCtrl_AI->wp.Get()) indiAction->Exe(w->transform());
}

void ActionController::OnTriggerEnter(platform::Collider& other) { Touched(other.gameObject()); }
void ActionController::OnCollisionEnter(platform::Collision& collision) { Touched(collision.gameObject()); }

// Triggers and solid collisions both end up here, and a contact counts only during the walk and
// only with the item the current trick is heading for. Brushing against a roomba on the way to the
// scratch pole changes nothing.
void ActionController::Touched(platform::GameObject& other) {
    if (!catCtrl_AI || catCtrl_AI->state != CatCtrl_AI::State::Action || !moving || !indiAction) return;
    if (currentId == ActionData::Scratch && other.CompareTag("ScratchPole")) {
        indiAction->Exe(Action_Scratch::ContentOf(other));
    } else if (currentId == ActionData::Roomba && other.CompareTag("Roomba")) {
        indiAction->Exe(other.transform());
    }
}

}  // namespace purr
