/*
 * Looks up typed values in JSON save files, and lets a separate writer add values to them. A
 * lookup splits the address into save name and key, has Load() parse that file or reuse its cached
 * copy, then checks that the stored type is the one asked for. The cache is shared by the lookups,
 * so even const calls may change it, and pointers into it last until that save is loaded afresh or
 * found gone. The writer keeps no cache: it reads the file, sets one key and renames a new file
 * into place, which the reader notices by its stamp.
 */
#include "platform/storage/LegacyStoreFile.h"

#include <sys/stat.h>

#include <cctype>
#include <fstream>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/diag/Log.h"

namespace purr::platform {

namespace {
using nlohmann::json;

constexpr std::string_view kTag = "?tag=";
constexpr size_t kMaxFileBytes = 16 * 1024 * 1024;  // far above any real save; refuse the rest

// Plain ASCII ranges, so the locale has no say. With no '/' or '.' allowed, a name stays a single
// file inside the folder: "C0" passes, "a/b" and ".." do not.
bool AllowedSaveName(std::string_view name) {
    if (name.empty() || name.size() > 64) return false;
    for (const char c : name)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
              c == '-'))
            return false;
    return true;
}

// Expects a name that has passed AllowedSaveName(); it does no checking itself.
std::filesystem::path FileOf(const std::filesystem::path& folder, const std::string& saveName) {
    return folder / (saveName + LegacyStoreFile::kExtension);
}

// One typed entry; nullopt for a type this store never held or a value that does not fit it.
std::optional<StoredValue> ParseEntry(const json& entry) {
    // Exactly one member is required, which also makes the begin() calls below valid. An entry
    // naming two types is refused.
    if (!entry.is_object() || entry.size() != 1) return std::nullopt;
    const std::string& type = entry.begin().key();
    const json& v = entry.begin().value();
    auto isInt32 = [](const json& x) {
        // The parser holds non-negative numbers as unsigned. They are compared as such first,
        // since a huge one read as int64 would turn negative and pass the range test below.
        // 2147483647 fits, 2147483648 does not, and a float such as 4.0 is no integer here.
        if (x.is_number_unsigned()) return x.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT32_MAX);
        if (!x.is_number_integer()) return false;
        const auto n = x.get<std::int64_t>();
        return n >= INT32_MIN && n <= INT32_MAX;
    };
    if (type == "int" && isInt32(v)) return StoredValue(v.get<std::int32_t>());
    if (type == "bool" && v.is_boolean()) return StoredValue(v.get<bool>());
    if (type == "string" && v.is_string()) return StoredValue(v.get<std::string>());
    // Text that does not parse as a date falls through to the nullopt at the end.
    if (type == "datetime" && v.is_string())
        if (auto t = DateTime::ParseIso8601(v.get<std::string>())) return StoredValue(*t);
    if (type == "int_list" && v.is_array()) {
        std::vector<std::int32_t> list;
        for (const json& x : v) {
            // One bad element refuses the whole list, so a caller never gets a list silently
            // shortened: [2, "x"] gives nothing, not [2].
            if (!isInt32(x)) return std::nullopt;
            list.push_back(x.get<std::int32_t>());
        }
        return StoredValue(std::move(list));
    }
    if (type == "string_list" && v.is_array()) {
        std::vector<std::string> list;
        for (const json& x : v) {
            if (!x.is_string()) return std::nullopt;
            list.push_back(x.get<std::string>());
        }
        return StoredValue(std::move(list));
    }
    return std::nullopt;
}

