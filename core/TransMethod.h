// core — small rules many parts of the game share: levels and sizes, random draws, distances,
// colour codes, texts, species and wear tests, regions, scenes and devices.
//
// Random draws use the engine's one generator and the clock is the engine's, so runs repeat.
#pragma once

#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "core/LocalizeGeneral.h"
#include "platform/scene/Engine.h"
#include "platform/storage/Value.h"

namespace purr {

namespace platform {
class Label;
class Material;
}  // namespace platform

struct TransMethod {
    // Whether the text has nothing to see: empty, or only spaces and invisible characters.
    static bool IsBlankText(std::string_view text);
    // --- levels and size ---
    // 1 below 400, 2 below 1800, then one level per 1800.
    static int GetLevel(int exp);
    // Body scale: grows 0.04 a level from 0.44, full size (1.0) from level 15.
    static float CalcSize(int level);
    // How close the pet comes to the player.
    static float GetNearDistance(int level);
    static bool FirstCatIsLessThanLv3();

    // --- random draws ---
    static float GetRandomFloatInRange(float range);    // -range .. range
    static glm::vec3 GetRandomPosInRange(float range);  // on the ground, x and z in -range .. range
    static glm::vec3 GetRandomPosOnStage();
    static void RandomRotate(platform::Transform& t);  // a turn of -180 .. 180 degrees about up
    static int GetRandomIntFromList(const std::vector<int>& list);
    static std::string GetRandomStringFromList(const std::vector<std::string>& list);
    template <class T>
    static T GetRandomObjFromList(const std::vector<T>& list) {
        if (list.empty()) return T{};
        return list[static_cast<size_t>(
            platform::Engine::Current().Rand().Index(static_cast<int>(list.size())))];
    }
    static std::vector<int> MakeIntOrderList(int count);
    // A value of 0 .. totalCount-1 other than `except`.
    static int GetFromListExceptOne(int totalCount, int except);
    // `selectCount` distinct values of 0 .. whileCount-1, in draw order.
    static std::vector<int> GetRandomIntsInRange(int selectCount, int whileCount);
    static int GetDiceStepScore();  // 0 .. 99
    static std::string GetRandomName();
    // The ten default names of a language number (English for any without its own list).
    static const std::vector<std::string>& DefaultNames(int lang);

    // --- distances and orientation ---
    static float GetDistance_HeightAdjusted(const platform::GameObject& self,
                                            const platform::GameObject& target);
    static float GetDistance_HeightAdjusted_Vector(const glm::vec3& self, const glm::vec3& target);
    // Faces the target, keeping only the turn about the vertical axis.
    static void LookAt(platform::Transform& self, const glm::vec3& target);
    static void LookAt(platform::Transform& self, const platform::Transform& target);
    static void MakePosRotSame(platform::Transform& wo, const platform::Transform& ni);
    static void ChangeScale(platform::Transform& t, float size);
    static void SetSize(platform::GameObject& obj, float size);
    static void ChangeScaleWhenMoonwalk(platform::Transform& t, float size);
    // The work character whose vision is nearest at hand: of the colliders within 0.15 of pos, the
    // first tagged "CharaVision" names it through its parent. Work characters and the physics
    // query are named at the call: SearchWorkChara<WorkChara, platform::Physics>(pos).
    template <class WorkChara, class Physics>
    static WorkChara* SearchWorkChara(const glm::vec3& pos) {
        for (auto* collider : Physics::OverlapSphere(pos, 0.15f)) {
            platform::GameObject& o = collider->gameObject();
            if (!o.CompareTag("CharaVision")) continue;
            platform::Transform* parent = o.transform().Parent();
            return parent ? parent->Owner().template GetComponent<WorkChara>() : nullptr;
        }
        return nullptr;
    }

    // --- colours, texts and codes ---
    static std::string FromColorToCode(const platform::Color& color);  // "#RRGGBB"
    // "#RGB", "#RGBA", "#RRGGBB" or "#RRGGBBAA"; anything else reads as white.
    static platform::Color FromCodeToColor(std::string_view code);
    static void SetNameTxt(platform::Label& nameTxt, int charaIndex);
    static std::string GetSexTxt(int num);
    // numerator / total as a whole percent, halves to even; 0 when total is 0.
    static int GetPercent(int numerator, int total);
    // At most `maximum` UTF-16 units of s; a character is never cut in half.
    static std::string LimitStringCount(std::string_view s, int maximum);
    // Paint names by Penki type number: Wash, Red, Blue, ...
    static std::string_view PenkiName(int type);
    static std::shared_ptr<const platform::Material> GetPenkiMat(int type);

    // --- species and wear ---
    static bool IsDog(int shape);
    static bool LockedIsDog();
    static bool IsActionForCat(int id);
    static bool IsActionForDog(int id);
    static bool WearingVRGlass();
    static bool NotWearWing(int catIndex);
    static bool NotWearPropellerHat(int catIndex);
    static std::string GetNekopterMotion(const std::vector<int>& gotActions);
    // When the hat holder's first child is a propeller hat, starts or stops its flying. The hat's
    // component comes with the pets, so it is named at the call: SwitchPropeller<PropellerHat>.
    template <class PropellerHat>
    static void SwitchPropeller(platform::Transform& hatParent, bool on) {
        if (hatParent.ChildCount() == 0) return;
        if (auto* hat = hatParent.GetChild(0)->Owner().template GetComponent<PropellerHat>())
            hat->flying = on;
    }
    // A trick's name in the current language from the trick tables (enNames, jpNames, esNames,
    // ruNames), which come with the tricks: GetActionName<ActionData>(id). "" for no such trick.
    template <class ActionData>
    static std::string GetActionName(int index) {
        if (index < 0 || index >= static_cast<int>(std::size(ActionData::enNames))) return {};
        const auto at = static_cast<size_t>(index);
        return LocalizeGeneral::DynamicLocalize(ActionData::enNames[at], ActionData::jpNames[at],
                                                ActionData::esNames[at], ActionData::ruNames[at]);
    }

    // --- regions and online ---
    static std::string GetRegionToken();  // of the stored "REGION"; "" leaves the choice to the service
    static std::string GetRegionName(int num);
    // Whether this player id is in the stored muted list.
    static bool IsMuted(std::string_view userId);

    // --- scenes and objects ---
    // The play scene shows the yard: "LOCATION" is 0 or missing.
    static bool IsInYard();
    // Whether the active scene has this name.
    static bool CurrentSceneIs(std::string_view sceneName);
    static void DestroyPlaySceneMusic();
    static void DestroyChildren(platform::Transform& holder);
    static void HideAllObjsInArray(const std::vector<platform::GameObject*>& objs);

    // --- devices and links ---
    static bool IsiOSDevice();
    static bool IsP20lite();
    static std::string GetShareURL();
};

}  // namespace purr
