#pragma once

#include <memory>

#include "engine/runtime/Runtime.h"

namespace quillon::shared {

// Home of class-level state (shared utilities, settings caches, the live save record): one T per
// runtime, so every run and every test starts from the initial values. The runtime's quit signal
// lives exactly as long as the runtime, which makes it the token that tells a stale T from the
// current one. Without a runtime a process-wide T serves, so logging works outside one.
template <typename T>
class RuntimeLocal {
public:
    static T& Get() {
        engine::Runtime* runtime = engine::Runtime::Current();
        if (!runtime) {
            static T detached;
            return detached;
        }
        Slot& slot = CurrentSlot();
        std::shared_ptr<void> token = runtime->quitting.lifetime().lock();
        if (!slot.value || slot.owner.expired() || slot.owner.lock() != token) {
            slot.value = std::make_unique<T>();
            slot.owner = token;
        }
        return *slot.value;
    }

private:
    struct Slot {
        std::unique_ptr<T> value;
        std::weak_ptr<void> owner;
    };
    static Slot& CurrentSlot() {
        static Slot slot;
        return slot;
    }
};

}  // namespace quillon::shared
