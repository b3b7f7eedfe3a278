#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "game/Tutorial.h"

namespace game {

// Walks the player through a level's controls one instruction at a time: after
// InstructionDelay the overlay TutorialPanel comes up with the instruction's panel, the element
// it points at is lifted onto the overlay and the game slows to TimeScale; the instruction's
// button moves on. Acknowledging the last one reports one completed objective.
class GameTutorial : public engine::Component {
public:
    float InstructionDelay = 1.0f;  // [seconds, game time] before each instruction
    // [0 … 1] while an instruction is shown; 0 freezes the game.
    float TimeScale = 1.0f;
    std::vector<Tutorial> Instructions;
    engine::Ref<engine::Object> TutorialPanel;
    // The number of the instruction shown last; 0 before the first.
    int32_t count = 0;

    void InitializeTutorial();
    // Acknowledges the shown instruction: the next one after the delay, or the objective.
    void QueueInstruction();
    void ResetParents();
    // The overlay is up: an instruction waits for its button.
    bool instructionShown() const;

    static void Reflect(engine::TypeBuilder<GameTutorial>& type);

protected:
    void Start() override;

private:
    engine::Routine ShowNextInstruction();
    void ShowInstruction(int32_t queueId);
    void HideInstructions();
    void FindTargetInHud(Tutorial& entry) const;
    std::optional<int32_t> NextQueueId() const;

    bool m_completed = false;  // the objective is reported once
};

}  // namespace game
