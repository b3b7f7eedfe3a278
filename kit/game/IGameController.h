#pragma once

#include <cstdint>

namespace tessel {

// What the game manager forwards reports to: the gameplay scene's controller implements it on
// its component (the object tagged "GameController"), and the manager finds it there.
class IGameController {
public:
    virtual ~IGameController() = default;

    // reasonIndex 0 after an objective; a failure's reason index after GameLoose.
    virtual void CheckLevelStatus(int32_t reasonIndex) = 0;
    virtual void TaskComplete() = 0;
    virtual void DayComplete() = 0;
    // `index` is one-based; `active` also deactivates the character that was active.
    virtual void SwitchPlayer(int32_t index, bool active) = 0;
};

}  // namespace tessel
