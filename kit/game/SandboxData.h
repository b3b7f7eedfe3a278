#pragma once

#include <string>
#include <vector>

#include "engine/reflect/Reflect.h"
#include "kit/game/GameEnums.h"
#include "kit/game/Task.h"

namespace tessel {

// The sandbox definition: its tasks and the in-game day clock. The clock values below
// GameplayMinutes are run-time state and are not authored.
struct SandboxData {
    Sequences TaskSequence = Sequences::Sequential;
    std::vector<Task> TaskData;
    // [real minutes] that one in-game day of 24 hours lasts.
    float GameplayMinutes = 4.0f;

    // "{0:00}:{1:00}" of hours and minutes, as last formatted.
    std::string GameTime;
    // [in-game seconds] since sandbox play began.
    double totalGameSeconds = 0.0;
    // [in-game seconds] added per one-second tick.
    double secondsPerSecond = 0.0;
    // totalGameSeconds in each unit, not rounded (a month is 30 days, a year 12 months).
    double seconds = 0.0;
    double minutes = 0.0;
    double hours = 0.0;
    double days = 0.0;
    double months = 0.0;
    double years = 0.0;

    // 1440 / GameplayMinutes: one day of 1440 in-game minutes per GameplayMinutes real minutes.
    double SecondsPerTick() const { return 1440.0 / GameplayMinutes; }

    static void Reflect(engine::TypeBuilder<SandboxData>& type);
};

}  // namespace tessel
