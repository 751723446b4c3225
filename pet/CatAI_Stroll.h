// pet — a pet's walks: to a random spot, to another pet, to a furnishing that invites a visit, or
// after a ball (also the one the player threw). Each walk ends through CatCtrl_AI::ReturnStill.
#pragma once

#include <string_view>

#include <glm/glm.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/WeakRef.h"

namespace purr {

namespace platform {
class NavAgent;
}
class CatAnim;
class CatCtrl_AI;
class CatGenerator;
class CatParameter;
class CatSetter_Play;
class PlaceItemRefs;

class CatAI_Stroll : public platform::Component {
  public:
    enum class Type { None = 0, NoSpecific = 1, PlaceItem = 2, Ball = 3, OtherCat = 4 };

    CatSetter_Play* catSetter = nullptr;
    CatAnim* catAnim = nullptr;
    CatParameter* catParameter = nullptr;
    CatGenerator* catGenerator = nullptr;
    PlaceItemRefs* placeItemRefs = nullptr;
    CatCtrl_AI* catCtrl = nullptr;
    platform::NavAgent* agent = nullptr;
    float otherCatDistanceToStop = 0.0f;
    int collidedWPCount = 0;
    int ballCollideCount = 0;
    bool rushingInStroll = false;
    Type type = Type::None;
    platform::WeakRef<platform::GameObject> ball;
    bool onBallPause = false;
    bool rotateOnArrive = false;

    void Enter();
    void Start_Ball_Thrown(platform::GameObject& thrown);
    void InUpdate(float dt);
    void Collided_WP_NoSpecific();
    void Collided_WPinStroll();
    void Collided_Ball(platform::GameObject& obj);
    bool IsBallStroll() const { return type == Type::Ball; }
    void ResumeBallStroll();

    void Start_NoSpecific();
    void Start_OtherCat();
    void Start_PlaceItem();
    void Start_Ball();
    platform::GameObject* GetClosestCat() const;
    void SetRushOrRun();
    void BlowBall(platform::GameObject& target);
    void PauseBallStroll();
    void ReachedOtherCat();
    void RotateOnArrive();

    static std::string_view TypeName(Type t);

  protected:
    void Start() override;

  private:
    platform::WeakRef<platform::GameObject> otherFront_;  // the other pet's front point while visiting it
};

}  // namespace purr
