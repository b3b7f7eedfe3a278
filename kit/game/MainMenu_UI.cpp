/*
 * Registers the references to the main menu's coin text, buttons and exit screen by name.
 */
#include "kit/game/MainMenu_UI.h"

#include "engine/reflect/TypeBuilder.h"

namespace tessel {

// Names are registered exactly as the members are spelled, including the lower-case start of
// coinsText, unlike the others.
void MainMenu_UI::Reflect(engine::TypeBuilder<MainMenu_UI>& type) {
    type.Name("MainMenu_UI")
        .Field("coinsText", &MainMenu_UI::coinsText)
        .Field("LevelsButton", &MainMenu_UI::LevelsButton)
        .Field("SurvivalButton", &MainMenu_UI::SurvivalButton)
        .Field("SandboxButton", &MainMenu_UI::SandboxButton)
        .Field("ExitScreen", &MainMenu_UI::ExitScreen)
        .Field("RateUs", &MainMenu_UI::RateUs)
        .Field("Share", &MainMenu_UI::Share)
        .Field("MoreGames", &MainMenu_UI::MoreGames)
        .Field("Reset", &MainMenu_UI::Reset)
        .Field("Facebook", &MainMenu_UI::Facebook)
        .Field("Youtube", &MainMenu_UI::Youtube)
        .Field("Instagram", &MainMenu_UI::Instagram);
}

}  // namespace tessel