// The members of a top-level JSON object as raw text, found without parsing the values, so that a
// damaged member costs only itself: (key text, value text) pairs.
std::vector<std::pair<std::string_view, std::string_view>> RawMembers(std::string_view t) {
    // The views point into t, so the text must outlive the result. Keys keep their quotes and
    // values their leading spaces, ready for json::parse: {"a": {"int": 1}, "b": ?} gives "a" with
    // {"int": 1} and "b" with ?.
    std::vector<std::pair<std::string_view, std::string_view>> out;
    std::size_t i = t.find('{');
    if (i == std::string_view::npos) return out;
    ++i;
    auto skipString = [&](std::size_t p) {  // p at the opening quote; returns past the closing one
        for (++p; p < t.size(); ++p) {
            // Steps over the escaped character, so \" does not end the string. A string that is
            // never closed runs to the end of the text.
            if (t[p] == '\\') ++p;
            else if (t[p] == '"') return p + 1;
        }
        return t.size();
    };
    while (i < t.size()) {
        while (i < t.size() && (std::isspace(static_cast<unsigned char>(t[i])) || t[i] == ',')) ++i;
        if (i >= t.size() || t[i] == '}') break;
        if (t[i] != '"') {  // junk: on to the next member
            while (i < t.size() && t[i] != ',') ++i;
            continue;
        }
        const std::size_t keyEnd = skipString(i);
        const std::string_view key = t.substr(i, keyEnd - i);
        i = keyEnd;
        while (i < t.size() && std::isspace(static_cast<unsigned char>(t[i]))) ++i;
        // A key without a colon is dropped without being added to the result; the outer loop then
        // moves on to the next comma.
        if (i >= t.size() || t[i] != ':') continue;
        const std::size_t start = ++i;
        // Counts open brackets within the value, so the commas in {"int_list": [2, 5]} do not end
        // it; a comma at depth 0 does.
        int depth = 0;
        while (i < t.size()) {
            const char c = t[i];
            if (c == '"') {
                // Brackets and commas inside a string are text and must not touch the depth.
                i = skipString(i);
                continue;
            }
            if (c == '{' || c == '[') ++depth;
            if (c == '}' || c == ']') {
                // This bracket closes the surrounding object, not the value. It is left in place
                // for the outer loop to see.
                if (depth == 0) break;
                --depth;
            }
            if (c == ',' && depth == 0) break;
            ++i;
        }
        out.emplace_back(key, t.substr(start, i - start));
    }
    return out;
}

// The reverse of ParseEntry(). The nested braces build an object with one member, so 4500 becomes
// {"int": 4500}. Types outside the six give nullopt, which Write() reports as an error.
std::optional<json> EntryOf(const StoredValue& value) {
    switch (TypeOf(value)) {
        case ValueType::Int:
            return json{{"int", std::get<std::int32_t>(value)}};
        case ValueType::Bool:
            return json{{"bool", std::get<bool>(value)}};
        case ValueType::String:
            return json{{"string", std::get<std::string>(value)}};
        case ValueType::DateTime:
            return json{{"datetime", std::get<DateTime>(value).ToIso8601()}};
        case ValueType::IntList:
            return json{{"int_list", std::get<std::vector<std::int32_t>>(value)}};
        case ValueType::StringList:
            return json{{"string_list", std::get<std::vector<std::string>>(value)}};
        default:
            return std::nullopt;
    }
}

// The whole file, or nullopt when it is missing, unreadable or too big.
std::optional<std::string> ReadFile(const std::filesystem::path& file, std::string& why) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    // Leaves `why` empty; Load() then supplies its general wording.
    if (ec) return std::nullopt;
    // Checked before reading, so an oversized file is never brought into memory.
    if (size > kMaxFileBytes) {
        why = "is larger than any save";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        why = "cannot be opened";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file gives an empty string, not nullopt, so Load() treats it as damaged with
    // nothing kept.
    return text.str();
}
}  // namespace

LegacyStoreFile::LegacyStoreFile(std::filesystem::path dataFolder) : folder_(FolderOf(dataFolder)) {}

std::filesystem::path LegacyStoreFile::FolderOf(const std::filesystem::path& dataFolder) {
    return dataFolder / kFolderName;
}

