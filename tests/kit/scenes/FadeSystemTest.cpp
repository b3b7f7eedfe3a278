/*
 * Drives the fade overlay through scene changes in a simulated runtime and checks which scene is
 * active, what was loaded and whether the overlay lets touches through. A typical test starts in
 * scene A with the start-up fade finished, requests a change, then runs simulated time to a point
 * just before or after a phase boundary. A faded change is a 0.5 s fade-out, the load and a 0.5 s
 * fade-in, so the run lengths are chosen against those spans and must move with kFade.
 */
#include <gtest/gtest.h>

#include "SceneFlowFixture.h"
#include "engine/core/Scene.h"
#include "engine/ui/CanvasGroup.h"

namespace tessel {
namespace {

class FadeSystemTest : public test::SceneFlowFixture {
protected:
    // Each test and each table row relies on this fade duration.
    static constexpr float kFade = 0.5f;

    // The duration is set before the base creates the game manager and the overlay, so the
    // start-up fade already uses it.
    FadeSystem& StartIn(const std::string& scene) {
        TSLSettings::Instance().FadeSpeed = kFade;
        return SceneFlowFixture::StartIn(scene);
    }

    // Starts in A and waits for the start-up fade to clear the screen.
    FadeSystem& StartClear() {
        FadeSystem& fade = StartIn("A");
        // Loading A was itself recorded, so the list is emptied to hold only the changes a test
        // asks for.
        loaded.clear();
        Run(0.6);
        return fade;
    }

