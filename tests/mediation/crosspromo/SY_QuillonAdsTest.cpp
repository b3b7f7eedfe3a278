/*
 * Checks how the ads component keeps its campaign file and its video cache in step with the
 * campaigns it is given. Initialize compares the new list with the local file, cleans up the cache
 * and asks for the first video; showing an ad moves the rotation on and asks for the next. The
 * tests follow that path on a first launch, on a relaunch over a filled cache, offline, and with
 * downloads that fail or are refused. Many checks stand directly after Initialize, before a frame
 * is stepped, and so also fix what has to happen at once instead of during a download.
 */
#include <gtest/gtest.h>

#include "QuillonAdsFixture.h"
#include "engine/scene/SceneManager.h"

namespace switchyard::test {
namespace {

TEST_F(QuillonAdsTest, FirstLaunchWritesTheCampaignsAndDownloadsAThenB) {
    ads->Initialize(
        std::vector{Campaign(11, videos.Url("a1.mp4")), Campaign(12, videos.Url("b.mp4"))});
    // No frame has run yet: Initialize itself writes the file, before a video has arrived.
    ASSERT_EQ(LocalFile().size(), 2u);
    EXPECT_TRUE(log.Contains("not found. Creating new file for campaigns data."));
    ASSERT_TRUE(Downloaded());
    EXPECT_EQ(ReadBytes(Cached(11, "a1.mp4")), videos.clip);
    // Only one video is fetched ahead. B has to wait until A is shown.
    EXPECT_FALSE(fs::exists(Cached(12, "b.mp4")));
    EXPECT_TRUE(ads->IsSpotlightAdAvailable());
    EXPECT_EQ(loaded, 1);
    // After the download the entry holds the path of the cached file in place of the web address
    // it came with.
    EXPECT_EQ(LocalFile()[0].VideoURL, Cached(11, "a1.mp4").string());

    ads->ShowSpotlightAd();
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(ads->isSpotlightAdActive);
    EXPECT_EQ(ads->spotlightIndex, 1) << "showing A moves on to B";
    ASSERT_TRUE(Downloaded());
    EXPECT_TRUE(fs::exists(Cached(12, "b.mp4")));
    // One request each: showing A did not fetch it a second time.
    EXPECT_EQ(videos.Hits("a1.mp4"), 1);
    EXPECT_EQ(videos.Hits("b.mp4"), 1);
}

// Starts each test as a second launch, with both videos cached and both campaigns on file. The
// server is the same one as in the first run, so its counts already stand at 1 for a1.mp4 and
// b.mp4; a count still at 1 later means that the cache was used.
class QuillonAdsRelaunch : public QuillonAdsTest {
protected:
    // First run: both videos downloaded and the file records them.
    void SetUp() override {
        ads->Initialize(
            std::vector{Campaign(11, videos.Url("a1.mp4")), Campaign(12, videos.Url("b.mp4"))});
        ASSERT_TRUE(Downloaded());
        // Showing A is what asks for B, so without this step only A would be in the cache.
        ads->ShowSpotlightAd();
        ASSERT_TRUE(Downloaded());
        ASSERT_TRUE(fs::exists(Cached(12, "b.mp4")));
        Launch();
    }
};

TEST_F(QuillonAdsRelaunch, AChangedVideoAddressDeletesTheOldVideoAndFetchesTheNewOne) {
    ads->Initialize(
        std::vector{Campaign(11, videos.Url("a2.mp4")), Campaign(12, videos.Url("b.mp4"))});
    // The old file goes during Initialize, before its replacement has been fetched.
    EXPECT_FALSE(fs::exists(Cached(11, "a1.mp4")));
    EXPECT_TRUE(log.Contains("Deleting old video file: " + Cached(11, "a1.mp4").string()));
    ASSERT_TRUE(Downloaded());
    EXPECT_TRUE(fs::exists(Cached(11, "a2.mp4")));
    // The new list gave B's web address, yet the entry keeps the local path because the file name
    // is unchanged.
    EXPECT_EQ(LocalFile()[1].VideoURL, Cached(12, "b.mp4").string()) << "B stays cached";
}

TEST_F(QuillonAdsRelaunch, ADroppedCampaignLosesItsFolderAndItsEntry) {
    ads->Initialize(std::vector{Campaign(11, videos.Url("a1.mp4"))});
    // Campaign 12 is absent from the new list, so its whole cache folder is removed, not just the
    // video in it.
    EXPECT_FALSE(fs::exists(data / "quillonads/12"));
    EXPECT_TRUE(log.Contains("Deleted obsolete directory: "));
    ASSERT_EQ(LocalFile().size(), 1u);
    EXPECT_EQ(LocalFile()[0].ProjectId, 11);
}

TEST_F(QuillonAdsRelaunch, AStoreAddressChangeKeepsTheCachedVideo) {
    ads->Initialize(std::vector{Campaign(11, videos.Url("a1.mp4"), "https://store.example/new"),
                                Campaign(12, videos.Url("b.mp4"))});
    EXPECT_TRUE(ads->IsSpotlightAdAvailable()) << "ready at once, from the cache";
    // Still the single request of the first run.
    EXPECT_EQ(videos.Hits("a1.mp4"), 1);
    EXPECT_EQ(LocalFile()[0].DownloadURL, "https://store.example/new");
    // The two addresses of an entry are updated independently: the store address is taken over,
    // while the video entry goes on pointing at the cached file.
    EXPECT_EQ(LocalFile()[0].VideoURL, Cached(11, "a1.mp4").string());
}

TEST_F(QuillonAdsRelaunch, AnOfflineLaunchStaysUninitialisedThoughVideosAreCached) {
    // An empty optional stands for a launch that got no campaign list. The request and the show
    // that follow must then do nothing, and the cached files must stay for a later launch.
    ads->Initialize(std::nullopt);
    ads->RequestSpotlightAd();
    ads->ShowSpotlightAd();
    EXPECT_FALSE(ads->isInitialized);
    EXPECT_FALSE(ads->IsSpotlightAdAvailable());
    EXPECT_EQ(shown, 0);
    EXPECT_TRUE(fs::exists(Cached(11, "a1.mp4")));
}

TEST_F(QuillonAdsRelaunch, AnUnreadableCampaignFileCountsAsNoLocalData) {
    // Cuts the JSON off in the middle of a value. The stream is a temporary, closed at the end of
    // the statement, so the text is on disk before Initialize reads it.
    std::ofstream(data / "CampaignsData.json", std::ios::trunc) << "{\"CampaignData\": [tru";
    ads->Initialize(std::vector{Campaign(11, videos.Url("a1.mp4"))});
    EXPECT_TRUE(log.Contains("Cannot read "));
    ASSERT_EQ(LocalFile().size(), 1u);
    // With no readable entry to compare against, the campaign is stored as it came, web address
    // included. Availability depends on the file in the campaign's folder, not on this entry.
    EXPECT_EQ(LocalFile()[0].VideoURL, videos.Url("a1.mp4"));
    EXPECT_TRUE(ads->IsSpotlightAdAvailable()) << "the video of that name is still cached";
}

// A hand-edited campaign file may point anywhere; only the campaign's cache is cleaned.
TEST_F(QuillonAdsRelaunch, UpdatingNeverDeletesAFileOutsideTheCache) {
    fs::path precious = data / "precious.mp4";
    std::ofstream(precious) << "keep me";
    std::vector<CampaignData> local = LocalFile();
    // Makes the file outside the cache look like campaign 11's old video. The change to a2.mp4
    // below would normally have the old video deleted.
    local[0].VideoURL = precious.string();
    SY_QuillonAds::CampaignDataList list{local};
    std::ofstream(data / "CampaignsData.json", std::ios::trunc)
        << quillon::shared::JsonHelper::WriteRecord(list).dump(4);

    ads->Initialize(
        std::vector{Campaign(11, videos.Url("a2.mp4")), Campaign(12, videos.Url("b.mp4"))});
    EXPECT_TRUE(fs::exists(precious));
    // The entry still moves on to the new address, although the old file was left alone.
    EXPECT_EQ(LocalFile()[0].VideoURL, videos.Url("a2.mp4"));
}

TEST_F(QuillonAdsTest, LeavingTheMainMenuHidesTheShowingPanel) {
    ads->Initialize(std::vector{Campaign(11, videos.Url("a1.mp4"))});
    ASSERT_TRUE(Downloaded());
    ads->ShowSpotlightAd();
    ASSERT_TRUE(ads->SpotlightPrefab.get() && ads->SpotlightPrefab->activeSelf());
    // The event is raised by hand with the name of the scene being left, so no scene is really
    // loaded; the current one merely fills the second argument.
    engine::Scene& next = *runtime->scenes().front();
    runtime->sceneManager().activeSceneChanged.Raise("LevelSelection", next);
    EXPECT_EQ(hidden, 0) << "only the main menu's panel is hidden";
    runtime->sceneManager().activeSceneChanged.Raise("MainMenu", next);
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(ads->isSpotlightAdActive);
    EXPECT_FALSE(ads->SpotlightPrefab->activeSelf());
}

TEST_F(QuillonAdsTest, ASecondRequestDuringADownloadOnlyMovesTheRotation) {
    ads->Initialize(std::vector{Campaign(11, videos.Url("a1.mp4")),
                                Campaign(12, videos.Url("b.mp4")),
                                Campaign(13, videos.Url("c.mp4"))});
    ASSERT_TRUE(ads->isSpotlightRequestInQueue);
    ads->RequestSpotlightAd();
    ads->RequestSpotlightAd();
    // The index goes from 0 to 1 to 2 while the download of a1.mp4 carries on undisturbed.
    EXPECT_EQ(ads->spotlightIndex, 2);
    EXPECT_EQ(log.Count("Spotlight Ad request is already in queue."), 2u);
    ASSERT_TRUE(Downloaded());
    EXPECT_EQ(videos.Hits("a1.mp4"), 1);
    EXPECT_EQ(videos.Hits("b.mp4") + videos.Hits("c.mp4"), 0);
}

// A failed transfer must leave nothing a later request could take for the video, and must not
// block every later request of the run.
TEST_F(QuillonAdsTest, AFailedOrBrokenDownloadLeavesNoVideoAndAllowsTheNextRequest) {
    // Two kinds of failure: a1.mp4 is answered with status 500, while b.mp4 begins normally and
    // stops after half its bytes.
    videos.Fail("a1.mp4");
    videos.Break("b.mp4");
    ads->Initialize(
        std::vector{Campaign(11, videos.Url("a1.mp4")), Campaign(12, videos.Url("b.mp4"))});
    // Passes although the download failed, which shows that a failure takes the request out of the
    // queue.
    ASSERT_TRUE(Downloaded());
    EXPECT_TRUE(log.Contains("Error while downloading video file: "));
    EXPECT_FALSE(ads->IsSpotlightAdAvailable());
    EXPECT_FALSE(fs::exists(Cached(11, "a1.mp4")));

    ads->RequestSpotlightAd();
    // The call only queues the request; the transfer starts in a later frame.
    EXPECT_EQ(videos.Hits("b.mp4"), 0) << "not sent yet";
    ASSERT_TRUE(Downloaded());
    EXPECT_EQ(videos.Hits("b.mp4"), 1);
    EXPECT_FALSE(ads->IsSpotlightAdAvailable());
    // Half of the clip did arrive, but nothing may be left under the video's name.
    EXPECT_FALSE(fs::exists(Cached(12, "b.mp4")));
    EXPECT_EQ(loaded, 0);
}

TEST_F(QuillonAdsTest, HostileOrRelativeVideoAddressesAreRefusedWithoutAFileOutsideTheCache) {
    const std::vector<std::string> addresses = {videos.Url("..%2F..%2Fescaped.mp4"),
                                                videos.Url("%2e%2e"),
                                                videos.Url("..%5Cescaped.mp4"),
                                                videos.Url("C:escaped.mp4"),
                                                videos.Url(""),
                                                "files/relative.mp4",
                                                "/absolute/escaped.mp4",
                                                "file:///tmp/escaped.mp4"};
    for (const std::string& address : addresses) {
        SCOPED_TRACE(address);
        // The log runs on across launches. Without clearing it, the error line of an earlier
        // address would satisfy the check below.
        log.Clear();
        Launch();
        // Each address has to meet a first launch. Otherwise campaign 11's entry from the round
        // before would be compared with it.
        fs::remove(data / "CampaignsData.json");
        ads->Initialize(std::vector{Campaign(11, address)});
        ASSERT_TRUE(Downloaded());
        EXPECT_TRUE(log.Contains("Error while downloading video file: "));
        EXPECT_FALSE(ads->IsSpotlightAdAvailable());
    }
    // The cache folder may never have been created, and the iterator throws on a folder that does
    // not exist. Empty campaign folders are allowed, files are not.
    if (fs::exists(data / "quillonads")) {
        for (const fs::directory_entry& entry :
             fs::recursive_directory_iterator(data / "quillonads"))
            EXPECT_TRUE(entry.is_directory()) << entry.path();
    }
    // From the campaign's folder quillonads/11, two steps up lead to the data folder, where the
    // first address would have landed. The next check looks one level higher still.
    EXPECT_FALSE(fs::exists(data / "escaped.mp4"));
    EXPECT_FALSE(fs::exists(data.parent_path() / "escaped.mp4"));
}

// The name is taken from the last path segment, without query or fragment, and then
// percent-decoded. An empty result means refusal. Decoding comes before the check, so "..%2Fx.mp4"
// is refused for the slash it turns into, as are an encoded backslash, an encoded colon and an
// encoded "..".
TEST(SY_QuillonAds, FileNamesComeFromTheLastSegmentDecodedOrAreRefused) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"http://h/files/a1.mp4", "a1.mp4"},
        {"https://h/v/My%20Game.mp4?token=1#t", "My Game.mp4"},
        {"/data/quillonads/11/a1.mp4", "a1.mp4"},
        {"http://h/files/..%2Fx.mp4", ""},
        {"http://h/files/%2E%2E", ""},
        {"http://h/files/a%5Cb.mp4", ""},
        {"http://h/files/c%3Ax.mp4", ""},
        {"http://h/files/", ""},
    };
    for (const auto& [path, name] : cases)
        EXPECT_EQ(SY_QuillonAds::GetFileName(path), name) << path;
    // Despite its name, the method answers true when both addresses end in the same file name and
    // false when the names differ. Folder and host play no part.
    EXPECT_TRUE(SY_QuillonAds::IsFileDifferent("/data/quillonads/11/a1.mp4", "http://h/x/a1.mp4"));
    EXPECT_FALSE(SY_QuillonAds::IsFileDifferent("/data/quillonads/11/a1.mp4", "http://h/x/a2.mp4"));
}

}  // namespace
}  // namespace switchyard::test
