/*
 * Writes the objective and reward texts of the HUD. A new objective also pops its panel through
 * two chained scale tweens, while the reward is read from LevelManager at the moment
 * UpdateRewardText is called.
 */
#include "game/CustomUI.h"

#include "engine/log/Log.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tween/Tween.h"
#include "game/LevelManager.h"

namespace game {

void CustomUI::UpdateObjectiveText(const std::string& _text) {
    // A loss fires the current objective's events too; the next objective is not the player's.
    if (LevelLost()) return;
    // A missing text is logged, but the panel still pops.
    if (objectiveText)
        objectiveText->text = _text;
    else
        engine::Log::Error("CustomUI on {}: objectiveText is not assigned", path());
    PopObjectivePanel();
}

// Real time, so the pop plays the same behind a briefing that has slowed the game down.
void CustomUI::PopObjectivePanel() {
    engine::Object* panel = objectivePanel.get();
    if (!panel) return;
    // Ends the earlier pop first, since two tweens would otherwise both write the panel's scale.
    engine::Tween::Kill(*panel);
    engine::Tween::Scale(*panel, kPopScale, kPopOutSeconds)
        .SetUnscaled()
        .OnComplete([target = objectivePanel] {
            // The callback holds its own reference and tests it, because the panel may be gone by
            // the time the first tween ends.
            if (target) engine::Tween::Scale(*target, 1.0f, kPopBackSeconds).SetUnscaled();
        });
}

void CustomUI::UpdateRewardText() {
    const LevelManager* levels = LevelManager::Instance();
    if (!levels) {
        engine::Log::Error("CustomUI: no LevelManager in the scene; the level reward is not shown");
        return;
    }
    if (!rewardText) {
        engine::Log::Error("CustomUI on {}: rewardText is not assigned", path());
        return;
    }
    rewardText->text = std::to_string(levels->currentLevelReward);
    // Sets the state both ways: a reward of 250 shows the object again after a 0 has hidden it.
    rewardText->object().SetActive(levels->currentLevelReward != 0);
}

void CustomUI::Reflect(engine::TypeBuilder<CustomUI>& type) {
    type.Name("CustomUI")
        .Field("objectivePanel", &CustomUI::objectivePanel)
        .Field("objectiveText", &CustomUI::objectiveText)
        .Field("rewardText", &CustomUI::rewardText)
        .Method("UpdateObjectiveText", &CustomUI::UpdateObjectiveText, "_text")
        .Method("UpdateRewardText", &CustomUI::UpdateRewardText);
}

}  // namespace game
