// services — the events the game reports to the analytics service. Nothing is sent from a
// development build (CannotSend). Each event also goes to the event log, so a run shows it.
#pragma once

#include <string>

#include "platform/analytics/Analytics.h"

namespace purr {

struct AnalyticsManager {
    static bool CannotSend();

    // The menu's share button: "ShareBtn" {"ShareBtn": "ShareBtn"}.
    static void ClickShareBtn();
    // A step of the daily present: "BonusReward" {"Step": step}.
    static void GetBonusData(const std::string& step);
    // A rewarded video watched to its end: "FinishRewardVid" {"Type": what it paid for}.
    static void FinishRewardVid(const std::string& type);
    // A screenshot taken to share: "ScreenShot" {"Type": the button}.
    static void ScreenShot(const std::string& type);
    // Going online: "OnlineLang" {"Lang": "En" | "Jp" | "Es" | "Ru"}.
    static void OnlineLang();
    // A course left before it was cleared: "MissionQuitTime" {levelName: whole seconds played}.
    static void MissionQuitTime(const std::string& levelName, int seconds);

    // Any other event.
    static void Send(const std::string& name, const platform::AnalyticsParams& params);
};

}  // namespace purr
