#pragma once

#include "core/SingletonPersistent.h"
#include "engine/reflect/Reflect.h"

namespace engine {
class Runtime;
}  // namespace engine

namespace tessel {

class TSL_BackAction;

// Turns each press of the back key (engine::Input::kBackButton: Escape on the desktop, the
// Android back key) into at most one action: an open alert takes its cancel button (the first
// one, as the kit's alerts list Cancel first); otherwise the shown TSL_BackAction drawn topmost
// acts, unless something covers its button. Nothing happens while the fade overlay blocks
// touches. The game manager creates it in the persistent scene, so every scene has it.
class TSL_BackKey : public quillon::shared::SingletonPersistent<TSL_BackKey> {
public:
    static constexpr const char* kObjectName = "BackKey";

    // Handles one press of the back key.
    static void Press(engine::Runtime& runtime);
    // The action a press would go to now; null when there is none.
    static TSL_BackAction* Topmost(engine::Runtime& runtime);

    static void Reflect(engine::TypeBuilder<TSL_BackKey>& type);

protected:
    void Update() override;
};

}  // namespace tessel
