// The device culture: which locale writes the dates, and ICU's short dates and AM/PM in it.
#include "platform/device/Culture.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/device/Device.h"

namespace purr::platform {
namespace {

// Checks how the locale for dates is chosen from the environment and the overrides, and what ICU
// then writes in it. These settings belong to the whole process, so the fixture saves and unsets
// four locale variables before each test, then puts them back and drops the language and locale
// overrides afterwards. The device identity override is not among them, so the test that sets it
// clears it itself.
class CultureTest : public ::testing::Test {
  protected:
    CultureTest() {
        for (const char* var : {"LC_ALL", "LC_TIME", "LANG", "LC_MESSAGES"}) {
            const char* v = std::getenv(var);
            // Copied into a string at once, since the pointer from getenv may not survive the
            // unsetenv. An empty optional keeps "was not set" apart from "was set to nothing".
            saved_.emplace_back(var, v ? std::optional<std::string>(v) : std::nullopt);
            ::unsetenv(var);
        }
    }
    ~CultureTest() override {
        for (auto& [var, v] : saved_) {
            if (v)
                ::setenv(var, v->c_str(), 1);
            else
                ::unsetenv(var);
        }
        Device::ResetOverrides();
        Culture::SetLocaleOverride(std::nullopt);
    }

  private:
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST_F(CultureTest, LocaleOfPosixNames) {
    // The encoding after the dot and the modifier after the at sign are dropped. C, POSIX and an
    // empty name carry no region and become en_US.
    const std::pair<const char*, const char*> cases[] = {
        {"ja_JP.UTF-8", "ja_JP"}, {"en_GB", "en_GB"},   {"ru_RU.KOI8-R", "ru_RU"}, {"sr_RS@latin", "sr_RS"},
        {"C", "en_US"},           {"C.UTF-8", "en_US"}, {"POSIX", "en_US"},        {"", "en_US"}};
    for (auto [posix, locale] : cases) EXPECT_EQ(Culture::LocaleOfPosix(posix), locale) << posix;
}

TEST_F(CultureTest, LocaleFromTheVariablesInOrder) {
    ::setenv("LANG", "en_GB.UTF-8", 1);
    // The variables are added on top of each other from weakest to strongest, so each check shows
    // the new one winning over those still set.
    EXPECT_EQ(Culture::LocaleName(), "en_GB");
    ::setenv("LC_TIME", "de_DE.UTF-8", 1);
    EXPECT_EQ(Culture::LocaleName(), "de_DE") << "dates follow LC_TIME, whatever the language";
    ::setenv("LC_ALL", "ja_JP.UTF-8", 1);
    EXPECT_EQ(Culture::LocaleName(), "ja_JP");
}

TEST_F(CultureTest, AStandInLanguageBringsItsOwnDates) {
    ::setenv("LANG", "en_GB.UTF-8", 1);
    Device::SetLanguageOverride("ja");
    // A language different from the system's comes without a region, so no British dates appear in
    // a Japanese game.
    EXPECT_EQ(Culture::LocaleName(), "ja");
    Device::SetLanguageOverride("en");
    EXPECT_EQ(Culture::LocaleName(), "en_GB") << "the same language keeps the region";
}

TEST_F(CultureTest, ShortDatesAndDesignatorsFromIcu) {
    struct Case {
        const char* locale;
        const char* date;
        const char* am;
        const char* pm;
    };
    const Case cases[] = {
        {"en_US", "12/21/26", "AM", "PM"},
        {"ja_JP", "2026/12/21", "午前", "午後"},
        {"ru_RU", "21.12.2026", "AM", "PM"},
        {"en_GB", "21/12/2026", "am", "pm"},
    };
    // The wall time is what counts: late evening stays on its own date.
    const DateTime wall = DateTime::FromCivil(2026, 12, 21, 23, 59, 59, DateTimeKind::Local);
    for (const Case& c : cases) {
        Culture::SetLocaleOverride(c.locale);
        // The texts come from ICU's locale data, so another ICU release may spell them
        // differently.
        EXPECT_EQ(Culture::ShortDate(wall), c.date) << c.locale;
        EXPECT_EQ(Culture::AmPmDesignator(false), c.am) << c.locale;
        EXPECT_EQ(Culture::AmPmDesignator(true), c.pm) << c.locale;
    }
}

TEST_F(CultureTest, AnUnknownLocaleStillWritesTheDate) {
    Culture::SetLocaleOverride("zz_ZZ");
    const std::string a = Culture::ShortDate(DateTime::FromCivil(2026, 1, 2));
    // No format is pinned for an unknown locale, only that neighbouring days read differently.
    const std::string b = Culture::ShortDate(DateTime::FromCivil(2026, 1, 3));
    EXPECT_FALSE(a.empty());
    EXPECT_NE(a, b);
    EXPECT_NE(Culture::AmPmDesignator(false), Culture::AmPmDesignator(true));
}

TEST_F(CultureTest, DeviceIdentityCanStandInForAPhone) {
    EXPECT_FALSE(DeviceIdentity::Name().empty());
    EXPECT_FALSE(DeviceIdentity::Model().empty());
    EXPECT_FALSE(DeviceIdentity::IsIOS());
    DeviceIdentity::SetOverride(DeviceIdentity::Override{"Ken's phone", "HUAWEI P20 lite", false});
    EXPECT_EQ(DeviceIdentity::Name(), "Ken's phone");
    EXPECT_EQ(DeviceIdentity::Model(), "HUAWEI P20 lite");
    DeviceIdentity::SetOverride(std::nullopt);
    EXPECT_NE(DeviceIdentity::Model(), "HUAWEI P20 lite");
}

}  // namespace
}  // namespace purr::platform
