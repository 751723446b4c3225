// The game booted with both local advert networks, and what a test needs to drive them: their
// behaviour, the advert's buttons, and a receiver of rewards.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/ads/AdNetwork.h"
#include "platform/ads/LocalAdNetwork.h"
#include "platform/diag/EventLog.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Widget.h"
#include "services/RewardVidCommon.h"
#include "tests/support/GameFixture.h"

namespace purr::testing {

class CountingReward : public RewardVidCommon {
public:
    int rewards = 0;
    void OnRewarded() override { ++rewards; }
};

class AdsFixture : public GameFixture {
protected:
    platform::Engine& E() { return Host().engine(); }
    void Configure(const char* json) {
        std::string why;
        ASSERT_TRUE(platform::ConfigureLocalAds(E(), nlohmann::json::parse(json), &why)) << why;
    }
    bool Shown(const std::string& name) { return platform::FindShownWidget(E(), name) != nullptr; }
    void Press(const std::string& name) {
        auto* b = platform::FindShownWidget<platform::Button>(E(), name);
        ASSERT_NE(b, nullptr) << name << " is not shown";
        b->Click();
        Run(1.0 / 60);
    }
    // One per run of the game.
    CountingReward& Receiver() {
        if (!receiver_) receiver_ = &E().CreateGameObject("Receiver").AddComponent<CountingReward>();
        return *receiver_.Get();
    }
    // The advert lines of the event log since the last call.
    std::vector<std::string> AdLog() {
        std::vector<std::string> out;
        for (auto& e : platform::EventLog::Drain())
            if (e.kind == "ad" || e.kind == "analytics" || e.kind == "music") out.push_back(e.kind + ": " + e.name);
        return out;
    }
    static bool Has(const std::vector<std::string>& log, const std::string& part) {
        return std::any_of(log.begin(), log.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }

private:
    platform::WeakRef<CountingReward> receiver_;
};

}  // namespace purr::testing
