// storage — converts a save of an earlier version once, at the first boot of this one.
#pragma once

#include <string>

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
};

}  // namespace purr
