/*
 * Walks the tracking permission flow from the pre-prompt through the system's answer to the stored
 * status. The component shows its own popup first, and the tap on it marks the question as asked
 * and passes it to the sandboxed system; the answer is then stored and signalled as a number. When
 * a status is stored already, Initialize signals it at once and shows no popup. The listener
 * therefore has to be connected before the component is initialised.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "core/SharedUtils.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "mediation/privacy/SY_AppTracking.h"
#include "tests/mediation/SY_PrivacyConsentRun.h"

namespace switchyard {
namespace {

using quillon::shared::Orientation;
using quillon::shared::SharedUtils;
using sdk::TrackingAnswer;

class SY_AppTrackingTest : public ::testing::Test {
protected:
    // Connects the listener before Initialize, because a stored status is signalled from inside
    // that call. Old results are cleared first, as the loops below start the component several
    // times within one test.
    SY_AppTracking& Start() {
        reported.clear();
        connection = engine::Connect(SY_AppTracking::OnAuthorizationRequestCompleted(),
                                     [this](int status) { reported.push_back(status); });
        SY_AppTracking& tracking = run.MediationObject().AddComponent<SY_AppTracking>();
        tracking.Initialize();
        return tracking;
    }
    // The pre-prompt, built under the component's object.
    engine::Object* PrePopup(SY_AppTracking& tracking) {
        // Looks at direct children only and gives null when there is no popup, which the tests
        // also use to check that it is gone.
        for (engine::Transform* child : tracking.transform().children())
            if (child->object().name() == "PrePopup") return &child->object();
        return nullptr;
    }
    // A missing key and a stored 0 mean different things, not asked and asked without a final
    // answer, so the missing key is returned as nullopt.
    std::optional<int> Stored() {
        engine::PlayerPrefs& prefs = run.runtime->prefs();
        if (!prefs.HasKey(SY_AppTracking::kTrackingKey)) return std::nullopt;
        return prefs.GetInt(SY_AppTracking::kTrackingKey);
    }

    test::MediationSandboxRun run;
    // Declared after the run and so destroyed before it: the listener is disconnected while the
    // runtime still exists, and it writes to a vector that is declared below.
    engine::ScopedConnection connection;
    std::vector<int> reported;
};

struct AnswerCase {
    TrackingAnswer system;
    Orientation orientation;
    int status;
};

TEST_F(SY_AppTrackingTest, ThePrePromptLeadsToTheSystemAnswerMappedToItsStatus) {
    const AnswerCase cases[] = {
        {TrackingAnswer::notDetermined, Orientation::Landscape, 0},
        {TrackingAnswer::authorized, Orientation::Portrait, 1},
        {TrackingAnswer::denied, Orientation::Landscape, 2},
        {TrackingAnswer::restricted, Orientation::Portrait, 3},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.status);
        run.Restart();
        // The previous round left its status in the preferences, which outlast a restart. With the
        // key still there the component would skip the popup.
        run.runtime->prefs().DeleteKey(SY_AppTracking::kTrackingKey);
        run.config().tracking.answer = c.system;
        // The orientation is shared state outside the run. It alternates between cases so that the
        // popup is found in both, and is put back to Landscape after the loop.
        SharedUtils::State().GameOrientation = c.orientation;
        engine::LogCapture capture;

        SY_AppTracking& tracking = Start();
        EXPECT_TRUE(capture.Contains(
            "iOS version is greater than 14. Initializing AppTracking behavior !"));
        engine::Object* popup = PrePopup(tracking);
        ASSERT_TRUE(popup) << SY_AppTracking::PrePopupPath();
        EXPECT_TRUE(popup->activeInHierarchy());
        // Game time is slowed while the popup is up; a launch without a popup keeps the scale at
        // 1.
        EXPECT_DOUBLE_EQ(run.runtime->time().timeScale(), SY_AppTracking::kPromptTimeScale);
        run.Seconds(3.0);
        EXPECT_TRUE(reported.empty()) << "nothing is asked before the player taps";
        EXPECT_FALSE(Stored());

        auto* button = popup->GetComponentInChildren<engine::Button>(true);
        ASSERT_TRUE(button);
        button->Press();
        // Written before the system has answered. If the app ends in between, the next launch
        // finds 0 and does not ask again.
        EXPECT_EQ(Stored(), 0) << "the tap marks the question as asked";
        run.Seconds(0.5);
        EXPECT_FALSE(PrePopup(tracking));
        EXPECT_EQ(reported, std::vector<int>{c.status});
        EXPECT_EQ(Stored(), c.status);
    }
    SharedUtils::State().GameOrientation = Orientation::Landscape;
}

TEST_F(SY_AppTrackingTest, TheSystemDialogAnswerReachesTheListener) {
    // With prompt the sandbox puts up a dialog and waits, where the cases above answer by
    // themselves. Tapping AskNotToTrack must give 2, the same status as denied.
    run.config().tracking.answer = TrackingAnswer::prompt;
    SY_AppTracking& tracking = Start();
    PrePopup(tracking)->GetComponentInChildren<engine::Button>(true)->Press();
    run.Frames(2);
    ASSERT_TRUE(run.Tap("SandboxTrackingPrompt/Panel/AskNotToTrack"));
    run.Frames(2);
    EXPECT_EQ(reported, std::vector<int>{2});
}

TEST_F(SY_AppTrackingTest, ALaterLaunchReportsTheStoredStatusWithoutAPrompt) {
    // 2: the player denied; 0: the app was killed between the tap and the system's answer.
    for (int stored : {2, 0}) {
        SCOPED_TRACE(stored);
        run.Restart();
        run.runtime->prefs().SetInt(SY_AppTracking::kTrackingKey, stored);
        engine::LogCapture capture;
        SY_AppTracking& tracking = Start();
        EXPECT_EQ(reported, std::vector<int>{stored}) << "raised at once, not on a later frame";
        EXPECT_TRUE(capture.Contains("Switchyard: AppTracking already initialized. Skipping..."));
        EXPECT_FALSE(PrePopup(tracking));
        // The skipped path must not slow the game, since there is no tap that would bring the
        // speed back.
        EXPECT_DOUBLE_EQ(run.runtime->time().timeScale(), 1.0);
    }
}

}  // namespace
}  // namespace switchyard
