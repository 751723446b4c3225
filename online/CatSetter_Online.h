// online — one avatar copy: set up on every client from its owner's "P", and every change after
// that (paint, hair, jelly, size, paper, moonwalk, invisibility, the food bowl, flight gear, the
// burst, emoji) sent as a remote call that runs on every copy. The "Pre" operations run on the
// owner's copy and decide what to send.
#pragma once

#include <string>
#include <vector>

#include "mission/CatCtrl_TP.h"
#include "online/AssetContainer_Online.h"
#include "online/NetView.h"
#include "platform/net/NetClient.h"
#include "platform/physics/CharacterController.h"

namespace purr {

class CatBody;
class CatAnim;
class MotionOnline;
class UIinCatOnline;
class WorkBtn;

class CatSetter_Online : public platform::Component, public NetRpcReceiver {
public:
    static constexpr const char* kBodyPrefix = "CatBody/Online_";
    static constexpr float kBaseRadius = 0.1f;

    AssetContainer_Online* container = nullptr;
    std::string name;
    std::vector<int> intProps;
    float originalSize = 1.0f;
    CatBody* catBody = nullptr;
    CatAnim* catAnim = nullptr;
    platform::GameObject* kariBowl = nullptr;
    UIinCatOnline* uiInCat = nullptr;       // the plate over it; none on the own pet
    MotionOnline* motionOnline = nullptr;
    bool flying = false, hairChanged = false, painted = false, jellied = false, moonwalking = false;

    // The holder an avatar's networked spawn becomes: the body, a character collider, its animation.
    static platform::GameObject& MakeHolder(platform::Engine& e, const platform::NetSpawn& spawn);
    static std::string GetBodyPath(int shape);

    bool IsMine() const;

    void PrePaint(int type);
    void PreChangeHair();
    void PreJelly();
    void PreChangeSize(const std::string& direction);  // "BIG" or "SMALL"
    void PrePaper();
    void PreMoonwalk();
    void PreSwitchSmr();
    void PreChangeFood();
    void SetNekopter(bool on);
    void SetWingFly(bool on);
    void PreEmitActionParticle(const glm::vec3& position);
    void PreShowEmoji(int id);
    // A visitor next to this avatar answers its emoji.
    void BootWorkCharaEmoji(int id);

    // Receivers, on every copy.
    void Paint(int type);
    void ChangeHair(int index);
    void Jelly(int index);
    void ChangeSize(float size);
    void Paper(bool on);
    void Moonwalk(bool backwards);
    void SwitchSmr(bool on);
    void ChangeFood(bool on);
    void EmitActionParticle();
    void EmitActionParticle_Pos(const glm::vec3& position);

    bool BodyVisible() const;
    int GetChangedHairIndex() const;

    bool OnNetRpc(int sender, const std::string& method, const std::vector<platform::NetValue>& args) override;

protected:
    void Start() override;

private:
    void Send(const std::string& method, std::vector<platform::NetValue> args,
              platform::NetRpcTarget target = platform::NetRpcTarget::All);
    void PlaySe(const char* name);
    platform::CharacterController* cc_ = nullptr;
};

// The owner's avatar steered in third person with the room's stick and camera.
class CatCtrl_Online : public CatCtrl_TP {
public:
    AssetContainer_Online* container = nullptr;
    void Setup() override;
    void JumpBtn_OnClick();
    void Warp(const glm::vec3& position);
};

// What the owner's avatar touches.
class CatCollisionOnline : public platform::Component {
public:
    CatSetter_Online* catSetter_Online = nullptr;
    CatCtrl_Online* catCtrl_Online = nullptr;
    WorkBtn* workBtn = nullptr;
    void Touch(platform::GameObject& other);
    void Leave(platform::GameObject& other);

protected:
    void Start() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;
    void OnControllerColliderHit(platform::ControllerHit& hit) override;
};

class CatGenerator_Online : public platform::Component {
public:
    AssetContainer_Online* container = nullptr;
    platform::GameObject* mainCamParent = nullptr;
    void Generate();
};

}  // namespace purr
