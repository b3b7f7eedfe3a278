#pragma once

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Text.h"

namespace tessel {

// The main menu's elements that its controller drives. Non-owning.
struct MainMenu_UI {
    engine::Ref<engine::Text> coinsText;
    // Mode and menu buttons.
    engine::Ref<engine::Object> LevelsButton;
    engine::Ref<engine::Object> SurvivalButton;
    engine::Ref<engine::Object> SandboxButton;
    // The exit confirmation screen.
    engine::Ref<engine::Object> ExitScreen;
    engine::Ref<engine::Object> RateUs;
    engine::Ref<engine::Object> Share;
    engine::Ref<engine::Object> MoreGames;
    engine::Ref<engine::Object> Reset;
    // Social buttons.
    engine::Ref<engine::Object> Facebook;
    engine::Ref<engine::Object> Youtube;
    engine::Ref<engine::Object> Instagram;

    static void Reflect(engine::TypeBuilder<MainMenu_UI>& type);
};

}  // namespace tessel