std::optional<std::pair<std::string, std::string>> LegacyStoreFile::SplitAddress(std::string_view address) {
    // The first "?tag=" splits the address. In "General?tag=Coin" it is found at 7, so the key
    // starts at 7 + 5 = 12. The key itself is not checked and may be empty.
    const auto at = address.find(kTag);
    if (at == std::string_view::npos) return std::nullopt;
    std::string saveName(address.substr(0, at));
    if (!AllowedSaveName(saveName)) return std::nullopt;
    return std::make_pair(std::move(saveName), std::string(address.substr(at + kTag.size())));
}

// Returns null only when stat fails. A damaged or unreadable file still gives a map, perhaps an
// empty one, with the reason kept as its state. Map nodes do not move, so loading one save leaves
// pointers into another valid.
const LegacyStoreFile::Values* LegacyStoreFile::Load(const std::string& saveName) const {
    const std::filesystem::path file = FileOf(folder_, saveName);
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) {
        // Forgets the values of a file that has gone, so they cannot be served again.
        cache_.erase(saveName);
        return nullptr;  // no such save: nothing to say
    }
    // Taken before the file is read. If a new file is renamed into place in between, the cached
    // stamp is the older one and the next call reads again.
    const Stamp stamp{static_cast<std::uint64_t>(st.st_ino),
                      static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec,
                      static_cast<std::int64_t>(st.st_size)};
    if (auto it = cache_.find(saveName); it != cache_.end() && it->second.stamp == stamp)
        return &it->second.values;

    Cached parsed{stamp, {}, FileState::Read};
    std::string why;
    if (auto text = ReadFile(file, why)) {
        const json doc = json::parse(*text, nullptr, /*allow_exceptions=*/false);
        // A parse error yields a discarded value, which is not an object, so it lands here
        // together with valid JSON of another shape.
        if (!doc.is_object()) {
            // Damaged somewhere: each member on its own, so one bad byte loses one value only.
            int kept = 0, lost = 0;
            for (auto [keyText, valueText] : RawMembers(*text)) {
                const json key = json::parse(keyText, nullptr, false);
                const json entry = json::parse(valueText, nullptr, false);
                std::optional<StoredValue> value;
                if (key.is_string() && !entry.is_discarded()) value = ParseEntry(entry);
                if (value) {
                    // emplace leaves an earlier value in place when a damaged file repeats a key.
                    parsed.values.emplace(key.get<std::string>(), std::move(*value));
                    ++kept;
                } else {
                    ++lost;
                }
            }
            parsed.state = FileState::Damaged;
            why = "is damaged; kept " + std::to_string(kept) + " values, lost " + std::to_string(lost);
        } else {
            int skipped = 0;
            for (auto& [key, entry] : doc.items()) {
                if (auto value = ParseEntry(entry))
                    parsed.values.emplace(key, std::move(*value));
                else
                    ++skipped;
            }
            if (skipped) {
                why = "has " + std::to_string(skipped) + " entries of no known type; they read as missing";
                // The JSON itself was sound, but a skipped entry is still a lost value, so the
                // state says Damaged. The other entries are kept.
                parsed.state = FileState::Damaged;
            }
        }
    } else {
        // The empty result is cached like any other, so lookups read as missing, without another
        // log line, until the stamp changes.
        parsed.state = FileState::Unreadable;
        if (why.empty()) why = "cannot be read";
    }
    if (!why.empty()) LogLine("legacy", file.string() + " " + why);
    auto& slot = cache_[saveName];
    slot = std::move(parsed);
    return &slot.values;
}

// Null stands for a bad address, a missing file or a missing key alike. The result points into
// cache_, so copy it before a later lookup can reload that save.
const StoredValue* LegacyStoreFile::Find(std::string_view address) const {
    const auto parts = SplitAddress(address);
    if (!parts) return nullptr;
    const Values* values = Load(parts->first);
    if (!values) return nullptr;
    auto it = values->find(parts->second);
    return it == values->end() ? nullptr : &it->second;
}

