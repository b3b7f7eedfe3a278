#pragma once

#include "engine/services/LocalNotifications.h"

namespace engine {

// Keeps everything in memory for the run. A prompt is answered as the settings say, or stays
// open for the input script's `answer-permission granted|denied`.
class HeadlessLocalNotifications : public LocalNotifications {
public:
    using LocalNotifications::LocalNotifications;

protected:
    void Prompt(int options, bool explainFirst) override;
};

}  // namespace engine
