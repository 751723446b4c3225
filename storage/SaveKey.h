// storage — every name under which the game keeps state: preference keys, keyed save files and
// their keys, and the addresses of the save store of earlier versions.
#pragma once

#include <string>

namespace purr {

// Gathers the strings that address stored state, so that the code reading a value and the code
// writing it use the same text. Three schemes appear: bare preference keys, a file name paired
// with a key inside that file, and single strings of older saves that join both parts with
// "?tag=". Changing a string does not move data already stored under the old one, which would then
// read as missing. Some strings are built from others, so their order of declaration matters.
struct SaveKey {
    // --- preference keys ---
    inline static const std::string location = "LOCATION";
    inline static const std::string region = "REGION";
    inline static const std::string gotBonusDate = "GOT_BONUS_DATE";
    inline static const std::string showedControls = "SHOWED_CONTROLS";
    inline static const std::string RateCount = "RATE_COUNT";
    inline static const std::string showedInstructionlocationEdit = "SHOWED_INST_LOCATION_EDIT";
    inline static const std::string OnlineAlert = "ACCEPT_ONLINE_ALERT";
    // Read the other way round from its name: SaveMethod::EnableOnline returns true for 0, and a
    // missing key also reads as 0.
    inline static const std::string EnableOnline = "ENABLE_ONLINE";
    inline static const std::string VolMusic = "VOL_MUSIC";
    inline static const std::string VolSE = "VOL_SE";
    inline static const std::string VolVoice = "VOL_VOICE";
    inline static const std::string workCount = "WORK_COUNT";
    inline static const std::string workResetDate = "WORK_RESET_DATE";
    // Holds a step number; a missing key reads as step 0.
    inline static const std::string migrate = "MIGRATE";
    // A zero-based index, not a count: with three pets it is 2. SaveMethod::RepairCatIndices keeps
    // it in step with the pet records.
    inline static const std::string lastCatIndex = "CAT_INDEX_LAST";
    inline static const std::string lockedCatIndex = "CAT_INDEX_LOCKED";
    inline static const std::string coin = "COIN";
    // The generated value is 32 lowercase hex digits without hyphens.
    inline static const std::string playerID = "PLAYER_ID";
    // The device's own secret that binds PLAYER_ID to this device at the room service.
    inline static const std::string playerSecret = "PLAYER_SECRET";
    // A plain counter among the preferences, separate from the list of players under
    // heartedPlayers in General.kv3.
    inline static const std::string heart = "HEART";

    // --- game-wide files and their keys ---
    inline static const std::string general = "General.kv3";
    inline static const std::string time = "Time";
    inline static const std::string heartedPlayers = "HeartedPlayers";
    inline static const std::string mutedPlayers = "MutedPlayers";
    inline static const std::string mission = "Mission.kv3";
    inline static const std::string col_f = "Col_F";

    // --- keys of a pet record ("C" + index + ".kv3") ---
    inline static const std::string name = "Name";
    inline static const std::string nameColor = "NameColor";
    inline static const std::string exp = "Exp";
    inline static const std::string sex = "Sex";
    inline static const std::string hair = "Hair";
    // Hair and voice are bounded according to this value, so a change of shape can change what
    // their getters return.
    inline static const std::string shape = "Shape";
    inline static const std::string stomach = "Stomach";
    inline static const std::string emotion = "Emotion";
    // The same word as in Mission.kv3, but this one is a key inside a single pet's record.
    inline static const std::string missionParam = "Mission";
    inline static const std::string collar = "Collar";
    inline static const std::string hat = "Hat";
    inline static const std::string glass = "Glass";
    inline static const std::string back = "Back";
    inline static const std::string voice = "Voice";
    inline static const std::string gotActions = "GotActions";
    inline static const std::string serifs = "Serifs";

    // --- ownership and assignment files ---
    inline static const std::string haveCollar = "HaveCollar.kv3";
    inline static const std::string haveHat = "HaveHat.kv3";
    inline static const std::string haveGlass = "HaveGlass.kv3";
    inline static const std::string haveBack = "HaveBack.kv3";
    inline static const std::string haveVoice = "HaveVoice.kv3";
    inline static const std::string haveFixed = "HaveFixed.kv3";
    inline static const std::string haveUnfixed = "HaveUnfixed.kv3";
    // Yard and room use the same keys in two files; SaveMethod::GetAssignFileName picks the file.
    inline static const std::string assignYard = "AssignYard.kv3";
    inline static const std::string assignRoom = "AssignRoom.kv3";
    // A prefix completed by the slot number, as in "Slot2". It is also part of the two older slot
    // addresses below, so changing it would alter those as well.
    inline static const std::string slot = "Slot";
    inline static const std::string unfixed = "Unfixed";

    // --- addresses in the save store of earlier versions: file "?tag=" key ---
    inline static const std::string time_Kv2 = "General?tag=Time";
    inline static const std::string coin_Kv2 = "General?tag=Coin";
    inline static const std::string lastCatIndex_Kv2 = "General?tag=LastCatIndex";
    inline static const std::string lockedCatIndex_Kv2 = "General?tag=LockedCatIndex";
    inline static const std::string selfID = "Online?tag=SelfID";
    inline static const std::string mutedList = "Online?tag=MutedList";
    inline static const std::string mission_Col_F_Kv2 = "Mission?tag=Col_F";
    // The presence of this address is what SaveMethod::ExistsKv2SoldCollarsKey tests to recognise
    // an older save.
    inline static const std::string soldCollars_Kv2 = "Buy?tag=SoldCollars";
    // Ends at the equals sign because the rest of the key is appended by the user of the string.
    inline static const std::string buyHat_Kv2 = "BuyHat?tag=";
    inline static const std::string buyVoice_Kv2 = "BuyVoice?tag=";
    inline static const std::string buyFixed_Kv2 = "BuyFixed?tag=";
    inline static const std::string buyUnfixed_Kv2 = "BuyUnfixed?tag=";
    inline static const std::string locationYard = "LocationYard?tag=";
    // Gives "LocationYard?tag=Slot". Both operands must stay declared above this line, since they
    // have to be constructed before they are joined.
    inline static const std::string locationYard_slot_Kv2 = locationYard + slot;
    inline static const std::string unfixedYard_Kv2 = "UnfixedYard?tag=";
    inline static const std::string locationRoom = "LocationRoom?tag=";
    inline static const std::string locationRoom_slot_Kv2 = locationRoom + slot;
    inline static const std::string unfixedRoom_Kv2 = "UnfixedRoom?tag=";
    // Per-pet suffixes, after "C" + index.
    inline static const std::string name_Kv2 = "?tag=Name";
    inline static const std::string sex_Kv2 = "?tag=Sex";
    inline static const std::string hair_Kv2 = "?tag=Hair";
    inline static const std::string shape_Kv2 = "?tag=Shape";
    inline static const std::string stomach_Kv2 = "?tag=Stomach";
    inline static const std::string emotion_Kv2 = "?tag=Emotion";
    inline static const std::string missionParam_Kv2 = "?tag=Mission";
    inline static const std::string exp_Kv2 = "?tag=Exp";
    inline static const std::string collar_Kv2 = "?tag=Collar";
    inline static const std::string hat_Kv2 = "?tag=Hat";
    inline static const std::string voice_Kv2 = "?tag=Voice";
    inline static const std::string gotActions_Kv2 = "?tag=GotActions";
    inline static const std::string serifs_Kv2 = "?tag=Serifs";
};

}  // namespace purr
