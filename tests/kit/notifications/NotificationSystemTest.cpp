/*
 * Shows toasts through NotificationSystem::ShowToast and reads them back through
 * TSL_NotificationToast::Instance(), checking text, panel colour, place on the canvas, time on
 * screen and what becomes of them at a scene change. The fixture loads a scene that holds just a
 * canvas, which becomes the toast's parent. The helpers look the toast up anew, so they need a
 * ShowToast before them in the current scene. The last test leaves the fixture out and starts a
 * runtime whose folder lacks the toast template.
 */
#include <gtest/gtest.h>

#include "../scenes/SceneFlowFixture.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "kit/notifications/NotificationSystem.h"
#include "kit/notifications/TSL_NotificationToast.h"

namespace tessel {
namespace {

constexpr const char* kMenuScene = R"({"objects": [{"name": "Canvas",
    "components": [{"type": "Canvas", "matchWidthOrHeight": 0.5}]}]})";

class NotificationSystemTest : public test::SceneFlowFixture {
protected:
    void SetUp() override {
        SceneFlowFixture::SetUp();
        WriteScene("Menu", kMenuScene);
        ASSERT_TRUE(runtime->sceneManager().LoadSceneNow("Menu"));
    }
    // Fetched again on each call, since a scene change destroys the toast and the next ShowToast
    // makes another; a reference kept across a load would dangle.
    TSL_NotificationToast& Toast() {
        TSL_NotificationToast* toast = TSL_NotificationToast::Instance();
        EXPECT_NE(toast, nullptr);
        return *toast;
    }
    std::string Text() { return Toast().object().GetComponentInChildren<engine::Text>(true)->text; }
    engine::Color PanelColor() { return Toast().object().GetComponent<engine::Image>()->color; }
    bool Shown() { return Toast().object().activeInHierarchy(); }
};

TEST_F(NotificationSystemTest, ToastShowsTextColourAndPlaceOnTheScenesCanvas) {
    struct Case {
        NotificationType type;
        NotificationPosition position;
        glm::vec2 anchor, anchoredPosition;
    };
    const Case cases[] = {
        {NotificationType::Info, NotificationPosition::Top, {0.5f, 1.0f}, {0.0f, -150.0f}},
        {NotificationType::Warning, NotificationPosition::Bottom, {0.5f, 0.0f}, {0.0f, 100.0f}},
        {NotificationType::Error, NotificationPosition::Top, {0.5f, 1.0f}, {0.0f, -150.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        NotificationSystem::ShowToast("Saved!", c.type, c.position);
        TSL_NotificationToast& toast = Toast();
        EXPECT_EQ(toast.object().transform().parent(), &runtime->Find("Canvas")->transform())
            << "placed on the scene's canvas";
        EXPECT_EQ(Text(), "Saved!");
        engine::Color expected = c.type == NotificationType::Info      ? toast.infoColor
                                 : c.type == NotificationType::Warning ? toast.warningColor
                                                                       : toast.errorColor;
        EXPECT_EQ(PanelColor(), expected);
        auto* rect = toast.object().GetComponent<engine::RectTransform>();
        EXPECT_EQ(rect->anchorMin, c.anchor);
        EXPECT_EQ(rect->anchorMax, c.anchor);
        EXPECT_EQ(rect->anchoredPosition, c.anchoredPosition);
        // Checks the laid-out rectangle as well as the settings: its centre is measured from the
        // edge the toast is anchored to. On a canvas of height H, Top with -150 puts the centre at
        // H - 150, so canvasHeight - centreY gives 150; Bottom gives centreY = 100 directly.
        float canvasHeight =
            engine::RectTransform::ContentFrameOf(*runtime->Find("Canvas")).rect.size().y;
        float centreY = (rect->canvasRect().min().y + rect->canvasRect().max().y) / 2.0f;
        EXPECT_NEAR(c.position == NotificationPosition::Top ? canvasHeight - centreY : centreY,
                    c.position == NotificationPosition::Top ? 150.0f : 100.0f, 0.5f);
        EXPECT_TRUE(Shown());
    }
    // Three calls on the same scene leave one object: a later toast takes over from the earlier
    // one.
    EXPECT_EQ(runtime->FindObjectsOfType<TSL_NotificationToast>().size(), 1u) << "one toast";
}

TEST_F(NotificationSystemTest, ToastHidesAfterTwoSecondsOfRealTimeWhileThePauseHoldsGameTime) {
    runtime->time().SetTimeScale(0.0);
    NotificationSystem::ShowToast("First", NotificationType::Info, NotificationPosition::Top);
    Run(1.0);
    NotificationSystem::ShowToast("Second", NotificationType::Error, NotificationPosition::Bottom);
    EXPECT_EQ(Text(), "Second") << "the second replaces the first at once";
    EXPECT_EQ(PanelColor(), Toast().errorColor);
    // The first toast would have ended at 2.0 s; the second began at 1.0 s, so at 2.9 s only a
    // timer started anew by the second call keeps it up.
    Run(1.9);
    EXPECT_TRUE(Shown()) << "the second toast gets its own full two seconds";
    // Completes the two seconds (1.9 + 0.1), then allows for the fade and 0.05 s of slack for
    // whole frames.
    Run(0.1 + Toast().fadeTime + 0.05);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(runtime->time().time(), 0.0);
}

TEST_F(NotificationSystemTest, ToastGoesWithItsSceneAndIsMadeAgainOnTheNext) {
    NotificationSystem::ShowToast("One", NotificationType::Info, NotificationPosition::Top);
    ASSERT_TRUE(runtime->sceneManager().LoadSceneNow("Menu"));
    runtime->Step();
    EXPECT_EQ(TSL_NotificationToast::Instance(), nullptr);
    NotificationSystem::ShowToast("Two", NotificationType::Info, NotificationPosition::Top);
    EXPECT_EQ(Text(), "Two");
    // The line is logged when a toast is built, so 2 means the second call built a new one.
    EXPECT_EQ(log->Count("Tessel: Notification Toast Loaded"), 2u);
}

TEST(NotificationSystem, MissingTemplateIsLoggedWithItsPath) {
    test::KitFolder folder;
    auto runtime = folder.Start();
    engine::LogCapture capture;
    NotificationSystem::ShowToast("lost", NotificationType::Info, NotificationPosition::Top);
    EXPECT_TRUE(capture.Contains(
        "Tessel: Notification toast template not found at path: Prefabs/NotificationToast"));
    EXPECT_EQ(TSL_NotificationToast::Instance(), nullptr);
}

}  // namespace
}  // namespace tessel