    static void ExpectClear(const FadeSystem& fade) {
        ASSERT_TRUE(fade.fadeCanvasGroup);
        EXPECT_FLOAT_EQ(fade.fadeCanvasGroup->alpha, 0.0f);
        EXPECT_FALSE(fade.fadeCanvasGroup->blocksRaycasts) << "the overlay must let touches pass";
        EXPECT_FALSE(fade.fadeCanvasGroup->interactable);
        EXPECT_EQ(fade.phase(), FadeSystem::Phase::Idle);
        EXPECT_TRUE(fade._sceneName.empty());
    }
};

TEST_F(FadeSystemTest, StartUpFadeClearsOnRealTimeInASlowedGameAndIsCreatedOnce) {
    runtime->time().SetTimeScale(0.01);  // a gameplay scene started directly, under its briefing
    FadeSystem& fade = StartIn("A");
    EXPECT_EQ(&fade.object(), runtime->Find("FadeSystem"));
    EXPECT_TRUE(fade.fadeCanvasGroup->blocksRaycasts);
    // At scale 0.01 these 0.6 s are only 0.006 s of game time, so a fade on scaled time would
    // hardly have begun.
    Run(0.6);
    ExpectClear(fade);
    fade.Initialize(fade.transform());
    EXPECT_EQ(runtime->FindObjectsOfType<engine::CanvasGroup>().size(), 1u)
        << "a second Initialize makes no second overlay";
}

TEST_F(FadeSystemTest, SceneChangeFadesOnRealTimeInAPausedGame) {
    FadeSystem& fade = StartClear();
    runtime->time().SetTimeScale(0.0);
    fade.LoadScene("B");
    EXPECT_TRUE(fade.fadeCanvasGroup->blocksRaycasts) << "touches are blocked from the start";
    Run(0.25);
    EXPECT_GT(fade.fadeCanvasGroup->alpha, 0.3f);
    EXPECT_LT(fade.fadeCanvasGroup->alpha, 1.0f);
    EXPECT_EQ(activeScene(), "A");
    // 0.25 + 0.3 = 0.55 s, just past the fade-out: B is active and the fade-in has barely started.
    Run(0.3);
    EXPECT_EQ(activeScene(), "B");
    EXPECT_EQ(fade.phase(), FadeSystem::Phase::FadingIn);
    Run(0.6);
    ExpectClear(fade);
    EXPECT_EQ(loaded, std::vector<std::string>{"B"});
    EXPECT_DOUBLE_EQ(runtime->time().timeScale(), 0.0) << "the fade leaves the time scale alone";
}

TEST_F(FadeSystemTest, SecondRequestWhileChangingLoadsOneSceneAndLeavesTheOverlayClear) {
    struct Case {
        const char* name;
        double secondRequestAfter;  // [seconds] after the first request
    };
    const Case cases[] = {{"same frame", 0.0}, {"mid fade-out", 0.3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        FadeSystem& fade = StartClear();
        // Restart keeps the log sink, so a message from the row before would otherwise satisfy the
        // check below.
        log->Clear();
        fade.LoadScene("B");
        if (c.secondRequestAfter > 0) Run(c.secondRequestAfter);
        fade.LoadScene("C");
        EXPECT_TRUE(log->Contains("change to 'C' ignored, the change to 'B' is under way"));
        Run(2.0);
        EXPECT_EQ(loaded, std::vector<std::string>{"B"});
        EXPECT_EQ(activeScene(), "B");
        ExpectClear(fade);
    }
}

TEST_F(FadeSystemTest, RequestWhileTheNewSceneFadesInTakesOver) {
    FadeSystem& fade = StartClear();
    fade.LoadScene("B");
    Run(0.55);
    ASSERT_EQ(fade.phase(), FadeSystem::Phase::FadingIn);
    // B is already loaded during the fade-in, so a new request is accepted, unlike one made during
    // the fade-out.
    fade.LoadScene("C");
    EXPECT_TRUE(fade.fadeCanvasGroup->blocksRaycasts);
    Run(2.0);
    EXPECT_EQ(loaded, (std::vector<std::string>{"B", "C"}));
    ExpectClear(fade);
}

TEST_F(FadeSystemTest, FailedChangesLeaveTheOverlayClear) {
    // The file exists but its JSON is cut off, so this change passes the existence check and fails
    // only on loading.
    WriteScene("Broken", R"({"objects": [)");
    FadeSystem& fade = StartClear();
    fade.LoadScene("Nowhere");
    EXPECT_TRUE(log->Contains("scene 'Nowhere' does not exist"));
    EXPECT_EQ(fade.phase(), FadeSystem::Phase::Idle) << "refused before anything fades";
    fade.LoadScene("Broken");
    Run(2.0);
    EXPECT_TRUE(log->Contains("scene 'Broken' failed to load"));
    EXPECT_EQ(activeScene(), "A");
    ExpectClear(fade);
    fade.LoadScene("B");
    Run(1.2);
    EXPECT_EQ(activeScene(), "B") << "the next change works again";
}

TEST_F(FadeSystemTest, WithoutFadeTransitionsScenesChangeAtOnce) {
    TSLSettings::Instance().FadeTransition = false;
    FadeSystem& fade = StartClear();
    fade.LoadScene("B");
    runtime->Step();
    EXPECT_EQ(activeScene(), "B");
    ExpectClear(fade);
    auto operation = runtime->sceneManager().LoadSceneAsync("C");
    operation->allowSceneActivation = false;
    runtime->RunFrames(3);
    fade.LoadSceneAsync(operation);
    EXPECT_TRUE(operation->allowSceneActivation) << "a held-back load is let go at once";
    runtime->Step();
    EXPECT_EQ(activeScene(), "C");
    ExpectClear(fade);
}

TEST_F(FadeSystemTest, HeldBackLoadActivatesAfterTheFadeOut) {
    FadeSystem& fade = StartClear();
    auto operation = runtime->sceneManager().LoadSceneAsync("B");
    operation->allowSceneActivation = false;
    runtime->RunFrames(3);
    fade.LoadSceneAsync(operation);
    EXPECT_FALSE(operation->allowSceneActivation);
    // 0.4 s is still inside the fade-out and 0.6 s is past it, which brackets the moment of
    // activation.
    Run(0.4);
    EXPECT_EQ(activeScene(), "A");
    Run(0.2);
    EXPECT_EQ(activeScene(), "B");
    Run(0.6);
    ExpectClear(fade);
    EXPECT_EQ(fade.op, nullptr);
}

}  // namespace
}  // namespace tessel
