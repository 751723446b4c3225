/*
 * Builds the pet that stands for a player in the online room and keeps its looks the same on each
 * device. On the owner's side the Pre methods choose a value and send it as a named call; OnNetRpc
 * turns that name back into the method that changes the model, so the names in the two places must
 * match. Start dresses the avatar from its owner's properties and adds steering and touch handling
 * to the local player's pet only. Those touches lead back to the Pre methods, to buttons or to a
 * warp.
 */
#include "online/CatSetter_Online.h"

#include <cmath>
#include <limits>

#include "core/ResData.h"
#include "core/TransMethod.h"
#include "mission/MainCamParent_TP.h"
#include "online/ActBtn_Online.h"
#include "online/CustomPropMethods.h"
#include "online/MotionOnline.h"
#include "online/OnlineAvatarParts.h"
#include "online/OnlineService.h"
#include "online/Penki.h"
#include "online/StageGimmicks.h"
#include "platform/physics/BoxCollider.h"
#include "pet/PropellerHat.h"
#include "economy/WorkBtn.h"
#include "economy/WorkChara.h"
#include "economy/WorkHolder.h"
#include "platform/physics/Physics.h"
#include "storage/SaveMethod.h"
#include "storage/SaveMethodCat.h"
#include "online/RPCSender.h"
#include "pet/CatAnim.h"
#include "pet/CatBody.h"
#include "pet/Food.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Engine.h"
#include "sound/SE_Online.h"

namespace purr {

using namespace platform;

namespace {

// The position in this table is the shape number that GetBodyPath takes, so reordering it would
// give players other bodies.
constexpr const char* kBodies[12] = {"CatShort", "CatMiddle", "CatLong",   "CatFlatEar", "CatShortEar", "CatSmile",
                                     "DogEar",   "DogMiddle", "DogNose",   "DogShibaA",  "DogShibaB",   "DogCorgi"};

template <typename T>
std::optional<T> Arg(const std::vector<NetValue>& args, std::size_t i) {
    // A missing argument or one of another type gives an empty result, with no conversion. The
    // sender must therefore use the exact type: a whole number sent for ChangeSize would be
    // ignored.
    if (i >= args.size()) return std::nullopt;
    if (const T* v = std::get_if<T>(&args[i])) return *v;
    return std::nullopt;
}

bool NearlyEqual(float a, float b) {
    // The tolerance grows with the values: about 3e-6 at size 3, about 1e-8 at 0.01. The small
    // floor keeps it above zero.
    const float tol = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 8.0f * std::numeric_limits<float>::min());
    return std::fabs(a - b) <= tol;
}

}  // namespace

// Shapes 0 to 11 have a body; any other number gives the middle cat, the same one MakeHolder falls
// back to with shape 1.
std::string CatSetter_Online::GetBodyPath(int shape) {
    return std::string(kBodyPrefix) + (shape >= 0 && shape < 12 ? kBodies[shape] : "CatMiddle");
}

// Makes the bare avatar: holder, controller, touch box and body. The owner's colours, size and
// name come later, in Start. If neither body loads, the holder is returned without one, which is
// why later code tests `catBody`.
GameObject& CatSetter_Online::MakeHolder(Engine& e, const NetSpawn& spawn) {
    GameObject& holder = e.CreateGameObject("CatHolderOnline");
    holder.SetTag("Player");
    holder.transform().SetPosition(spawn.position);
    holder.transform().SetRotation(spawn.rotation);
    auto& cc = holder.AddComponent<CharacterController>();
    cc.SetSlopeLimit(45.0f);
    cc.SetRadius(kBaseRadius);
    cc.SetHeight(0.24f);
    cc.SetCenter({0.0f, 0.13f, 0.0f});
    cc.SetStepOffset(0.06f);
    cc.SetSkinWidth(0.01f);
    holder.AddComponent<CatAnim>();
    // What the stage's toys feel: any pet's body, the others' copies too.
    GameObject& feel = e.CreateGameObject("CatBodyCol", &holder.transform());
    feel.SetTag("CatBody");
    auto& feelBox = feel.AddComponent<BoxCollider>();
    feelBox.SetTrigger(true);
    feelBox.SetSize({0.16f, 0.2f, 0.3f});
    feelBox.SetCenter({0.0f, 0.12f, 0.0f});
    // The body of the owner's shape; the path names it, and an unknown one is the middle cat.
    auto body = Resources::Load<Prefab>(spawn.path);
    if (!body) body = Resources::Load<Prefab>(GetBodyPath(1));
    if (body) e.Instantiate(*body, spawn.position, spawn.rotation, &holder.transform());
    return holder;
}

