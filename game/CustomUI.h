#pragma once

#include <string>

#include "core/Singleton.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Text.h"

namespace game {

// The gameplay HUD's objective text with its pop, and the level reward on the result screen.
// One per gameplay scene; designer events change the objective text, the game controller's
// result sequence fills the reward (by name, through UpdateRewardText).
class CustomUI : public quillon::shared::Singleton<CustomUI> {
public:
    static constexpr float kPopScale = 1.1f;
    // [seconds, real time] out to kPopScale and back to 1.
    static constexpr float kPopOutSeconds = 0.09f;
    static constexpr float kPopBackSeconds = 0.3f;

    // Scaled by the pop.
    engine::Ref<engine::Object> objectivePanel;
    engine::Ref<engine::Text> objectiveText;
    engine::Ref<engine::Text> rewardText;

    // Shows `_text` and pops the panel; a pop still running is cut short by the new one. Once the
    // level is lost the text stays as it is.
    void UpdateObjectiveText(const std::string& _text);
    // Shows LevelManager's currentLevelReward; a level without a reward hides the text's object.
    void UpdateRewardText();

    static void Reflect(engine::TypeBuilder<CustomUI>& type);

private:
    void PopObjectivePanel();
};

}  // namespace game
