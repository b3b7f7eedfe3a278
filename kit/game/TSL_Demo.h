#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"

namespace tessel {

// Button and designer-event hooks onto the game manager: each operation calls the matching one
// on GameManager::Instance(), so level content can report without knowing the controller.
class TSL_Demo : public engine::Component {
public:
    void ObjectiveComplete();
    void GameLoose(int index);
    void TaskComplete();
    void DayComplete();
    void PauseTimer();
    void ResumeTimer();
    // Makes character `index` (one-based) the active one, deactivating the previous one.
    void SwitchPlayer(int index);
    // Opens the virtual store without stopping time; warns when the scene has no store.
    void OpenStore();

    static void Reflect(engine::TypeBuilder<TSL_Demo>& type);
};

}  // namespace tessel
