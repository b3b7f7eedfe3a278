/*
 * Forwards reports from buttons and level events to the game manager, one call each, and keeps no
 * state of its own. OpenStore is the exception: it goes to the store manager, which a scene may
 * lack. Reflect publishes the same methods by name, so that content can bind them.
 */
#include "kit/game/TSL_Demo.h"

#include "core/SharedUtils.h"
#include "engine/reflect/TypeBuilder.h"
#include "kit/game/GameManager.h"
#include "kit/store/TSL_StoreManager.h"

namespace tessel {

void TSL_Demo::ObjectiveComplete() {
    GameManager::Instance().ObjectiveComplete();
}
void TSL_Demo::GameLoose(int index) {
    GameManager::Instance().GameLoose(index);
}
void TSL_Demo::TaskComplete() {
    GameManager::Instance().TaskComplete();
}
void TSL_Demo::DayComplete() {
    GameManager::Instance().DayComplete();
}
void TSL_Demo::PauseTimer() {
    GameManager::Instance().PauseTimer();
}
void TSL_Demo::ResumeTimer() {
    GameManager::Instance().ResumeTimer();
}
void TSL_Demo::SwitchPlayer(int index) {
    // The second argument asks for the previous character to be deactivated; callers from content
    // cannot choose otherwise, because only the index is published.
    GameManager::Instance().SwitchPlayer(index, true);
}

void TSL_Demo::OpenStore() {
    if (TSL_StoreManager* store = TSL_StoreManager::Instance()) {
        store->OpenStore(false);
        return;
    }
    using quillon::shared::SharedUtils;
    SharedUtils::Log("StoreManager Instace not found !", SharedUtils::MessageSource::TSL,
                     SharedUtils::MessageTypes::Warning);
}

void TSL_Demo::Reflect(engine::TypeBuilder<TSL_Demo>& type) {
    type.Name("TSL_Demo")
        .Method("ObjectiveComplete", &TSL_Demo::ObjectiveComplete)
        .Method("GameLoose", &TSL_Demo::GameLoose, "index")
        .Method("TaskComplete", &TSL_Demo::TaskComplete)
        .Method("DayComplete", &TSL_Demo::DayComplete)
        .Method("PauseTimer", &TSL_Demo::PauseTimer)
        .Method("ResumeTimer", &TSL_Demo::ResumeTimer)
        .Method("SwitchPlayer", &TSL_Demo::SwitchPlayer, "index")
        .Method("OpenStore", &TSL_Demo::OpenStore);
}

}  // namespace tessel
