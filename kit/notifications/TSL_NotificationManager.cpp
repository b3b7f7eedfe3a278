/*
 * Schedules the local reminder and follows the notification permission. Start clears earlier
 * notifications, asks for the permission status and requests permission if it is still
 * undetermined. A grant, whether it answers that request or arrives later as a status change,
 * schedules the reminder again. The scheduling paths meet in Schedule, which logs the outcome, and
 * duplicates of the singleton take no part.
 */
#include "kit/notifications/TSL_NotificationManager.h"

#include "engine/app/Application.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/services/Services.h"
#include "kit/KitLog.h"

namespace tessel {
namespace {

using engine::NotificationPermission;

engine::LocalNotifications& Notifications() {
    return engine::services().notifications();
}

}  // namespace

void TSL_NotificationManager::Reflect(engine::TypeBuilder<TSL_NotificationManager>& type) {
    type.Name("TSL_NotificationManager")
        .Field("TimeValue", &TSL_NotificationManager::TimeValue)
        .Field("Messages", &TSL_NotificationManager::Messages);
}

void TSL_NotificationManager::Awake() {
    SingletonPersistent::Awake();
    if (IsDuplicate()) return;
    // While a request is open its own callback handles the answer, so the signal is ignored then
    // and one grant does not schedule twice.
    m_permissionChanged = engine::Connect(
        Notifications().permissionChanged,
        [self = engine::Ref<TSL_NotificationManager>(this)](NotificationPermission status) {
            if (self && !self->m_requestOpen) self->OnPermissionStatusChange(status);
        });
}

void TSL_NotificationManager::Start() {
    if (!IsDuplicate()) InitNotificationManager();
}

// The old notifications are cancelled before the asynchronous status query, so the cancel cannot
// remove the reminder its callback schedules.
void TSL_NotificationManager::InitNotificationManager() {
    Notifications().CancelAll();
    Notifications().GetPermission(
        [self = engine::Ref<TSL_NotificationManager>(this)](NotificationPermission status) {
            if (!self) return;
            if (status == NotificationPermission::NotDetermined)
                self->RequestNotificationPermission();
            // Runs for every status, even while a request is still open; a grant then schedules
            // again under the same kReminderId.
            self->CreateAndScheduleNotification(self->ReminderSeconds());
        });
}

void TSL_NotificationManager::RequestNotificationPermission() {
    // Set before the call, so that a callback arriving at once still leaves the flag cleared.
    m_requestOpen = true;
    Notifications().RequestPermission(
        kPermissionOptions, true,
        [self = engine::Ref<TSL_NotificationManager>(this)](NotificationPermission status) {
            if (!self) return;
            self->m_requestOpen = false;
            LogInfo("Request for access finished.");
            LogInfo("Notification access status: " +
                    std::string(engine::NotificationPermissionName(status)));
            if (status == NotificationPermission::Authorized)
                self->CreateAndScheduleNotification(self->ReminderSeconds());
        });
}

void TSL_NotificationManager::OnPermissionStatusChange(NotificationPermission newStatus) {
    // Only a grant acts; losing permission cancels nothing here.
    if (newStatus == NotificationPermission::Authorized)
        CreateAndScheduleNotification(ReminderSeconds());
}

void TSL_NotificationManager::CreateAndScheduleNotification(double interval) {
    // An empty list has no valid index to pick, so it must return before the draw.
    if (Messages.empty()) {
        LogError("TSL_NotificationManager: " + path() + " has no Messages; no reminder scheduled");
        return;
    }
    size_t pick = size_t(runtime().random().Range(0, int(Messages.size()) - 1));
    Schedule({kReminderId, runtime().application().productName(), Messages[pick], interval, true});
}

// Takes title and text from the caller, so an empty Messages list does not stop it. It shares
// kReminderId with the picked reminder.
void TSL_NotificationManager::CreateAndScheduleDRSNotification(int interval,
                                                               const std::string& title,
                                                               const std::string& message) {
    Schedule({kReminderId, title, message, static_cast<double>(interval), true});
}

void TSL_NotificationManager::Schedule(engine::LocalNotification notification) {
    // The result can arrive after this component is gone, so the callback tests its reference
    // first.
    Notifications().Schedule(std::move(notification),
                             [self = engine::Ref<TSL_NotificationManager>(this)](
                                 bool success, const std::string& error) {
                                 if (self) self->OnNotificationScheduled(success, error);
                             });
}

void TSL_NotificationManager::OnNotificationScheduled(bool success, const std::string& error) {
    if (success)
        LogInfo("Request to schedule notification finished successfully.");
    else
        LogInfo("Request to schedule notification failed with error. Error: " + error);
}

}  // namespace tessel
