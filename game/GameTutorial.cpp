/*
 * Steps through numbered instructions shown on an overlay panel, with the game at TimeScale while
 * one is up. QueueInstruction drives it: it undoes the previous step, picks the next number, and
 * starts a routine that shows that step after InstructionDelay. Each instruction's button calls
 * QueueInstruction again, until no higher number is left and the objective is reported complete.
 * Highlighted targets are moved under the overlay for their step and put back from the parent and
 * index recorded at the start.
 */
#include "game/GameTutorial.h"

#include <optional>

#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Button.h"
#include "game/HUD.h"
#include "kit/game/GameManager.h"
#include "kit/settings/TSLSettings.h"

namespace game {
namespace {

void ShowTutorialObject(const engine::Ref<engine::Object>& object, bool shown) {
    if (engine::Object* target = object.get()) target->SetActive(shown);
}

}  // namespace

void GameTutorial::Start() {
    // Must come first: it records where the targets belong before QueueInstruction starts moving
    // them.
    InitializeTutorial();
    QueueInstruction();
}

void GameTutorial::InitializeTutorial() {
    ShowTutorialObject(TutorialPanel, false);
    // The listeners hold a reference instead of a bare this, so a click after the tutorial is
    // destroyed does nothing.
    engine::Ref<GameTutorial> self(this);
    for (Tutorial& entry : Instructions) {
        engine::Object* panel = entry.Instruction.get();
        engine::Button* button =
            panel ? panel->GetComponentInChildren<engine::Button>(true) : nullptr;
        if (button)
            button->onClick.AddListener([self] {
                if (self) self->QueueInstruction();
            });
        else
            engine::Log::Error("GameTutorial on {}: instruction {} has no button to acknowledge it",
                               path(), entry.QueueID);
        ShowTutorialObject(entry.Instruction, false);
        // An assigned TargetObject wins; the HUD path is a fallback for targets that were not
        // assigned.
        if (!entry.TargetObject && !entry.TargetInHUD.empty()) FindTargetInHud(entry);
        if (engine::Object* target = entry.TargetObject.get()) {
            engine::Transform* parent = target->transform().parent();
            // Valid only while the target is in its own place. Recorded during a step, this would
            // name the overlay as its home.
            entry.ParentCache = parent ? parent->object().ref() : engine::Ref<engine::Object>();
            entry.siblingCache = target->transform().GetSiblingIndex();
        }
    }
}

void GameTutorial::FindTargetInHud(Tutorial& entry) const {
    const HUD* hud = HUD::Instance();
    engine::Transform* found = hud ? hud->transform().Find(entry.TargetInHUD) : nullptr;
    if (found)
        entry.TargetObject = found->object().ref();
    else
        engine::Log::Error("GameTutorial on {}: instruction {}: no '{}' in the HUD", path(),
                           entry.QueueID, entry.TargetInHUD);
}

void GameTutorial::QueueInstruction() {
    // Keeps a late click from reporting the objective complete a second time.
    if (m_completed) return;
    runtime().time().SetTimeScale(tessel::TSLSettings::GetDefaultTimeScale());
    // Targets leave the overlay before it is hidden, as they would disappear along with it.
    ResetParents();
    HideInstructions();
    ShowTutorialObject(TutorialPanel, false);
    std::optional<int32_t> next = NextQueueId();
    if (!next) {
        m_completed = true;
        tessel::GameManager::Instance().ObjectiveComplete();
        return;
    }
    // Set before the routine starts, which reads count after its delay.
    count = *next;
    StartRoutine(ShowNextInstruction());
}

// Entries sharing a number are one step and a number no entry has is skipped, so the tutorial
// always ends after its last instruction.
std::optional<int32_t> GameTutorial::NextQueueId() const {
    // Finds the smallest number above count, so the order of the list does not matter. With
    // numbers 5, 2, 1, 1 and count at 1, it gives 2, then 5, then nothing.
    std::optional<int32_t> next;
    for (const Tutorial& entry : Instructions)
        if (entry.QueueID > count && (!next || entry.QueueID < *next)) next = entry.QueueID;
    return next;
}

engine::Routine GameTutorial::ShowNextInstruction() {
    co_await engine::Wait(InstructionDelay);
    ShowTutorialObject(TutorialPanel, true);
    // Slows the game only now, so the delay before the panel passes at the default time scale.
    runtime().time().SetTimeScale(TimeScale);
    ShowInstruction(count);
}

// Shows every entry of this number and hides the others. Without an overlay the targets stay where
// they are.
void GameTutorial::ShowInstruction(int32_t queueId) {
    engine::Object* overlay = TutorialPanel.get();
    for (const Tutorial& entry : Instructions) {
        bool current = entry.QueueID == queueId;
        ShowTutorialObject(entry.Instruction, current);
        engine::Object* target = entry.TargetObject.get();
        // Last under the overlay, so it is drawn above it.
        if (current && target && overlay)
            target->transform().SetParent(&overlay->transform(), false);
    }
}

void GameTutorial::HideInstructions() {
    for (const Tutorial& entry : Instructions) ShowTutorialObject(entry.Instruction, false);
}

void GameTutorial::ResetParents() {
    for (const Tutorial& entry : Instructions) {
        engine::Object* target = entry.TargetObject.get();
        engine::Object* parent = entry.ParentCache.get();
        // Targets already at home are skipped, leaving their place among their siblings untouched.
        if (!target || !parent || target->transform().parent() == &parent->transform()) continue;
        target->transform().SetParent(&parent->transform(), false);
        // Follows SetParent because the index counts among the children of the restored parent.
        target->transform().SetSiblingIndex(entry.siblingCache);
    }
}

// Judged by the overlay, so it is false during the delay between steps and after the last one.
bool GameTutorial::instructionShown() const {
    const engine::Object* overlay = TutorialPanel.get();
    return overlay && overlay->activeInHierarchy();
}

void GameTutorial::Reflect(engine::TypeBuilder<GameTutorial>& type) {
    type.Name("GameTutorial")
        .Field("InstructionDelay", &GameTutorial::InstructionDelay)
        .Field("TimeScale", &GameTutorial::TimeScale)
        .Field("Instructions", &GameTutorial::Instructions)
        .Field("TutorialPanel", &GameTutorial::TutorialPanel)
        .Method("InitializeTutorial", &GameTutorial::InitializeTutorial)
        .Method("QueueInstruction", &GameTutorial::QueueInstruction)
        .Method("ResetParents", &GameTutorial::ResetParents);
}

}  // namespace game
