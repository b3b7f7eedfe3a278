#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace tessel {

// The gameplay scene's panels and texts that the game controller drives. Non-owning.
struct GamePlayUI {
    // Dialogues.
    engine::Ref<engine::Object> PauseScreen;
    engine::Ref<engine::Object> LevelBrief;
    // Result dialogues.
    engine::Ref<engine::Object> LevelComplete;
    engine::Ref<engine::Object> LevelFailed;
    engine::Ref<engine::Object> GameComplete;
    engine::Ref<engine::Object> RewardsPanel;
    // One per reward entry of the level.
    std::vector<engine::Ref<engine::Text>> RewardsText;
    engine::Ref<engine::Object> ReasonPanel;
    engine::Ref<engine::Image> ReasonIcon;
    engine::Ref<engine::Text> ReasonText;
    // Head-up display.
    engine::Ref<engine::Object> GameTimer;
    engine::Ref<engine::Text> TimerText;
    engine::Ref<engine::Text> BriefingText;
    engine::Ref<engine::Text> ObjectiveText;

    static void Reflect(engine::TypeBuilder<GamePlayUI>& type);
};

}  // namespace tessel
