/*
 * Reads and writes the state that belongs to the game as a whole, going to the current store on
 * each call, so a change is visible to the next reader without any cache to refresh. Single
 * numbers and strings are preferences, while lists, owned items and furniture assignments live in
 * keyed files. Missing values get their meaning from the defaults given here, starter items
 * included. The pet indices are checked against the pet records that exist, and RepairCatIndices
 * brings the two back into agreement.
 */
#include "storage/SaveMethod.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <limits>
#include <random>

#include "core/TransData.h"
#include "core/TransMethod.h"
#include "platform/diag/Log.h"
#include "platform/storage/Stores.h"
#include "storage/SaveKey.h"
#include "storage/SaveMethodCat.h"

namespace purr {

using platform::Stores;

namespace {
platform::Storage& S() { return Stores::Current(); }

// The default decides for an id that has no entry; this is how starter items count as owned
// without being written.
bool Have(const std::string& file, int id, bool def) { return S().LoadBool(file, std::to_string(id), def); }
void SetHave(const std::string& file, int id) { S().Save(file, std::to_string(id), true); }

// 16 bytes from the kernel's cryptographic source.
std::array<unsigned char, 16> SecureRandomBytes() {
    std::array<unsigned char, 16> b{};
    std::ifstream urandom("/dev/urandom", std::ios::binary);
    // The read succeeds only if all 16 bytes arrive; a failed open or a short read goes on to the
    // fallback, which overwrites the whole array.
    if (urandom.read(reinterpret_cast<char*>(b.data()), b.size())) return b;
    // std::random_device is the kernel source too on Linux; it is only the fallback.
    std::random_device rd;
    // Each call yields an unsigned int, of which the cast keeps the low 8 bits.
    for (auto& x : b) x = static_cast<unsigned char>(rd());
    return b;
}
}  // namespace

int SaveMethod::GetMigrateStep() { return S().GetInt(SaveKey::migrate, 0); }
int SaveMethod::GetLastCatIndex() {
    // Bounds what is read without changing the store: a stored -5 reads as 0.
    return std::clamp(S().GetInt(SaveKey::lastCatIndex, 0), 0, TransData::CAT_COUNT_MAX - 1);
}
int SaveMethod::GetLockedCatIndex() { return S().GetInt(SaveKey::lockedCatIndex, 0); }

// Stops at the first missing file, so with C0, C1 and C3 present the result is 2.
int SaveMethod::CountCatRecords() {
    int n = 0;
    while (n < TransData::CAT_COUNT_MAX && S().FileExists(SaveMethodCat::GetFileName(n))) ++n;
    return n;
}

void SaveMethod::RepairCatIndices() {
    auto& s = S();
    const int records = CountCatRecords();
    // Kept apart from the value because the sentinel below stands for both a missing key and one
    // that is not an integer; the log line tells them apart.
    const bool hasLast = s.HasKey(SaveKey::lastCatIndex);
    if (!hasLast && records == 0) return;  // no pet yet: the creation scene makes the first
    // The records are the pets: a stored index past them, of another type, negative or absurd is
    // bounded by them, and records past a stored index come back as pets rather than be overwritten.
    constexpr int kNotAnInt = std::numeric_limits<int>::min();
    const int stored = s.GetInt(SaveKey::lastCatIndex, kNotAnInt);
    // Four records give 3. With a stored index but no records, the index becomes 0.
    const int last = records > 0 ? records - 1 : 0;
    bool repaired = false;
    if (stored != last) {
        platform::LogLine("save", "the last pet index " +
                                      (hasLast ? (stored == kNotAnInt ? std::string("(not a whole number)")
                                                                      : std::to_string(stored))
                                               : std::string("(missing)")) +
                                      " does not match the " + std::to_string(records) + " pet records; using " +
                                      std::to_string(last));
        s.SetInt(SaveKey::lastCatIndex, last);
        repaired = true;
    }
    // The sentinel is negative, so a missing or non-integer value also ends up as 0. The check
    // uses the corrected last index: with two records, a locked index of 3 is reset to 0.
    const int locked = s.GetInt(SaveKey::lockedCatIndex, kNotAnInt);
    if (locked < 0 || locked > last) {
        s.SetInt(SaveKey::lockedCatIndex, 0);
        repaired = true;
    }
    if (repaired) s.Flush();
}

int SaveMethod::GetNewCatIndex() {
    // The key test is needed because GetLastCatIndex also returns 0 for a missing key, which would
    // give the first pet index 1.
    const int next = S().HasKey(SaveKey::lastCatIndex) ? GetLastCatIndex() + 1 : 0;
    // If the stored last index is 2 but five records exist, this gives 5 rather than 3, so C3 and
    // C4 are not overwritten.
    return std::max(next, CountCatRecords());
}
void SaveMethod::SaveLockedCatIndex(int index) { S().SetInt(SaveKey::lockedCatIndex, index); }
std::string SaveMethod::GetLockedCatName() { return SaveMethodCat::GetName(GetLockedCatIndex()); }
// Online counts as enabled until a nonzero value is stored.
bool SaveMethod::EnableOnline() { return S().GetInt(SaveKey::EnableOnline, 0) == 0; }

int SaveMethod::GetCoin() { return S().GetInt(SaveKey::coin, 0); }
void SaveMethod::SaveCoin(int coin) { S().SetInt(SaveKey::coin, coin); }
// A negative amount lowers the balance: 100 changed by -30 is stored as 70.
void SaveMethod::ChangeCoin(int amount) { SaveCoin(GetCoin() + amount); }

std::string SaveMethod::GetPlayerID() { return S().GetString(SaveKey::playerID, ""); }

void SaveMethod::GeneratePlayerID() {
    // An existing ID is kept, so repeated calls do not change the player's identity.
    if (S().HasKey(SaveKey::playerID)) return;
    auto b = SecureRandomBytes();
    // Keeps the low four bits and sets the high four to 4: 0xAB becomes 0x4B.
    b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);  // version 4
    // Forces the top two bits to binary 10: 0x12 becomes 0x92.
    b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);  // RFC 4122 variant
    char hex[33];
    // Each call writes two digits and a terminator that the next call overwrites; the last one
    // lands at hex[32], hence the 33 bytes.
    for (size_t i = 0; i < b.size(); ++i) std::snprintf(hex + 2 * i, 3, "%02x", b[i]);
    S().SetString(SaveKey::playerID, std::string(hex, 32));
}