// An avatar without a NetView counts as somebody else's.
bool CatSetter_Online::IsMine() const {
    const auto* view = GetComponent<NetView>();
    return view && view->isMine;
}

void CatSetter_Online::Start() {
    container = AssetContainer_Online::Find(engine());
    auto* view = GetComponent<NetView>();
    const bool mine = IsMine();
    cc_ = GetComponent<CharacterController>();
    catBody = gameObject().GetComponentInChildren<CatBody>(true);

    if (mine) {
        // Face the middle of the room, and the camera with it.
        glm::vec3 toCentre = -transform().Position();
        toCentre.y = 0;
        // The angle is measured from +z: a pet at x = -3, z = 0 looks along +x and gets 90
        // degrees. At the exact centre there is no direction, so the rotation stays.
        if (glm::length(toCentre) > 1e-4f)
            transform().SetEulerAngles({0.0f, glm::degrees(std::atan2(toCentre.x, toCentre.z)), 0.0f});
        if (container && container->mcp) {
            container->mcp->player = &transform();
            container->mcp->transform().SetRotation(transform().Rotation());
            container->mcp->ResetRoteuler();
        }
    }
    catAnim = GetComponent<CatAnim>();
    if (catAnim) {
        catAnim->anim = gameObject().GetComponentInChildren<Animator>(true);
        catAnim->SetAnim("Stand_TPS");
    }
    const NetPlayer* owner = view ? OnlineService::Client().Player(view->owner) : nullptr;
    name = owner ? owner->nickname : std::string();
    const NetIntArray p = CustomPropMethods::GetIntParams(owner ? owner->props : NetTable{});
    // Filled before the body and the size are set, since both are taken from it. Paint, Jelly and
    // ChangeFood also come back to these values for the pet's own hair and collar.
    intProps.assign(p.begin(), p.end());
    if (catBody) catBody->SetFromIntProps(intProps);
    // This is the size PreChangeSize returns to and ChangeSize compares with.
    originalSize = TransMethod::CalcSize(intProps[CustomPropMethods::LEVEL]);
    TransMethod::ChangeScale(transform(), originalSize);
    if (cc_) cc_->SetRadius(kBaseRadius);

    if (mine) {
        // Only the local copy steers and feels touches; the copies on other devices learn of the
        // results through the named calls. The fields are set here because Setup takes the stick
        // and camera from the container.
        auto& ctrl = gameObject().AddComponent<CatCtrl_Online>();
        ctrl.container = container;
        ctrl.cc = cc_;
        auto& col = gameObject().AddComponent<CatCollisionOnline>();
        col.catSetter_Online = this;
        col.catCtrl_Online = &ctrl;
        if (container) container->SetPlayerRefs(gameObject());
    }
    OnlineAvatarParts::SetUp(*this, mine);
}

void CatSetter_Online::Send(const std::string& method, std::vector<NetValue> args, NetRpcTarget target) {
    if (auto* view = GetComponent<NetView>()) view->Rpc(method, target, args);
}

void CatSetter_Online::PlaySe(const char* se) {
    if (container && container->se_Online) container->se_Online->Play(se);
}

// --- the owner's side ---

void CatSetter_Online::PrePaint(int type) {
    // 1 to 9 are colours, 0 is water, and other numbers are ignored. A colour replaces changed
    // hair or jelly, so both flags are cleared, and PreChangeHair and PreJelly then refuse to work
    // until water has cleared `painted`.
    if (type >= 1 && type <= 9) {
        PlaySe("PaintColor");
        painted = true;
        hairChanged = jellied = false;
        Send("Paint", {type});
        return;
    }
    if (type != 0) return;
    PlaySe("PaintWater");
    // Water on an unpainted pet makes the sound but sends nothing.
    if (painted && !hairChanged && !jellied) Send("Paint", {0});
    painted = false;
}

