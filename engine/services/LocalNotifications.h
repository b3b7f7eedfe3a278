#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/Enum.h"
#include "engine/signal/Signal.h"

namespace engine {

class Services;

ENGINE_ENUM(NotificationPermission, int, NotDetermined, Denied, Authorized, Provisional);
std::string_view NotificationPermissionName(NotificationPermission permission);

// Option bits of a permission request, as the mobile platforms number them.
struct NotificationOptions {
    static constexpr int Badge = 1;
    static constexpr int Sound = 2;
    static constexpr int Alert = 4;
    static constexpr int CarPlay = 8;
    static constexpr int CriticalAlert = 16;
    static constexpr int ProvidesAppSettings = 32;
    // Granted quietly: the answer is Provisional instead of Authorized.
    static constexpr int Provisional = 64;
};

// A reminder with a time-interval trigger.
struct LocalNotification {
    std::string id;  // scheduling an id again replaces the earlier one
    std::string title;
    std::string body;
    double intervalSeconds = 0.0;  // [seconds, > 0] until it fires, and between repeats
    bool repeats = false;
};

using PermissionCallback = std::function<void(NotificationPermission)>;
using ScheduleCallback = std::function<void(bool success, const std::string& error)>;

// What a platform keeps for the application between runs.
struct NotificationState {
    NotificationPermission permission = NotificationPermission::NotDetermined;
    std::vector<LocalNotification> scheduled;
};

// The platform's local notifications: the permission to post them and the reminders scheduled.
// Every answer (status, permission decision, scheduling outcome) reaches its callback on a
// later frame. Scheduling while the permission is denied fails with an error, as on a device;
// undecided or granted, it succeeds.
class LocalNotifications {
public:
    explicit LocalNotifications(Services& services) : m_services(services) {}
    virtual ~LocalNotifications();
    LocalNotifications(const LocalNotifications&) = delete;
    LocalNotifications& operator=(const LocalNotifications&) = delete;

    // Removes every notification the application scheduled.
    void CancelAll();
    NotificationPermission permission();
    // Reads the notification settings (the permission status).
    void GetPermission(PermissionCallback onStatus);
    // Asks the player when the permission is undecided, otherwise answers with the decision
    // already made. `options`: NotificationOptions bits; `explainFirst`: the application's own
    // explanation comes before the platform's prompt.
    void RequestPermission(int options, bool explainFirst, PermissionCallback onStatus);
    void Schedule(LocalNotification notification, ScheduleCallback onResult = {});
    const std::vector<LocalNotification>& scheduled();

    // The player's decision on the open prompt. With no prompt open it is kept for the next
    // one, so a script may answer before the game asks.
    void AnswerPermission(bool granted);
    bool promptOpen() const { return !m_waiting.empty(); }

    // Raised (on the frame the answer arrives) when a prompt changes the status.
    Signal<NotificationPermission> permissionChanged;

protected:
    // Puts the prompt up; it ends with AnswerPermission.
    virtual void Prompt(int options, bool explainFirst) = 0;
    // The prompt was answered (by the player or by code); take down what Prompt put up.
    virtual void PromptAnswered() {}
    virtual NotificationState Load() { return {}; }
    virtual void Save(const NotificationState&) {}
    Services& services() const { return m_services; }

private:
    NotificationState& state();
    void Answer(NotificationPermission status, PermissionCallback onStatus);

    Services& m_services;
    std::optional<NotificationState> m_state;  // loaded on first use
    std::vector<PermissionCallback> m_waiting;
    int m_promptOptions = 0;
    std::optional<bool> m_earlyAnswer;
};

}  // namespace engine
