#pragma once

#include <cassert>
#include <cstddef>
#include <type_traits>

#include "engine/core/Instance.h"

namespace engine {

// Resolves a handle in the current runtime; null when there is none or the target is gone.
Instance* ResolveInstance(Handle handle);

// A handle to an object or component that tests false once the target has been destroyed.
// This is what code keeps across frames instead of a pointer.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : m_handle(target ? target->handle() : Handle{}) {}
    Ref(T& target) : m_handle(target.handle()) {}
    template <typename U>
    requires std::is_base_of_v<T, U> Ref(const Ref<U>& other) : m_handle(other.handle()) {}

    // A handle made by the runtime for a target known to be a T (the reflection layer).
    static Ref FromHandle(Handle handle) {
        Ref ref;
        ref.m_handle = handle;
        return ref;
    }

    T* get() const {
        if (!m_handle.IsValid()) return nullptr;
        return static_cast<T*>(ResolveInstance(m_handle));
    }
    T* operator->() const {
        T* target = get();
        assert(target && "dereferencing a Ref whose target is gone");
        return target;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }

    // Checked conversion to a derived type (or an interface); null when the target is not one.
    template <typename U>
    U* As() const {
        return dynamic_cast<U*>(get());
    }

    Handle handle() const { return m_handle; }
    void Reset() { m_handle = {}; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.m_handle == b.m_handle; }

private:
    Handle m_handle;
};

}  // namespace engine