int CatSetter_Online::GetChangedHairIndex() const {
    const int type = catBody && catBody->IsDog() ? 1 : 0;
    const int count = ResData::GetHairCount(type);
    const int own = intProps.size() > 3 ? intProps[CustomPropMethods::HAIR] : 0;
    // With one hair or none there is no other to choose.
    if (count <= 1) return own;
    // Uniform among the others: draw from one fewer and step over one's own.
    int pick = engine().Rand().Range(0, count - 2);
    // With 5 hairs and one's own at 2, the draw is 0 to 3: 0 and 1 stay, 2 becomes 3 and 3 becomes
    // 4, so 2 cannot come up.
    if (pick >= own) ++pick;
    return pick;
}

void CatSetter_Online::PreChangeHair() {
    if (painted) return;
    // Works as a switch: the first use sends another hair, the next sends the pet's own. The jelly
    // flag is cleared because the new hair replaces the jelly, so the next PreJelly applies one
    // afresh.
    Send("ChangeHair", {hairChanged ? intProps[CustomPropMethods::HAIR] : GetChangedHairIndex()});
    jellied = false;
    hairChanged = !hairChanged;
}

void CatSetter_Online::PreJelly() {
    if (painted) return;
    const int count = static_cast<int>(ResData::jellyMats.size());
    // -1 tells Jelly to put the pet's own hair back.
    Send("Jelly", {jellied ? -1 : engine().Rand().Range(0, count - 1)});
    hairChanged = false;
    jellied = !jellied;
}

void CatSetter_Online::PreChangeSize(const std::string& direction) {
    // x is compared because Paper and Moonwalk leave it alone. The direction counts only at the
    // original size; from any other size either button goes back first. With an original size of
    // 1, BIG sends 3, and the next press sends 1 whichever button it is.
    const float x = transform().LocalScale().x;
    if (!NearlyEqual(x, originalSize))
        Send("ChangeSize", {originalSize});
    else
        Send("ChangeSize", {direction == "BIG" ? 3.0f : 0.25f});
}

// The scale itself is the state: a z of 1 sends true to flatten, a z of 0.01 sends false to
// restore.
void CatSetter_Online::PrePaper() { Send("Paper", {!NearlyEqual(transform().LocalScale().z, 0.01f)}); }

// The sign of z is the state here: a positive z sends true, a negative one sends false.
void CatSetter_Online::PreMoonwalk() { Send("Moonwalk", {transform().LocalScale().z >= 0.0f}); }

void CatSetter_Online::PreSwitchSmr() {
    // While the bowl stands in for the body, ChangeFood has hidden these same renderers, and
    // showing them would put pet and bowl in one place.
    if (kariBowl) return;
    Send("SwitchSmr", {!BodyVisible()});
}

// The value means "show the pet", not "show the food": with a bowl present it sends true, which
// removes the bowl.
void CatSetter_Online::PreChangeFood() { Send("ChangeFood", {kariBowl != nullptr}); }

void CatSetter_Online::SetNekopter(bool on) {
    // Set at once on the owner's copy, where Touch reads it to ignore trampolines and work holders
    // during flight.
    flying = on;
    Send("PreSwitchPropeller", {on});
}

void CatSetter_Online::SetWingFly(bool on) {
    flying = on;
    Send("PreSwitchWingFly", {on});
}

void CatSetter_Online::PreEmitActionParticle(const glm::vec3& position) { Send("EmitActionParticle_Pos", {position}); }

void CatSetter_Online::PreShowEmoji(int id) {
    BootWorkCharaEmoji(id);
    Send("ShowEmoji_Others", {id}, NetRpcTarget::Others);
}

void CatSetter_Online::BootWorkCharaEmoji(int id) {
    if (auto* chara = TransMethod::SearchWorkChara<WorkChara, Physics>(transform().Position())) chara->PrePreShowEmoji(id);
}

