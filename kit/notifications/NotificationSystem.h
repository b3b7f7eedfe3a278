#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Canvas.h"
#include "kit/notifications/NotificationEnums.h"

namespace tessel {

// The kit's one door to toasts: creates the toast from its template on the first call, places it
// on a canvas of the loaded scenes and shows the message. Class-level only.
class NotificationSystem {
public:
    static constexpr const char* kToastPath = "Prefabs/NotificationToast";

    static void ShowToast(const std::string& message, NotificationType type,
                          NotificationPosition position);

private:
    // A canvas of the current scene before the persistent ones (the fade overlay's canvas would
    // take the toast's alpha down with it); null when there is none.
    static engine::Canvas* FindCanvas();
};

}  // namespace tessel
