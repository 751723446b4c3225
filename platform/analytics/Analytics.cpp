/*
 * Sends custom events to one process-wide sink, here a JSON-lines file. Each event becomes a line
 * at the back of a queue, and the whole queue goes out in one append, emptied only when that
 * succeeds. After a failure later events just queue until the retry time, and it takes a new event
 * after that to try again.
 */
#include "platform/analytics/Analytics.h"

#include <cstdio>

#include <nlohmann/json.hpp>

namespace purr::platform {

namespace {
std::unique_ptr<AnalyticsSink>& Current() {
    static std::unique_ptr<AnalyticsSink> sink;
    return sink;
}
}  // namespace

JsonLinesSink::JsonLinesSink(std::filesystem::path folder, std::size_t rotateBytes, int keepFiles)
    : folder_(std::move(folder)), rotateBytes_(rotateBytes), keepFiles_(keepFiles < 0 ? 0 : keepFiles) {}

void JsonLinesSink::SendCustomEvent(std::string_view name, const AnalyticsParams& params, const std::string& utcIso) {
    // Starts as an object, so an event without parameters writes {} and not null.
    nlohmann::json p = nlohmann::json::object();
    for (auto& [k, v] : params) std::visit([&](const auto& x) { p[k] = x; }, v);
    // Invalid UTF-8 (a name typed by the player, say) is replaced, never thrown over.
    const nlohmann::json line = {{"time", utcIso}, {"event", std::string(name)}, {"params", p}};
    held_.push_back(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
    // The new line is already in, so the oldest goes: a 65th event pushes out the first.
    while (held_.size() > kHeldWhileDown) {
        held_.pop_front();
        ++dropped_;
    }
    if (down_ && std::chrono::steady_clock::now() < retryAt_) return;
    std::string lines;
    for (auto& l : held_) lines += l;
    if (Append(lines)) {
        held_.clear();
        down_ = false;
    } else {
        down_ = true;
        retryAt_ = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                          std::chrono::duration<double>(kRetrySeconds));
    }
}

bool JsonLinesSink::Append(const std::string& lines) {
    ++attempts_;
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    const auto path = folder_ / kFileName;
    // A missing file sets ec, which skips the rotation. The size is read before the write, so a
    // file can end past the limit.
    const auto size = std::filesystem::file_size(path, ec);
    if (!ec && size >= rotateBytes_) Rotate();
    std::FILE* f = std::fopen(path.c_str(), "ab");
    if (!f) return false;
    const bool ok = std::fwrite(lines.data(), 1, lines.size(), f) == lines.size();
    // fclose runs even after a short write, and its result counts because buffered data may fail
    // only there.
    return std::fclose(f) == 0 && ok;
}

void JsonLinesSink::Rotate() {
    std::error_code ec;
    auto numbered = [this](int i) { return folder_ / ("events." + std::to_string(i) + ".jsonl"); };
    if (keepFiles_ == 0) {
        std::filesystem::remove(folder_ / kFileName, ec);
        return;
    }
    std::filesystem::remove(numbered(keepFiles_), ec);
    // Highest number first, so no file lands on one still to move: keeping 3, 3 is deleted, 2
    // becomes 3, 1 becomes 2.
    for (int i = keepFiles_ - 1; i >= 1; --i)
        if (std::filesystem::exists(numbered(i), ec)) std::filesystem::rename(numbered(i), numbered(i + 1), ec);
    std::filesystem::rename(folder_ / kFileName, numbered(1), ec);
}

void Analytics::SetSink(std::unique_ptr<AnalyticsSink> sink) { Current() = std::move(sink); }

AnalyticsSink* Analytics::Sink() { return Current().get(); }

void Analytics::Send(std::string_view name, const AnalyticsParams& params, const std::string& utcIso) {
    if (AnalyticsSink* sink = Current().get()) sink->SendCustomEvent(name, params, utcIso);
}

}  // namespace purr::platform
