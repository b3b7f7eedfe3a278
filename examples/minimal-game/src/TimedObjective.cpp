#include "TimedObjective.h"

#include "engine/log/Log.h"
#include "engine/reflect/TypeBuilder.h"
#include "kit/game/GameManager.h"

namespace minimal {

void TimedObjective::Reflect(engine::TypeBuilder<TimedObjective>& type) {
    type.Name("TimedObjective").Field("Seconds", &TimedObjective::Seconds);
}

void TimedObjective::Start() {
    // The invoke belongs to this component and dies with it, so `this` cannot dangle.
    Invoke(
        [this] {
            engine::Log::Info("TimedObjective: '{}' done", path());
            tessel::GameManager::Instance().ObjectiveComplete();
        },
        Seconds);
}

}  // namespace minimal
