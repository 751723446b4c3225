// platform/time — coroutines and delayed calls on the frame loop.
//
//   Coroutine Blink() { co_await Seconds{0.7}; ...; co_await NextFrame{}; co_await WaitUntil{[&] { return ready; }}; }
//   StartCoroutine(Blink());            // from a Component: runs to its first wait at once
//
// A coroutine and an Invoke belong to the component that started them and stop when it is
// destroyed; nothing else (no change of game state, no deactivation) cancels them. Waits are
// checked once per frame, after Update, against scaled game time.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <list>
#include <memory>
#include <utility>

namespace purr::platform {

class Scheduler;

namespace detail {
enum class WaitKind { None, Seconds, NextFrame, Until };

struct CoEntry {
    Scheduler* scheduler = nullptr;
    std::uint64_t id = 0;
    std::weak_ptr<void> owner;            // the owning component's life token
    std::coroutine_handle<> root;         // owns the frames of every nested coroutine
    std::coroutine_handle<> leaf;         // the innermost coroutine, the one to resume
    WaitKind wait = WaitKind::None;
    double resumeAt = 0;                  // for Seconds
    std::uint64_t afterFrame = 0;         // for NextFrame
    std::function<bool()> until;          // for Until
    bool finished = false;
    bool cancelled = false;
    bool running = false;
};
}  // namespace detail

class Coroutine {
public:
    struct promise_type {
        detail::CoEntry* entry = nullptr;
        std::coroutine_handle<> continuation;

        Coroutine get_return_object() { return Coroutine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        auto final_suspend() noexcept {
            struct Final {
                bool await_ready() noexcept { return false; }
                std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                    auto& p = h.promise();
                    if (p.continuation) {
                        p.entry->leaf = p.continuation;
                        return p.continuation;
                    }
                    p.entry->finished = true;
                    return std::noop_coroutine();
                }
                void await_resume() noexcept {}
            };
            return Final{};
        }
        void return_void() noexcept {}
        // Game code does not throw; an escaped exception is a programming error.
        void unhandled_exception() noexcept { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Coroutine() = default;
    explicit Coroutine(Handle h) : h_(h) {}
    Coroutine(Coroutine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Coroutine& operator=(Coroutine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Coroutine() {
        if (h_) h_.destroy();
    }

    // Awaiting a coroutine runs it to its end inside the caller.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept {
        h_.promise().entry = parent.promise().entry;
        h_.promise().continuation = parent;
        parent.promise().entry->leaf = h_;
        return h_;
    }
    void await_resume() const noexcept {}

    Handle Release() { return std::exchange(h_, {}); }

private:
    Handle h_;
};

// Wait this many seconds of scaled game time (at least until the next frame).
struct Seconds {
    double seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Wait until the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Wait until the predicate holds; checked once per frame (not at once).
struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const;
    void await_resume() const noexcept {}
};

using CoroutineId = std::uint64_t;

// Runs the coroutines and delayed calls of one engine.
class Scheduler {
public:
    explicit Scheduler(const double* now, const std::uint64_t* frame) : now_(now), frame_(frame) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Starts `co` owned by `owner` (a life token) and runs it to its first wait.
    CoroutineId Start(std::weak_ptr<void> owner, Coroutine co);
    void Stop(CoroutineId id);
    // Stops the coroutines (and, unless told otherwise, the delayed calls) of an owner.
    void StopOwnedBy(const void* ownerToken, bool delayedCallsToo = true);
    bool IsRunning(CoroutineId id) const;

    // Calls fn after `delay` seconds of game time; with a rate > 0, again every `rate` seconds.
    void Invoke(std::weak_ptr<void> owner, double delay, std::function<void()> fn, double rate = 0);
    void CancelInvokes(const void* ownerToken);
    bool HasInvokes(const void* ownerToken) const;

    // Once per frame, after Update: delayed calls that are due, then coroutines whose wait is over.
    void Tick();
    void Clear();

    double Now() const { return *now_; }
    std::uint64_t Frame() const { return *frame_; }
    std::size_t CoroutineCount() const { return entries_.size(); }

private:
    struct Delayed {
        std::weak_ptr<void> owner;
        double due;
        double rate;
        std::function<void()> fn;
        bool cancelled = false;
    };
    void Resume(detail::CoEntry& e);
    void Sweep();

    const double* now_;
    const std::uint64_t* frame_;
    std::uint64_t nextId_ = 1;
    std::list<detail::CoEntry> entries_;  // stable addresses: promises point at their entry
    std::list<Delayed> delayed_;
    bool ticking_ = false;
};

}  // namespace purr::platform
