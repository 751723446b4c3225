/*
 * Hangs widgets on an already built play screen and wires them to the components that act on them.
 * The present manager is given its box, the UI and the sound player, then its dialog, which is
 * built hidden. Places are found by object name, so the play screen and its buttons must exist
 * first; when "dialogLayer" or "safeAreaPanel" isn't found, the UI's own object is used. Click
 * handlers hold references to the manager, the dialog and the shooter, which must therefore
 * outlive the buttons. Both pictures are painted in code on first use and then shared.
 */
#include "content/screens/ServiceScreens.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/screens/WidgetKit.h"
#include "content/stage/Present.h"
#include "core/DialogCommon.h"
#include "core/LocalizeGeneral.h"
#include "economy/PresentManager.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Widget.h"
#include "play/AssetContainer_Play.h"
#include "play/MagnifyAnim.h"
#include "play/ShowRateDialog.h"
#include "play/UIinPlay.h"
#include "services/AdInPlay.h"
#include "services/BannerClearance.h"
#include "services/ScreenShot.h"
#include "sound/GeneralSE.h"

namespace purr::screens {

using namespace platform;
using L = LocalizeGeneral;

namespace {

using kit::Node;
using kit::Text;
using kit::kDim;
using kit::kGrey;
using kit::kGold;




// A wrapped gift, flat, for the dialog.
TextureRef GiftPicture() {
    // Painted on the first call and kept. v grows downward, so the lid at 0.3 to 0.44 sits above
    // the box, and a later shape paints over an earlier one: the order of the tests is the
    // stacking order.
    static const TextureRef gift = Texture::Generate(160, 160, [](float u, float v) {
        const float x = u - 0.5f, y = v;
        glm::vec4 c(0.0f);
        auto inRect = [&](float x0, float x1, float y0, float y1) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; };
        if (inRect(-0.36f, 0.36f, 0.42f, 0.9f)) c = glm::vec4(0.91f, 0.29f, 0.42f, 1.0f);   // the box
        if (inRect(-0.42f, 0.42f, 0.3f, 0.44f)) c = glm::vec4(0.94f, 0.42f, 0.52f, 1.0f);   // the lid
        // The alpha test keeps the ribbon on the box and lid already painted; without it the
        // stripe would run the full height of the picture.
        if (c.a > 0 && std::abs(x) < 0.06f) c = glm::vec4(1.0f, 0.84f, 0.31f, 1.0f);        // the ribbon
        // The bow: two round loops over the lid.
        for (float side : {-1.0f, 1.0f}) {
            const float dx = x - side * 0.13f, dy = y - 0.2f;
            // The factor 1.6 flattens the ring: it reaches 0.13 sideways but about 0.10 up and
            // down. With centres 0.13 off the middle, the two loops just meet at x = 0.
            const float r = std::sqrt(dx * dx + dy * dy * 1.6f);
            if (r < 0.13f && r > 0.05f) c = glm::vec4(1.0f, 0.76f, 0.03f, 1.0f);
        }
        // The knot, a disc of radius about 0.063, comes last so that it covers the place where the
        // loops meet.
        if (x * x + (y - 0.26f) * (y - 0.26f) < 0.004f) c = glm::vec4(1.0f, 0.84f, 0.31f, 1.0f);
        return c;
    });
    return gift;
}

// A little camera, white, for the screenshot button.
TextureRef CameraPicture() {
    static const TextureRef camera = Texture::Generate(96, 96, [](float u, float v) {
        const float x = u - 0.5f, y = v - 0.55f;
        const bool body = std::abs(x) < 0.36f && std::abs(y) < 0.22f;
        const bool hump = std::abs(x + 0.08f) < 0.12f && y > -0.32f && y < -0.2f;
        const float r = std::sqrt(x * x + y * y);
        // Must be tested before the body, which would otherwise fill it in. The ring is left
        // transparent, so the button's colour shows through around a white centre.
        if (body && r > 0.1f && r < 0.15f) return glm::vec4(0.0f);  // the lens ring
        if (body || hump) return glm::vec4(1.0f);
        return glm::vec4(0.0f);
    });
    return camera;
}

// Builds the dialog hidden, lists it among the screen's dialogs and hands it to the manager, which
// keeps a plain pointer to it.
void BuildPresentDialog(Engine& e, UIinPlay& ui, PresentManager& present) {
    Transform* layerT = ui.transform().Find("dialogLayer");
    GameObject& layer = layerT ? layerT->Owner() : ui.gameObject();
    GameObject& root = Node(e, layer, "presentDialog");
    auto& dim = root.AddComponent<Image>();
    dim.rect = RectLayout::Fill();
    dim.color = kDim;
    dim.interactable = false;
    auto& dialog = root.AddComponent<DialogCommon>();
    GameObject& card = Node(e, root, "presentDialogCard");
    card.AddComponent<Panel>().rect = RectLayout::At({0.5f, 0.5f}, {700, 470});
    card.AddComponent<MagnifyAnim>();
    Text(e, card, "presentDialogTitle",
         L::DynamicLocalize("Daily present", "きょうのプレゼント", "Regalo del día", "Подарок дня"),
         RectLayout::At({0.5f, 0.0f}, {560, 70}, {0, 18}), 40)
        .bold = true;
    auto& gift = Node(e, card, "presentPicture").AddComponent<Image>();
    gift.sprite = GiftPicture();
    gift.rect = RectLayout::At({0.5f, 0.0f}, {150, 150}, {0, 92});
    gift.blocksPointer = false;
    Text(e, card, "presentTxt",
         L::DynamicLocalize("Watch a short video to get 100 coins!", "動画を見ると100コインもらえます！",
                            "¡Mira un vídeo corto y gana 100 monedas!",
                            "Посмотрите короткое видео и получите 100 монет!"),
         RectLayout::At({0.5f, 0.0f}, {600, 90}, {0, 250}), 30);
    auto& play = Node(e, card, "PlayVidBtn").AddComponent<Button>();
    play.label = "▶ " + L::DynamicLocalize("Watch", "見る", "Ver", "Смотреть");
    play.rect = RectLayout::At({0.5f, 1.0f}, {320, 90}, {0, -30});
    play.color = kGold;
    play.textColor = ui_colors::kBrown;
    play.onClick = [&present] { present.PlayVidBtn(); };
    auto& close = Node(e, card, "CloseBtn").AddComponent<Button>();
    close.label = "✕";
    close.rect = RectLayout::At({1.0f, 0.0f}, {76, 76}, {-16, 16});
    close.color = kGrey;
    close.cornerRadius = 38;
    close.onClick = [&dialog] { dialog.Close(); };
    root.SetActive(false);
    ui.dialogs.push_back(&root);
    present.presentDialog = &dialog;
}

}  // namespace

