// pet — one pet's gauges, experience and level in the play scene: loaded from its record when the
// pet starts, raised by patting and meals, written back the moment they change. The level and the
// body size always follow from the experience and are never stored.
#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"
#include "platform/storage/Value.h"

namespace purr {

namespace platform {
class BoxCollider;
class NavAgent;
}  // namespace platform
class CatSetter_Play;
class UIinCat;
class UIinPlay;

class CatParameter : public platform::Component {
  public:
    CatSetter_Play* catSetter = nullptr;
    int catIndex = 0;
    std::string name;
    platform::Color nameColor{1, 1, 1, 1};
    int sex = 0;           // 0 male, anything else female
    int stomachLevel = 0;  // 0 .. TransData::GAGE_MAXVALUE
    int emotionLevel = 0;  // 0 .. TransData::GAGE_MAXVALUE
    int missionParam = 0;  // 0 .. TransData::MISSION_PARAM_MAX
    float size = 1.0f;     // the body's uniform scale; 1 is grown up
    int exp = 0;           // only ever grows
    int level = 0;         // 0 until first worked out, then 1 or more
    UIinPlay* uiInPlay = nullptr;
    UIinCat* uiInCat = nullptr;  // the plate over this pet; found among the holder's children when unset
    // Spawned at the pet for a gain and a level-up; a plain heart or star burst when the holder sets none.
    std::shared_ptr<const platform::Prefab> heartEffect;
    std::shared_ptr<const platform::Prefab> starEffect;
    platform::BoxCollider* bodyCol = nullptr;
    glm::vec3 bodyCol_originalCenter{0.0f};  // at scale 1
    glm::vec3 bodyCol_originalSize{0.0f};
    platform::NavAgent* agent = nullptr;

    void InitSetParams();
    void InitMove();
    // One unit of patting: emotion, experience and the mission gauge rise by `increment` (as far as
    // the emotion gauge has room) and as many coin units are earned.
    void SinglePat(int increment);
    // A bowl eaten: the stomach is filled and what it lacked is earned as experience, mission points
    // and coin units.
    void FinishEating();
    void AddMissionParam(int amount);
    void UpdateLevel();
    void LevelUp();
    std::string GetLevelUpMessage() const;
    void ChangeSize(float newSize);
    void ResetSize();
    // type TransData::HEART or TransData::STAR; emitDur 0 keeps the effect's own duration.
    void EmitParticle(int type, float emitDur);
    bool Is1stCatLevel1() const;

  protected:
    void Start() override;
    void OnDestroy() override;
};

}  // namespace purr
