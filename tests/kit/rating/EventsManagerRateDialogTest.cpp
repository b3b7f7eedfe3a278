/*
 * Presses the rate dialog's buttons and checks that their design events reach the analytics client
 * once the mediation core has started. The first dialog is closed before the core exists and must
 * send nothing; then the core is created, initialised and given five seconds, and a second dialog
 * is taken through the rating and feedback panels. Its events are compared by name and order.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/RegisterTypes.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "kit/RegisterTypes.h"
#include "kit/rating/RateSystem.h"
#include "mediation/RegisterTypes.h"
#include "mediation/Switchyard.h"
#include "sdk/gameanalytics/SandboxGameAnalytics.h"
#include "tests/sdk/SandboxTestRuntime.h"

namespace tessel {
namespace {

// The rate dialog of the shipped content over a started mediation core: what its buttons send
// reaches the analytics client through the events facade.
class EventsManagerRateDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        quillon::shared::RegisterTypes(run.runtime->types());
        switchyard::RegisterTypes(run.runtime->types());
        RegisterTypes(run.runtime->types());
        run.config().cmp.gdprApplies = false;
    }
    // The design events the client accepted, in order.
    std::vector<std::string> DesignEvents() {
        std::vector<std::string> names;
        for (const auto& event : run.sandbox().analytics().events())
            if (event.kind == "design") names.push_back(event.arguments.front());
        return names;
    }

    sdk::test::SandboxRun run;
};

TEST_F(EventsManagerRateDialogTest, TheDialogsButtonsSendTheirDesignEventsOnceTheCoreHasStarted) {
    RateSystem::ShowRatePopup();
    ASSERT_TRUE(run.Tap("RateDialog/RatingPanel/CloseRate"));
    EXPECT_TRUE(DesignEvents().empty()) << "dropped before start-up";

    auto& core = run.runtime->CreateObject(switchyard::Switchyard::kObjectName)
                     .AddComponent<switchyard::Switchyard>();
    core.Initialize(std::nullopt, std::nullopt);
    run.Seconds(5.0);
    ASSERT_TRUE(core.IsInitialized());
    // Marks where the dialog's own events begin, since start-up may have sent design events too.
    size_t before = DesignEvents().size();

    RateSystem::ShowRatePopup();
    ASSERT_TRUE(run.Tap("RateDialog/RatingPanel/SubmitRating"));  // no stars: the feedback form
    ASSERT_TRUE(run.Tap("RateDialog/FeedbackPanel/CloseFeedback"));
    std::vector<std::string> all = DesignEvents();
    std::vector<std::string> sent(all.begin() + static_cast<long>(before), all.end());
    // The single SubmitRating press sends the three in the middle: the rating panel closes, the
    // feedback form opens, and after that the submission is reported. The names are compared as
    // sent, letter for letter.
    EXPECT_EQ(sent, (std::vector<std::string>{"rateus_open", "rateus_close", "feedback_open",
                                              "rateus_submited", "feedback_close"}));
}

}  // namespace
}  // namespace tessel
