/*
 * Settles a permission prompt from the service settings, or leaves it waiting.
 */
#include "engine/services/HeadlessLocalNotifications.h"

#include "engine/services/Services.h"

namespace engine {

void HeadlessLocalNotifications::Prompt(int, bool) {
    switch (services().settings().headlessPermissionAnswer) {
        case HeadlessPermissionAnswer::Wait:
            return;
        case HeadlessPermissionAnswer::Granted:
            // Answering from inside Prompt works because RequestPermission queues the callback
            // before calling it.
            return AnswerPermission(true);
        case HeadlessPermissionAnswer::Denied:
            return AnswerPermission(false);
    }
}

}  // namespace engine
