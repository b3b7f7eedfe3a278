#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/runtime/Runtime.h"

namespace quillon::shared {

// Base of a scene-wide single component T: Instance() finds the first active T in the loaded
// scenes on first use and keeps it until its object is destroyed. Nothing is created.
template <typename T>
class Singleton : public engine::Component {
public:
    static T* Instance() {
        if (!instance) {
            engine::Runtime* runtime = engine::Runtime::Current();
            instance = runtime ? runtime->FindObjectOfType<T>() : nullptr;
        }
        return instance.get();
    }

protected:
    // Handles carry process-unique serials, so one kept from an earlier runtime never resolves.
    static inline engine::Ref<T> instance;
};

}  // namespace quillon::shared
