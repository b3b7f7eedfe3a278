/*
 * Registers the references to the gameplay scene's panels and texts, so that they can be set by
 * name in authored content.
 */
#include "kit/game/GamePlayUI.h"

#include "engine/reflect/TypeBuilder.h"

namespace tessel {

// Each string is spelled like its member, but the compiler does not tie the two: renaming a member
// leaves the registered name as it was.
void GamePlayUI::Reflect(engine::TypeBuilder<GamePlayUI>& type) {
    type.Name("GamePlayUI")
        .Field("PauseScreen", &GamePlayUI::PauseScreen)
        .Field("LevelBrief", &GamePlayUI::LevelBrief)
        .Field("LevelComplete", &GamePlayUI::LevelComplete)
        .Field("LevelFailed", &GamePlayUI::LevelFailed)
        .Field("GameComplete", &GamePlayUI::GameComplete)
        .Field("RewardsPanel", &GamePlayUI::RewardsPanel)
        .Field("RewardsText", &GamePlayUI::RewardsText)
        .Field("ReasonPanel", &GamePlayUI::ReasonPanel)
        .Field("ReasonIcon", &GamePlayUI::ReasonIcon)
        .Field("ReasonText", &GamePlayUI::ReasonText)
        .Field("GameTimer", &GamePlayUI::GameTimer)
        .Field("TimerText", &GamePlayUI::TimerText)
        .Field("BriefingText", &GamePlayUI::BriefingText)
        .Field("ObjectiveText", &GamePlayUI::ObjectiveText);
}

}  // namespace tessel
