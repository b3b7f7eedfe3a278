/*
 * Holds the permission and reminder rules that the platform classes share, leaving the prompt and
 * the storage to the Prompt, PromptAnswered, Load and Save hooks. The state is loaded once,
 * changed in memory and saved after each change. A request that finds no decision waits in
 * m_waiting until AnswerPermission settles it, and one answer serves all the callbacks waiting
 * there. Callbacks go out through Services::Post, so they do not run inside the call that asked.
 */
#include "engine/services/LocalNotifications.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "engine/input/Input.h"
#include "engine/services/Services.h"

namespace engine {

std::string_view NotificationPermissionName(NotificationPermission permission) {
    std::string_view name = EnumName(permission);
    return name.empty() ? "NotDetermined" : name;
}

namespace {

// Whole-game test runs answer every prompt ahead of time ("granted" or "denied"), so no alert
// covers the screens they tap and look at.
std::optional<bool> PresetPermissionAnswer() {
    const char* preset = std::getenv("QUILLON_PERMISSION_ANSWER");
    if (!preset) return std::nullopt;
    // Any value other than exactly "granted" counts as a denial; only an unset variable gives no
    // answer.
    return std::string_view(preset) == "granted";
}

}  // namespace

LocalNotifications::~LocalNotifications() = default;

NotificationState& LocalNotifications::state() {
    // Loading here rather than in the constructor lets the virtual call reach a derived class's
    // Load.
    if (!m_state) m_state = Load();
    return *m_state;
}

void LocalNotifications::CancelAll() {
    // Recorded before the list is cleared, so the detail gives the number of reminders removed.
    m_services.Record("Notifications", "CancelAll",
                      fmt::format("{} scheduled", state().scheduled.size()));
    state().scheduled.clear();
    Save(state());
}

NotificationPermission LocalNotifications::permission() {
    return state().permission;
}

const std::vector<LocalNotification>& LocalNotifications::scheduled() {
    return state().scheduled;
}

void LocalNotifications::GetPermission(PermissionCallback onStatus) {
    m_services.Record("Notifications", "GetPermission",
                      std::string(NotificationPermissionName(permission())));
    Answer(permission(), std::move(onStatus));
}

void LocalNotifications::RequestPermission(int options, bool explainFirst,
                                           PermissionCallback onStatus) {
    m_services.Record(
        "Notifications", "RequestPermission",
        fmt::format("options {}{}", options, explainFirst ? ", explained first" : ""));
    if (permission() != NotificationPermission::NotDetermined) {
        Answer(permission(), std::move(onStatus));
        return;
    }
    // Queued even when the callback is empty, because a non-empty m_waiting is what marks a prompt
    // as open.
    m_waiting.push_back(std::move(onStatus));
    m_promptOptions |= options;
    if (m_waiting.size() > 1) return;  // the prompt is up already
    // An answer kept from an earlier AnswerPermission takes precedence over the environment
    // variable.
    if (!m_earlyAnswer) m_earlyAnswer = PresetPermissionAnswer();
    if (m_earlyAnswer) {
        bool granted = *m_earlyAnswer;
        m_earlyAnswer.reset();
        AnswerPermission(granted);
        return;
    }
    Prompt(options, explainFirst);
}

void LocalNotifications::AnswerPermission(bool granted) {
    // Kept when the answer comes from outside the frame; an answer game code gives (a preset,
    // the in-game prompt's buttons) a replay gives again.
    m_services.runtime().input().recorder().Record(granted ? "answer-permission granted"
                                                           : "answer-permission denied");
    if (m_waiting.empty()) {
        m_services.Record(
            "Notifications", "AnswerPermission",
            granted ? "granted, kept for the next prompt" : "denied, kept for the next prompt");
        // A further early answer replaces this one; RequestPermission uses it up at the next
        // prompt.
        m_earlyAnswer = granted;
        return;
    }
    // The options of all requests that joined the prompt count together: Alert (4) from one and
    // Provisional (64) from another give 68, and 68 & 64 is non-zero, so a grant becomes
    // Provisional for both.
    NotificationPermission status = !granted ? NotificationPermission::Denied
                                    : (m_promptOptions & NotificationOptions::Provisional)
                                        ? NotificationPermission::Provisional
                                        : NotificationPermission::Authorized;
    m_services.Record("Notifications", "AnswerPermission",
                      std::string(NotificationPermissionName(status)));
    // The state changes right away, so permission() returns the new status before the posted
    // callbacks have run.
    state().permission = status;
    Save(state());
    // Emptied before PromptAnswered runs, so promptOpen() is already false while the prompt is
    // taken down.
    std::vector<PermissionCallback> waiting = std::move(m_waiting);
    m_waiting.clear();
    m_promptOptions = 0;
    PromptAnswered();
    // The lifetime guard covers a service replaced before the answer's frame.
    m_services.Post([this, alive = permissionChanged.lifetime(), status] {
        if (!alive.expired()) permissionChanged.Raise(status);
    });
    // Posted after the signal, and posts are delivered in order, so listeners of permissionChanged
    // hear the decision before the requesters do.
    for (PermissionCallback& onStatus : waiting) Answer(status, std::move(onStatus));
}

void LocalNotifications::Answer(NotificationPermission status, PermissionCallback onStatus) {
    if (onStatus) m_services.Post([onStatus = std::move(onStatus), status] { onStatus(status); });
}

void LocalNotifications::Schedule(LocalNotification notification, ScheduleCallback onResult) {
    std::string error;
    if (notification.id.empty()) {
        error = "a notification needs an identifier";
    } else if (!(notification.intervalSeconds > 0.0)) {
        // The negated comparison that leads here also catches NaN, which a test for <= 0.0 would
        // let through.
        error = fmt::format("the time-interval trigger must be above 0 seconds, not {}",
                            notification.intervalSeconds);
    } else if (permission() == NotificationPermission::Denied) {
        error = "notifications are not allowed for this application";
    }
    // Has to come before the notification is moved into the list, since the text is built from its
    // strings.
    m_services.Record(
        "Notifications", "Schedule",
        fmt::format("'{}' '{}' every {} s{} -> {}", notification.id, notification.title,
                    notification.intervalSeconds, notification.repeats ? ", repeating" : "",
                    error.empty() ? "scheduled" : error));
    if (error.empty()) {
        auto& list = state().scheduled;
        // The replacement goes to the end of the list: scheduling "a" again when the list holds a,
        // b leaves b, a.
        std::erase_if(list,
                      [&](const LocalNotification& old) { return old.id == notification.id; });
        list.push_back(std::move(notification));
        Save(state());
    }
    if (onResult)
        m_services.Post(
            [onResult = std::move(onResult), error] { onResult(error.empty(), error); });
}

}  // namespace engine
