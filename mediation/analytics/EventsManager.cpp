/*
 * Passes the game's analytics calls on to the running mediation core. Each event method asks
 * StartedCore for the core and hands its argument over unchanged; a null answer ends the call
 * quietly for the caller. The test is repeated on every call, so events start to pass as soon as
 * AdsManager reports the core available.
 */
#include "mediation/analytics/EventsManager.h"

#include "mediation/AdsManager.h"
#include "mediation/Switchyard.h"

namespace switchyard {
namespace {

// The started core, or null after the availability test's log line.
Switchyard* StartedCore() {
    // Instance is asked for only after the test has passed; should it still give null, the check
    // in each caller covers that.
    return EventsManager::IsSYAvailable() ? Switchyard::Instance() : nullptr;
}

}  // namespace

bool EventsManager::IsSYAvailable() {
    return AdsManager::IsSYAvailable();
}

void EventsManager::PlayButtonEvent() {
    if (Switchyard* core = StartedCore()) core->PlayButtonEvent();
}

void EventsManager::ShopOpenEvent() {
    if (Switchyard* core = StartedCore()) core->ShopOpenEvent();
}

void EventsManager::ShopExitEvent() {
    if (Switchyard* core = StartedCore()) core->ShopExitEvent();
}

void EventsManager::GenericDesignEvent(const std::string& eventName) {
    if (Switchyard* core = StartedCore()) core->GenericDesignEvent(eventName);
}

void EventsManager::GenericProgressionStart(const std::string& eventName) {
    if (Switchyard* core = StartedCore()) core->GenericProgressionStart(eventName);
}

void EventsManager::GenericProgressionComplete(const std::string& eventName) {
    if (Switchyard* core = StartedCore()) core->GenericProgressionComplete(eventName);
}

void EventsManager::GenericProgressionFail(const std::string& eventName) {
    if (Switchyard* core = StartedCore()) core->GenericProgressionFail(eventName);
}

}  // namespace switchyard
