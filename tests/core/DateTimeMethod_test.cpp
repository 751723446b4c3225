// The local hour and the half-day text, read from the engine's clock in the device's zone.
#include "core/DateTimeMethod.h"

#include <gtest/gtest.h>

#include "tests/core/RulesFixture.h"

namespace purr {
namespace {

// Sets the clock to chosen moments and checks the hour, the night flag and the half-day text
// derived from it. The fixture supplies the clock, the device zone and the language, while a
// locale override picks the date form. The text has to stay the same within one half of a day and
// differ from that of the next half.
class DateTimeMethodTest : public testing::RulesFixture {};

TEST_F(DateTimeMethodTest, NightIsBeforeFiveAndFromSixPm) {
    struct Case {
        int hour, minute, second;
        bool night;
    };
    // The cases sit one second either side of each limit: 4:59:59 is night and 5:00:00 is day,
    // 17:59:59 is day and 18:00:00 is night.
    const Case cases[] = {{0, 0, 0, true},     {4, 59, 59, true}, {5, 0, 0, false},  {12, 0, 0, false},
                          {17, 59, 59, false}, {18, 0, 0, true},  {23, 59, 59, true}};
    for (const Case& c : cases) {
        SetLocalTime(2026, 12, 22, c.hour, c.minute, c.second);
        EXPECT_EQ(DateTimeMethod::GetHour(), c.hour);
        EXPECT_EQ(DateTimeMethod::IsAtNight(), c.night) << c.hour << ":" << c.minute << ":" << c.second;
    }
}

// Taken as UTC, hour 20 would count as night. With nine hours added it is 29, which wraps to 5,
// the first hour of the day.
TEST_F(DateTimeMethodTest, HourIsLocalNotUtc) {
    clock.SetUtcNow(platform::DateTime::FromCivil(2026, 12, 22, 20, 0, 0));  // 05:00 the next day at +09:00
    EXPECT_EQ(DateTimeMethod::GetHour(), 5);
    EXPECT_FALSE(DateTimeMethod::IsAtNight());
}

TEST_F(DateTimeMethodTest, HalfDayTextInTheCulturesShortForm) {
    struct Case {
        const char* locale;
        int hour;
        const char* text;
    };
    // The locale sets the order, the separators and the length of the year. The half-day mark is
    // in Japanese for ja_JP, while ru_RU has PM.
    const Case cases[] = {
        {"en_US", 9, "12/21/26AM"},      {"en_US", 15, "12/21/26PM"},   {"ja_JP", 9, "2026/12/21午前"},
        {"ja_JP", 23, "2026/12/21午後"}, {"ru_RU", 13, "21.12.2026PM"},
    };
    for (const Case& c : cases) {
        platform::Culture::SetLocaleOverride(c.locale);
        SetLocalTime(2026, 12, 21, c.hour);
        EXPECT_EQ(DateTimeMethod::GetNowTxt(), c.text) << c.locale << " at " << c.hour;
    }
}

TEST_F(DateTimeMethodTest, TextHoldsForHalfADayAndChangesAtNoonAndMidnight) {
    for (const char* locale : {"en_US", "en_GB", "ja_JP", "es_ES", "ru_RU", "uk_UA", "de_DE"}) {
        platform::Culture::SetLocaleOverride(locale);
        SetLocalTime(2026, 12, 21, 0, 0, 0);
        const std::string morning = DateTimeMethod::GetNowTxt();
        SetLocalTime(2026, 12, 21, 11, 59, 59);
        EXPECT_EQ(DateTimeMethod::GetNowTxt(), morning) << locale;
        SetLocalTime(2026, 12, 21, 12, 0, 0);
        const std::string afternoon = DateTimeMethod::GetNowTxt();
        EXPECT_NE(afternoon, morning) << locale << ": noon starts a new half-day";
        SetLocalTime(2026, 12, 21, 23, 59, 59);
        EXPECT_EQ(DateTimeMethod::GetNowTxt(), afternoon) << locale;
        SetLocalTime(2026, 12, 22, 0, 0, 0);
        const std::string next = DateTimeMethod::GetNowTxt();
        EXPECT_NE(next, afternoon) << locale << ": midnight starts a new half-day";
        // Both texts are from a first half of the day, so the date alone has to tell them apart.
        EXPECT_NE(next, morning) << locale << ": a new date";
    }
}

// Sets the language and no locale override, so the Japanese form has to follow from the language.
TEST_F(DateTimeMethodTest, CultureFollowsTheDeviceLanguage) {
    SetLocalTime(2026, 12, 21, 9);
    SetLanguage("ja");
    EXPECT_EQ(DateTimeMethod::GetNowTxt(), "2026/12/21午前");
}

}  // namespace
}  // namespace purr
