// platform/analytics — custom events (a name and a few named values) sent to the analytics
// service. The sink that runs here appends one JSON line per event to a file in the data folder
// and rotates the file at a size limit. Sending never fails the game: an unreachable sink drops
// events quietly (keeping a few for when it comes back) and costs no more than a check.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace purr::platform {

using AnalyticsValue = std::variant<std::string, std::int64_t, double, bool>;
using AnalyticsParams = std::map<std::string, AnalyticsValue>;

class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;
    // `utcIso` stamps the event with the game's clock.
    virtual void SendCustomEvent(std::string_view name, const AnalyticsParams& params, const std::string& utcIso) = 0;
};

// Lines of {"time": ..., "event": ..., "params": {...}} in folder/events.jsonl; once the file
// passes rotateBytes it becomes events.1.jsonl (the older ones move up, keepFiles are kept).
class JsonLinesSink final : public AnalyticsSink {
public:
    static constexpr const char* kFileName = "events.jsonl";
    static constexpr std::size_t kHeldWhileDown = 64;     // events kept while the file cannot be written
    static constexpr double kRetrySeconds = 30.0;         // a failed file is tried again after this

    JsonLinesSink(std::filesystem::path folder, std::size_t rotateBytes, int keepFiles);
    void SendCustomEvent(std::string_view name, const AnalyticsParams& params, const std::string& utcIso) override;

    const std::filesystem::path& Folder() const { return folder_; }
    std::size_t Held() const { return held_.size(); }
    std::uint64_t Dropped() const { return dropped_; }
    std::uint64_t Attempts() const { return attempts_; }  // times the file was tried

private:
    bool Append(const std::string& lines);
    void Rotate();

    std::filesystem::path folder_;
    std::size_t rotateBytes_;
    int keepFiles_;
    std::deque<std::string> held_;
    std::uint64_t dropped_ = 0;
    std::uint64_t attempts_ = 0;
    bool down_ = false;
    std::chrono::steady_clock::time_point retryAt_{};
};

struct Analytics {
    // The sink events go to; none: events go nowhere.
    static void SetSink(std::unique_ptr<AnalyticsSink> sink);
    static AnalyticsSink* Sink();
    static void Send(std::string_view name, const AnalyticsParams& params, const std::string& utcIso);
};

}  // namespace purr::platform
