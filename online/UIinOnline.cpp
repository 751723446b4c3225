/*
 * Fills and drives the online room's screen: the connecting panel, the pet's name and level, the
 * buttons, the heart toasts and the plates over other pets. Toasts and plates look after
 * themselves once spawned, a toast removing itself after a set time and a plate when its pet is
 * gone.
 */
#include "online/UIinOnline.h"

#include <cmath>

#include "core/TransMethod.h"
#include "core/TransitToPlay.h"
#include "online/CatSetter_Online.h"
#include "online/Connect.h"
#include "online/EmojiDialog.h"
#include "online/OnlineService.h"
#include "platform/diag/EventLog.h"
#include "platform/ui/WorldAnchor.h"
#include "storage/SaveMethod.h"
#include "storage/SaveMethodCat.h"

namespace purr {

using namespace platform;

namespace {

// Every widget of an object's tree takes touches or not.
void SetTouchable(GameObject& o, bool on) {
    // Switches the widgets on this object, then goes down through the children, so a button nested
    // at any depth is reached.
    for (const auto& c : o.Components())
        if (auto* w = dynamic_cast<Widget*>(c.get())) w->interactable = on;
    for (Transform* child : o.transform().Children()) SetTouchable(child->Owner(), on);
}

}  // namespace

void UIinOnline::Start() {
    if (connectingPanel) connectingPanel->SetActive(true);
    const int index = SaveMethod::GetLockedCatIndex();
    if (playerNameTxt) {
        TransMethod::SetNameTxt(*playerNameTxt, index);
        playerNameTxt->richText = false;  // a name is shown as it was typed
    }
    if (playerSexLevelTxt)
        playerSexLevelTxt->text = TransMethod::GetSexTxt(SaveMethodCat::GetSex(index)) + "  Lv. " +
                                  std::to_string(TransMethod::GetLevel(SaveMethodCat::GetExp(index)));
}

void UIinOnline::HideConnectingPanel() {
    if (connectingPanel) connectingPanel->SetActive(false);
}

void UIinOnline::JumpBtn() {
    if (catCtrl_Online) catCtrl_Online->JumpBtn_OnClick();
}

void UIinOnline::HomeBtn() {
    // Set before disconnecting, so whatever runs because of the disconnect already sees it.
    Connect::returned = true;
    OnlineService::Client().Disconnect();
    // Looked up only when it was not set, and kept for the next press.
    if (!transitToPlay) transitToPlay = engine().FindObjectOfType<TransitToPlay>();
    if (transitToPlay) transitToPlay->Transit();
}

void UIinOnline::DispOperateObjs(bool on) {
    operateShown_ = on;
    for (std::size_t i = 0; i < operateObjs.size(); ++i) {
        GameObject* o = operateObjs[i];
        if (!o) continue;
        // The first entry stays visible and merely stops taking touches, while the others are
        // hidden altogether; the order of operateObjs therefore matters.
        if (i == 0)
            SetTouchable(*o, on);
        else
            o->SetActive(on);
    }
}

void UIinOnline::ShowHeartSender(const std::string& senderName, const Color& color) {
    // With no toast prefab set, the heart is not announced.
    if (!heartToast) return;
    GameObject& toast = engine().Instantiate(*heartToast, safeAreaPanel ? &safeAreaPanel->transform() : nullptr);
    if (auto* t = toast.GetComponent<GetToast>()) t->Init(senderName, color);
}

// --- the heart toast ---

void GetToast::Init(const std::string& text, const Color& color) {
    if (toastTxt) {
        // Rich text is off so that markup in the name shows as plain characters.
        toastTxt->richText = false;  // a name from another device
        toastTxt->text = text;
        toastTxt->color = color;
    }
    EventLog::Record("toast", text);
}

void GetToast::Start() {
    if (!rt) rt = GetComponent<Widget>();
    // The removal is booked at the start, so Update only has to move the toast.
    engine().Destroy(&gameObject(), DUR);
}

void GetToast::Update() {
    if (rt) rt->rect.offset.y -= upSpeed * engine().Time().deltaTime;  // y grows downwards
}

// --- the plate over another pet ---

void UIinCatOnline::Start() { Place(); }

void UIinCatOnline::LateUpdate() {
    // The plate is a separate object and would otherwise stay behind after its pet left.
    if (!pet) {
        engine().Destroy(&gameObject());
        return;
    }
    Place();
}

void UIinCatOnline::Place() {
    auto* anchor = GetComponent<WorldAnchor>();
    GameObject* p = pet.Get();
    if (!anchor || !p) return;
    anchor->target = p;
    // The top of the pet grows with it (level, the big and small tricks).
    const float size = std::fabs(p->transform().LocalScale().x);
    // The gap above the head scales too: at size 2 it is twice ABOVE.
    anchor->worldOffset = {0.0f, TopOf(size) + ABOVE * size, 0.0f};
}

}  // namespace purr
