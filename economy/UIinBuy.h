// economy — the shop's screen: the three groups on the top screen, a group's categories and list,
// the confirm panel, the coins, the toasts and the purchase sound.
#pragma once

#include <string>

#include "economy/UIinBE.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Engine.h"
#include "platform/scene/WeakRef.h"

namespace purr {

class BuyList;
class CatAnim;
class ItemBtn_Buy;

class UIinBuy : public UIinBE {
public:
    inline static const std::string FOR_BODY = "ForBody";
    inline static const std::string FOR_PLACE = "ForPlace";
    inline static const std::string NEW_CAT = "NewCat";

    platform::Label* coinTxt = nullptr;
    platform::GameObject* screenTop = nullptr;
    platform::GameObject* screenGroup = nullptr;
    platform::GameObject* cateBtnHolder_forBody = nullptr;
    platform::GameObject* cateBtnHolder_forPlace = nullptr;
    platform::Button* cateBtnImg_outdoor = nullptr;
    platform::Button* cateBtnImg_indoor = nullptr;
    BuyList* buyList = nullptr;
    platform::GameObject* confirmPanel = nullptr;
    platform::Label* confirmTxt = nullptr;  // what the panel asks
    platform::Prefab toast;                  // carries a BuyToast
    CatAnim* catAnim = nullptr;
    platform::AudioSource* seAS = nullptr;
    float vol_buySound = 1.0f;
    platform::GameObject* loadingPanel = nullptr;

    void GroupBtn(const std::string& group);
    void EnterCategory(const std::string& type);
    void BackBtn();
    void ConfirmOKBtn();
    void ConfirmCancelBtn();
    void UpdateCoinDisp();
    void ResetItemSelect();
    void MakeCateBtnWhite(const std::string& group);
    // 0: not enough coins, 1: bought.
    void ShowToast(int type);
    void PlayBuySE();
    // The confirm panel for the chosen button.
    void ShowConfirm(const ItemBtn_Buy& item);

protected:
    void Start() override;

private:
    // Whether the chosen item is owned already (a second tap after the purchase).
    bool AlreadyOwned(const ItemBtn_Buy& item) const;
    platform::WeakRef<platform::GameObject> shownToast_;
    bool leaving_ = false;
};

}  // namespace purr
