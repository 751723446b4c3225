/*
 * Packs the locked pet's saved state and the stage layout into property tables and reads them
 * back. Player writes gather in one shared table that SendPlayer sends and empties; stage writes
 * build their own table and send all four keys in one update. Readers of player data take the
 * table as an argument, while the stage readers go to the current room's.
 */
#include "online/CustomPropMethods.h"

#include "core/TransMethod.h"
#include "online/OnlineService.h"
#include "storage/SaveMethod.h"
#include "storage/SaveMethodCat.h"

namespace purr {

using platform::NetGet;
using platform::NetIntArray;
using platform::NetIntDict;
using platform::NetTable;

namespace {

// One reusable outgoing table: filled, sent as one update, emptied.
NetTable& PropsToSet() {
    // Shared by the player setters, so whoever fills it has to end with SendPlayer.
    static NetTable propsToSet;
    return propsToSet;
}

void SendPlayer() {
    OnlineService::Client().SetLocalPlayerProperties(PropsToSet());
    // Without this, a later SetHeart would send the old INT_PARAMS and NAME_COLOR along with the
    // new heart count.
    PropsToSet().clear();
}

const NetTable& Room() { return OnlineService::Client().RoomProperties(); }

}  // namespace

// The slot order is what the receiving clients index by, so a new value needs its own index and a
// larger INT_PARAMS_COUNT, which GetIntParams compares against.
NetIntArray CustomPropMethods::MakeIntParams(int i) {
    NetIntArray p(INT_PARAMS_COUNT, 0);
    p[LEVEL] = TransMethod::GetLevel(SaveMethodCat::GetExp(i));
    p[SEX] = SaveMethodCat::GetSex(i);
    p[VOICE] = SaveMethodCat::GetVoice(i);
    p[HAIR] = SaveMethodCat::GetHair(i);
    p[HAT] = SaveMethodCat::GetHat(i);
    p[COLLAR] = SaveMethodCat::GetCollar(i);
    p[BACK] = SaveMethodCat::GetBack(i);
    p[GLASS] = SaveMethodCat::GetGlass(i);
    p[SHAPE] = SaveMethodCat::GetShape(i);
    return p;
}

void CustomPropMethods::SetPlayerProps() {
    const int locked = SaveMethod::GetLockedCatIndex();
    PropsToSet()[INT_PARAMS] = MakeIntParams(locked);
    PropsToSet()[NAME_COLOR] = TransMethod::FromColorToCode(SaveMethodCat::GetNameColor(locked));
    PropsToSet()[HEART] = SaveMethod::GetHeart();
    SendPlayer();
}

NetIntArray CustomPropMethods::GetIntParams(const NetTable& props) {
    // An array of any other length is dropped whole, so a caller can index LEVEL to SHAPE without
    // checking the size.
    if (auto p = NetGet<NetIntArray>(props, INT_PARAMS); p && p->size() == INT_PARAMS_COUNT) return *p;
    // In slot order: level 1, sex, voice and hair 0, then -1 for hat, collar, back and glass, and
    // shape 1.
    return {1, 0, 0, 0, -1, -1, -1, -1, 1};
}

void CustomPropMethods::SetHeart() {
    PropsToSet()[HEART] = SaveMethod::GetHeart();
    SendPlayer();
}

int CustomPropMethods::GetPlayerHeart(const NetTable& props) { return NetGet<std::int32_t>(props, HEART).value_or(0); }

std::string CustomPropMethods::GetPlayerNameColor(const NetTable& props) {
    return NetGet<std::string>(props, NAME_COLOR).value_or("#ffffff");
}

void CustomPropMethods::SetStageParams(const NetIntArray& general, const NetIntDict& circle, const NetIntArray& big,
                                       const NetIntArray& rect) {
    NetTable t{{GENERAL_STATE, general}, {SLOT_CIRCLE, circle}, {SLOT_BIG, big}, {SLOT_RECT, rect}};
    OnlineService::Client().SetRoomProperties(t);
}

NetIntArray CustomPropMethods::GetStageParams_General() {
    return NetGet<NetIntArray>(Room(), GENERAL_STATE).value_or(NetIntArray{0});
}
NetIntDict CustomPropMethods::GetStageParams_Slot_Circle() {
    return NetGet<NetIntDict>(Room(), SLOT_CIRCLE).value_or(NetIntDict{{0, 0}});
}
NetIntArray CustomPropMethods::GetStageParams_Slot_Big() {
    return NetGet<NetIntArray>(Room(), SLOT_BIG).value_or(NetIntArray{0, 1});
}
NetIntArray CustomPropMethods::GetStageParams_Slot_Rect() {
    return NetGet<NetIntArray>(Room(), SLOT_RECT).value_or(NetIntArray{0, 1, 2});
}

}  // namespace purr