// --- every copy ---

bool CatSetter_Online::BodyVisible() const {
    if (!catBody) return false;
    // One enabled renderer is enough to count as visible, so PreSwitchSmr then hides them all.
    for (const MeshRenderer* r : catBody->smr)
        if (r && r->Enabled()) return true;
    return false;
}

void CatSetter_Online::Paint(int type) {
    if (!catBody) return;
    Food* food = kariBowl ? kariBowl->GetComponent<Food>() : nullptr;
    // Type 0 washes: the body gets its own hair back and the bowl its collar colour.
    if (type == 0) {
        catBody->SetHair(intProps[CustomPropMethods::HAIR]);
        if (food) {
            food->SetBowlMat(intProps[CustomPropMethods::COLLAR]);
            food->WashPenki(intProps[CustomPropMethods::COLLAR]);
        }
        return;
    }
    // The body is painted even while a bowl hides it, so the colour is there when the pet comes
    // back.
    catBody->Paint(type);
    if (food) food->PaintPenki(type);
}

void CatSetter_Online::ChangeHair(int index) {
    if (catBody) catBody->SetHair(index);
    EmitActionParticle();
}

void CatSetter_Online::Jelly(int index) {
    if (catBody) {
        if (index < 0)
            catBody->SetHair(intProps[CustomPropMethods::HAIR]);
        else
            catBody->SetJelly(index);
    }
    EmitActionParticle();
}

void CatSetter_Online::ChangeSize(float size) {
    if (motionOnline) motionOnline->temporalNotUseIK = size > originalSize;  // no head turning while big
    // Moonwalk leaves z negative, so a change of size has a separate helper for that case.
    if (moonwalking)
        TransMethod::ChangeScaleWhenMoonwalk(transform(), size);
    else
        TransMethod::ChangeScale(transform(), size);
    // Sent after the scale has changed, since the burst takes its size from it.
    EmitActionParticle();
}

void CatSetter_Online::Paper(bool on) {
    const float x = transform().LocalScale().x;
    // Only the depth is flattened; x still holds the size, so switching off restores it: (3, 3,
    // 0.01) becomes (3, 3, 3).
    transform().SetLocalScale({x, x, on ? 0.01f : x});
    EmitActionParticle();
}

void CatSetter_Online::Moonwalk(bool backwards) {
    moonwalking = backwards;
    if (motionOnline) motionOnline->moonwalking = backwards;
    glm::vec3 s = transform().LocalScale();
    // The absolute value makes a repeated call harmless: true twice on z = 3 gives -3 both times.
    s.z = backwards ? -std::fabs(s.z) : std::fabs(s.z);
    transform().SetLocalScale(s);
}

void CatSetter_Online::SwitchSmr(bool on) {
    if (catBody)
        for (MeshRenderer* r : catBody->smr)
            if (r) r->SetEnabled(on);
    EmitActionParticle();
}

void CatSetter_Online::ChangeFood(bool on) {
    if (catBody) {
        for (MeshRenderer* r : catBody->smr)
            if (r) r->SetEnabled(on);
        if (catBody->spine) catBody->spine->SetActive(on);
        if (catBody->blobShadow) catBody->blobShadow->SetActive(on);
    }
    // As food the pet has a far narrower controller; the normal radius returns with the body.
    if (cc_) cc_->SetRadius(on ? kBaseRadius : 0.01f);
    if (on) {
        // The pointer is cleared with the bowl because PreChangeFood, PreSwitchSmr and Paint read
        // it to tell whether the pet is food.
        if (kariBowl) engine().Destroy(kariBowl);
        kariBowl = nullptr;
    } else if (!kariBowl && container && container->bowl) {
        // Made only if there is none yet, so a repeated call does not stack bowls. It hangs under
        // the pet and moves with it.
        kariBowl = &engine().Instantiate(*container->bowl, transform().Position(), transform().Rotation(), &transform());
        if (auto* food = kariBowl->GetComponent<Food>()) food->SetBowlMat(intProps[CustomPropMethods::COLLAR]);
        // A local scale of 1 lets the bowl take the pet's size: under a pet of size 3 it is three
        // times as large.
        kariBowl->transform().SetLocalScale(glm::vec3(1.0f));
    }
    EmitActionParticle();
}