std::string SaveMethod::GetPlayerSecret() {
    std::string secret = S().GetString(SaveKey::playerSecret, "");
    // Length is the only test, so a missing value or one of another length is replaced by a new
    // secret.
    if (secret.size() == 64) return secret;
    std::string hex;
    // Two rounds of 16 bytes make 64 hex digits, the length tested above; the two must be changed
    // together.
    for (int round = 0; round < 2; ++round)
        for (unsigned char c : SecureRandomBytes()) {
            char two[3];
            std::snprintf(two, sizeof two, "%02x", c);
            hex += two;
        }
    S().SetString(SaveKey::playerSecret, hex);
    S().Flush();
    return hex;
}

std::vector<std::string> SaveMethod::GetMutedPlayers() {
    return S().LoadStringList(SaveKey::general, SaveKey::mutedPlayers, {});
}
void SaveMethod::SaveMutedPlayers(const std::vector<std::string>& list) {
    S().Save(SaveKey::general, SaveKey::mutedPlayers, list);
}
int SaveMethod::GetHeart() { return S().GetInt(SaveKey::heart, 0); }
void SaveMethod::AddHeart() { S().SetInt(SaveKey::heart, GetHeart() + 1); }
std::vector<std::string> SaveMethod::GetHeartedPlayers() {
    return S().LoadStringList(SaveKey::general, SaveKey::heartedPlayers, {});
}
void SaveMethod::SaveHeartedPlayers(const std::vector<std::string>& list) {
    S().Save(SaveKey::general, SaveKey::heartedPlayers, list);
}
void SaveMethod::AddHeartedPlayers(const std::string& value) {
    auto list = GetHeartedPlayers();
    // Keeps each player in the list once; a repeated value causes no write.
    if (std::find(list.begin(), list.end(), value) != list.end()) return;
    list.push_back(value);
    SaveHeartedPlayers(list);
}

