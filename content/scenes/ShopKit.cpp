/*
 * Builds two pieces of interface that start hidden: a modal card on a dimmed backdrop, and the
 * loading cover that goes with the home button. Callers get references and fill or link the rest
 * themselves.
 */
#include "content/scenes/ShopKit.h"

#include <algorithm>
#include <cmath>

#include "core/LocalizeGeneral.h"
#include "core/TransitToPlay.h"
#include "platform/ads/AdNetwork.h"
#include "platform/ui/LoadingCover.h"
#include "play/MagnifyAnim.h"

namespace purr::scenes::shop {

using namespace platform;
using L = LocalizeGeneral;





// The root is switched off last, so callers fill the returned card while it is hidden. To show the
// dialog, the root has to be activated, not the card.
GameObject& ModalCard(Engine& e, GameObject& root, glm::vec2 size) {
    auto& dim = root.AddComponent<Image>();
    dim.rect = RectLayout::Fill();
    dim.color = kDim;
    dim.interactable = false;  // still stops the pointer: nothing under a dialog is touched
    GameObject& card = Node(e, root, root.Name() + "Card");
    // Low enough that the advert banner at the top right never sits over its title.
    card.AddComponent<Panel>().rect =
        RectLayout::At({0.5f, 0.5f}, size, {0.0f, platform::CardDropUnderBanner(size.x, size.y)});
    card.AddComponent<MagnifyAnim>();
    root.SetActive(false);
    return card;
}

// The transit is made first because the button's callback holds a reference to it. It also goes
// out through transitOut, so a caller can change it further, as BuildBuy does with its message.
GameObject& AddWayHome(Engine& e, GameObject& canvas, GameObject& buttonParent, TransitToPlay*& transitOut) {
    auto& transit = e.CreateGameObject("TransitToPlay").AddComponent<TransitToPlay>();
    transitOut = &transit;
    Btn(e, buttonParent, "exitBtn", L::DynamicLocalize("Home", "もどる", "Inicio", "Домой"),
        RectLayout::At({0.0f, 1.0f}, {220, 96}, {40, -36}), ui_colors::kTeal, [&transit] { transit.Transit(); });
    GameObject& cover = Node(e, canvas, "loadingPanel");
    cover.AddComponent<LoadingCover>().message =
        L::DynamicLocalize("Now loading...", "読み込み中...", "Cargando...", "Загрузка...");
    cover.SetActive(false);
    transit.loadingPanel = &cover;
    return cover;
}

}  // namespace purr::scenes::shop
