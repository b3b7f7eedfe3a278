/*
 * Builds the set of native services for a headless or a windowed run and carries their answers
 * back to the game. Post queues a function with the current frame number, and DeliverPosted later
 * runs those queued in an earlier frame. Record stamps log entries with the same frame count.
 */
#include "engine/services/Services.h"

#include <exception>

#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/services/DesktopAlertDialog.h"
#include "engine/services/DesktopLocalNotifications.h"
#include "engine/services/DesktopShareSheet.h"
#include "engine/services/DesktopStoreReview.h"
#include "engine/services/HeadlessAlertDialog.h"
#include "engine/services/HeadlessLocalNotifications.h"
#include "engine/services/HeadlessShareSheet.h"
#include "engine/services/HeadlessStoreReview.h"

namespace engine {

Services::Services(Runtime& runtime) : m_runtime(runtime) {
    // The services receive *this while it is still being constructed. The settings, the log and
    // the queue are declared before them, so those already exist at this point.
    if (runtime.headless()) {
        m_alerts = std::make_unique<HeadlessAlertDialog>(*this);
        m_share = std::make_unique<HeadlessShareSheet>(*this);
        m_review = std::make_unique<HeadlessStoreReview>(*this);
        m_notifications = std::make_unique<HeadlessLocalNotifications>(*this);
    } else {
        m_alerts = std::make_unique<DesktopAlertDialog>(*this);
        m_share = std::make_unique<DesktopShareSheet>(*this);
        m_review = std::make_unique<DesktopStoreReview>(*this);
        m_notifications = std::make_unique<DesktopLocalNotifications>(*this);
    }
}

// Defined here because unique_ptr needs the complete service types to delete them, and the header
// only declares them.
Services::~Services() = default;

void Services::SetAlerts(std::unique_ptr<AlertDialog> alerts) {
    m_alerts = std::move(alerts);
}
void Services::SetShare(std::unique_ptr<ShareSheet> share) {
    m_share = std::move(share);
}
void Services::SetReview(std::unique_ptr<StoreReview> review) {
    m_review = std::move(review);
}
// The assignment destroys the previous service, so references taken from notifications() earlier
// dangle. A posted answer that captured the old service must check its lifetime first, as the one
// in AnswerPermission does.
void Services::SetNotifications(std::unique_ptr<LocalNotifications> notifications) {
    m_notifications = std::move(notifications);
}

void Services::Post(std::function<void()> answer) {
    m_posted.push_back({m_runtime.time().frameCount(), std::move(answer)});
}

void Services::Record(std::string service, std::string call, std::string detail) {
    m_log.Record(std::move(service), std::move(call), std::move(detail),
                 m_runtime.time().frameCount());
}

void Services::DeliverPosted() {
    const int64_t frame = m_runtime.time().frameCount();
    // Taken out first: an answer may post the next one, which waits for a later frame.
    std::vector<Posted> due;
    std::vector<Posted> later;
    // The comparison is strict: in frame 12 an answer posted in frame 11 is due, while one posted
    // in frame 12 stays queued until frame 13. Order is kept within both lists.
    for (Posted& posted : m_posted)
        (posted.frame < frame ? due : later).push_back(std::move(posted));
    m_posted = std::move(later);
    // The answers run game code: a replay runs it again, so nothing it feeds is recorded.
    FeedRecorder::GameCode gameCode(m_runtime.input().recorder());
    for (Posted& posted : due) {
        // Each answer has its own try block, so one that throws does not stop the answers after
        // it.
        try {
            posted.answer();
        } catch (const std::exception& error) {
            Log::Error("A native service callback failed: {}", error.what());
        } catch (...) {
            Log::Error("A native service callback failed with an unknown exception");
        }
    }
}

}  // namespace engine
