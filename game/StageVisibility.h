#pragma once

#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"
#include "kit/settings/SettingsEnums.h"

namespace game {

// Keeps its object only in builds of one project stage (the kit setting): the gameplay scene's
// demo controls exist for testing builds and must not reach players.
class StageVisibility : public engine::Component {
public:
    tessel::Stage VisibleInStage = tessel::Stage::TESTING;

    static void Reflect(engine::TypeBuilder<StageVisibility>& type);

protected:
    void Awake() override;
};

}  // namespace game
