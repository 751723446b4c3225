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

GameObject& Node(Engine& e, GameObject& parent, const std::string& name) {
    return e.CreateGameObject(name, &parent.transform());
}

Label& Text(Engine& e, GameObject& parent, const std::string& name, const std::string& text, const RectLayout& rect,
            int fontSize) {
    auto& l = Node(e, parent, name).AddComponent<Label>();
    l.text = text;
    l.rect = rect;
    l.fontSize = fontSize;
    l.interactable = false;
    return l;
}

Button& Btn(Engine& e, GameObject& parent, const std::string& name, const std::string& label, const RectLayout& rect,
            Color color, std::function<void()> onClick) {
    auto& b = Node(e, parent, name).AddComponent<Button>();
    b.label = label;
    b.rect = rect;
    b.color = color;
    b.onClick = std::move(onClick);
    return b;
}

TextureRef CoinPicture() {
    static const TextureRef coin = Texture::Generate(96, 96, [](float u, float v) {
        const float x = u - 0.5f, y = v - 0.5f, r = std::sqrt(x * x + y * y);
        if (r > 0.48f) return glm::vec4(0.0f);
        const float edge = std::clamp((0.48f - r) * 60.0f, 0.0f, 1.0f);
        glm::vec3 c(1.0f, 0.78f, 0.22f);
        if (r > 0.36f) c = glm::vec3(0.90f, 0.62f, 0.12f);
        if (r < 0.30f && x + y < -0.12f) c = glm::mix(c, glm::vec3(1.0f, 0.95f, 0.7f), 0.6f);
        if (std::abs(x) < 0.05f && std::abs(y) < 0.2f) c = glm::vec3(0.90f, 0.62f, 0.12f);
        return glm::vec4(c, edge);
    });
    return coin;
}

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
