#pragma once

#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"

namespace minimal {

// The game's own component: stands for whatever the player does to finish an objective. After
// `Seconds` of game time it reports one objective done to the kit's game manager, which hands
// the report to the scene's game controller.
class TimedObjective : public engine::Component {
public:
    float Seconds = 2.0f;  // [seconds, game time]

    static void Reflect(engine::TypeBuilder<TimedObjective>& type);

protected:
    void Start() override;
};

}  // namespace minimal
