/*
 * Reads the service settings from a JSON file in the data folder over built-in defaults. Get loads
 * them on first use and keeps the result for later calls, until a process state reset empties it.
 * FromJson checks and applies the values on a copy, with ReadId handling the ids that may differ
 * by platform, so a refused file changes nothing.
 */
#include "services/ServiceSettings.h"

#include <fstream>
#include <optional>

#include "core/ProcessState.h"
#include "core/TransMethod.h"
#include "platform/device/Device.h"
#include "platform/diag/Log.h"

namespace purr {

namespace {

// Empty until Get first runs. Being local to a function, the value is built on first use and does
// not depend on the order in which static objects are initialized.
std::optional<ServiceSettings>& Loaded() {
    static std::optional<ServiceSettings> settings;
    return settings;
}

const bool kRegistered = [] {
    RegisterProcessStateReset([] { Loaded().reset(); });
    return true;
}();

// A missing key is no error and keeps what out holds. A string sets both platforms, while an
// object sets only those it names: {"ios": "x"} changes ios and leaves android as it was.
bool ReadId(const nlohmann::json& j, const char* key, ServiceSettings::PerPlatform& out, std::string* error) {
    if (!j.contains(key)) return true;
    const auto& v = j[key];
    if (v.is_string()) {
        out.android = out.ios = v.get<std::string>();
        return true;
    }
    if (!v.is_object()) return (*error = std::string(key) + " takes a string or {\"android\", \"ios\"}"), false;
    for (auto& [platform, id] : v.items()) {
        // An id before the bad entry may already be written to out; that is harmless only because
        // FromJson passes in its working copy.
        if (!id.is_string() || (platform != "android" && platform != "ios"))
            return (*error = std::string(key) + "." + platform + " is not an id of a platform"), false;
        (platform == "android" ? out.android : out.ios) = id.get<std::string>();
    }
    return true;
}

}  // namespace

const std::string& ServiceSettings::PerPlatform::ForThisDevice() const {
    return TransMethod::IsiOSDevice() ? ios : android;
}

bool ServiceSettings::FromJson(const nlohmann::json& j, ServiceSettings& out, std::string* error) {
    std::string why;
    // Points error at a local string if the caller wants no reason, so the code below and ReadId
    // can write to it without checking.
    if (!error) error = &why;
    if (!j.is_object()) return (*error = "the settings are a JSON object"), false;
    // Starts from the caller's values, so keys left out keep them; out is assigned only at the
    // end, once everything has passed.
    ServiceSettings s = out;
    if (j.contains("ads")) {
        const auto& a = j["ads"];
        if (!a.is_object()) return (*error = "ads takes an object"), false;
        if (!ReadId(a, "primaryBanner", s.primaryBanner, error) ||
            !ReadId(a, "primaryInterstitial", s.primaryInterstitial, error) ||
            !ReadId(a, "primaryRewarded", s.primaryRewarded, error) ||
            !ReadId(a, "secondaryGameId", s.secondaryGameId, error) ||
            !ReadId(a, "secondaryBanner", s.secondaryBanner, error) ||
            !ReadId(a, "secondaryInterstitial", s.secondaryInterstitial, error) ||
            !ReadId(a, "secondaryRewarded", s.secondaryRewarded, error))
            return false;
        if (a.contains("testDevices")) {
            if (!a["testDevices"].is_array()) return (*error = "testDevices takes a list of ids"), false;
            // A given list replaces the earlier one and is not added to it; an empty list clears
            // it.
            s.testDevices.clear();
            for (auto& d : a["testDevices"]) {
                if (!d.is_string()) return (*error = "testDevices takes a list of ids"), false;
                s.testDevices.push_back(d.get<std::string>());
            }
        }
    }
    if (j.contains("analytics")) {
        const auto& a = j["analytics"];
        if (!a.is_object()) return (*error = "analytics takes an object"), false;
        if (a.contains("rotateBytes")) {
            // The type is tested before the value is read. 256 passes; 255, -1 and "256" in quotes
            // are refused.
            if (!a["rotateBytes"].is_number_unsigned() || a["rotateBytes"].get<std::size_t>() < 256)
                return (*error = "analytics.rotateBytes takes a size of at least 256"), false;
            s.analyticsRotateBytes = a["rotateBytes"].get<std::size_t>();
        }
        if (a.contains("keepFiles")) {
            // Both ends are allowed: 0 and 50 pass, 51 and 2.5 do not.
            if (!a["keepFiles"].is_number_integer() || a["keepFiles"].get<int>() < 0 || a["keepFiles"].get<int>() > 50)
                return (*error = "analytics.keepFiles takes 0 to 50"), false;
            s.analyticsKeepFiles = a["keepFiles"].get<int>();
        }
    }
    if (j.contains("testNetworks")) {
        if (!j["testNetworks"].is_object()) return (*error = "testNetworks takes an object"), false;
        s.testNetworks = j["testNetworks"];
    }
    out = std::move(s);
    return true;
}

const ServiceSettings& ServiceSettings::Get() {
    auto& loaded = Loaded();
    if (loaded) return *loaded;
    // Filled with the defaults before the file is opened, so a missing or refused file still
    // leaves a result, and later calls do not read the file again.
    loaded.emplace();
    const auto path = platform::Device::DataFolder() / kFileName;
    std::ifstream in(path);
    if (!in) return *loaded;
    // With exceptions turned off, a syntax error gives a discarded value, which is tested below.
    const auto j = nlohmann::json::parse(in, nullptr, false);
    // This text stands for a parse failure; FromJson overwrites it with its own reason when it
    // refuses the content.
    std::string why = "not JSON";
    if (j.is_discarded() || !FromJson(j, *loaded, &why))
        platform::LogLine("services", path.string() + ": " + why + "; the defaults stand");
    return *loaded;
}

}  // namespace purr
