/*
 * Deactivates its object on Awake when the project stage from the settings differs from the one
 * chosen for it.
 */
#include "game/StageVisibility.h"

#include "engine/core/Object.h"
#include "engine/reflect/TypeBuilder.h"
#include "kit/settings/TSLSettings.h"

namespace game {

void StageVisibility::Awake() {
    // The comparison is for one exact stage, not for that stage and later ones.
    if (tessel::TSLSettings::GetProjectStage() != VisibleInStage) object().SetActive(false);
}

void StageVisibility::Reflect(engine::TypeBuilder<StageVisibility>& type) {
    type.Name("StageVisibility").Field("VisibleInStage", &StageVisibility::VisibleInStage);
}

}  // namespace game
