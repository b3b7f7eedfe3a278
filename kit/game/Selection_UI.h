/*
 * Groups the texts, objects, buttons and fill images of one screen, so that the code driving the
 * screen can take them as a single value. It holds references and no logic. Reflect publishes them
 * by name, which is how content assigns them; an element left unassigned stays an empty reference.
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

// The character-selection screen's elements. Non-owning.
struct Selection_UI {
    engine::Ref<engine::Text> PlayerName;
    engine::Ref<engine::Text> PlayerInfoText;
    engine::Ref<engine::Text> CoinsAmount;
    engine::Ref<engine::Text> LevelRequiredText;
    engine::Ref<engine::Text> PurchaseAmount_Virtual;
    engine::Ref<engine::Object> PlayerInfoObject;
    engine::Ref<engine::Object> LevelRequiredObj;
    engine::Ref<engine::Button> PurchaseButton_Virtual;
    engine::Ref<engine::Button> PlayLevel;
    engine::Ref<engine::Button> NextPlayer;
    engine::Ref<engine::Button> PreviousPlayer;
    // One per attribute; spelled so in content.
    std::vector<engine::Ref<engine::Image>> AtrributeFillBars;

    static void Reflect(engine::TypeBuilder<Selection_UI>& type);
};

}  // namespace tessel
