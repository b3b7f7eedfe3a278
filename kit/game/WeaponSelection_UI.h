/*
 * Groups the references to the texts, objects, buttons and fill bars of the weapon-selection
 * screen in one plain struct that reflection can describe. It holds no logic of its own.
 */
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace tessel {

// The weapon-selection screen's elements. Non-owning.
struct WeaponSelection_UI {
    engine::Ref<engine::Text> WeaponName;
    engine::Ref<engine::Text> WeaponInfoText;
    engine::Ref<engine::Text> CoinsAmount;
    engine::Ref<engine::Text> LevelRequiredText;
    engine::Ref<engine::Text> PurchaseAmount_Virtual;
    engine::Ref<engine::Object> WeaponInfoObject;
    engine::Ref<engine::Object> LevelRequiredObj;
    engine::Ref<engine::Button> PurchaseButton_Virtual;
    engine::Ref<engine::Button> PlayLevel;
    engine::Ref<engine::Button> NextWeapon;
    engine::Ref<engine::Button> PreviousWeapon;
    // One per attribute; spelled so in content.
    std::vector<engine::Ref<engine::Image>> AtrributeFillBars;

    // A member added above also needs a Field call in the definition, or reflection does not know
    // it.
    static void Reflect(engine::TypeBuilder<WeaponSelection_UI>& type);
};

}  // namespace tessel
