/*
 * Puts the notification permission question on screen as a two-button alert and keeps the
 * resulting state as JSON text in the preference store. A button press goes to AnswerPermission in
 * the base class, which stores the decision through Save and then calls PromptAnswered to close
 * the alert. Load runs when the base class first needs the state; after that its copy in memory is
 * written back whole on each change.
 */
#include "engine/services/DesktopLocalNotifications.h"

#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/services/AlertDialog.h"
#include "engine/services/Services.h"

namespace engine {

// Both arguments can be ignored here: the base class has already merged the options into
// m_promptOptions, which AnswerPermission reads.
void DesktopLocalNotifications::Prompt(int, bool) {
    const std::string& product = services().runtime().application().productName();
    std::vector<AlertButton> buttons;
    // The weak pointer is tested before `this` is used. m_alive dies with the service, so pressing
    // a button on an alert left by a replaced service does nothing.
    auto answer = [this, alive = std::weak_ptr<int>(m_alive)](bool granted) {
        if (!alive.expired()) AnswerPermission(granted);
    };
    buttons.push_back({"Don't Allow", [answer] { answer(false); }});
    buttons.push_back({"Allow", [answer] { answer(true); }});
    m_prompt = services().alerts().Show("\"" + product + "\" Would Like to Send You Notifications",
                                        "Notifications may include alerts, sounds and icon badges.",
                                        std::move(buttons));
}

void DesktopLocalNotifications::PromptAnswered() {
    // Answered by code or the script while the alert is still up.
    if (m_prompt) services().alerts().Close(m_prompt);
    // Zero stands for no alert, so an answer that arrives without a prompt on screen closes
    // nothing.
    m_prompt = 0;
}

NotificationState DesktopLocalNotifications::Load() {
    NotificationState state;
    std::string text = services().runtime().prefs().GetString(kPrefsKey);
    if (text.empty()) return state;
    try {
        nlohmann::json stored = nlohmann::json::parse(text);
        int permission = stored.value("permission", 0);
        // A number outside the enum, such as -1, leaves the permission at NotDetermined while the
        // reminders are still read.
        if (permission >= 0 && permission <= int(NotificationPermission::Provisional))
            state.permission = NotificationPermission(permission);
        for (const nlohmann::json& entry : stored.value("scheduled", nlohmann::json::array())) {
            // at() throws when a key is missing and the conversions throw on a wrong type, so one
            // bad entry discards everything through the catch below, the permission included.
            state.scheduled.push_back({entry.at("id"), entry.at("title"), entry.at("body"),
                                       entry.at("intervalSeconds"), entry.at("repeats")});
        }
    } catch (const nlohmann::json::exception& error) {
        Log::Error("prefs › {}: stored notifications unreadable, starting afresh: {}", kPrefsKey,
                   error.what());
        return {};
    }
    return state;
}

void DesktopLocalNotifications::Save(const NotificationState& state) {
    nlohmann::json scheduled = nlohmann::json::array();
    for (const LocalNotification& notification : state.scheduled) {
        scheduled.push_back({{"id", notification.id},
                             {"title", notification.title},
                             {"body", notification.body},
                             {"intervalSeconds", notification.intervalSeconds},
                             {"repeats", notification.repeats}});
    }
    // The permission is stored as its number, so reordering the enum would change the meaning of
    // text already saved.
    nlohmann::json stored = {{"permission", int(state.permission)}, {"scheduled", scheduled}};
    services().runtime().prefs().SetString(kPrefsKey, stored.dump());
}

}  // namespace engine
