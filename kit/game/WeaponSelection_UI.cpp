/*
 * Registers the weapon-selection screen's element references with reflection, each under a name
 * equal to its member's spelling.
 */
#include "kit/game/WeaponSelection_UI.h"

#include "engine/reflect/TypeBuilder.h"

namespace tessel {

void WeaponSelection_UI::Reflect(engine::TypeBuilder<WeaponSelection_UI>& type) {
    // Content refers to these names, so renaming a string breaks its link to the stored reference.
    // That is why AtrributeFillBars keeps its spelling here as well as in the struct.
    type.Name("WeaponSelection_UI")
        .Field("WeaponName", &WeaponSelection_UI::WeaponName)
        .Field("WeaponInfoText", &WeaponSelection_UI::WeaponInfoText)
        .Field("CoinsAmount", &WeaponSelection_UI::CoinsAmount)
        .Field("LevelRequiredText", &WeaponSelection_UI::LevelRequiredText)
        .Field("PurchaseAmount_Virtual", &WeaponSelection_UI::PurchaseAmount_Virtual)
        .Field("WeaponInfoObject", &WeaponSelection_UI::WeaponInfoObject)
        .Field("LevelRequiredObj", &WeaponSelection_UI::LevelRequiredObj)
        .Field("PurchaseButton_Virtual", &WeaponSelection_UI::PurchaseButton_Virtual)
        .Field("PlayLevel", &WeaponSelection_UI::PlayLevel)
        .Field("NextWeapon", &WeaponSelection_UI::NextWeapon)
        .Field("PreviousWeapon", &WeaponSelection_UI::PreviousWeapon)
        .Field("AtrributeFillBars", &WeaponSelection_UI::AtrributeFillBars);
}

}  // namespace tessel
