/*
 * Covers asking for notification permission and scheduling reminders, first on the runtime's
 * default service and then on the desktop one. State such as the permission changes at the call,
 * but callbacks are delivered when a later frame runs, so tests check that nothing has arrived,
 * run a frame and check again. The last test shuts one runtime down and opens another on the same
 * data folder to prove that permission and schedule were stored.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "engine/runtime/Runtime.h"
#include "engine/services/AlertDialog.h"
#include "engine/services/DesktopLocalNotifications.h"
#include "engine/services/LocalNotifications.h"
#include "engine/services/Services.h"

namespace engine {
namespace {

// The options are bit flags joined into one int, the form RequestPermission takes.
constexpr int kReminderOptions = NotificationOptions::Badge | NotificationOptions::Sound |
                                 NotificationOptions::Alert |
                                 NotificationOptions::ProvidesAppSettings;

// Sets only the data folder and leaves the other options at their defaults. Two runtimes given the
// same folder share their stored data.
RuntimeOptions HeadlessIn(const std::string& dataDir) {
    RuntimeOptions options;
    options.dataDir = dataDir;
    return options;
}

// The interval is stored in seconds, so the default 24 hours become 86400. The id is fixed, which
// makes two Reminder calls describe the same notification.
LocalNotification Reminder(double hours = 24) {
    return {"notification-default", "Game", "Come back and play!", hours * 3600, true};
}

TEST(LocalNotifications, PermissionRequestIsAnsweredOnALaterFrame) {
    Runtime runtime;
    LocalNotifications& notifications = runtime.services().notifications();
    std::vector<NotificationPermission> answers;
    std::vector<NotificationPermission> changes;
    notifications.permissionChanged.Add(
        [&](NotificationPermission status) { changes.push_back(status); });

    notifications.RequestPermission(kReminderOptions, true,
                                    [&](auto status) { answers.push_back(status); });
    // Frames alone do not settle the request: after three of them the prompt is still open and no
    // callback has run.
    runtime.RunFrames(3);
    EXPECT_TRUE(notifications.promptOpen());  // nobody has answered yet
    EXPECT_TRUE(answers.empty());

    // The permission itself changes immediately, while the callback waits for the next frame.
    notifications.AnswerPermission(true);
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(notifications.permission(), NotificationPermission::Authorized);
    runtime.RunFrames(1);
    EXPECT_EQ(answers, std::vector{NotificationPermission::Authorized});
    EXPECT_EQ(changes, std::vector{NotificationPermission::Authorized});

    // Decided: a second request reports the decision without a prompt, again a frame later.
    notifications.RequestPermission(kReminderOptions, true,
                                    [&](auto status) { answers.push_back(status); });
    EXPECT_FALSE(notifications.promptOpen());
    runtime.RunFrames(1);
    EXPECT_EQ(answers.size(), 2u);
    // Still one entry: repeating a settled decision answers the caller but is not a change.
    EXPECT_EQ(changes.size(), 1u);
}

TEST(LocalNotifications, AnEarlyDenialAnswersTheNextPromptAndSchedulingThenFails) {
    Runtime runtime;
    LocalNotifications& notifications = runtime.services().notifications();
    std::optional<NotificationPermission> answer;
    std::vector<std::pair<bool, std::string>> results;
    // Collects the outcome of both Schedule calls in order, so results[0] is the one made before
    // the denial.
    auto record = [&](bool success, const std::string& error) {
        results.emplace_back(success, error);
    };

    notifications.Schedule(Reminder(), record);  // undecided: accepted
    // No prompt is open yet. The answer is kept and used by the request on the next line, so the
    // second Schedule already meets a denied permission.
    notifications.AnswerPermission(false);
    notifications.RequestPermission(kReminderOptions, false, [&](auto status) { answer = status; });
    notifications.Schedule(Reminder(), record);
    // Even the refusal is not reported inside the call; both results arrive with the next frame.
    EXPECT_TRUE(results.empty());
    runtime.RunFrames(1);

    EXPECT_EQ(answer, NotificationPermission::Denied);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_TRUE(results[0].first);
    EXPECT_FALSE(results[1].first);
    EXPECT_EQ(results[1].second, "notifications are not allowed for this application");
    EXPECT_EQ(notifications.scheduled().size(), 1u);  // the one from before the denial
}

TEST(LocalNotifications, SchedulingReplacesTheSameIdAndRefusesABadTrigger) {
    Runtime runtime;
    LocalNotifications& notifications = runtime.services().notifications();
    std::vector<std::string> errors;
    notifications.Schedule(Reminder(24));
    // Same id as the line before, so this replaces that entry: one notification remains, with 48
    // hours, or 172800 seconds.
    notifications.Schedule(Reminder(48));
    // An interval of exactly 0 is refused, since the trigger must be above it. The entry is not
    // stored, and the reason goes to the callback.
    notifications.Schedule({"zero", "Game", "Now", 0.0, true},
                           [&](bool, const std::string& error) { errors.push_back(error); });
    runtime.RunFrames(1);
    ASSERT_EQ(notifications.scheduled().size(), 1u);
    EXPECT_EQ(notifications.scheduled()[0].intervalSeconds, 48 * 3600.0);
    EXPECT_EQ(errors,
              std::vector<std::string>{"the time-interval trigger must be above 0 seconds, not 0"});
    notifications.CancelAll();
    EXPECT_TRUE(notifications.scheduled().empty());
}

TEST(DesktopLocalNotifications, PromptIsAnAlertAndTheScheduleSurvivesAPrefsReopen) {
    std::string dataDir = ::testing::TempDir() + "desktop-notifications";
    // The folder name is the same on every run, so data from an earlier run has to go first, or a
    // stored decision could keep the prompt from appearing.
    std::filesystem::remove_all(dataDir);
    {
        // The inner scope ends this runtime before the second one opens the same folder, so the
        // checks below read stored data and not live state.
        Runtime runtime(HeadlessIn(dataDir));
        Services& services = runtime.services();
        services.SetNotifications(std::make_unique<DesktopLocalNotifications>(services));
        std::optional<NotificationPermission> answer;
        services.notifications().RequestPermission(kReminderOptions, true,
                                                   [&](auto status) { answer = status; });
        // The desktop service asks through the alert service, so the prompt is answered like an
        // ordinary alert, by its "Allow" label.
        ASSERT_TRUE(services.alerts().isShowing());
        ASSERT_TRUE(services.alerts().Answer("Allow"));
        runtime.RunFrames(1);
        EXPECT_EQ(answer, NotificationPermission::Authorized);
        services.notifications().Schedule(Reminder());
    }
    Runtime runtime(HeadlessIn(dataDir));
    Services& services = runtime.services();
    services.SetNotifications(std::make_unique<DesktopLocalNotifications>(services));
    LocalNotifications& notifications = services.notifications();
    // Nothing was requested or scheduled on this second runtime, so the permission and the single
    // reminder can only come from the data folder.
    EXPECT_EQ(notifications.permission(), NotificationPermission::Authorized);
    ASSERT_EQ(notifications.scheduled().size(), 1u);
    EXPECT_EQ(notifications.scheduled()[0].id, "notification-default");
    EXPECT_EQ(notifications.scheduled()[0].body, "Come back and play!");
    EXPECT_EQ(notifications.scheduled()[0].intervalSeconds, 24 * 3600.0);
    EXPECT_TRUE(notifications.scheduled()[0].repeats);
}

}  // namespace
}  // namespace engine
