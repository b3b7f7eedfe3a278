#pragma once

#include <string>
#include <vector>

#include "core/SingletonPersistent.h"
#include "engine/reflect/Reflect.h"
#include "engine/services/LocalNotifications.h"
#include "engine/signal/Signal.h"

namespace tessel {

// The local reminders: at each start of the game it clears the reminders of earlier runs, asks
// for permission while the player has not decided, and schedules one repeating reminder with a
// random message of Messages, titled with the product name. A process-wide single instance on
// the root of the "Prefabs/NotificationManager" template.
class TSL_NotificationManager
    : public quillon::shared::SingletonPersistent<TSL_NotificationManager> {
public:
    static constexpr const char* kReminderId = "notification-default";
    // Badge, sound, alert and the application's own notification settings.
    static constexpr int kPermissionOptions =
        engine::NotificationOptions::Badge | engine::NotificationOptions::Sound |
        engine::NotificationOptions::Alert | engine::NotificationOptions::ProvidesAppSettings;

    // [hours] until the reminder fires, and between repeats [Limit: > 0].
    double TimeValue = 24.0;
    // The reminder texts [Limit: at least one].
    std::vector<std::string> Messages;

    // A repeating reminder of game code's own every `interval` seconds.
    void CreateAndScheduleDRSNotification(int interval, const std::string& title,
                                          const std::string& message);

    static void Reflect(engine::TypeBuilder<TSL_NotificationManager>& type);

protected:
    void Awake() override;
    void Start() override;

private:
    void InitNotificationManager();
    void RequestNotificationPermission();
    void CreateAndScheduleNotification(double interval);
    void Schedule(engine::LocalNotification notification);
    void OnNotificationScheduled(bool success, const std::string& error);
    void OnPermissionStatusChange(engine::NotificationPermission newStatus);
    double ReminderSeconds() const { return TimeValue * 3600.0; }

    engine::ScopedConnection m_permissionChanged;
    // Our own request is open: its answer schedules, so the change it raises must not.
    bool m_requestOpen = false;
};

}  // namespace tessel
