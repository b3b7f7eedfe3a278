#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"
#include "kit/game/GameEnums.h"

namespace game {

// Keeps its object only while the gameplay scene runs one of the listed modes: the objective
// panel means nothing in sandbox play, task buttons nothing in level play. Decided when it
// starts, after the game controller has chosen the mode during its creation.
class ModeVisibility : public engine::Component {
public:
    std::vector<tessel::GameMode> VisibleInModes;

    static void Reflect(engine::TypeBuilder<ModeVisibility>& type);

protected:
    void Start() override;
};

}  // namespace game
