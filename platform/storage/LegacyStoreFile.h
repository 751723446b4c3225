// platform/storage — the save files of the first version of Purrloft, which the conversion at
// boot reads once.
//
// On disk, under the data folder:
//
//   kv2/General.kv2   kv2/C0.kv2   kv2/BuyHat.kv2   ...
//
// one file per save name: the address "General?tag=Coin" is the key "Coin" of kv2/General.kv2 and
// "BuyHat?tag=7" the key "7" of kv2/BuyHat.kv2. A save name is letters, digits, '_' and '-' only.
// A file is a UTF-8 JSON object from key to a one-member object that names the value's type:
//
//   {"Coin": {"int": 4500},
//    "Time": {"datetime": "2026-12-21T08:30:00.1234567Z"},
//    "SoldCollars": {"int_list": [2, 5]},
//    "Name": {"string": "Tama"}, "7": {"bool": true}, "Serifs": {"string_list": ["Hi!"]}}
//
// "int" is 32-bit; "datetime" is ISO 8601 with up to seven fraction digits (one tick), "Z" for UTC
// and no zone for the device's wall time. Those six types are all the first version wrote.
//
// The game only reads these files. A file that cannot be read counts as missing (and says so in
// StateOf, so that it can be tried again later); a damaged file loses only its damaged entries (an
// entry of an unknown type, a bad value, a bad byte), which read as missing; each such file is
// logged once. A value of
// another type than the one asked for reads as the default.
//
// LegacyStoreWriter writes the same files. It exists so that tests and the sim can lay down an
// old save; the game itself never calls it.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/storage/Storage.h"

namespace purr::platform {

class LegacyStoreFile final : public LegacyStore {
  public:
    static constexpr const char* kFolderName = "kv2";
    static constexpr const char* kExtension = ".kv2";

    explicit LegacyStoreFile(std::filesystem::path dataFolder);

    // The folder of the old saves under a data folder.
    static std::filesystem::path FolderOf(const std::filesystem::path& dataFolder);
    // Splits "File?tag=Key"; nullopt when there is no "?tag=" or the save name is not allowed.
    static std::optional<std::pair<std::string, std::string>> SplitAddress(std::string_view address);

    bool Exists(std::string_view address) const override;
    std::int32_t GetInt(std::string_view address, std::int32_t def) const override;
    bool GetBool(std::string_view address, bool def) const override;
    std::string GetString(std::string_view address, std::string_view def) const override;
    DateTime GetDateTime(std::string_view address, DateTime def) const override;
    std::vector<std::int32_t> GetIntList(std::string_view address) const override;
    std::vector<std::string> GetStringList(std::string_view address) const override;
    FileState StateOf(std::string_view saveName) const override;
    bool AnyOldSave() const override;
    std::optional<ValueType> TypeAt(std::string_view address) const override;

  private:
    using Values = std::map<std::string, StoredValue, std::less<>>;
    // What tells a file apart from its next version: the writer renames a new file into place,
    // so the inode changes even where the clock is too coarse for the time stamp to.
    struct Stamp {
        std::uint64_t inode = 0;
        std::int64_t modifiedNs = 0;
        std::int64_t size = 0;
        friend bool operator==(const Stamp&, const Stamp&) = default;
    };
    struct Cached {
        Stamp stamp;
        Values values;
        FileState state = FileState::Read;
    };
    const StoredValue* Find(std::string_view address) const;
    const Values* Load(const std::string& saveName) const;
    template <class T>
    T Get(std::string_view address, T def) const;

    std::filesystem::path folder_;
    // Parsed files, read again when a file changes (the sim may write while the game runs).
    mutable std::map<std::string, Cached, std::less<>> cache_;
};

// Tests and the sim only: lays down values of an old save.
class LegacyStoreWriter {
  public:
    explicit LegacyStoreWriter(std::filesystem::path dataFolder);

    // Writes one value; int, bool, string, date-time and the two lists only. On failure returns
    // false and says why in `error`.
    bool Write(std::string_view address, const StoredValue& value, std::string* error = nullptr);

  private:
    std::filesystem::path folder_;
};

}  // namespace purr::platform
