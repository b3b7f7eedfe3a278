/*
 * Follows consent from the sandboxed form through its adapter to the facade, which stores the
 * state in the preferences and raises OnInitialized. The stored state and the signal are checked
 * separately because they can differ: the state is 0 from the start of the run, and the signal is
 * what lets the ad stack begin. Tests set the sandbox config before Start, then advance time or
 * tap the form. A restart keeps the data folder, so stored answers survive into the next launch.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "mediation/SYSettings.h"
#include "mediation/privacy/SY_InMobiChoice.h"
#include "mediation/privacy/SY_PrivacyConsent.h"
#include "sdk/cmp/SandboxChoiceCmp.h"
#include "sdk/gameanalytics/SandboxGameAnalytics.h"
#include "sdk/levelplay/SandboxIronSourceAgent.h"
#include "tests/mediation/SY_PrivacyConsentRun.h"

namespace switchyard {
namespace {

// Object path of the accept button, from the form's root down; Tap finds the button by these
// names.
constexpr const char* kConsentAccept = "SandboxConsentForm/Panel/Accept";

// The consent facade on the mediation object, counting its and its adapter's OnInitialized
// raises.
class SY_PrivacyConsentTest : public ::testing::Test {
protected:
    // Connects both listeners before the component exists, which works because OnInitialized is
    // reached through the class and not an instance. The counters go back to zero so that a second
    // call after Restart counts that launch alone.
    SY_PrivacyConsent& Start() {
        settled = 0;
        adapterSettled = 0;
        connection = engine::Connect(SY_PrivacyConsent::OnInitialized(), [this] { ++settled; });
        adapterConnection =
            engine::Connect(SY_InMobiChoice::OnInitialized(), [this] { ++adapterSettled; });
        SY_PrivacyConsent& consent = run.MediationObject().AddComponent<SY_PrivacyConsent>();
        consent.Initialize();
        return consent;
    }
    int ConsentState() {
        // The fallback of -1 tells a key that was never written from a stored 0.
        return run.runtime->prefs().GetInt(SY_PrivacyConsent::kConsentStateKey, -1);
    }

    test::MediationSandboxRun run;
    engine::ScopedConnection connection;
    engine::ScopedConnection adapterConnection;
    int settled = 0;
    int adapterSettled = 0;
};

// The component is added but Initialize is not called, so there is no adapter behind it. Each call
// must cope with that: the queries answer false and empty, and ShowConsent opens nothing.
TEST_F(SY_PrivacyConsentTest, WithoutAnAdapterNothingIsRequiredAndThereIsNoString) {
    SY_PrivacyConsent& consent = run.MediationObject().AddComponent<SY_PrivacyConsent>();
    EXPECT_FALSE(consent.IsConsentRequired());
    EXPECT_FALSE(consent.GetTCFString());
    consent.ShowConsent();
    run.Frames(2);
    EXPECT_FALSE(run.sandbox().cmp().formShowing());
}

TEST_F(SY_PrivacyConsentTest, OutsideTheGdprConsentSettlesAsSoonAsTheFormLoads) {
    run.config().cmp.gdprApplies = false;
    engine::LogCapture capture;
    SY_PrivacyConsent& consent = Start();
    // Read straight after Start with no frame run, so the 0 comes from Initialize itself. The 1
    // appears once the form has loaded and found that the GDPR does not apply.
    EXPECT_EQ(ConsentState(), 0) << "written before the client starts";
    EXPECT_EQ(settled, 0) << "the client answers on a later frame";
    run.Seconds(0.5);
    EXPECT_EQ(settled, 1);
    EXPECT_EQ(ConsentState(), 1);
    EXPECT_FALSE(consent.IsConsentRequired());
    EXPECT_FALSE(run.sandbox().cmp().formShowing());
    EXPECT_TRUE(capture.Contains("Switchyard: Initializing Privacy consent form !"));
    EXPECT_TRUE(
        capture.Contains("Switchyard: InMobi: Consent from loaded | cmpLoaded: true, "
                         "gdprApplies: false"));
    EXPECT_TRUE(
        capture.Contains("Switchyard: Privacy consent has been initialized current status is: 1"));
}

TEST_F(SY_PrivacyConsentTest, AFirstRunInTheGdprWaitsForTheAnswerAndSettlesOnce) {
    // All three kinds of consent are switched on so that one tap brings several answers, each a
    // chance to settle twice.
    run.config().cmp.gdprApplies = true;
    run.config().cmp.nonIabConsent = true;
    run.config().cmp.additionalConsent = true;
    engine::LogCapture capture;
    SY_PrivacyConsent& consent = Start();
    run.Seconds(5.0);
    EXPECT_EQ(settled, 0) << "nothing starts before the player answers";
    EXPECT_EQ(ConsentState(), 0);
    EXPECT_TRUE(consent.IsConsentRequired());
    EXPECT_TRUE(capture.Contains("Switchyard: InMobi: Consent from shown."));

    ASSERT_TRUE(run.Tap(kConsentAccept));
    run.Frames(3);
    // IAB, non-IAB and additional consent all arrived; the first settles, the others do not.
    EXPECT_EQ(settled, 1);
    // The adapter also raises its signal once, so the repeated answers are already stopped there
    // and not just in the facade.
    EXPECT_EQ(adapterSettled, 1);
    EXPECT_EQ(ConsentState(), 1);
    EXPECT_TRUE(capture.Contains("InMobi: Consent form received IAB Vendor consent."));
    EXPECT_TRUE(capture.Contains("InMobi: Consent form received Non-IAB Vendor consent."));
    EXPECT_TRUE(capture.Contains("InMobi: Consent form received additional consent."));
    EXPECT_EQ(capture.Count("Privacy consent has been initialized"), 1u);
    ASSERT_TRUE(consent.GetTCFString());
    EXPECT_EQ(*consent.GetTCFString(),
              run.runtime->prefs().GetString(sdk::cmp::SandboxChoiceCmp::kTCStringKey));
    // Equality with the stored string would also hold if both were empty, so content is checked
    // separately.
    EXPECT_FALSE(consent.GetTCFString()->empty());
}

TEST_F(SY_PrivacyConsentTest, APlayerWhoAnsweredBeforeIsNotAskedToWaitAgain) {
    run.config().cmp.gdprApplies = true;
    Start();
    run.Seconds(0.5);
    ASSERT_TRUE(run.Tap(kConsentAccept));
    run.Frames(3);
    ASSERT_EQ(settled, 1);

    // The data folder is kept, and with it the answer. The sandbox config is set again for the new
    // launch.
    run.Restart();
    run.config().cmp.gdprApplies = true;
    SY_PrivacyConsent& consent = Start();
    run.Seconds(0.5);
    // Start has reset the counter, so this 1 belongs to the second launch, which settles without a
    // tap.
    EXPECT_EQ(settled, 1);
    // Still true although the player has answered: it does not mean that a form is waiting.
    EXPECT_TRUE(consent.IsConsentRequired());
    EXPECT_FALSE(run.sandbox().cmp().formShowing());
}

TEST_F(SY_PrivacyConsentTest, ALoadErrorLeavesConsentUnsettledForTheRun) {
    run.config().cmp.gdprApplies = false;
    run.config().cmp.loadError = "The Internet connection appears to be offline.";
    engine::LogCapture capture;
    Start();
    // Ten seconds is far longer than a normal load needs here, so a delayed settle or a retry
    // within the run would show up.
    run.Seconds(10.0);
    EXPECT_EQ(settled, 0);
    EXPECT_EQ(ConsentState(), 0);
    auto lines = capture.Lines();
    // The line itself is needed, not just a match, because its level is checked too. The assert on
    // the end iterator must stay ahead of the dereference.
    auto error = std::find_if(lines.begin(), lines.end(), [](const engine::LogLine& line) {
        return line.message ==
               "Switchyard: InMobi: Consent from failed to load. Error: The "
               "Internet connection appears to be offline.";
    });
    ASSERT_NE(error, lines.end());
    EXPECT_EQ(error->level, engine::LogLevel::Error);

    // The next launch tries again.
    run.Restart();
    // No load error is set for this launch, so the form can load and consent settles.
    run.config().cmp.gdprApplies = false;
    Start();
    run.Seconds(0.5);
    EXPECT_EQ(settled, 1);
}

TEST_F(SY_PrivacyConsentTest, ALoadErrorKeepsTheWholeAdStackFromStarting) {
    // Outside the GDPR consent would settle without the player, so the load error alone is what
    // holds the stack back.
    run.config().cmp.gdprApplies = false;
    run.config().cmp.loadError = "offline";
    engine::LogCapture capture;
    Switchyard& core = run.CreateCore();
    core.Initialize(std::nullopt, std::nullopt);
    run.Seconds(10.0);
    EXPECT_FALSE(core.IsInitialized());
    EXPECT_FALSE(capture.Contains("Initializing Mediation !"));
    EXPECT_FALSE(run.sandbox().levelplay().initialized());
    EXPECT_FALSE(run.sandbox().analytics().IsInitialized());
}

TEST_F(SY_PrivacyConsentTest, AUsPrivacyStringAloneRecordsConsentWithoutSettlingIt) {
    run.config().cmp.gdprApplies = true;
    run.config().cmp.ccpaApplies = true;
    engine::LogCapture capture;
    Start();
    run.Seconds(2.0);
    EXPECT_TRUE(capture.Contains("Switchyard: InMobi: Consent form received CCPA consent."));
    // The stored state is already 1 while nothing has settled. Code that waits for consent must
    // therefore use the signal and not this preference.
    EXPECT_EQ(ConsentState(), 1);
    EXPECT_EQ(settled, 0);
}

TEST_F(SY_PrivacyConsentTest, ThePublisherCodeComesFromTheSettingsAndIsNeverLogged) {
    run.config().cmp.gdprApplies = false;
    std::string code = SYSettings::GetConsentPublisherCode();
    // The loop below searches each line for this text, and an empty text is found in every string.
    ASSERT_FALSE(code.empty());
    engine::LogCapture capture;
    Start();
    run.Seconds(0.5);
    ASSERT_EQ(settled, 1) << "the shipped code is accepted";
    for (const engine::LogLine& line : capture.Lines())
        EXPECT_EQ(line.message.find(code), std::string::npos) << line.message;

    // A code the service does not know: the client refuses it.
    run.Restart();
    // Changed after the restart and before Start, so the new launch picks up this code.
    SYSettings::Instance()->ConsentPublisherCode = "p-short";
    Start();
    run.Seconds(0.5);
    EXPECT_EQ(settled, 0);
    EXPECT_TRUE(capture.Contains("Consent from failed to load. Error: Invalid publisher code."));
}

TEST_F(SY_PrivacyConsentTest, ShowingTheFormAgainPausesBackgroundAdsUntilTwoSecondsAfterTheAnswer) {
    run.config().cmp.gdprApplies = false;
    Switchyard& core = run.CreateCore();
    run.Frames(1);
    connection = engine::Connect(SY_PrivacyConsent::OnInitialized(), [this] { ++settled; });
    // Added to the core's own object instead of through Start, which would create another
    // mediation object; the pause is read from this core.
    auto& consent = core.object().AddComponent<SY_PrivacyConsent>();
    consent.Initialize();
    run.Seconds(0.5);
    ASSERT_EQ(settled, 1);

    consent.ShowConsent();
    // The pause begins within the call, before the form is on screen, so no background ad can slip
    // in between.
    EXPECT_TRUE(core.AreBackgroundAdsPaused());
    run.Seconds(0.5);
    ASSERT_TRUE(run.sandbox().cmp().formShowing());
    run.Seconds(5.0);
    EXPECT_TRUE(core.AreBackgroundAdsPaused()) << "the form is still waiting for the player";

    // Real time: the pause ends even while the game stands still.
    run.runtime->time().SetTimeScale(0.0);
    ASSERT_TRUE(run.Tap(kConsentAccept));
    // 1.8 seconds after the tap is short of the two-second pause, and the next 0.4 brings it to
    // 2.2, just past the end.
    run.Seconds(1.8);
    EXPECT_TRUE(core.AreBackgroundAdsPaused());
    run.Seconds(0.4);
    EXPECT_FALSE(core.AreBackgroundAdsPaused());
    EXPECT_EQ(settled, 1) << "consent settles once per run";
}

}  // namespace
}  // namespace switchyard
