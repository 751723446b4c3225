/*
 * Turns the online room into one JSON object for the sim's dumps, reading the scene without
 * changing it. The room's asset container is the way in: without it there is no room and the
 * result is null, and the camera, chat, controls and player list are reached through its pointers.
 * Pets and the flying object are searched for in the engine instead. Parts that don't exist leave
 * their key out, so a reader must test for a key before using it.
 */
#include "content/OnlineRoomSim.h"

#include <cmath>

#include "online/AssetContainer_Online.h"
#include "online/CatSetter_Online.h"
#include "online/ChatManager.h"
#include "online/EmojiDialog.h"
#include "online/MainCamParent_Online.h"
#include "online/MotionOnline.h"
#include "online/NetView.h"
#include "online/NekopterOnline.h"
#include "online/PlayerListDialog.h"
#include "online/UIinOnline.h"
#include "pet/CatAnim.h"

namespace purr {

using nlohmann::json;
using namespace platform;

namespace {
json Vec3(const glm::vec3& v) { return json::array({v.x, v.y, v.z}); }
// Null covers both a balloon that doesn't exist and one that isn't showing now; otherwise this is
// the id on show.
json Balloon(const EmojiBG* b) { return b && b->Shown() ? json(b->ShownId()) : json(nullptr); }
}  // namespace

json OnlineRoomDump(Engine& engine) {
    auto* c = engine.FindObjectOfType<AssetContainer_Online>();
    if (!c) return nullptr;
    json pets = json::array();
    for (CatSetter_Online* s : engine.FindObjectsOfType<CatSetter_Online>()) {
        const auto* view = s->GetComponent<NetView>();
        // A pet without a NetView reports owner 0 and mine false.
        json pet = {{"owner", view ? view->owner : 0},
                    {"mine", view && view->isMine},
                    {"name", s->name},
                    {"motion", s->catAnim && s->catAnim->anim ? json(s->catAnim->anim->CurrentStateName()) : json(nullptr)},
                    {"scale", Vec3(s->transform().LocalScale())},
                    {"position", Vec3(s->transform().Position())},
                    {"visible", s->BodyVisible()}};
        if (s->motionOnline)
            pet["state"] = s->motionOnline->state == MotionOnline::State::Manual ? "Manual" : "Normal";
        if (s->uiInCat) pet["emoji"] = {{"icon", Balloon(s->uiInCat->emojiIcon)}, {"word", Balloon(s->uiInCat->emojiWord)}};
        pets.push_back(pet);
    }
    json d = {{"pets", pets}};
    // The cast gives null both for an unset rig and for a rig of another type, and the camera key
    // is then left out.
    if (auto* rig = dynamic_cast<MainCamParent_Online*>(c->mcp))
        d["camera"] = {{"placement", rig->currentCamPosIndex}, {"minDis", rig->minDis}, {"maxDis", rig->maxDis},
                       {"depth", rig->Depth()}};
    if (c->chatManager) d["chat"] = c->chatManager->Log();
    if (auto* ui = c->uiInOnline) d["operating"] = ui->OperateObjsShown();
    if (auto* fly = engine.FindObjectOfType<NekopterOnline>()) d["flying"] = fly->Flying();
    // The key is missing when there is no dialog, which differs from an empty array, meaning a
    // dialog that lists nobody.
    if (c->playerListDialog) {
        json list = json::array();
        for (const PlayerDataOnline& p : c->playerListDialog->playerDatas)
            list.push_back({{"actor", p.actor}, {"userId", p.userId}, {"level", p.level}, {"shape", p.shape}});
        d["playerList"] = list;
    }
    return d;
}

}  // namespace purr
