/*
 * Checks which notifications the sandbox consent client sends, and in what order, for the region
 * and settings in the sandbox config. A test sets the config, calls Start, which subscribes and
 * opens the client, and then answers the form by tapping its buttons. Every notification is
 * written down as a short text in one list, so a single comparison covers content, order and the
 * absence of extra ones. Config changes have to come before Start, since loading the form already
 * depends on them.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "sdk/cmp/ChoiceCmp.h"
#include "sdk/cmp/SandboxChoiceCmp.h"
#include "tests/sdk/SandboxTestRuntime.h"

namespace sdk::cmp {
namespace {

using test::Calls;

// Well formed, so that loading gets past the code check; a test below passes a malformed one.
constexpr const char* kPublisherCode = "p-Qr7TbLw2-NzKm";

// Starts the consent client, recording its notifications from then on.
class SandboxChoiceCmpTest : public ::testing::Test {
protected:
    // Subscribes before StartChoice, so that no notification of the load is missed, and then runs
    // half a second for the load to finish. It has to be called again after a restart, to
    // subscribe to the new launch.
    void Start(const std::string& code = kPublisherCode) {
        ChoiceCmp& cmp = ChoiceCmp::Get();
        cmp.OnFormLoaded.Add([this](PingResult ping) {
            calls.push_back(fmt::format("loaded gdpr={} {}", ping.gdprApplies, ping.displayStatus));
        });
        cmp.OnLoadError.Add([this](std::string error) { calls.push_back("error " + error); });
        cmp.OnFormShown.Add([this] { calls.push_back("shown"); });
        cmp.OnIABVendorConsent.Add([this](TCData tc) {
            // Kept in full for the tests that look into the consent itself; the list only notes
            // that it arrived.
            tcData = tc;
            calls.push_back("iab");
        });
        cmp.OnNonIABVendorConsent.Add([this](NonIABData) { calls.push_back("non-iab"); });
        cmp.OnAdditionalConsent.Add([this](ACData) { calls.push_back("additional"); });
        cmp.OnCCPAConsent.Add(
            [this](std::string usPrivacy) { calls.push_back("ccpa " + usPrivacy); });
        cmp.StartChoice(code, false);
        run.Seconds(0.5);
    }

    // Its constructor starts the runtime, so the sandbox config can be changed before Start is
    // called.
    test::SandboxRun run;
    Calls calls;
    TCData tcData;
};

TEST_F(SandboxChoiceCmpTest, OutsideTheGdprTheFormLoadsHiddenAndAsksNothing) {
    run.config().cmp.gdprApplies = false;
    Start();
    EXPECT_EQ(calls, Calls{"loaded gdpr=false hidden"});
    EXPECT_FALSE(run.Find("SandboxConsentForm"));
}

TEST_F(SandboxChoiceCmpTest, AFirstRunInTheGdprShowsTheFormAndReportsTheAnswer) {
    Start();
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ(calls, (Calls{"loaded gdpr=true visible", "shown"}));
    ASSERT_TRUE(run.Tap("SandboxConsentForm/Panel/Accept"));
    EXPECT_EQ(calls.size(), 2u) << "the answer arrives on a later frame";
    run.Frames(2);
    EXPECT_EQ(calls, (Calls{"loaded gdpr=true visible", "shown", "iab", "non-iab", "additional"}));
    EXPECT_TRUE(tcData.gdprApplies);
    // A missing entry makes at() throw, so the test fails if the purpose is not reported at all.
    EXPECT_TRUE(tcData.purposeConsents.at(1));
    EXPECT_FALSE(tcData.tcString.empty());
    EXPECT_EQ(ChoiceCmp::Get().GetTCString(), tcData.tcString);
    EXPECT_FALSE(run.Find("SandboxConsentForm"));
}

TEST_F(SandboxChoiceCmpTest, AnAnsweredPlayerIsNotAskedAgainOnTheNextLaunch) {
    Start();
    ASSERT_TRUE(run.Tap("SandboxConsentForm/Panel/Reject"));
    run.Frames(2);
    std::string rejected = ChoiceCmp::Get().GetTCString();
    EXPECT_FALSE(tcData.purposeConsents.at(1));
    // Restart keeps the data folder, which is how the answer reaches the second launch.
    run.Restart();
    calls.clear();
    Start();
    // The GDPR still applies; the form stays hidden only because an answer is already stored.
    EXPECT_EQ(calls, Calls{"loaded gdpr=true hidden"});
    EXPECT_FALSE(run.Find("SandboxConsentForm"));
    EXPECT_EQ(ChoiceCmp::Get().GetTCString(), rejected);
}

TEST_F(SandboxChoiceCmpTest, AFormThatCannotLoadReportsItsErrorAndNothingElse) {
    // A load error takes the place of the loaded notification, and no form follows it.
    run.config().cmp.loadError = "Network unreachable";
    Start();
    EXPECT_EQ(calls, Calls{"error Network unreachable"});
}

TEST_F(SandboxChoiceCmpTest, AMalformedPublisherCodeIsALoadError) {
    Start("p-short");
    EXPECT_EQ(calls, Calls{"error Invalid publisher code."});
}

// Each round restarts on the same data folder. From the second round on, an answer is already
// stored and the form would stay hidden, which is why it is forced open before the tap.
TEST_F(SandboxChoiceCmpTest, TheAnswerReportsTheNotificationsTheRegionAndConfigCallFor) {
    struct Case {
        bool nonIab;
        bool additional;
        bool ccpa;
        Calls afterAnswer;
    };
    // The flags are non-IAB consent, additional consent and CCPA, in that order. The third row,
    // for example, leaves out "non-iab" and ends with the privacy string.
    const Case cases[] = {
        {true, true, false, {"iab", "non-iab", "additional"}},
        {false, false, false, {"iab"}},
        {false, true, true, {"iab", "additional", "ccpa 1YNN"}},
    };
    for (const Case& c : cases) {
        calls.clear();
        run.Restart();
        run.config().cmp.nonIabConsent = c.nonIab;
        run.config().cmp.additionalConsent = c.additional;
        run.config().cmp.ccpaApplies = c.ccpa;
        Start();
        ChoiceCmp::Get().ForceDisplayUI();
        run.Frames(1);
        // Drops what loading and showing the form reported, leaving only the notifications of the
        // answer.
        calls.clear();
        ASSERT_TRUE(run.Tap("SandboxConsentForm/Panel/Accept"));
        run.Frames(2);
        EXPECT_EQ(calls, c.afterAnswer);
    }
}

TEST_F(SandboxChoiceCmpTest, AUsPrivacyRegionReportsItsStringWhenTheFormLoads) {
    run.config().cmp.gdprApplies = false;
    run.config().cmp.ccpaApplies = true;
    Start();
    // No answer is needed here: outside the GDPR the string follows straight after the load.
    EXPECT_EQ(calls, (Calls{"loaded gdpr=false hidden", "ccpa 1YNN"}));
}

TEST_F(SandboxChoiceCmpTest, ForcingTheFormShowsItAgainAfterAnAnswer) {
    Start();
    ASSERT_TRUE(run.Tap("SandboxConsentForm/Panel/Accept"));
    run.Frames(2);
    calls.clear();
    ChoiceCmp::Get().ForceDisplayUI();
    run.Frames(1);
    EXPECT_EQ(calls, Calls{"shown"});
    EXPECT_TRUE(run.Showing("SandboxConsentForm/Panel/Reject"));
}

}  // namespace
}  // namespace sdk::cmp
