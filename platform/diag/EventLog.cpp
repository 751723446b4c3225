/*
 * Keeps a bounded, time-stamped list of events in one global vector until Drain hands it over.
 */
#include "platform/diag/EventLog.h"

#include "platform/scene/Engine.h"

namespace purr::platform {

namespace {
std::vector<LoggedEvent> g_events;
constexpr size_t kMaxEvents = 10000;  // a long run without dumps must not grow without end
}  // namespace

void EventLog::Record(std::string_view kind, std::string_view name, float volume) {
    // At 10000 entries the oldest 5000 go at once, so the costly shift happens once per 5000
    // records.
    if (g_events.size() >= kMaxEvents) g_events.erase(g_events.begin(), g_events.begin() + kMaxEvents / 2);
    const double t = Engine::HasCurrent() ? Engine::Current().Time().time : 0.0;
    g_events.push_back({t, std::string(kind), std::string(name), volume});
}

std::vector<LoggedEvent> EventLog::Drain() {
    std::vector<LoggedEvent> out;
    out.swap(g_events);
    return out;
}

void EventLog::Clear() { g_events.clear(); }

}  // namespace purr::platform
