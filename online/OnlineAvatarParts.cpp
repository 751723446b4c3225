/*
 * Wires one avatar copy into the room's scene. SetUp adds the voice and motion components first,
 * because the sight object made next is handed a pointer to that motion; the name plate, the list
 * entry and the join line follow. The scene's share comes through the avatar's container, and a
 * part whose container field is null is left out while the rest goes ahead. SetUp leaves the
 * motion and the plate's UI on the avatar, and ShowEmoji_Others later depends on that stored UI.
 */
#include "online/OnlineAvatarParts.h"

#include "core/TransMethod.h"
#include "online/AssetContainer_Online.h"
#include "online/CatSetter_Online.h"
#include "online/ChatManager.h"
#include "online/CustomPropMethods.h"
#include "online/EmojiDialog.h"
#include "online/LookAtOnline.h"
#include "online/MotionOnline.h"
#include "online/OnlineService.h"
#include "online/PlayerListDialog.h"
#include "online/UIinOnline.h"
#include "online/VoiceManager_Online.h"
#include "platform/audio/AudioSource.h"
#include "platform/diag/EventLog.h"
#include "platform/render/Camera.h"

#include <cmath>
#include "platform/ui/WorldAnchor.h"

namespace purr {

using namespace platform;

// Run it once per copy: a second run would add another voice and motion component and another
// entry in the player list. intProps must already be filled, because its entries are read by index
// without a size check.
void OnlineAvatarParts::SetUp(CatSetter_Online& a, bool mine) {
    Engine& e = a.engine();
    GameObject& o = a.gameObject();
    AssetContainer_Online* c = a.container;
    const auto* view = o.GetComponent<NetView>();
    const int owner = view ? view->owner : 0;
    const std::vector<int>& p = a.intProps;

    // The scene's UI holds a single cat, so only the local player's copy may claim the field;
    // without the test on mine, the avatar set up last would take it over.
    if (mine && c && c->uiInOnline) c->uiInOnline->catCtrl_Online = o.GetComponent<CatCtrl_Online>();

    if (!o.GetComponent<AudioSource>()) o.AddComponent<AudioSource>();
    auto& voice = o.AddComponent<VoiceManager_Online>();
    voice.SetMeowData(p[CustomPropMethods::VOICE]);

    auto& motion = o.AddComponent<MotionOnline>();
    motion.voiceManager_Online = &voice;
    motion.container = c;
    motion.catAnim = a.catAnim;
    motion.catBody = a.catBody;
    motion.moonwalking = a.moonwalking;
    a.motionOnline = &motion;

    if (c && c->perceptionCollider) {
        GameObject& sight = e.Instantiate(*c->perceptionCollider, a.transform().Position(), a.transform().Rotation());
        if (auto* look = sight.GetComponent<LookAtOnline>()) {
            look->motionOnline = &motion;
            // The absolute value keeps the size positive for an avatar mirrored by a negative x
            // scale: -0.8 gives 0.8.
            look->SetSizePos(std::fabs(a.transform().LocalScale().x));
        }
        sight.transform().SetParent(&a.transform(), true);
    }

    // May be null when the client knows no player of that number. The uses below then fall back to
    // empty properties and an empty user id, and no join line appears.
    const NetPlayer* player = OnlineService::Client().Player(owner);
    // Only other players' copies get a plate, so SetUp leaves uiInCat untouched on the local
    // player's own avatar.
    if (!mine && c && c->namePlate) {
        GameObject& plate = e.Instantiate(*c->namePlate, c->namePlateRoot ? &c->namePlateRoot->transform() : nullptr);
        plate.SetName("UIinCatOnline_" + std::to_string(owner));
        if (auto* ui = plate.GetComponent<UIinCatOnline>()) {
            ui->pet = &o;
            ui->mainCam = c->mainCam;
            if (auto* anchor = plate.GetComponent<WorldAnchor>()) {
                anchor->target = &o;
                if (c->mainCam) anchor->camera = c->mainCam->GetComponent<Camera>();
            }
            for (EmojiBG* balloon : {ui->emojiIcon, ui->emojiWord})
                if (balloon) balloon->emojiContainer = c->emojiContainer;
            if (ui->nameTxt) {
                ui->nameTxt->richText = false;  // typed on another device
                ui->nameTxt->text = a.name;
                ui->nameTxt->color = TransMethod::FromCodeToColor(
                    CustomPropMethods::GetPlayerNameColor(player ? player->props : NetTable{}));
            }
            if (ui->levelTxt) ui->levelTxt->text = "Lv. " + std::to_string(p[CustomPropMethods::LEVEL]);
            if (ui->sexTxt) ui->sexTxt->text = TransMethod::GetSexTxt(p[CustomPropMethods::SEX]);
            a.uiInCat = ui;
        }
    }

    // The entry is added for the local player too, as nothing here tests mine. An empty user id is
    // still listed, but its row can take neither a heart nor a mute.
    PlayerDataOnline data;
    data.actor = owner;
    data.userId = player ? player->userId : std::string();
    data.sex = p[CustomPropMethods::SEX];
    data.level = p[CustomPropMethods::LEVEL];
    data.shape = p[CustomPropMethods::SHAPE];
    if (c && c->playerListDialog) c->playerListDialog->Add(data);

    // Only those who came after us are announced; the ones already here were named on entry.
    if (player && OnlineService::Client().LocalActor() < owner && c && c->chatManager)
        c->chatManager->newPlayerGenerated(*player);
}

// The mute test comes first, so a muted sender causes no balloon, no log entry and no body
// reaction. A sender the client doesn't know is let through and logged with an empty name.
void OnlineAvatarParts::ShowEmoji_Others(CatSetter_Online& a, int sender, int id) {
    const NetPlayer* p = OnlineService::Client().Player(sender);
    if (p && TransMethod::IsMuted(p->userId)) return;
    if (!a.uiInCat) return;
    // The id picks the balloon: 5 and below go to emojiWord, 6 and above to emojiIcon.
    if (EmojiBG* balloon = id > 5 ? a.uiInCat->emojiIcon : a.uiInCat->emojiWord) {
        balloon->Show(id);
        // The balloon is gone again after a few seconds; the log keeps that it was shown, and by whom.
        platform::EventLog::Record("emoji", (p ? p->nickname : std::string()) + ":" + std::to_string(id));
    }
    // Runs even when the chosen balloon is null; only a mute or a missing plate stops it.
    a.BootWorkCharaEmoji(id);
}

}  // namespace purr