// get_if gives null for another type, so nothing is converted: a stored int 1 asked for as a bool
// returns the default.
template <class T>
T LegacyStoreFile::Get(std::string_view address, T def) const {
    if (const StoredValue* v = Find(address))
        if (auto* typed = std::get_if<T>(v)) return *typed;
    return def;
}

// True whatever the type, so a getter of another type can still return its default for an address
// that exists.
bool LegacyStoreFile::Exists(std::string_view address) const {
    return Find(address) != nullptr;
}
std::int32_t LegacyStoreFile::GetInt(std::string_view a, std::int32_t def) const {
    return Get<std::int32_t>(a, def);
}
bool LegacyStoreFile::GetBool(std::string_view a, bool def) const {
    return Get<bool>(a, def);
}
std::string LegacyStoreFile::GetString(std::string_view a, std::string_view def) const {
    return Get<std::string>(a, std::string(def));
}
DateTime LegacyStoreFile::GetDateTime(std::string_view a, DateTime def) const {
    return Get<DateTime>(a, def);
}
std::vector<std::int32_t> LegacyStoreFile::GetIntList(std::string_view a) const {
    return Get<std::vector<std::int32_t>>(a, {});
}
std::vector<std::string> LegacyStoreFile::GetStringList(std::string_view a) const {
    return Get<std::vector<std::string>>(a, {});
}

LegacyStore::FileState LegacyStoreFile::StateOf(std::string_view saveName) const {
    if (!AllowedSaveName(saveName)) return FileState::Missing;
    if (!Load(std::string(saveName))) return FileState::Missing;
    // Load() returned a map, so the cache holds an entry for this name and find() cannot miss.
    return cache_.find(saveName)->second.state;
}

bool LegacyStoreFile::AnyOldSave() const {
    std::error_code ec;
    // The error_code forms do not throw, so a missing folder simply gives false. Files are judged
    // by extension without being opened; the writer's "General.kv2.tmp" ends in ".tmp" and does
    // not count.
    for (std::filesystem::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == kExtension) return true;
    return false;
}

std::optional<ValueType> LegacyStoreFile::TypeAt(std::string_view address) const {
    if (const StoredValue* v = Find(address)) return TypeOf(*v);
    return std::nullopt;
}

LegacyStoreWriter::LegacyStoreWriter(std::filesystem::path dataFolder)
    : folder_(LegacyStoreFile::FolderOf(dataFolder)) {}

// Changes one key and carries the file's other entries over as they are, even those of a type
// ParseEntry() would refuse. The address and value are checked before anything on disk is touched.
bool LegacyStoreWriter::Write(std::string_view address, const StoredValue& value, std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    const auto parts = LegacyStoreFile::SplitAddress(address);
    if (!parts)
        return fail("an old address is Name?tag=Key, the name of letters, digits, '_' or '-': " +
                    std::string(address));
    const auto entry = EntryOf(value);
    if (!entry) return fail("the old saves held no floats or colours");

    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec) return fail("cannot make " + folder_.string() + ": " + ec.message());
    const std::filesystem::path file = FileOf(folder_, parts->first);

    // Stays an empty object when the file is missing or cannot be read, so the new value then
    // becomes its sole entry.
    json doc = json::object();
    std::string why;
    if (auto text = ReadFile(file, why)) {
        json old = json::parse(*text, nullptr, false);
        if (old.is_object()) doc = std::move(old);  // a broken file is replaced
    }
    doc[parts->second] = *entry;

    // Write aside and rename, so a reader never sees half a file.
    const std::filesystem::path temp = file.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return fail("cannot write " + temp.string());
        out << doc.dump(2) << "\n";
        // Flushing here brings out a late failure such as a full disk while the old file is still
        // in place. The block's end then closes the stream before the rename.
        if (!out.flush()) return fail("cannot write " + temp.string());
    }
    // Both names are in the same folder, so the rename replaces the old file in one step.
    std::filesystem::rename(temp, file, ec);
    if (ec) return fail("cannot replace " + file.string() + ": " + ec.message());
    return true;
}

}  // namespace purr::platform
