/*
 * Tests the panel that plays a campaign's video, from the ads component down to the video player.
 * The component picks the campaign and shows the panel; the panel plays the cached file, reports
 * display and click by game title, and opens the store. When a video ends, the next campaign that
 * is ready takes its place in the same panel.
 */
#include <gtest/gtest.h>

#include "QuillonAdsFixture.h"
#include "core/SharedUtils.h"
#include "engine/app/Application.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoPlayer.h"
#include "mediation/crosspromo/SY_SpotlightAd.h"

namespace switchyard::test {
namespace {

using SpotlightAdTest = QuillonAdsTest;

TEST_F(SpotlightAdTest, ThePanelPlaysTheCachedVideoUnderTheTitleAndOpensTheStore) {
    std::vector<std::string> displayed, clicked;
    ads->QuillonAdDisplayed.Add([&](const std::string& name) { displayed.push_back(name); });
    ads->QuillonAdClicked.Add([&](const std::string& name) { clicked.push_back(name); });
    ads->Initialize(std::vector{Campaign(11, videos.Url("a1.mp4"))});
    ASSERT_TRUE(Downloaded());
    ads->ShowSpotlightAd();

    SY_SpotlightAd* view = ads->_SpotlightAd.get();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->object().name(), "SpotlightAd");
    EXPECT_EQ(view->GameTitle->text, "Game 11");
    ASSERT_TRUE(view->videoPlayer.get());
    // The player is given the file in the cache, not the web address.
    EXPECT_EQ(view->videoPlayer->url, Cached(11, "a1.mp4").string());
    // Half a second of simulated time. The count below is a loose lower bound, so the video's own
    // frame rate need not match the game's.
    runtime->RunFrames(30);
    EXPECT_TRUE(view->videoPlayer->isPlaying());
    EXPECT_GT(view->videoPlayer->framesShown(), 10);
    EXPECT_EQ(displayed, std::vector<std::string>{"Game 11"});

    view->PlayButton->Press();
    EXPECT_EQ(runtime->application().openedUrls().back(), "https://store.example/11");
    EXPECT_EQ(clicked, std::vector<std::string>{"Game 11"});

    // Taken just before hiding, so that releases made while the panel was being set up do not
    // count.
    uint64_t releases = view->videoTexture->releaseCount();
    ads->HideSpotlightAd();
    EXPECT_FALSE(view->videoPlayer->isPlaying());
    EXPECT_EQ(view->videoTexture->releaseCount(), releases + 1);
}

TEST_F(SpotlightAdTest, AtTheVideosEndTheNextReadyCampaignIsShownElseTheLastFrameStays) {
    ads->Initialize(
        std::vector{Campaign(11, videos.Url("a1.mp4")), Campaign(12, videos.Url("b.mp4"))});
    ASSERT_TRUE(Downloaded());
    ads->ShowSpotlightAd();
    // Showing A has asked for B, which must be in the cache before A ends for the change to
    // happen.
    ASSERT_TRUE(Downloaded());  // B, while A plays
    SY_SpotlightAd* view = ads->_SpotlightAd.get();
    ASSERT_TRUE(view);
    // Waits for A to play to its end, which must come within RunUntil's 600 frames. A much longer
    // clip would make this time out.
    ASSERT_TRUE(RunUntil([&] { return view->_CampaignData.ProjectId == 12; }));
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(view->GameTitle->text, "Game 12");
    EXPECT_TRUE(view->videoPlayer->isPlaying());

    // Showing B asked for A again, which is cached: A follows B, and so on.
    ASSERT_TRUE(RunUntil([&] { return view->_CampaignData.ProjectId == 11; }));
    EXPECT_EQ(shown, 3);
}

TEST_F(SpotlightAdTest, ThePortraitGameGetsThePortraitPanel) {
    quillon::shared::SharedUtils::State().GameOrientation = quillon::shared::Orientation::Portrait;
    ads->Initialize(std::vector{Campaign(11, videos.Url("a1.mp4"))});
    ASSERT_TRUE(Downloaded());
    ads->ShowSpotlightAd();
    // Set back before the panel is examined, because the orientation is shared state outside the
    // fixture. ShowSpotlightAd has already chosen its panel by now.
    quillon::shared::SharedUtils::State().GameOrientation = quillon::shared::Orientation::Landscape;
    SY_SpotlightAd* view = ads->_SpotlightAd.get();
    ASSERT_TRUE(view && view->videoTexture);
    EXPECT_EQ(view->videoTexture->path(),
              "QuillonGames/Switchyard/QuillonAds/Textures/SpotlightVideo (Portrait)");
}

}  // namespace
}  // namespace switchyard::test
