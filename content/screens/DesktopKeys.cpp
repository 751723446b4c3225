/*
 * Builds the quit question, the Esc handler object and the keyboard and mouse help of the play
 * screen. The quit dialog is made hidden and handed over through the dialog list of UIinPlay,
 * while its two buttons call straight into the QuitDialog component. The help lines are added to a
 * card that already exists, so AddDesktopControls has to run after the controls dialog has been
 * built in the same layer.
 */
#include "content/screens/DesktopKeys.h"

#include <string>

#include "core/LocalizeGeneral.h"
#include "platform/device/Device.h"
#include "platform/ui/Widget.h"
#include "play/BackKey.h"
#include "play/MagnifyAnim.h"
#include "play/QuitDialog.h"
#include "play/UIinPlay.h"

namespace purr::screens {

using namespace platform;
using L = LocalizeGeneral;

namespace {
constexpr Color kDim{0.10f, 0.07f, 0.06f, 0.45f};

// Returns the label so that a caller can go on to set what differs, such as bold or the colour.
Label& Line(Engine& e, GameObject& parent, const std::string& name, const std::string& text, const RectLayout& rect,
            int fontSize) {
    auto& l = e.CreateGameObject(name, &parent.transform()).AddComponent<Label>();
    l.text = text;
    l.rect = rect;
    l.fontSize = fontSize;
    l.interactable = false;
    return l;
}
}  // namespace

// Decided by exclusion: a platform name other than the two phone systems counts as a desktop, an
// unknown one too.
bool OnDesktop() {
    const std::string p = Device::PlatformName();
    return p != "iOS" && p != "Android";
}

void AddBackKey(Engine& e) { e.CreateGameObject("BackKey").AddComponent<BackKey>(); }

void BuildQuitDialog(Engine& e, GameObject& layer, UIinPlay& ui) {
    constexpr glm::vec2 kCard{640, 360};
    GameObject& root = e.CreateGameObject("quitDialog", &layer.transform());
    auto& dim = root.AddComponent<Image>();
    dim.rect = RectLayout::Fill();
    dim.color = kDim;
    dim.interactable = false;
    // The component sits on the backdrop, the parent of the card, so switching this one object
    // hides or shows the whole dialog. The button handlers keep a reference to it and rely on it
    // living as long as they do.
    auto& dialog = root.AddComponent<QuitDialog>();
    GameObject& card = e.CreateGameObject("quitDialogCard", &root.transform());
    card.AddComponent<Panel>().rect = RectLayout::At({0.5f, 0.5f}, kCard);
    card.AddComponent<MagnifyAnim>();
    Line(e, card, "quitDialogTitle",
         L::DynamicLocalize("Quit Purrloft?", "Purrloftを終了しますか？", "¿Salir de Purrloft?", "Выйти из Purrloft?"),
         RectLayout::At({0.5f, 0.0f}, {kCard.x - 60, 70}, {0, 28}), 40)
        .bold = true;
    Line(e, card, "quitDialogTxt",
         L::DynamicLocalize("Your pets will wait for you.", "ペットたちが待っています。",
                            "Tus mascotas te esperarán.", "Питомцы будут ждать вас."),
         RectLayout::At({0.5f, 0.0f}, {kCard.x - 60, 80}, {0, 110}), 30);
    auto button = [&](const char* name, const std::string& label, Color color, float x, auto onClick) {
        auto& b = e.CreateGameObject(name, &card.transform()).AddComponent<Button>();
        b.label = label;
        // At x of -145 and 145 the 260 wide buttons span 15 to 275 on either side of the middle,
        // which leaves a gap of 30 and stays inside the card's half width of 320.
        b.rect = RectLayout::At({0.5f, 1.0f}, {260, 90}, {x, -36});
        b.color = color;
        b.onClick = onClick;
    };
    // Staying is the safe answer, so it is the close button Esc presses.
    button("CloseBtn", L::DynamicLocalize("Stay", "もどる", "Quedarme", "Остаться"), ui_colors::kTeal, -145,
           [&dialog] { dialog.CancelBtn(); });
    button("QuitBtn", L::DynamicLocalize("Quit", "終了する", "Salir", "Выйти"), ui_colors::kCoral, 145,
           [&dialog] { dialog.QuitBtn(); });
    root.SetActive(false);
    // The list holds a plain pointer; the object itself belongs to the scene.
    ui.dialogs.push_back(&root);
}

void AddDesktopControls(Engine& e, GameObject& layer) {
    if (!OnDesktop()) return;
    // The path repeats the names given by MakeDialog, the dialog's name and then the same name
    // with "Card". If either changes, the lookup finds nothing and the desktop lines are left out
    // without an error.
    Transform* cardT = layer.transform().Find("controlsDialog/controlsDialogCard");
    if (!cardT) return;
    GameObject& card = cardT->Owner();
    constexpr float kTop = 394, kStep = 36, kHeight = 680;  // under the touch lines, over OK
    // The card was built 520 high for the touch lines alone; the last line added here starts at
    // 394 + 4 * 36 = 538.
    if (auto* panel = card.GetComponent<Panel>()) panel->rect.size.y = kHeight;
    const std::string lines[] = {
        L::DynamicLocalize("W A S D: walk", "W A S D：歩く", "W A S D: caminar", "W A S D: идти"),
        L::DynamicLocalize("Arrow keys or right-drag: look around", "矢印キー・右ドラッグ：見まわす",
                           "Flechas o arrastrar con el botón derecho: mirar",
                           "Стрелки или правая кнопка мыши: осмотреться"),
        L::DynamicLocalize("Mouse wheel: zoom the pet view", "マウスホイール：ペットをズーム",
                           "Rueda del ratón: acercar la mascota", "Колесо мыши: приблизить питомца"),
        L::DynamicLocalize("F11: full screen   F12: screenshot", "F11：全画面   F12：スクリーンショット",
                           "F11: pantalla completa   F12: captura", "F11: весь экран   F12: снимок"),
        L::DynamicLocalize("Esc: close a window, or quit", "Esc：画面を閉じる・終了する",
                           "Esc: cerrar una ventana o salir", "Esc: закрыть окно или выйти"),
    };
    for (size_t i = 0; i < std::size(lines); ++i) {
        Label& l = Line(e, card, "desktopControlsLine" + std::to_string(i), lines[i],
                        RectLayout::At({0.5f, 0.0f}, {720, 34}, {0, kTop + kStep * static_cast<float>(i)}), 24);
        l.color = Color{0.42f, 0.28f, 0.24f, 1.0f};  // a shade under the touch lines: the extras
    }
}

}  // namespace purr::screens
