/*
 * Turns game events into a name with a small parameter table. The named methods all go through
 * Send, which checks CannotSend, adds the time and passes the event to the event log and then to
 * the analytics service.
 */
#include "services/AnalyticsManager.h"

#include "core/LocalizeGeneral.h"
#include "core/TransData.h"
#include "platform/diag/EventLog.h"
#include "platform/scene/Engine.h"

namespace purr {

bool AnalyticsManager::CannotSend() { return TransData::DEVELOPING; }

void AnalyticsManager::Send(const std::string& name, const platform::AnalyticsParams& params) {
    if (CannotSend()) return;
    // Without a running engine there is no clock to ask, so the event goes out with an empty time.
    const std::string now = platform::Engine::HasCurrent() ? platform::Game().GetClock().UtcNow().ToIso8601() : "";
    platform::EventLog::Record("analytics", name);
    platform::Analytics::Send(name, params, now);
}

void AnalyticsManager::ClickShareBtn() { Send("ShareBtn", {{"ShareBtn", std::string("ShareBtn")}}); }

void AnalyticsManager::GetBonusData(const std::string& step) { Send("BonusReward", {{"Step", step}}); }

void AnalyticsManager::FinishRewardVid(const std::string& type) { Send("FinishRewardVid", {{"Type", type}}); }

void AnalyticsManager::ScreenShot(const std::string& type) { Send("ScreenShot", {{"Type", type}}); }

void AnalyticsManager::OnlineLang() {
    static const char* const kLangs[] = {"En", "Jp", "Es", "Ru"};
    const int lang = LocalizeGeneral::GetLang();
    // An index outside the table is reported as the first language: 3 gives "Ru", while 4 or -1
    // gives "En".
    Send("OnlineLang", {{"Lang", std::string(kLangs[lang >= 0 && lang < 4 ? lang : 0])}});
}

void AnalyticsManager::MissionQuitTime(const std::string& levelName, int seconds) {
    // The level name is the parameter's key here, not its value.
    Send("MissionQuitTime", {{levelName, static_cast<std::int64_t>(seconds)}});
}

}  // namespace purr