void CatSetter_Online::EmitActionParticle() { EmitActionParticle_Pos(transform().Position()); }

void CatSetter_Online::EmitActionParticle_Pos(const glm::vec3& position) {
    if (!container || !container->actionEffect) return;
    GameObject& burst = engine().Instantiate(*container->actionEffect, position,
                                             glm::quat(glm::radians(glm::vec3(-90.0f, 0.0f, 0.0f))));
    // The burst is not a child of the pet, so it is given the size by hand.
    burst.transform().SetLocalScale(glm::vec3(std::fabs(transform().LocalScale().x)));
}

// Returns true for each name listed here, even when its argument is missing or of the wrong type
// and the call is dropped; false means the name is not one of these.
bool CatSetter_Online::OnNetRpc(int sender, const std::string& m, const std::vector<NetValue>& a) {
    if (m == "Paint") {
        if (auto v = Arg<std::int32_t>(a, 0)) Paint(*v);
    } else if (m == "ChangeHair") {
        if (auto v = Arg<std::int32_t>(a, 0)) ChangeHair(*v);
    } else if (m == "Jelly") {
        if (auto v = Arg<std::int32_t>(a, 0)) Jelly(*v);
    } else if (m == "ChangeSize") {
        // A size from another device is taken only within what the game itself sends.
        if (auto v = Arg<float>(a, 0); v && std::isfinite(*v) && *v > 0.0f && *v <= 3.0f) ChangeSize(*v);
    } else if (m == "Paper") {
        if (auto v = Arg<bool>(a, 0)) Paper(*v);
    } else if (m == "Moonwalk") {
        if (auto v = Arg<bool>(a, 0)) Moonwalk(*v);
    } else if (m == "SwitchSmr") {
        if (auto v = Arg<bool>(a, 0)) SwitchSmr(*v);
    } else if (m == "ChangeFood") {
        if (auto v = Arg<bool>(a, 0)) ChangeFood(*v);
    } else if (m == "PreSwitchPropeller") {
        // The propeller sits on the body's hat parent, so a body without one ignores the call.
        if (auto v = Arg<bool>(a, 0); v && catBody && catBody->hatParent) TransMethod::SwitchPropeller<PropellerHat>(*catBody->hatParent, *v);
    } else if (m == "PreSwitchWingFly") {
        if (auto v = Arg<bool>(a, 0); v && catBody) catBody->SwitchWingAnim(*v);
    } else if (m == "EmitActionParticle_Pos") {
        if (auto v = Arg<glm::vec3>(a, 0)) EmitActionParticle_Pos(*v);
    } else if (m == "ShowEmoji_Others") {
        if (auto v = Arg<std::int32_t>(a, 0)) OnlineAvatarParts::ShowEmoji_Others(*this, sender, *v);
    } else {
        return false;
    }
    return true;
}

// --- steering ---

void CatCtrl_Online::Setup() {
    // The shared stick and camera are filled in before the base's Setup runs.
    if (container) {
        leftStick = container->leftStick;
        mainCam = container->mainCam;
    }
    CatCtrl_TP::Setup();
}

void CatCtrl_Online::JumpBtn_OnClick() {
    // A press in mid-air keeps the trampoline count; a press while not jumping starts it again at
    // 0. Touch picks its sound by that count.
    if (!Jumping()) trampolineCount = 0;
    Jump();
}

void CatCtrl_Online::Warp(const glm::vec3& position) {
    // The controller is off while the position is set, so the pet is placed directly instead of
    // being moved through what lies between. Doors, stairs and the fall catcher use this.
    if (cc) cc->SetEnabled(false);
    transform().SetPosition(position);
    if (cc) cc->SetEnabled(true);
}

// --- touches ---

