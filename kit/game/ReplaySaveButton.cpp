/*
 * Hides the button outside the testing stage and, on a press, asks the active recorder to save the
 * run at the end of the frame.
 */
#include "kit/game/ReplaySaveButton.h"

#include "engine/core/Object.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/replay/ReplayRecorder.h"
#include "kit/settings/TSLSettings.h"

namespace tessel {

void ReplaySaveButton::Awake() {
    // Deactivates the whole object, not just this component, so the button disappears in the other
    // stages.
    if (TSLSettings::GetProjectStage() != Stage::TESTING) object().SetActive(false);
}

void ReplaySaveButton::SaveReplay() {
    engine::ReplayRecorder* recorder = engine::ReplayRecorder::Active();
    if (!recorder) {
        engine::Log::Warning(
            "Save replay: this run records nothing (a headless run without --record)");
        return;
    }
    engine::Log::Info("Replay of this run: {}", recorder->SaveAtEndOfFrame());
}

void ReplaySaveButton::Reflect(engine::TypeBuilder<ReplaySaveButton>& type) {
    type.Name("ReplaySaveButton").Method("SaveReplay", &ReplaySaveButton::SaveReplay);
}

}  // namespace tessel