void BuildPlayServices(Engine& e, UIinPlay& ui, AssetContainer_Play& assets, PresentManager& present) {
    present.presentBox = &stage::BuildPresentBox(e);
    present.uiInPlayScript = &ui;
    present.generalSE = assets.generalSE;
    BuildPresentDialog(e, ui, present);

    // Entering the play scene may show an interstitial; the rating request comes after it.
    auto& adInPlay = Node(e, ui.gameObject(), "AdInPlay").AddComponent<AdInPlay>();
    // The dialog's own showing at start is turned off because the request now comes through the
    // callback. With no ShowRateDialog on the UI object the callback stays unset.
    if (auto* rate = ui.gameObject().GetComponent<ShowRateDialog>()) {
        rate->showOnStart = false;
        // The callback may run after the dialog is gone, so it holds a weak reference and does
        // nothing when that gives null.
        WeakRef<ShowRateDialog> asker = rate;
        adInPlay.showRateDialog = [asker](bool showed) {
            if (ShowRateDialog* r = asker.Get()) r->Show(showed);
        };
    }

    // The screenshot button left of the book, help and menu; the four step down under a banner.
    Transform* safeT = ui.transform().Find("safeAreaPanel");
    GameObject& safe = safeT ? safeT->Owner() : ui.gameObject();
    auto& shooter = Node(e, ui.gameObject(), "ScreenShot").AddComponent<ScreenShot>();
    auto& shot = Node(e, safe, "ShotBtn").AddComponent<Button>();
    // One step of 100 left of the book button, which stands at -224: with 84 wide buttons that
    // leaves a gap of 16.
    shot.rect = RectLayout::At({1.0f, 0.0f}, {84, 84}, {-324, 20});
    shot.color = ui_colors::kTeal;
    shot.cornerRadius = 42;
    shot.onClick = [&shooter] { shooter.ShotBtn("PlayScene"); };
    auto& icon = Node(e, shot.gameObject(), "shotIcon").AddComponent<Image>();
    icon.sprite = CameraPicture();
    icon.rect = RectLayout::At({0.5f, 0.5f}, {56, 56});
    icon.blocksPointer = false;
    // ShotBtn was added to the same panel just above, so this has to come after it. A name that
    // isn't found is skipped.
    for (const char* name : {"MenuBtn", "HelpBtn", "BookBtn", "ShotBtn"})
        if (Transform* t = safe.transform().Find(name)) t->Owner().AddComponent<BannerClearance>();
}

}  // namespace purr::screens
