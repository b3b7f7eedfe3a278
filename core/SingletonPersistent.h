#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/runtime/Runtime.h"

namespace quillon::shared {

// Base of a process-wide single component T. The first T to wake becomes Instance() and its
// object survives scene loads; a later copy destroys its own object at once. Derived classes
// extending Awake call this one first and return when IsDuplicate() is true.
template <typename T>
class SingletonPersistent : public engine::Component {
public:
    // Null once the instance's object has been destroyed; the next T to wake takes its place.
    static T* Instance() { return s_instance.get(); }

protected:
    void Awake() override {
        T* current = s_instance.get();
        if (current && current != this) {
            m_duplicate = true;
            runtime().Destroy(object());
            return;
        }
        s_instance = static_cast<T*>(this);
        runtime().DontDestroyOnLoad(object());
    }

    bool IsDuplicate() const { return m_duplicate; }

private:
    // Handles carry process-unique serials, so one kept from an earlier runtime never resolves.
    static inline engine::Ref<T> s_instance;
    bool m_duplicate = false;
};

}  // namespace quillon::shared
