// platform/scene — references that notice when their target is gone.
#pragma once

#include <memory>

namespace purr::platform {

// Every game object and component carries a life token; it is released when the engine really
// destroys the object (at the end of the frame in which Destroy was called, or later).
using LifeToken = std::shared_ptr<void>;

// Reads as empty once its target has been destroyed.
template <class T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(std::nullptr_t) {}
    WeakRef(T* target) {
        if (target) {
            ptr_ = target;
            life_ = target->Life();
        }
    }
    template <class U>
    WeakRef(const WeakRef<U>& other) : WeakRef(static_cast<T*>(other.Get())) {}

    T* Get() const { return life_.expired() ? nullptr : ptr_; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { *this = WeakRef(); }

    friend bool operator==(const WeakRef& a, const WeakRef& b) { return a.Get() == b.Get(); }
    friend bool operator==(const WeakRef& a, std::nullptr_t) { return a.Get() == nullptr; }
    friend bool operator==(const WeakRef& a, const T* b) { return a.Get() == b; }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<void> life_;
};

}  // namespace purr::platform
