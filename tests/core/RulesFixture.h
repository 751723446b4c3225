// A store and an engine without any scene: enough for the shared rules, which read the stores,
// the engine's clock and its generator. The device language is English until a test says not.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/device/Culture.h"
#include "platform/device/Device.h"
#include "platform/scene/Engine.h"
#include "platform/storage/Storage.h"
#include "platform/storage/Stores.h"
#include "platform/time/Clock.h"
#include "tests/support/GameFixture.h"

namespace purr::testing {

class RulesFixture : public ::testing::Test {
  protected:
    RulesFixture() {
        platform::Stores::SetCurrent(&store);
        platform::Device::SetLanguageOverride("en");
    }
    ~RulesFixture() override {
        platform::Stores::SetCurrent(nullptr);
        platform::Device::ResetOverrides();
        platform::Culture::SetLocaleOverride(std::nullopt);
        platform::DeviceIdentity::SetOverride(std::nullopt);
    }
    void SetLanguage(const std::string& code) { platform::Device::SetLanguageOverride(code); }
    // Local wall time of the device, in a zone nine hours east of UTC.
    void SetLocalTime(int year, int month, int day, int hour, int minute = 0, int second = 0) {
        clock.SetUtcNow(
            platform::DateTime::FromCivil(year, month, day, hour, minute, second).AddSeconds(-9 * 3600));
    }

    TempFolder data;
    platform::Storage store{data.Path() / "rules.db"};
    platform::ManualClock clock{platform::DateTime::FromCivil(2026, 12, 22, 0, 0, 0), 9 * 3600};
    platform::Engine engine{clock, 7};
};

}  // namespace purr::testing
