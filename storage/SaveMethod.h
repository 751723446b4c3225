// storage — game-wide state: coins, pet indices, owned items, furniture assignments, the online
// identity and the migration step. Nothing is kept in memory: each call reads or writes the store.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace purr {

struct SaveMethod {
    static int GetMigrateStep();
    static int GetLastCatIndex();
    static int GetLockedCatIndex();
    // The pet records that exist from index 0 on without a gap (at most TransData::CAT_COUNT_MAX).
    static int CountCatRecords();
    // Makes "CAT_INDEX_LAST" agree with the records and "CAT_INDEX_LOCKED" lie within them, flushing
    // when it changed anything; nothing when there is no pet yet.
    static void RepairCatIndices();
    // The index a new pet takes: the next after the last, and never one that holds a record.
    // TransData::CAT_COUNT_MAX or more when the home is full.
    static int GetNewCatIndex();
    static void SaveLockedCatIndex(int index);
    static std::string GetLockedCatName();
    static bool EnableOnline();

    static int GetCoin();
    static void SaveCoin(int coin);
    static void ChangeCoin(int amount);

    static std::string GetPlayerID();
    static void GeneratePlayerID();
    // Made on first use and kept; never shown or sent anywhere but to the room service.
    static std::string GetPlayerSecret();
    static std::vector<std::string> GetMutedPlayers();
    static void SaveMutedPlayers(const std::vector<std::string>& list);
    static int GetHeart();
    static void AddHeart();
    static std::vector<std::string> GetHeartedPlayers();
    static void SaveHeartedPlayers(const std::vector<std::string>& list);
    static void AddHeartedPlayers(const std::string& value);

    static void Save_HaveHat(int id);
    static void Save_HaveGlass(int id);
    static void Save_HaveCollar(int id);
    static void Save_HaveBack(int id);
    static void Save_HaveVoice(int id);
    static void Save_HaveFixed(int id);
    static void Save_HaveUnfixed(int id);
    static bool HaveThis_Hat(int id);
    static bool HaveThis_Glass(int id);
    static bool HaveThis_Collar(int id);
    static bool HaveThis_Back(int id);
    static bool HaveThis_Voice(int id);
    static bool HaveThis_Fixed(int id);
    static bool HaveThis_Unfixed(int id);

    static std::string GetAssignFileName();
    static std::vector<int> GetFixedSlotContent(int num);
    static void Save_FixedSlot(int num, const std::vector<int>& list);
    static std::vector<int> GetAssignedUnfixedList();

    // Whether the save store of an earlier version holds its sign key: a save not yet converted.
    static bool ExistsKv2SoldCollarsKey();

    // Create-if-missing: an existing value is never overwritten.
    static void MakeKv3Key_int(std::string_view fileName, std::string_view key, int value);
    static void MakeKv3Key_bool(std::string_view fileName, std::string_view key, bool value);
    static void MakeKv3Key_intList(std::string_view fileName, std::string_view key, const std::vector<int>& value);
    static void MakeKv3Key_stringList(std::string_view fileName, std::string_view key,
                                      const std::vector<std::string>& value);
    static void MakePrefKey_Int(std::string_view key, int def);
    static void MakePrefKey_Float(std::string_view key, float def);
    static void MakePrefKey_String(std::string_view key, std::string_view def);
};

}  // namespace purr
