/*
 * Holds a pet's stored values, such as name, experience, hunger and affection, and turns care into
 * progress. SinglePat and FinishEating work alike: they fill a gauge, give the same gain to
 * experience, mission and coins, save, and then call UpdateLevel, which derives the level from
 * experience and sets off LevelUp when it changes. The level in turn decides the size, which
 * scales body, collider and particles. Start has to load the values before it derives level and
 * size, and places the pet last, because the place depends on the level.
 */
#include "pet/CatParameter.h"

#include <algorithm>

#include "core/LocalizeGeneral.h"
#include "core/TransData.h"
#include "core/TransMethod.h"
#include "pet/CatSetter_Play.h"
#include "pet/UIinCat.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/ParticleEffect.h"
#include "play/AssetContainer_Play.h"
#include "play/UIinPlay.h"
#include "sound/GeneralSE.h"
#include "storage/SaveMethod.h"
#include "storage/SaveMethodCat.h"
#include "storage/StoredBounds.h"
#include "platform/ui/RichText.h"

namespace purr {

namespace {

// A freshly made pet waits this far in front of the spawn point, facing back towards it.
constexpr float kNewPetStep = 0.525f;

std::shared_ptr<const platform::Prefab> PlainBurst(const char* name,
                                                   platform::ParticleSettings (*settings)()) {
    return std::make_shared<const platform::Prefab>(
        platform::Prefab{name, [settings](platform::GameObject& o) {
                             auto& fx = o.AddComponent<platform::ParticleEffect>();
                             fx.settings = settings();
                             // EmitParticle starts the burst itself, after it has had the chance
                             // to change the duration.
                             fx.playOnAwake = false;
                         }});
}

const std::shared_ptr<const platform::Prefab>& PlainHeart() {
    static const auto heart = PlainBurst("Heart", &platform::ParticleSettings::Hearts);
    return heart;
}

const std::shared_ptr<const platform::Prefab>& PlainStar() {
    static const auto star = PlainBurst("Star", &platform::ParticleSettings::Stars);
    return star;
}

}  // namespace

void CatParameter::Start() {
    catSetter = GetComponent<CatSetter_Play>();
    agent = GetComponent<platform::NavAgent>();
    if (catSetter && catSetter->assetContainer_Play) uiInPlay = catSetter->assetContainer_Play->uiInPlay;
    if (!uiInCat && catSetter) uiInCat = catSetter->uiInCat;
    if (!uiInCat) uiInCat = gameObject().GetComponentInChildren<UIinCat>(true);
    bodyCol = GetComponent<platform::BoxCollider>();
    if (bodyCol) {
        // Kept unscaled, so that ChangeSize works from the same base each time and repeated
        // changes do not multiply: size 0.5 followed by 1 gives the full box again.
        bodyCol_originalCenter = {0.0f, bodyCol->Center().y, bodyCol->Center().z};
        bodyCol_originalSize = bodyCol->Size();
    }
    InitSetParams();
    UpdateLevel();  // from 0: no announcement
    // UpdateLevel skips LevelUp when the level was 0, so the first size has to be set here.
    ChangeSize(TransMethod::CalcSize(level));
    if (uiInCat) {
        uiInCat->catParameter = this;
        uiInCat->Init();
    }
    InitMove();
}

void CatParameter::InitSetParams() {
    name = SaveMethodCat::GetName(catIndex);
    nameColor = SaveMethodCat::GetNameColor(catIndex);
    exp = SaveMethodCat::GetExp(catIndex);
    sex = SaveMethodCat::GetSex(catIndex);
    stomachLevel = SaveMethodCat::GetStomach(catIndex);
    emotionLevel = SaveMethodCat::GetEmotion(catIndex);
    missionParam = SaveMethodCat::GetMissionParam(catIndex);
}

void CatParameter::InitMove() {
    platform::Transform& t = transform();
    // Relies on the pet still standing at the spawn point. The newest pet gets this place at each
    // start for as long as it is at level 1.
    if (catIndex == SaveMethod::GetLastCatIndex() && level == 1) {
        // Just made: in front of the door, looking at the player, instead of somewhere random.
        const glm::vec3 spot = t.Position() + t.Forward() * kNewPetStep;
        if (!agent || !agent->Warp(spot)) t.SetPosition(spot);
        t.Rotate({0.0f, 180.0f, 0.0f}, true);
        return;
    }
    const glm::vec3 spot = TransMethod::GetRandomPosOnStage();
    if (!agent || !agent->Warp(spot)) t.SetPosition(spot);
    TransMethod::RandomRotate(t);
}

// The increment is cut to what the gauge can still take, and that cut value counts everywhere: 3
// short of GAGE_MAXVALUE, an increment of 5 gives 3 affection, 3 experience, 3 mission points and
// 3 coins.
void CatParameter::SinglePat(int increment) {
    // Never below 0: a gauge stored above its top must not take experience or coins away.
    increment = std::clamp(increment, 0, std::max(0, TransData::GAGE_MAXVALUE - emotionLevel));
    emotionLevel += increment;
    exp = StoredBounds::AddExp(exp, increment);
    missionParam = std::min(missionParam + increment, TransData::MISSION_PARAM_MAX);
    SaveMethodCat::SaveMissionParam(catIndex, missionParam);
    if (uiInPlay) uiInPlay->AddCoinCount(increment);
    SaveMethodCat::SaveEmotion(catIndex, emotionLevel);
    SaveMethodCat::SaveExp(catIndex, exp);
    UpdateLevel();
    if (uiInCat) uiInCat->SetExpSlider();
    EmitParticle(TransData::HEART, 0.0f);  // also for nothing gained: the pet still liked it
}

void CatParameter::FinishEating() {
    // Has to be taken before the gauge is filled, or the gain would be 0. A pet that was already
    // full earns nothing.
    const int gain = std::max(0, TransData::GAGE_MAXVALUE - stomachLevel);
    stomachLevel = TransData::GAGE_MAXVALUE;
    SaveMethodCat::SaveStomach(catIndex, stomachLevel);
    exp = StoredBounds::AddExp(exp, gain);
    SaveMethodCat::SaveExp(catIndex, exp);
    missionParam = std::min(missionParam + gain, TransData::MISSION_PARAM_MAX);
    SaveMethodCat::SaveMissionParam(catIndex, missionParam);
    if (uiInPlay) uiInPlay->AddCoinCount(gain);
    UpdateLevel();
    if (uiInCat) uiInCat->SetExpSlider();
    EmitParticle(TransData::HEART, 3.5f);
}

void CatParameter::AddMissionParam(int amount) {
    // Added as long long, so a large amount cannot overflow before it is clamped. A negative
    // amount is allowed and stops at 0.
    missionParam = StoredBounds::MissionParam(
        static_cast<int>(std::clamp<long long>(static_cast<long long>(missionParam) + amount, 0, TransData::MISSION_PARAM_MAX)));
    SaveMethodCat::SaveMissionParam(catIndex, missionParam);
}

void CatParameter::UpdateLevel() {
    const int previous = level;
    level = TransMethod::GetLevel(exp);
    // A gain that skips several levels calls LevelUp once, and the message names the level
    // reached.
    if (previous != 0 && previous != level) LevelUp();
}

void CatParameter::LevelUp() {
    ChangeSize(TransMethod::CalcSize(level));
    if (uiInPlay) uiInPlay->DisplayPanel(GetLevelUpMessage());
    AssetContainer_Play* container = catSetter ? catSetter->assetContainer_Play : nullptr;
    if (container && container->generalSE) container->generalSE->PreLevelUp();
    EmitParticle(TransData::STAR, 0.0f);
    if (uiInCat) uiInCat->SetLevelTxt();
}

std::string CatParameter::GetLevelUpMessage() const {
    const std::string lv = std::to_string(level);
    const std::string shown = platform::PlainText(name);
    return LocalizeGeneral::DynamicLocalize(shown + " level " + lv + "!",
                                            shown + "がレベル" + lv + "になりました！", "", "");
}

// The size is stored even when body or collider is missing, because particles and the eating
// distance use it too.
void CatParameter::ChangeSize(float newSize) {
    size = newSize;
    if (catSetter && catSetter->body) TransMethod::ChangeScale(catSetter->body->transform(), size);
    if (bodyCol) {
        bodyCol->SetCenter(bodyCol_originalCenter * size);
        bodyCol->SetSize(bodyCol_originalSize * size);
    }
}

void CatParameter::ResetSize() {
    ChangeSize(TransMethod::CalcSize(level));
}

void CatParameter::EmitParticle(int type, float emitDur) {
    // Any type other than STAR gives hearts.
    const auto& chosen = type == TransData::STAR ? starEffect : heartEffect;
    const auto& effect = chosen ? chosen : (type == TransData::STAR ? PlainStar() : PlainHeart());
    // Our effects already rise along their own up axis, so they keep the world's orientation.
    platform::GameObject& o = engine().Instantiate(*effect, transform().Position(), glm::quat(1, 0, 0, 0));
    TransMethod::ChangeScale(o.transform(), size);
    float lasts = emitDur;
    if (auto* fx = o.GetComponentInChildren<platform::ParticleEffect>(true)) {
        // A duration of 0 means the effect keeps its own.
        if (emitDur != 0.0f) fx->duration = emitDur;
        fx->Play();
        // The last particle may appear just as emission ends, so its lifetime is added: 3.5
        // seconds of hearts living up to 1.5 are removed after 5.1.
        lasts = fx->duration + fx->settings.lifetimeMax;
    }
    // Gone once the last particle has faded, so bursts do not pile up over a long session.
    engine().Destroy(&o, std::max(lasts, 0.0f) + 0.1);
}

void CatParameter::OnDestroy() {
    // The plate hangs under the screen's plate root, not under the pet; it goes with its pet.
    if (uiInCat && !uiInCat->gameObject().Destroying()) engine().Destroy(&uiInCat->gameObject());
}

// While this holds, CatCtrl_AI limits the pet's random behaviour to changes of posture.
bool CatParameter::Is1stCatLevel1() const {
    return catIndex == 0 && level == 1;
}

}  // namespace purr
