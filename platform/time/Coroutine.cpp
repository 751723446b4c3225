/*
 * Runs coroutines and delayed calls from a frame tick. Start gives a coroutine an entry and runs
 * it until an awaiter records in that entry what it waits for; Tick later resumes the entry's leaf
 * once the wait is over. Stopping only marks entries, and Sweep frees them. While Tick runs it
 * holds raw pointers into both lists, so Start, Stop and the cancel methods leave the sweep to its
 * end.
 */
#include "platform/time/Coroutine.h"

#include <vector>

namespace purr::platform {

// Comparisons of accumulated frame times get a little slack so that 6 steps of 1/60 s count as 0.1 s.
static constexpr double kTimeSlack = 1e-6;

void Seconds::await_suspend(Coroutine::Handle h) const noexcept {
    auto* e = h.promise().entry;
    e->wait = detail::WaitKind::Seconds;
    // Seconds{0.7} awaited at time 2.0 gives 2.7. The frame number below makes even a zero wait
    // last until a later frame.
    e->resumeAt = e->scheduler->Now() + seconds;
    e->afterFrame = e->scheduler->Frame();
}

void NextFrame::await_suspend(Coroutine::Handle h) const noexcept {
    auto* e = h.promise().entry;
    e->wait = detail::WaitKind::NextFrame;
    e->afterFrame = e->scheduler->Frame();
}

void WaitUntil::await_suspend(Coroutine::Handle h) const {
    auto* e = h.promise().entry;
    e->wait = detail::WaitKind::Until;
    // The predicate is stored without being called, so one that already holds still waits for a
    // later frame.
    e->until = predicate;
    e->afterFrame = e->scheduler->Frame();
}

Scheduler::~Scheduler() { Clear(); }

void Scheduler::Clear() {
    // Destroying the root is enough: a nested Coroutine object lives in its awaiter's frame and
    // destroys its own handle.
    for (auto& e : entries_)
        if (e.root) e.root.destroy();
    entries_.clear();
    delayed_.clear();
}

CoroutineId Scheduler::Start(std::weak_ptr<void> owner, Coroutine co) {
    auto h = co.Release();
    // 0 never names a coroutine, since ids start at 1.
    if (!h) return 0;
    auto& e = entries_.emplace_back();
    e.scheduler = this;
    e.id = nextId_++;
    e.owner = std::move(owner);
    e.root = h;
    e.leaf = h;
    h.promise().entry = &e;
    // Copied now because the sweep below frees the entry if the body ends without waiting.
    const CoroutineId id = e.id;
    Resume(e);
    if (!ticking_) Sweep();
    return id;
}

void Scheduler::Resume(detail::CoEntry& e) {
    // Cleared before resuming, because the next awaiter writes its own wait into the entry during
    // resume.
    e.wait = detail::WaitKind::None;
    e.until = nullptr;
    e.running = true;
    e.leaf.resume();
    e.running = false;
}

void Scheduler::Stop(CoroutineId id) {
    // A coroutine that stops itself runs on to its next suspension; Sweep skips running entries,
    // whose frames are still in use.
    for (auto& e : entries_)
        if (e.id == id) e.cancelled = true;
    if (!ticking_) Sweep();
}

void Scheduler::StopOwnedBy(const void* ownerToken, bool delayedCallsToo) {
    for (auto& e : entries_)
        if (e.owner.lock().get() == ownerToken || e.owner.expired()) e.cancelled = true;
    if (delayedCallsToo)
        for (auto& d : delayed_)
            if (d.owner.lock().get() == ownerToken || d.owner.expired()) d.cancelled = true;
    if (!ticking_) Sweep();
}

bool Scheduler::IsRunning(CoroutineId id) const {
    for (auto& e : entries_)
        if (e.id == id) return !e.finished && !e.cancelled;
    return false;
}

void Scheduler::Invoke(std::weak_ptr<void> owner, double delay, std::function<void()> fn, double rate) {
    delayed_.push_back(Delayed{std::move(owner), Now() + delay, rate, std::move(fn)});
}

void Scheduler::CancelInvokes(const void* ownerToken) {
    for (auto& d : delayed_)
        if (d.owner.lock().get() == ownerToken) d.cancelled = true;
    if (!ticking_) Sweep();
}

bool Scheduler::HasInvokes(const void* ownerToken) const {
    for (auto& d : delayed_)
        if (!d.cancelled && d.owner.lock().get() == ownerToken) return true;
    return false;
}

void Scheduler::Tick() {
    ticking_ = true;
    const double now = Now();
    const std::uint64_t frame = Frame();

    // Calls added by a call run in a later frame: walk only what was there.
    std::vector<Delayed*> due;
    // List nodes do not move, so these pointers survive calls that add more delayed calls.
    for (auto& d : delayed_)
        if (!d.cancelled && d.due <= now + kTimeSlack) due.push_back(&d);
    for (Delayed* d : due) {
        if (d->cancelled || d->owner.expired()) {
            d->cancelled = true;
            continue;
        }
        if (d->rate > 0) {
            // Counts from the previous due time, not from now, so the rhythm does not drift: due
            // 1.0 with rate 0.5, run at 1.2, is next due at 1.5. A late call runs once per tick
            // until it has caught up.
            d->due += d->rate;
        } else {
            d->cancelled = true;  // done; swept below
        }
        auto fn = d->fn;  // the call may cancel and sweep itself
        fn();
    }

    std::vector<detail::CoEntry*> ready;
    for (auto& e : entries_) {
        if (e.finished || e.cancelled || e.running) continue;
        if (e.owner.expired()) {
            e.cancelled = true;
            continue;
        }
        ready.push_back(&e);
    }
    for (auto* e : ready) {
        // A coroutine resumed earlier in this loop may have stopped this one.
        if (e->finished || e->cancelled) continue;
        bool go = false;
        switch (e->wait) {
            case detail::WaitKind::None: go = false; break;
            case detail::WaitKind::Seconds: go = frame > e->afterFrame && now + kTimeSlack >= e->resumeAt; break;
            case detail::WaitKind::NextFrame: go = frame > e->afterFrame; break;
            case detail::WaitKind::Until: go = frame > e->afterFrame && e->until && e->until(); break;
        }
        // Checked again because the predicate itself may stop the coroutine or release its owner.
        if (go && !e->cancelled && !e->owner.expired()) Resume(*e);
    }
    ticking_ = false;
    Sweep();
}

void Scheduler::Sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if ((it->finished || it->cancelled) && !it->running) {
            if (it->root) it->root.destroy();
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    delayed_.remove_if([](const Delayed& d) { return d.cancelled; });
}

}  // namespace purr::platform
