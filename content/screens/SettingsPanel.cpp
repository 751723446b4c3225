/*
 * Builds the settings card hidden in the dialog layer, then adds a button to the menu's card that
 * leads to it. The slider and the two toggles get no handlers here: Bind passes them to the
 * SettingsDialog, which works with them from then on. The menu must already stand in the same
 * layer, and ui.menuScreen must be set, for the way in to be complete. The panel itself is built
 * and returned either way.
 */
#include "content/screens/SettingsPanel.h"

#include <string>

#include "core/LocalizeGeneral.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/Widget.h"
#include "play/MagnifyAnim.h"
#include "play/MenuScreen.h"
#include "play/SettingsDialog.h"
#include "play/UIinPlay.h"

namespace purr::screens {

using namespace platform;
using L = LocalizeGeneral;

namespace {

constexpr glm::vec2 kCard{720, 440};
constexpr float kLabelX = 56, kControlX = -56;  // from the card's left and right edges
constexpr Color kDim{0.10f, 0.07f, 0.06f, 0.45f};
constexpr Color kGrey{0.62f, 0.62f, 0.62f, 1.0f};

// Anchored to the card's top left corner, so y is the distance from the card's top to the row's
// top. The text is centred within the 64 high row.
Label& RowLabel(Engine& e, GameObject& card, const std::string& name, const std::string& text, float y) {
    auto& l = e.CreateGameObject(name, &card.transform()).AddComponent<Label>();
    l.text = text;
    l.rect = RectLayout::At({0.0f, 0.0f}, {280, 64}, {kLabelX, y});
    l.alignment = {0.0f, 0.5f};
    l.fontSize = 32;
    l.bold = true;
    l.color = ui_colors::kBrown;
    l.interactable = false;
    return l;
}

// Takes the same y and height as RowLabel, so passing one y to both lines up a row.
Toggle& RowToggle(Engine& e, GameObject& card, const std::string& name, float y) {
    auto& t = e.CreateGameObject(name, &card.transform()).AddComponent<Toggle>();
    t.rect = RectLayout::At({1.0f, 0.0f}, {64, 64}, {kControlX, y});
    t.color = ui_colors::kTeal;
    return t;
}

}  // namespace

SettingsDialog& BuildSettingsPanel(Engine& e, GameObject& layer, UIinPlay& ui) {
    // The same card as the other dialogs: a dimmed backdrop that takes every touch, a cream card
    // that pops in.
    GameObject& root = e.CreateGameObject("settingsDialog", &layer.transform());
    auto& dim = root.AddComponent<Image>();
    dim.rect = RectLayout::Fill();
    dim.color = kDim;
    dim.interactable = false;
    auto& dialog = root.AddComponent<SettingsDialog>();
    GameObject& card = e.CreateGameObject("settingsDialogCard", &root.transform());
    card.AddComponent<Panel>().rect = RectLayout::At({0.5f, 0.5f}, kCard);
    card.AddComponent<MagnifyAnim>();
    auto& title = e.CreateGameObject("settingsDialogTitle", &card.transform()).AddComponent<Label>();
    title.text = L::DynamicLocalize("Settings", "設定", "Ajustes", "Настройки");
    // 720 - 180 = 540 wide, which leaves 90 on either side of the centred title.
    title.rect = RectLayout::At({0.5f, 0.0f}, {kCard.x - 180, 70}, {0, 18});
    title.fontSize = 40;
    title.bold = true;
    title.interactable = false;

    auto& close = e.CreateGameObject("CloseBtn", &card.transform()).AddComponent<Button>();
    close.label = "✕";
    close.rect = RectLayout::At({1.0f, 0.0f}, {76, 76}, {-16, 16});
    close.color = kGrey;
    close.cornerRadius = 38;
    close.onClick = [&dialog] { dialog.Close(); };

    RowLabel(e, card, "musicTxt", "♪ " + L::DynamicLocalize("Music", "音楽", "Música", "Музыка"), 130);
    auto& slider = e.CreateGameObject("musicSlider", &card.transform()).AddComponent<Slider>();
    // The slider is 44 high against the label's 64, so it starts 10 lower to share its middle: 140
    // + 22 = 130 + 32 = 162.
    slider.rect = RectLayout::At({1.0f, 0.0f}, {320, 44}, {kControlX, 140});
    slider.fillColor = ui_colors::kTeal;

    RowLabel(e, card, "seTxt", L::DynamicLocalize("Sound effects", "効果音", "Efectos", "Звуки"), 230);
    Toggle& se = RowToggle(e, card, "seToggle", 230);
    RowLabel(e, card, "voiceTxt", L::DynamicLocalize("Pet voices", "ペットの声", "Voces", "Голоса"), 320);
    Toggle& voice = RowToggle(e, card, "voiceToggle", 320);
    // Needs all three controls, so it comes after the last row is made.
    dialog.Bind(slider, se, voice);

    root.SetActive(false);
    ui.dialogs.push_back(&root);

    // The menu's way in, in the card's top left corner across from its close button.
    if (Transform* menuCard = layer.transform().Find("menuScreen/menuScreenCard")) {
        // Found by its path under the layer; if the menu was built elsewhere or later, the panel
        // gets no button here.
        auto& open = e.CreateGameObject("SettingsBtn", menuCard).AddComponent<Button>();
        open.label = "⚙ " + L::DynamicLocalize("Settings", "設定", "Ajustes", "Настройки");
        open.rect = RectLayout::At({0.0f, 0.0f}, {220, 76}, {16, 16});
        open.color = ui_colors::kTeal;
        open.fontSize = 28;
        // The pointer is copied now, so a menu set on the UI later would not be closed by this
        // button. When it is null the panel still opens.
        MenuScreen* menu = ui.menuScreen;
        open.onClick = [menu, &dialog] {
            if (menu) menu->Close();
            dialog.Open();
        };
    }
    return dialog;
}

}  // namespace purr::screens
