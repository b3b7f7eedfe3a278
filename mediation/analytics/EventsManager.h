#pragma once

#include <string>

namespace switchyard {

// The game kit's one door to analytics, the counterpart of AdsManager. Each call reaches the
// mediation core's forwarder only once the core has finished starting; before that it logs
// "Instance Not Available !" and the event is dropped, nothing is queued. Stateless.
class EventsManager {
public:
    static void PlayButtonEvent();
    static void ShopOpenEvent();
    static void ShopExitEvent();
    static void GenericDesignEvent(const std::string& eventName);
    static void GenericProgressionStart(const std::string& eventName);
    static void GenericProgressionComplete(const std::string& eventName);
    static void GenericProgressionFail(const std::string& eventName);
    // The core exists and has finished starting.
    static bool IsSYAvailable();
};

}  // namespace switchyard
