/*
 * Follows the daily reminder from the manager's start through the permission answer, a second
 * launch and a duplicate manager. Launch() makes a new runtime, puts in the desktop notification
 * service and only then loads the scene whose template holds the manager; the tests read the
 * service's call log and its list of scheduled reminders. The call log starts empty with each
 * runtime, while the decision and the reminders stay in the data folder, so counts after a second
 * Launch() belong to that launch alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "../scenes/SceneFlowFixture.h"
#include "core/SharedUtils.h"
#include "engine/app/Application.h"
#include "engine/services/DesktopLocalNotifications.h"
#include "engine/services/LocalNotifications.h"
#include "engine/services/Services.h"
#include "kit/notifications/TSL_NotificationManager.h"

namespace tessel {
namespace {

using engine::NotificationPermission;

// The shipped reminder template in a scene of its own. Notifications are kept the desktop way
// (in the preference store), so a second launch on the same data folder sees the first's.
class NotificationManagerTest : public test::SceneFlowFixture {
protected:
    void SetUp() override {
        SceneFlowFixture::SetUp();
        WriteScene("Menu", R"({"objects": [{"template": "Prefabs/NotificationManager"}]})");
    }

    // `earlyAnswer`: the player's decision, given before the game asks.
    void Launch(std::optional<bool> earlyAnswer = {}) {
        // Order matters: the service has to be replaced, and an early answer given, before the
        // scene loads, because the manager asks for permission and schedules as it starts.
        Restart();
        TSLSettings::Instance().EnableLogs = true;
        quillon::shared::SharedUtils::State().EnableLogs = true;
        auto& services = runtime->services();
        services.SetNotifications(std::make_unique<engine::DesktopLocalNotifications>(services));
        if (earlyAnswer) notifications().AnswerPermission(*earlyAnswer);
        ASSERT_TRUE(runtime->sceneManager().LoadSceneNow("Menu"));
        manager = TSL_NotificationManager::Instance();
        ASSERT_NE(manager, nullptr);
        Run(0.1);
    }

    engine::LocalNotifications& notifications() { return runtime->services().notifications(); }
    size_t Count(const char* call) const {
        return runtime->services().log().Count("Notifications", call);
    }
    bool Logged(const std::string& line) const { return log->Contains(line); }

    // Checks the one pending reminder: the product's name, a text of Messages, every 24 hours.
    void ExpectDailyReminder() {
        // Stops here on an empty list, where front() would be undefined.
        ASSERT_EQ(notifications().scheduled().size(), 1u);
        const engine::LocalNotification& reminder = notifications().scheduled().front();
        EXPECT_EQ(reminder.id, "notification-default");
        EXPECT_EQ(reminder.title, runtime->application().productName());
        EXPECT_NE(std::find(manager->Messages.begin(), manager->Messages.end(), reminder.body),
                  manager->Messages.end());
        EXPECT_DOUBLE_EQ(reminder.intervalSeconds, 24 * 3600.0);
        EXPECT_TRUE(reminder.repeats);
    }

    // Set by Launch(); a pointer from the launch before is dead once Restart() has replaced the
    // runtime.
    TSL_NotificationManager* manager = nullptr;
};

TEST_F(NotificationManagerTest, UndecidedPlayerIsAskedAndARepeatingDailyReminderIsScheduled) {
    Launch();
    EXPECT_EQ(Count("CancelAll"), 1u);
    const engine::ServiceCall* request =
        runtime->services().log().Last("Notifications", "RequestPermission");
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->detail, "options 39, explained first");
    EXPECT_TRUE(notifications().promptOpen());
    EXPECT_EQ(Count("Schedule"), 1u) << "scheduled at once, before the answer";
    ExpectDailyReminder();
    EXPECT_TRUE(Logged("Tessel: Request to schedule notification finished successfully."));
}

TEST_F(NotificationManagerTest, DeniedPermissionStillSubmitsTheReminderAndLogsThePlatformError) {
    Launch(false);
    EXPECT_EQ(notifications().permission(), NotificationPermission::Denied);
    // The call reaches the service and is counted, but the service refuses it, so the scheduled
    // list stays empty.
    EXPECT_EQ(Count("Schedule"), 1u);
    EXPECT_TRUE(notifications().scheduled().empty());
    EXPECT_TRUE(Logged("Tessel: Notification access status: Denied"));
    EXPECT_TRUE(Logged(
        "Tessel: Request to schedule notification failed with error. Error: notifications are "
        "not allowed for this application"));
}

TEST_F(NotificationManagerTest, GrantingSchedulesASecondReminderAndTheNextLaunchAsksNoMore) {
    Launch();
    notifications().AnswerPermission(true);
    Run(0.1);
    EXPECT_TRUE(Logged("Tessel: Request for access finished."));
    EXPECT_TRUE(Logged("Tessel: Notification access status: Authorized"));
    // Two Schedule calls still leave one pending reminder, as ExpectDailyReminder() requires: the
    // one made after the grant does not add to the first.
    EXPECT_EQ(Count("Schedule"), 2u) << "once at start, once for the grant";
    ExpectDailyReminder();

    Launch();  // the same data folder: the decision and the old reminder are still there
    // The old reminder is cleared and made again, so a launch does not pile up copies; the stored
    // grant makes a request needless.
    EXPECT_EQ(Count("CancelAll"), 1u);
    EXPECT_EQ(Count("RequestPermission"), 0u);
    EXPECT_EQ(Count("Schedule"), 1u);
    ExpectDailyReminder();
}

TEST_F(NotificationManagerTest, ALaterCopyRemovesItselfAndSchedulesNothing) {
    Launch();
    // No Restart() here: the manager outlives the scene change, and the reloaded scene brings a
    // second one. CancelAll staying at 1 shows that the copy left before doing the start-up work.
    ASSERT_TRUE(runtime->sceneManager().LoadSceneNow("Menu"));
    Run(0.1);
    EXPECT_EQ(TSL_NotificationManager::Instance(), manager);
    EXPECT_EQ(runtime->FindObjectsOfType<TSL_NotificationManager>(true).size(), 1u);
    EXPECT_EQ(Count("CancelAll"), 1u);
}

}  // namespace
}  // namespace tessel
