// storage — converts a save of an earlier version once, at the first boot of this one.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace purr {

class MigrateData {
public:
    void PreMigrate();
    void Migrate();
    void Step0to1();
    void Step1to2();
    void SetMigratedFlag();

    void FromKv2toPref(const std::string& legacyKey, const std::string& prefKey);
    void FromKv2to3_int(const std::string& legacyKey, const std::string& fileName, const std::string& key);
    void MigrateCatParams();
    void FromKv2to3_name(int index);
    void FromKv2to3_CatIntParam(int index, const std::string& legacySuffix, const std::string& recordKey);
    void FromKv2to3_gotActions(int index);
    void FromKv2to3_serifs(int index);
    void MigrateHaveHat();
    void MigrateHaveCollar();
    void MigrateHaveVoice();
    void MigrateHaveFixed();
    void MigrateHaveUnfixed();
    void MigrateAssignUnfixed(const std::string& legacyStem, const std::string& fileName);
    void MigrateAssignFixed(const std::string& legacyStem, const std::string& fileName);
    bool ExistsAndTrue(const std::string& legacyKey) const;

    // Old save files that could not be read at conversion are listed under this key of
    // "General.kv3" and tried again at each later boot until they can be.
    inline static const std::string pendingKey = "MigratePending";

private:
    // Whether the old save file can be read now; one that cannot is noted for a later boot.
    bool Readable(const std::string& saveName);
    void MigrateOneCat(int index);
    void RetryPending(const std::vector<std::string>& waiting);
    std::vector<std::string> pending_;
    std::set<std::string> looked_;
    bool retrying_ = false;
};

}  // namespace purr
