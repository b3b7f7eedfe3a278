#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/runtime/Runtime.h"
#include "engine/services/ServiceLog.h"
#include "engine/services/ServiceSettings.h"

namespace engine {

class AlertDialog;
class LocalNotifications;
class ShareSheet;
class StoreReview;

// The native services of the platform: alert dialog, share sheet, store review prompt and local
// notifications. Owned by the Runtime (Runtime::services(), or engine::services()); it picks
// the desktop implementations for a windowed run and the headless ones otherwise, and a port or
// a test may replace any of them. Building it touches nothing else: the desktop alert makes its
// UI only when an alert is shown.
//
// Platform answers (a share's result, a permission decision, a scheduling outcome) never arrive
// within the call that asked: they are posted and delivered at the start (Input phase) of a
// later frame, on the main thread, as a device delivers them.
class Services {
public:
    explicit Services(Runtime& runtime);
    ~Services();
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    Runtime& runtime() const { return m_runtime; }
    AlertDialog& alerts() { return *m_alerts; }
    ShareSheet& share() { return *m_share; }
    StoreReview& review() { return *m_review; }
    LocalNotifications& notifications() { return *m_notifications; }
    ServiceSettings& settings() { return m_settings; }
    ServiceLog& log() { return m_log; }

    void SetAlerts(std::unique_ptr<AlertDialog> alerts);
    void SetShare(std::unique_ptr<ShareSheet> share);
    void SetReview(std::unique_ptr<StoreReview> review);
    void SetNotifications(std::unique_ptr<LocalNotifications> notifications);

    // Runs `answer` at the start of the next frame (or a later one when posted from there).
    void Post(std::function<void()> answer);
    size_t pendingAnswers() const { return m_posted.size(); }
    // Records a call in the log, stamped with the current frame.
    void Record(std::string service, std::string call, std::string detail);

private:
    friend class Runtime;  // Step delivers the posted answers
    struct Posted {
        int64_t frame;
        std::function<void()> answer;
    };
    void DeliverPosted();

    Runtime& m_runtime;
    ServiceSettings m_settings;
    ServiceLog m_log;
    std::vector<Posted> m_posted;
    std::unique_ptr<AlertDialog> m_alerts;
    std::unique_ptr<ShareSheet> m_share;
    std::unique_ptr<StoreReview> m_review;
    std::unique_ptr<LocalNotifications> m_notifications;
};

inline Services& services() {
    return Runtime::Get().services();
}

}  // namespace engine
