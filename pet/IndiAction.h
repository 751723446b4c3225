// pet — the tricks that take a pet somewhere or run a small program of their own: to bed, to a
// rug, to the litter box, to a scratch pole, riding the robot cleaner, scratching the player's
// leg, shadow boxing, wandering (strange sleep, moonwalk, slide, dash) and flying. The pet's
// ActionController makes one when the trick starts, drives it and drops it when the trick ends.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/scene/WeakRef.h"

namespace purr {

namespace platform {
class GameObject;
class Transform;
}  // namespace platform
class ActionController;

class IndiAction {
  public:
    ActionController* actionCtrl = nullptr;
    std::string type;  // "WingFly" for a flight on wings

    virtual ~IndiAction() = default;
    // Starts the trick by heading for its target.
    virtual void Move() {}
    // Each frame while the controller's `moving` is set, instead of the controller's own clock.
    virtual void Moving(float /*dt*/) {}
    // Starts a trick that has no target.
    virtual void Exe() {}
    // The target has been reached (or was near already).
    virtual void Exe(platform::Transform& /*target*/) {}
    // Clean-up when the trick ends.
    virtual void Finish() {}
    // Each frame of the trick, whatever `moving` says: the behaviour's own little sequence.
    virtual void Step(float /*dt*/) {}
    // Whether Moving counts the trick's time itself (the wanders and flights do).
    virtual bool CountsOwnTime() const { return false; }

  protected:
    platform::GameObject& Pet() const;
    platform::Transform& PetTransform() const;
};

// Walks to a random point of a bed's or a rug's stroll area and sleeps there.
class Action_SleepSpot : public IndiAction {
  public:
    void Move() override;
    void Moving(float dt) override;
    void Exe(platform::Transform& target) override;

  protected:
    virtual bool ToRug() const = 0;
};

class Action_Bed : public Action_SleepSpot {
  protected:
    bool ToRug() const override { return false; }
};

class Action_DoNotDisturb : public Action_SleepSpot {
  protected:
    bool ToRug() const override { return true; }
};

class Action_Litter : public IndiAction {
  public:
    void Move() override;
    void Moving(float dt) override;
    void Exe(platform::Transform& target) override;
};

class Action_Scratch : public IndiAction {
  public:
    static constexpr float NEAR_DISTANCE = 0.51f;
    void Move() override;
    void Moving(float dt) override;
    void Exe(platform::Transform& target) override;
    // Where a pet of `size` stands to scratch a surface of width `targetScaleX` at `target`,
    // facing `forward`: backwards from the surface so that its paws touch it.
    static glm::vec3 ScratchPos(const glm::vec3& target, const glm::vec3& forward, float size, float targetScaleX);
    // The part of a pole (or of any item) that a pet scratches.
    static platform::Transform& ContentOf(platform::GameObject& item);

  private:
    void SetPos(platform::Transform& target);
    platform::WeakRef<platform::GameObject> pole_;
};

class Action_ScratchYou : public IndiAction {
  public:
    static constexpr float EXE_DISTANCE = 0.26f;
    platform::GameObject* player = nullptr;
    void Move() override;
    void Moving(float dt) override;
    void Exe() override;
    bool CloseToPlayer();

  private:
    void SetPos();
};

class Action_Roomba : public IndiAction {
  public:
    static constexpr float NEAR_DISTANCE = 0.3f;
    static constexpr float PUT_DOWN_BEHIND = 0.2f;
    platform::WeakRef<platform::GameObject> roomba;
    float movingTime = 0.0f;
    void Move() override;
    void Moving(float dt) override;
    void Exe(platform::Transform& target) override;
    void Finish() override;
    void Step(float dt) override;
    void GoUp();
    void FinishGoUpRoomba(const glm::vec3& targetPos);
    static glm::vec3 GetRandomPosOnRoomba();

  private:
    platform::WeakRef<platform::GameObject> targetPos_;  // the marker the pet climbs to
    bool climbing_ = false;
};

class Action_Boxing : public IndiAction {
  public:
    float interval = 1.0f;
    void Exe() override;
    void Step(float dt) override;
    void Punch();

  private:
    float timer_ = 0.0f;
};

class Action_Wander : public IndiAction {
  public:
    glm::vec3 target{0.0f};
    void Exe() override;
    void Moving(float dt) override;
    bool CountsOwnTime() const override { return true; }
    void SetTarget();
};

class Action_Fly : public IndiAction {
  public:
    static constexpr const char* WING_FLY = "WingFly";
    glm::vec3 moveTarget{0.0f};
    float speed_move = 0.3f;
    void Exe() override;
    void Moving(float dt) override;
    void Finish() override;
    bool CountsOwnTime() const override { return true; }
    void SetMotion();
    void Flying(float dt);
    void SetDestination();
    void SwitchEquipment(bool on);
    bool IsWingFly() const { return type == WING_FLY; }
};

}  // namespace purr
