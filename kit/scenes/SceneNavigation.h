#pragma once

#include <functional>

#include "kit/game/GameEnums.h"

namespace tessel {

// The Next / Back rule the selection screens share, and the scene changes every kit screen
// makes. Each screen keeps its own latch (StartLoadNextScene): it is set by the first Next or
// Back and never cleared, so a screen moves on at most once per visit. Every change goes
// through FadeSystem::LoadScene.
class SceneNavigation {
public:
    // Plays ButtonPressed when the sound controller exists.
    static void PlayButtonSound();
    // Changes to `target`, or to the loading screen with `target` as its next scene.
    static void GoTo(Scenes target, bool enableLoadingScreen);
    static void ChangeScene(Scenes scene);

    // Next: nothing when `latch` is set (returns false). Otherwise plays the button sound, sets
    // the latch, runs `storeChoice` (the screen's choice into the game manager), records
    // `currentScene` as the session start scene and goes to `nextScene`.
    static bool Next(bool& latch, Scenes currentScene, Scenes nextScene, bool enableLoadingScreen,
                     const std::function<void()>& storeChoice = {});
    // Back: nothing when `latch` is set (returns false); otherwise the button sound, the latch,
    // and a change to `target`.
    static bool Back(bool& latch, Scenes target);
    // Back target of character and weapon selection: `previousScene` in level mode, the main
    // menu in every other mode.
    static Scenes SelectionBackTarget(GameMode mode, Scenes previousScene);
};

}  // namespace tessel