void SaveMethod::Save_HaveHat(int id) { SetHave(SaveKey::haveHat, id); }
void SaveMethod::Save_HaveGlass(int id) { SetHave(SaveKey::haveGlass, id); }
void SaveMethod::Save_HaveCollar(int id) { SetHave(SaveKey::haveCollar, id); }
void SaveMethod::Save_HaveBack(int id) { SetHave(SaveKey::haveBack, id); }
void SaveMethod::Save_HaveVoice(int id) { SetHave(SaveKey::haveVoice, id); }
void SaveMethod::Save_HaveFixed(int id) { SetHave(SaveKey::haveFixed, id); }
void SaveMethod::Save_HaveUnfixed(int id) { SetHave(SaveKey::haveUnfixed, id); }

bool SaveMethod::HaveThis_Hat(int id) { return Have(SaveKey::haveHat, id, false); }
bool SaveMethod::HaveThis_Glass(int id) { return Have(SaveKey::haveGlass, id, false); }
bool SaveMethod::HaveThis_Collar(int id) { return Have(SaveKey::haveCollar, id, false); }
bool SaveMethod::HaveThis_Back(int id) { return Have(SaveKey::haveBack, id, false); }
// Voices 0, 1 and 19 are owned from the start, unless an entry stored for the id says otherwise.
bool SaveMethod::HaveThis_Voice(int id) { return Have(SaveKey::haveVoice, id, id == 0 || id == 1 || id == 19); }
bool SaveMethod::HaveThis_Fixed(int id) { return Have(SaveKey::haveFixed, id, id >= 0 && id <= 3); }
bool SaveMethod::HaveThis_Unfixed(int id) { return Have(SaveKey::haveUnfixed, id, id == 0); }

// Evaluated at each call, so the slot and list methods below follow the player's present location.
std::string SaveMethod::GetAssignFileName() {
    return TransMethod::IsInYard() ? SaveKey::assignYard : SaveKey::assignRoom;
}
std::vector<int> SaveMethod::GetFixedSlotContent(int num) {
    // For num 2 in the yard this reads "Slot2" of AssignYard.kv3; a slot never saved gives {-1,
    // 0}.
    return S().LoadIntList(GetAssignFileName(), SaveKey::slot + std::to_string(num), {-1, 0});
}
void SaveMethod::Save_FixedSlot(int num, const std::vector<int>& list) {
    S().Save(GetAssignFileName(), SaveKey::slot + std::to_string(num), list);
}
std::vector<int> SaveMethod::GetAssignedUnfixedList() {
    // The default list holds id 0, the one unfixed item that HaveThis_Unfixed grants without an
    // entry.
    return S().LoadIntList(GetAssignFileName(), SaveKey::unfixed, {0});
}

bool SaveMethod::ExistsKv2SoldCollarsKey() { return Stores::Legacy().Exists(SaveKey::soldCollars_Kv2); }

void SaveMethod::MakeKv3Key_int(std::string_view fileName, std::string_view key, int value) {
    if (!S().Exists(fileName, key)) S().Save(fileName, key, value);
}
void SaveMethod::MakeKv3Key_bool(std::string_view fileName, std::string_view key, bool value) {
    // Tests for presence, not value, so a stored false stays false even when the default is true.
    if (!S().Exists(fileName, key)) S().Save(fileName, key, value);
}
void SaveMethod::MakeKv3Key_intList(std::string_view fileName, std::string_view key, const std::vector<int>& value) {
    if (!S().Exists(fileName, key)) S().Save(fileName, key, value);
}
void SaveMethod::MakeKv3Key_stringList(std::string_view fileName, std::string_view key,
                                       const std::vector<std::string>& value) {
    if (!S().Exists(fileName, key)) S().Save(fileName, key, value);
}
void SaveMethod::MakePrefKey_Int(std::string_view key, int def) {
    if (!S().HasKey(key)) S().SetInt(key, def);
}
void SaveMethod::MakePrefKey_Float(std::string_view key, float def) {
    if (!S().HasKey(key)) S().SetFloat(key, def);
}
void SaveMethod::MakePrefKey_String(std::string_view key, std::string_view def) {
    if (!S().HasKey(key)) S().SetString(key, def);
}

}  // namespace purr
