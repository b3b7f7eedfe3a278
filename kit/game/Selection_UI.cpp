/*
 * Registers the elements of the character-selection screen by name, so that a scene can fill the
 * references. Each string repeats its member's spelling, AtrributeFillBars included, because
 * content stores that spelling; changing a string would cut the element off from the content that
 * already uses it.
 */
#include "kit/game/Selection_UI.h"

#include "engine/reflect/TypeBuilder.h"

namespace tessel {

void Selection_UI::Reflect(engine::TypeBuilder<Selection_UI>& type) {
    type.Name("Selection_UI")
        .Field("PlayerName", &Selection_UI::PlayerName)
        .Field("PlayerInfoText", &Selection_UI::PlayerInfoText)
        .Field("CoinsAmount", &Selection_UI::CoinsAmount)
        .Field("LevelRequiredText", &Selection_UI::LevelRequiredText)
        .Field("PurchaseAmount_Virtual", &Selection_UI::PurchaseAmount_Virtual)
        .Field("PlayerInfoObject", &Selection_UI::PlayerInfoObject)
        .Field("LevelRequiredObj", &Selection_UI::LevelRequiredObj)
        .Field("PurchaseButton_Virtual", &Selection_UI::PurchaseButton_Virtual)
        .Field("PlayLevel", &Selection_UI::PlayLevel)
        .Field("NextPlayer", &Selection_UI::NextPlayer)
        .Field("PreviousPlayer", &Selection_UI::PreviousPlayer)
        .Field("AtrributeFillBars", &Selection_UI::AtrributeFillBars);
}

}  // namespace tessel
