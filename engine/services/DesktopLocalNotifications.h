#pragma once

#include <cstdint>
#include <memory>

#include "engine/services/LocalNotifications.h"

namespace engine {

// A desktop has no notification centre: the decision and the scheduled reminders are kept in
// the preference store (key "engine.notifications", JSON), so they outlive the run as they
// would on a device; nothing is ever delivered. The permission prompt is an alert.
class DesktopLocalNotifications : public LocalNotifications {
public:
    using LocalNotifications::LocalNotifications;

    static constexpr const char* kPrefsKey = "engine.notifications";

protected:
    void Prompt(int options, bool explainFirst) override;
    void PromptAnswered() override;
    NotificationState Load() override;
    void Save(const NotificationState& state) override;

private:
    uint64_t m_prompt = 0;  // the open prompt's alert
    // Lets the prompt's buttons outlive this service (replaced while the alert is up).
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

}  // namespace engine