void CatCollisionOnline::Start() {
    if (!catSetter_Online) catSetter_Online = GetComponent<CatSetter_Online>();
    if (!catCtrl_Online) catCtrl_Online = GetComponent<CatCtrl_Online>();
    // CatSetter_Online finds its container before it adds this component, so the button can be
    // taken from there.
    if (!workBtn && catSetter_Online && catSetter_Online->container) workBtn = catSetter_Online->container->workBtn;
}

void CatCollisionOnline::OnTriggerExit(Collider& other) { Leave(other.gameObject()); }

void CatCollisionOnline::Leave(GameObject& other) {
    if (other.CompareTag("WorkHolder") && workBtn) workBtn->Hide();
    if (other.CompareTag("ActAura") && catSetter_Online && catSetter_Online->container && catSetter_Online->container->actBtn)
        catSetter_Online->container->actBtn->Hide();
}

void CatCollisionOnline::OnTriggerEnter(Collider& other) { Touch(other.gameObject()); }

void CatCollisionOnline::OnControllerColliderHit(ControllerHit& hit) {
    // Running into a ball kicks it; the ball's root carries the tag and its kick.
    for (Transform* t = hit.collider ? &hit.collider->transform() : nullptr; t; t = t->Parent())
        if (t->Owner().CompareTag("Ball")) {
            if (auto* ball = t->Owner().GetComponent<BallOnline>()) ball->Blown(transform());
            // The search ends at the nearest ancestor tagged as a ball, even if that one has no
            // BallOnline.
            return;
        }
}

// Sorts a touched object by its tag and, if none of the tags matches, by its name. The first match
// wins, so an object tagged "Water" and named "FallCatch" would only make the water sound.
void CatCollisionOnline::Touch(GameObject& other) {
    CatSetter_Online* setter = catSetter_Online;
    if (!setter) return;
    auto se = [&](const char* n) {
        if (setter->container && setter->container->se_Online) setter->container->se_Online->Play(n);
    };
    if (other.CompareTag("Trampoline")) {
        if (setter->flying || !catCtrl_Online) return;
        catCtrl_Online->Jump_Trampoline();
        // The sound is chosen after the jump, from the count as Jump_Trampoline left it.
        se(catCtrl_Online->trampolineCount == 3 ? "Boyoyon" : "Boyon");
    } else if (other.CompareTag("WorkHolder")) {
        if (auto* holder = other.GetComponent<WorkHolder>(); holder && workBtn && !setter->flying) workBtn->Show(*holder);
    } else if (other.CompareTag("ActAura")) {
        if (auto* aura = other.GetComponent<ActAura_Online>(); aura && setter->container && setter->container->actBtn)
            setter->container->actBtn->Show(*aura);
    } else if (other.CompareTag("Water")) {
        se("PaintWater");
    } else if (other.CompareTag("Penki")) {
        // The paint's enum value goes on as PrePaint's number, so the two numberings must agree.
        if (auto* paint = other.GetComponent<Penki>()) setter->PrePaint(static_cast<int>(paint->type));
    } else if (other.Name() == "DiceStepCol") {
        if (setter->container && setter->container->rpcSender) setter->container->rpcSender->PreSteppdeDiceStep();
    } else if (other.Name() == "FallCatch") {
        // A pet that falls off the stage is put back at the middle of the room, just above y = 0.
        if (catCtrl_Online)
            catCtrl_Online->Warp({0.0f, 0.005f, 0.0f});
        else
            setter->transform().SetPosition({0.0f, 0.005f, 0.0f});
    }
}

void CatGenerator_Online::Generate() {
    const int shape = SaveMethodCat::GetShape(SaveMethod::GetLockedCatIndex());
    // The camera rig marks the place and direction of the spawn; without one the pet appears at
    // the origin, unturned. The shape travels in the body path.
    const Transform* rig = mainCamParent ? &mainCamParent->transform() : nullptr;
    OnlineService::Client().Spawn(CatSetter_Online::GetBodyPath(shape), rig ? rig->Position() : glm::vec3(0.0f),
                                  rig ? rig->Rotation() : glm::quat(1, 0, 0, 0));
}

}  // namespace purr
