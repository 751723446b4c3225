/*
 * Shared rules that keep no changing state of their own: they work from their arguments, from
 * saved values and from the current engine. Larger rules are built from smaller ones, so a change
 * to a basic draw, distance or species test reaches its callers here too. The random draws in this
 * code all go through the engine's one generator, so adding, dropping or reordering a draw shifts
 * the results that follow it.
 */
#include "core/TransMethod.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>

#include "core/LocalizeGeneral.h"
#include "core/StoreSettings.h"
#include "core/TransData.h"
#include "platform/device/Culture.h"
#include "platform/device/Device.h"
#include "platform/resources/Resources.h"
#include "platform/storage/Stores.h"
#include "platform/ui/Widget.h"
#include "storage/SaveKey.h"
#include "storage/SaveMethod.h"
#include "storage/SaveMethodCat.h"

namespace purr {

namespace {
// Looked up again on each call rather than kept, so a draw uses whichever engine is current at
// that moment.
platform::Random& Rand() {
    return platform::Engine::Current().Rand();
}

// Also the threshold of level 3 itself, which FirstCatIsLessThanLv3 relies on.
constexpr int kExpPerLevel = 1800;  // from level 3 on
}  // namespace

// --- levels and size ---

int TransMethod::GetLevel(int exp) {
    if (exp < TransData::EXP_FOR_LV2) return 1;
    if (exp < kExpPerLevel) return 2;
    // The division alone would give level 2 for everything from 0 to 1799, hence the two tests
    // before it. 1800 gives 1 + 2 = 3, 3599 still gives 3, and 3600 gives 4.
    return exp / kExpPerLevel + 2;
}

float TransMethod::CalcSize(int level) {
    // Level 14 gives 0.56 + 0.4 = 0.96 and the formula would reach 1.0 at level 15, so the cap
    // joins without a jump. There is no lower bound: level 0 gives 0.4.
    return level < 15 ? static_cast<float>(level) * 0.04f + 0.4f : 1.0f;
}

// Levels outside 1 to 13, zero and negative ones included, fall through to the largest distance.
float TransMethod::GetNearDistance(int level) {
    if (level >= 1 && level <= 3) return 0.4f;
    if (level >= 4 && level <= 7) return 0.425f;
    if (level >= 8 && level <= 10) return 0.45f;
    if (level >= 11 && level <= 13) return 0.475f;
    return 0.5f;
}

bool TransMethod::FirstCatIsLessThanLv3() {
    // Gives the same answer as GetLevel below 3, without computing the level: 1799 is true, 1800
    // false.
    return SaveMethodCat::GetExp(0) < kExpPerLevel;
}

// --- random draws ---

float TransMethod::GetRandomFloatInRange(float range) {
    return Rand().Range(-range, range);
}

// The axes are drawn independently, x first, so the points fill a square and not a circle. With
// the stage range of 2.82 a corner lies about 3.99 from the centre.
glm::vec3 TransMethod::GetRandomPosInRange(float range) {
    const float x = GetRandomFloatInRange(range);
    const float z = GetRandomFloatInRange(range);
    return {x, 0.0f, z};
}

glm::vec3 TransMethod::GetRandomPosOnStage() {
    return GetRandomPosInRange(TransData::PosRangeOnStage);
}

void TransMethod::RandomRotate(platform::Transform& t) {
    t.Rotate({0.0f, Rand().Range(-180.0f, 180.0f), 0.0f});
}

// An empty list gives 0 without using up a draw, so a caller for whom 0 is a real entry must check
// for emptiness first.
int TransMethod::GetRandomIntFromList(const std::vector<int>& list) {
    return GetRandomObjFromList(list);
}

std::string TransMethod::GetRandomStringFromList(const std::vector<std::string>& list) {
    return GetRandomObjFromList(list);
}

std::vector<int> TransMethod::MakeIntOrderList(int count) {
    std::vector<int> list;
    for (int i = 0; i < count; ++i) list.push_back(i);
    return list;
}

// Collects the permitted values first and draws once, which avoids redrawing until the value
// differs. For a total of 4 without 2 the candidates are 0, 1 and 3. An `except` outside the range
// removes nothing.
int TransMethod::GetFromListExceptOne(int totalCount, int except) {
    std::vector<int> others;
    for (int i = 0; i < totalCount; ++i)
        if (i != except) others.push_back(i);
    // With nothing else to pick, the only value there is.
    if (others.empty()) return 0;
    return others[static_cast<size_t>(Rand().Index(static_cast<int>(others.size())))];
}

std::vector<int> TransMethod::GetRandomIntsInRange(int selectCount, int whileCount) {
    std::vector<int> pool = MakeIntOrderList(whileCount);
    std::vector<int> drawn;
    // Asking for more than there are gives them all rather than drawing forever.
    while (static_cast<int>(drawn.size()) < selectCount && !pool.empty()) {
        const auto at = static_cast<size_t>(Rand().Index(static_cast<int>(pool.size())));
        drawn.push_back(pool[at]);
        // Removing the drawn entry is what keeps the results distinct. From 0, 1, 2, 3, 4 a draw
        // at position 1 takes 1; a second draw at position 1 then takes 2.
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return drawn;
}

int TransMethod::GetDiceStepScore() {
    return Rand().Index(100);
}

// The lists are built on the first call and live until the program ends, so the returned reference
// stays valid.
const std::vector<std::string>& TransMethod::DefaultNames(int lang) {
    static const std::vector<std::string> en = {"Oliver", "Leo",   "Charlie", "Simba", "Max",
                                                "Chloe",  "Bella", "Lucy",    "Lily",  "Stella"};
    static const std::vector<std::string> jp = {"レオ", "そら", "コテツ", "まる", "コタロウ",
                                                "モモ", "ハナ", "ココ",   "りん", "ミー"};
    static const std::vector<std::string> es = {"Oliver", "Tom",   "Felix", "Simba", "Romeo",
                                                "Luna",   "Kitty", "Lola",  "Mia",   "Cleo"};
    static const std::vector<std::string> ru = {"Александр", "Феликс", "Иван",    "Костя", "Максим",
                                                "Анна",      "Дарья",  "Наталия", "Соня",  "Елена"};
    switch (lang) {
        case LocalizeGeneral::Japanese:
            return jp;
        case LocalizeGeneral::Spanish:
            return es;
        case LocalizeGeneral::Russian:
            return ru;
        default:
            return en;
    }
}

std::string TransMethod::GetRandomName() {
    return GetRandomStringFromList(DefaultNames(LocalizeGeneral::GetLang()));
}

// --- distances and orientation ---

float TransMethod::GetDistance_HeightAdjusted(const platform::GameObject& self,
                                              const platform::GameObject& target) {
    return GetDistance_HeightAdjusted_Vector(self.transform().Position(), target.transform().Position());
}

float TransMethod::GetDistance_HeightAdjusted_Vector(const glm::vec3& self, const glm::vec3& target) {
    // Giving the target the height of `self` cancels the vertical difference: from (0, 0, 0) to
    // (3, 5, 4) the result is 5.
    return glm::distance(self, glm::vec3(target.x, self.y, target.z));
}

void TransMethod::LookAt(platform::Transform& self, const glm::vec3& target) {
    self.LookAt(target);
    const glm::quat r = self.Rotation();
    // In a turn followed by a tilt, w and y hold the turn scaled by the cosine of half the tilt,
    // while x and z exist only because of the tilt. Dropping x and z and normalizing below divides
    // that factor out and leaves the pure turn. The length test guards that division.
    const glm::quat yawOnly(r.w, 0.0f, r.y, 0.0f);
    // Straight up or down leaves no turn to keep.
    if (glm::length(yawOnly) < 1e-6f) return;
    self.SetRotation(glm::normalize(yawOnly));
}

void TransMethod::LookAt(platform::Transform& self, const platform::Transform& target) {
    LookAt(self, target.Position());
}

// `wo` is the one moved and `ni` the one read; the scale of `wo` stays as it was.
void TransMethod::MakePosRotSame(platform::Transform& wo, const platform::Transform& ni) {
    wo.SetRotation(ni.Rotation());
    wo.SetPosition(ni.Position());
}

void TransMethod::ChangeScale(platform::Transform& t, float size) {
    t.SetLocalScale(glm::vec3(size));
}

void TransMethod::SetSize(platform::GameObject& obj, float size) {
    ChangeScale(obj.transform(), size);
}

void TransMethod::ChangeScaleWhenMoonwalk(platform::Transform& t, float size) {
    // The negative z mirrors the body front to back at the same size. ChangeScale with that size
    // undoes it.
    t.SetLocalScale({size, size, -size});
}

// --- colours, texts and codes ---

std::string TransMethod::FromColorToCode(const platform::Color& color) {
    // Clamping comes first so that no part needs more than two hex digits, which the eight-byte
    // buffer depends on: a hash, six digits and the terminator. A part of 0.5 becomes 127.5,
    // rounds to 128 and prints as 80. Alpha is not written.
    auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", byte(color.r), byte(color.g), byte(color.b));
    return buf;
}

platform::Color TransMethod::FromCodeToColor(std::string_view code) {
    const platform::Color white{1, 1, 1, 1};
    if (code.size() < 2 || code[0] != '#') return white;
    const std::string_view hex = code.substr(1);
    std::array<int, 8> d{};
    for (size_t i = 0; i < hex.size(); ++i) {
        const char c = hex[i];
        // Stops a ninth digit before it is stored past the end of `d`.
        if (i >= d.size()) return white;
        if (c >= '0' && c <= '9')
            d[i] = c - '0';
        else if (c >= 'a' && c <= 'f')
            d[i] = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            d[i] = c - 'A' + 10;
        else
            return white;
    }
    // Alpha starts at 1, so the forms with three or six digits come out opaque.
    std::array<float, 4> rgba{1, 1, 1, 1};
    switch (hex.size()) {
        case 3:
        case 4:  // one digit per part, doubled: "F80" is "FF8800"
            // Multiplying by 17 is 16 + 1, which puts the digit in both places: 8 becomes 136, hex
            // 88.
            for (size_t i = 0; i < hex.size(); ++i) rgba[i] = static_cast<float>(d[i] * 17) / 255.0f;
            break;
        case 6:
        case 8:
            for (size_t i = 0; i < hex.size() / 2; ++i)
                rgba[i] = static_cast<float>(d[2 * i] * 16 + d[2 * i + 1]) / 255.0f;
            break;
        // Lengths 1, 2, 5 and 7 pass the digit check but match no form.
        default:
            return white;
    }
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

void TransMethod::SetNameTxt(platform::Label& nameTxt, int charaIndex) {
    nameTxt.text = SaveMethodCat::GetName(charaIndex);
    nameTxt.color = SaveMethodCat::GetNameColor(charaIndex);
}

std::string TransMethod::GetSexTxt(int num) {
    return num == 0 ? "♂" : "♀";
}

int TransMethod::GetPercent(int numerator, int total) {
    if (total == 0) return 0;
    // Converted to float before dividing, since an integer division would drop the fraction. 1 of
    // 8 is 12.5 and gives 12; 3 of 8 is 37.5 and gives 38. Nothing is capped, so 3 of 2 gives 150.
    const float percent = static_cast<float>(numerator) / static_cast<float>(total) * 100.0f;
    return static_cast<int>(std::nearbyint(percent));  // the default rounding mode sends halves to even
}

std::string TransMethod::LimitStringCount(std::string_view s, int maximum) {
    if (maximum <= 0) return {};
    int units = 0;
    size_t i = 0;
    while (i < s.size()) {
        // Unsigned, because a plain char may be negative and would then fail the range tests
        // below. Bytes that can't start a longer sequence keep the defaults of one byte and one
        // unit.
        const auto lead = static_cast<unsigned char>(s[i]);
        size_t bytes = 1;
        int width = 1;  // UTF-16 units
        if (lead >= 0xF0 && lead <= 0xF4) {
            bytes = 4;
            width = 2;  // beyond the basic plane: a surrogate pair
        } else if (lead >= 0xE0 && lead < 0xF0) {
            bytes = 3;
        } else if (lead >= 0xC2 && lead < 0xE0) {
            bytes = 2;
        }
        // A broken sequence counts byte by byte, as one replacement character each.
        if (bytes > 1) {
            // The length is checked first, and the loop runs only while `whole` holds, so no byte
            // past the end is read.
            bool whole = i + bytes <= s.size();
            for (size_t k = 1; whole && k < bytes; ++k)
                whole = (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
            if (!whole) bytes = 1, width = 1;
        }
        // Tested before the character is counted, with `i` still at its start, so the cut falls
        // between characters. With a maximum of 2, a letter followed by a four-byte character
        // needs 1 + 2 = 3 units, and only the letter is returned.
        if (units + width > maximum) return std::string(s.substr(0, i));
        units += width;
        i += bytes;
    }
    return std::string(s);
}

// The view points at string literals, so it may be kept after the call. A type outside the table
// gives an empty view, which GetPenkiMat turns into a null material.
std::string_view TransMethod::PenkiName(int type) {
    static constexpr std::array<std::string_view, 10> names = {
        "Wash", "Red", "Blue", "Green", "Purple", "Orange", "SkyBlue", "YellowGreen", "Pink", "Yellow"};
    if (type < 0 || type >= static_cast<int>(names.size())) return {};
    return names[static_cast<size_t>(type)];
}

std::shared_ptr<const platform::Material> TransMethod::GetPenkiMat(int type) {
    const std::string_view name = PenkiName(type);
    if (name.empty()) return nullptr;
    return platform::Resources::Load<platform::Material>("PenkiMats/Penki_" + std::string(name));
}

// --- species and wear ---

bool TransMethod::IsDog(int shape) {
    // Shapes up to 5 are cats and 6 is the first dog.
    return shape > 5;
}

bool TransMethod::LockedIsDog() {
    return IsDog(SaveMethodCat::GetShape(SaveMethod::GetLockedCatIndex()));
}

// This set and the one in IsActionForDog don't overlap, and an id such as 5 is in neither. A false
// here therefore does not mean the action belongs to dogs.
bool TransMethod::IsActionForCat(int id) {
    switch (id) {
        case 0:
        case 1:
        case 4:
        case 6:
        case 8:
        case 10:
        case 23:
        case 24:
        case 25:
        case 27:
            return true;
        default:
            return false;
    }
}

bool TransMethod::IsActionForDog(int id) {
    return id == 31 || id == 32 || id == 33;
}

bool TransMethod::WearingVRGlass() {
    // 29 is the position of "VR" in ResData::glasses, so reordering that table would break this
    // test.
    return SaveMethodCat::GetGlass(SaveMethod::GetLockedCatIndex()) == 29;
}

bool TransMethod::NotWearWing(int catIndex) {
    // Only -1 counts as bare; 0 is already the first entry of ResData::backs.
    return SaveMethodCat::GetBack(catIndex) == -1;
}

bool TransMethod::NotWearPropellerHat(int catIndex) {
    const int hat = SaveMethodCat::GetHat(catIndex);
    // Positions of "Propeler" and "Fan" in ResData::hats, so this depends on the order of that
    // table.
    return hat != 41 && hat != 42;
}

std::string TransMethod::GetNekopterMotion(const std::vector<int>& gotActions) {
    auto knows = [&](int id) {
        return std::find(gotActions.begin(), gotActions.end(), id) != gotActions.end();
    };
    if (knows(4) && knows(5)) return Rand().Range(0, 1) == 0 ? "Hang" : "Floating";
    if (knows(4)) return "Hang";
    // Also the answer when neither 4 nor 5 is known, so the caller gets a motion name in every
    // case.
    return "Floating";
}

// --- regions and online ---

std::string TransMethod::GetRegionToken() {
    // A missing entry reads as 0 and so ends in the empty token.
    switch (platform::Stores::Current().GetInt(SaveKey::region, 0)) {
        case 1:
            return "us";
        case 2:
            return "sa";
        case 3:
            return "eu";
        case 4:
            return "tr";
        case 5:
            return "ru";
        case 6:
            return "asia";
        case 7:
            return "jp";
        default:
            return "";
    }
}

// Uses the same numbers as GetRegionToken, so a region added to one needs its counterpart in the
// other.
std::string TransMethod::GetRegionName(int num) {
    using L = LocalizeGeneral;
    switch (num) {
        case 1:
            return L::DynamicLocalize("USA", "アメリカ", "EUA", "США");
        case 2:
            return L::DynamicLocalize("South America", "ブラジル", "Sudamérica", "Бразилия");
        case 3:
            return L::DynamicLocalize("Europe", "ヨーロッパ", "Europa", "Европа");
        case 4:
            return L::DynamicLocalize("Turkey", "トルコ", "Turquía", "Турция");
        case 5:
            return L::DynamicLocalize("Russia", "ロシア", "Rusia", "Россия");
        case 6:
            return L::DynamicLocalize("Asia", "アジア", "Asia", "Азия");
        case 7:
            return L::DynamicLocalize("Japan", "日本", "Japón", "Япония");
        default:
            return L::DynamicLocalize("Automatic", "自動", "Automática", "Автоматически");
    }
}

bool TransMethod::IsMuted(std::string_view userId) {
    // Held in a local so that both iterators of the search come from the same list.
    const auto muted = SaveMethod::GetMutedPlayers();
    return std::find(muted.begin(), muted.end(), userId) != muted.end();
}

// --- scenes and objects ---

bool TransMethod::IsInYard() {
    return platform::Stores::Current().GetInt(SaveKey::location, 0) == 0;
}

bool TransMethod::CurrentSceneIs(std::string_view sceneName) {
    return platform::Engine::Current().Scenes().ActiveScene().Name() == sceneName;
}

void TransMethod::DestroyPlaySceneMusic() {
    auto& engine = platform::Engine::Current();
    // With no such object in the scene, nothing happens.
    if (platform::GameObject* music = engine.Find("MusicPlayScene")) engine.Destroy(music);
}

void TransMethod::DestroyChildren(platform::Transform& holder) {
    // A copy of the list, so the loop stays valid even if destroying a child changes the holder's
    // own list.
    const std::vector<platform::Transform*> children = holder.Children();
    for (platform::Transform* child : children) holder.Owner().engine().Destroy(&child->Owner());
}

void TransMethod::HideAllObjsInArray(const std::vector<platform::GameObject*>& objs) {
    for (platform::GameObject* o : objs)
        if (o) o->SetActive(false);
}

// --- devices and links ---

bool TransMethod::IsiOSDevice() {
    return platform::DeviceIdentity::IsIOS();
}

bool TransMethod::IsP20lite() {
    // The names are compared only on non-iOS devices whose system language is Japanese.
    if (IsiOSDevice() || platform::Device::SystemLanguage() != "ja") return false;
    auto matches = [](const std::string& s) {
        // The first name must match in full, while the second may stand anywhere in the text.
        return s == "HWANE" || s.find("P20 lite") != std::string::npos;
    };
    return matches(platform::DeviceIdentity::Name()) || matches(platform::DeviceIdentity::Model());
}

std::string TransMethod::GetShareURL() {
    if (IsiOSDevice()) {
        // The language segment brings its own slash, so the empty English one leaves no doubled
        // slash in the address. The Android address below is the same for all languages.
        return std::string(StoreSettings::iosStoreAddress) +
               LocalizeGeneral::DynamicLocalize("", "jp/", "es/", "ru/") +
               std::string(StoreSettings::iosAppPath) + std::string(StoreSettings::iosAppId);
    }
    return std::string(StoreSettings::androidDetailsAddress) + std::string(StoreSettings::androidPackageId);
}

// Decodes the UTF-8 by hand and stops at the first character that would show. Text that runs out
// without one is blank, which covers the empty string as well.
bool TransMethod::IsBlankText(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        char32_t cp = 0;
        std::size_t n = 1;
        if (c < 0x80) cp = c;
        else if ((c >> 5) == 0x6) n = 2, cp = c & 0x1F;
        else if ((c >> 4) == 0xE) n = 3, cp = c & 0x0F;
        else if ((c >> 3) == 0x1E) n = 4, cp = c & 0x07;
        else return false;  // a broken byte shows as something
        // A sequence cut off by the end of the text counts as visible, and leaving here keeps the
        // next loop from reading past the end.
        if (i + n > text.size()) return false;
        // Each following byte adds six bits: E3 80 80 starts as 3 and becomes 0x3000, the wide
        // ideographic space, which is blank.
        for (std::size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += n;
        // Besides spaces and control characters, this takes in characters that draw nothing, such
        // as zero-width joiners, direction marks, Hangul fillers, the byte order mark and
        // variation selectors. Without them a name made only of these would pass as text.
        const bool blank = cp <= 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0xA0) || cp == 0xAD || cp == 0x34F ||
                           cp == 0x115F || cp == 0x1160 || cp == 0x1680 || cp == 0x180E ||
                           (cp >= 0x2000 && cp <= 0x200F) || (cp >= 0x2028 && cp <= 0x202F) ||
                           (cp >= 0x205F && cp <= 0x206F) || cp == 0x3000 || cp == 0x3164 || cp == 0xFEFF ||
                           cp == 0xFFA0 || (cp >= 0xFE00 && cp <= 0xFE0F);
        if (!blank) return false;
    }
    return true;
}

}  // namespace purr
