/*
 * Checks that game events sent through the facade reach analytics only once the mediation core has
 * started. One table of calls serves both tests: before start-up each call must leave a single log
 * line and send nothing, and afterwards each must send a single design event. The sandbox client
 * records what it accepts, and the tests compare only the events added since a remembered count.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "mediation/analytics/EventsManager.h"
#include "mediation/analytics/SY_GameAnalytics.h"
#include "sdk/gameanalytics/SandboxGameAnalytics.h"
#include "tests/mediation/SY_PrivacyConsentRun.h"

namespace switchyard {
namespace {

using sdk::gameanalytics::RecordedEvent;
using Events = std::vector<RecordedEvent>;

struct FacadeCall {
    const char* name;
    void (*call)();
    const char* sent;  // the design event once the core has started
};

// The three progression calls all expect plain level_1, so the event sent does not tell a start
// from a completion or a failure. Mixed-case input such as RateUs_Open is there to prove the
// lowering.
const std::vector<FacadeCall>& FacadeCalls() {
    static const std::vector<FacadeCall> calls = {
        {"PlayButtonEvent", [] { EventsManager::PlayButtonEvent(); }, "play_btn"},
        {"ShopOpenEvent", [] { EventsManager::ShopOpenEvent(); }, "shop_open"},
        {"ShopExitEvent", [] { EventsManager::ShopExitEvent(); }, "shop_exit"},
        {"GenericDesignEvent", [] { EventsManager::GenericDesignEvent("RateUs_Open"); },
         "rateus_open"},
        {"GenericProgressionStart", [] { EventsManager::GenericProgressionStart("Level_1"); },
         "level_1"},
        {"GenericProgressionComplete", [] { EventsManager::GenericProgressionComplete("Level_1"); },
         "level_1"},
        {"GenericProgressionFail", [] { EventsManager::GenericProgressionFail("Level_1"); },
         "level_1"},
    };
    return calls;
}

// Every facade call writes this one line and nothing else.
void ExpectEachCallWritesOnly(const std::string& message, engine::LogLevel level) {
    for (const FacadeCall& c : FacadeCalls()) {
        SCOPED_TRACE(c.name);
        engine::LogCapture capture;
        c.call();
        auto lines = capture.Lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].message, message);
        EXPECT_EQ(lines[0].level, level);
    }
}

class EventsManagerTest : public ::testing::Test {
protected:
    sdk::gameanalytics::SandboxGameAnalytics& client() { return run.sandbox().analytics(); }
    // The events the client accepted since `from`.
    Events SentSince(size_t from) {
        // Copies the tail of the record, so the result stays valid as more events arrive. The
        // start must not exceed the current event count.
        return Events(client().events().begin() + static_cast<long>(from), client().events().end());
    }

    test::MediationSandboxRun run;
};

TEST_F(EventsManagerTest, EventsBeforeStartUpAreDroppedAfterTheAvailabilityLine) {
    // No core: the line comes from the mediation side, as information.
    ExpectEachCallWritesOnly("Switchyard: Instance Not Available !", engine::LogLevel::Info);

    // A core still waiting for consent, even with analytics already running: the kit's
    // warning, and the client hears nothing.
    run.config().cmp.gdprApplies = true;
    Switchyard& core = run.CreateCore();
    core.Initialize(std::nullopt, std::nullopt);
    // Analytics is started by hand so that an empty result proves the facade held the events back,
    // not that the client was not yet running.
    core.object().AddComponent<SY_GameAnalytics>().Initialize();
    run.Seconds(1.0);
    ASSERT_FALSE(core.IsInitialized());
    // Counted after analytics has started, so anything recorded during start-up is left out of the
    // comparison.
    size_t before = client().events().size();
    ExpectEachCallWritesOnly("Tessel: Instance Not Available !", engine::LogLevel::Warning);
    EXPECT_EQ(SentSince(before), Events{});
    EXPECT_FALSE(EventsManager::IsSYAvailable());
}

TEST_F(EventsManagerTest, AfterStartUpEachCallReachesAnalyticsInLowerCase) {
    run.config().cmp.gdprApplies = false;
    Switchyard& core = run.CreateCore();
    core.Initialize(std::nullopt, std::nullopt);
    // With no GDPR consent to wait for, five seconds are enough for the core to finish starting;
    // the assertions below stop the test if it has not.
    run.Seconds(5.0);
    ASSERT_TRUE(core.IsInitialized());
    ASSERT_TRUE(EventsManager::IsSYAvailable());
    for (const FacadeCall& c : FacadeCalls()) {
        SCOPED_TRACE(c.name);
        size_t before = client().events().size();
        c.call();
        // The whole list is compared, so a duplicate or an extra event fails as surely as a
        // missing one.
        EXPECT_EQ(SentSince(before), (Events{{"design", {c.sent}}}));
    }
}

}  // namespace
}  // namespace switchyard
