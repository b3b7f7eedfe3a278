/*
 * Checks when share results reach their callbacks and which address a review request opens. The
 * tests change the service settings between calls, or swap in a desktop implementation through
 * Services, then read back the recorded calls, results and opened addresses.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/app/Application.h"
#include "engine/runtime/Runtime.h"
#include "engine/services/DesktopShareSheet.h"
#include "engine/services/DesktopStoreReview.h"
#include "engine/services/Services.h"
#include "engine/services/ShareSheet.h"
#include "engine/services/StoreReview.h"

namespace engine {
namespace {

TEST(ShareSheet, ResultArrivesOnALaterFrameAsTheSettingsSay) {
    Runtime runtime;
    Services& services = runtime.services();
    std::vector<ShareResult> results;
    services.share().Share("Game\n Get this game now", "https://example.com/game",
                           [&](ShareResult result) { results.push_back(result); });
    // Changed between the two calls: the first still reports Shared, so a result is settled when
    // Share is called, not when it is delivered.
    services.settings().headlessShareResult = ShareResult::Cancelled;
    services.share().Share("again", "", [&](ShareResult result) { results.push_back(result); });
    EXPECT_TRUE(results.empty());
    runtime.RunFrames(1);
    EXPECT_EQ(results, (std::vector{ShareResult::Shared, ShareResult::Cancelled}));
    // Further frames must not deliver a result a second time.
    runtime.RunFrames(2);
    EXPECT_EQ(results.size(), 2u);
    EXPECT_EQ(services.share().calls()[0].link, "https://example.com/game");
}

TEST(ShareSheet, DesktopWithoutAWindowReportsAFailedShare) {
    Runtime runtime;
    Services& services = runtime.services();
    services.SetShare(std::make_unique<DesktopShareSheet>(services));
    // Stays empty until the callback runs, so a callback that never came would not pass for
    // Failed.
    std::optional<ShareResult> result;
    services.share().Share("text", "link", [&](ShareResult r) { result = r; });
    runtime.RunFrames(1);
    EXPECT_EQ(result, ShareResult::Failed);
}

TEST(StoreReview, DesktopOpensTheStorePageOfTheApplication) {
    Runtime runtime;
    Services& services = runtime.services();
    services.SetReview(std::make_unique<DesktopStoreReview>(services));
    // With no store address set, the page is built from the application's id; the second request
    // uses the address set in between. Neither needs a frame to run.
    services.review().RequestReview();
    services.settings().storeUrl = "https://example.com/rate";
    services.review().RequestReview();
    EXPECT_EQ(
        runtime.application().openedUrls(),
        (std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.quillon.game",
                                  "https://example.com/rate"}));
    EXPECT_EQ(services.review().requestCount(), 2);
}

}  // namespace
}  // namespace engine
