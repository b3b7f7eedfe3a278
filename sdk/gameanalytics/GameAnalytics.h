/*
 * Declares the analytics interface the game calls. The static functions of GameAnalytics fetch the
 * client through Client() and forward their arguments unchanged, so callers hold no client and
 * depend only on the abstract class. Calls that record events return nothing, and the tracking
 * request answers through a listener's callbacks.
 */
#pragma once

#include <functional>
#include <string>

#include "engine/reflect/Enum.h"

namespace sdk::gameanalytics {

// A forward declaration is enough here, since only references to it pass through; code that
// touches its members needs the full definition.
class Settings;

// The numbers are written out, so reordering the names does not change them, and a
// zero-initialised value reads as Undefined.
ENGINE_ENUM(GAProgressionStatus, int32_t, Undefined = 0, Start = 1, Complete = 2, Fail = 3);
ENGINE_ENUM(GAResourceFlowType, int32_t, Undefined = 0, Source = 1, Sink = 2);
ENGINE_ENUM(GAAdAction, int32_t, Undefined = 0, Clicked = 1, Show = 2, FailedShow = 3,
            RewardReceived = 4, Request = 5, Loaded = 6);
ENGINE_ENUM(GAAdType, int32_t, Undefined = 0, Video = 1, RewardedVideo = 2, Playable = 3,
            Interstitial = 4, OfferWall = 5, Banner = 6);

// The four answers of the system's tracking-authorisation request, each on the main thread.
struct TrackingAuthorizationListener {
    // A callback left unset is an empty std::function, which throws std::bad_function_call when
    // invoked, so whoever calls one must know it is set or test it first.
    std::function<void()> NotDetermined;
    std::function<void()> Restricted;
    std::function<void()> Denied;
    std::function<void()> Authorized;
};

// The analytics client: started once with the settings' keys, then design, progression,
// resource and ad events; it also carries the platform's tracking-authorisation request.
class GameAnalyticsClient {
public:
    virtual ~GameAnalyticsClient() = default;

    // Returned by reference, so changes the caller makes reach the client's own object. Initialize
    // takes no arguments, so the keys belong in here before it is called.
    virtual Settings& SettingsObject() = 0;
    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;
    virtual void NewDesignEvent(const std::string& eventName) = 0;
    // The overloads differ in the last argument alone: 0 selects the score, while a string literal
    // converts to std::string and selects the second progression name.
    virtual void NewProgressionEvent(GAProgressionStatus status, const std::string& progression01,
                                     int score) = 0;
    virtual void NewProgressionEvent(GAProgressionStatus status, const std::string& progression01,
                                     const std::string& progression02) = 0;
    virtual void NewResourceEvent(GAResourceFlowType flow, const std::string& currency,
                                  float amount, const std::string& itemType,
                                  const std::string& itemId) = 0;
    virtual void NewAdEvent(GAAdAction action, GAAdType type, const std::string& adSdkName,
                            const std::string& adPlacement) = 0;
    // Taken by value, so an implementation can keep the callbacks after the call returns. Whatever
    // they capture has to live until the answer arrives.
    virtual void RequestTrackingAuthorization(TrackingAuthorizationListener listener) = 0;
};

// The client's static entry points, as the game calls them.
class GameAnalytics {
public:
    // The wrappers below ask for the client on each call and cache no reference to it.
    static GameAnalyticsClient& Client();

    static Settings& SettingsGA() { return Client().SettingsObject(); }
    static void Initialize() { Client().Initialize(); }
    static void NewDesignEvent(const std::string& eventName) { Client().NewDesignEvent(eventName); }
    static void NewProgressionEvent(GAProgressionStatus status, const std::string& progression01,
                                    int score) {
        Client().NewProgressionEvent(status, progression01, score);
    }
    static void NewProgressionEvent(GAProgressionStatus status, const std::string& progression01,
                                    const std::string& progression02) {
        Client().NewProgressionEvent(status, progression01, progression02);
    }
    static void NewResourceEvent(GAResourceFlowType flow, const std::string& currency, float amount,
                                 const std::string& itemType, const std::string& itemId) {
        Client().NewResourceEvent(flow, currency, amount, itemType, itemId);
    }
    static void NewAdEvent(GAAdAction action, GAAdType type, const std::string& adSdkName,
                           const std::string& adPlacement) {
        Client().NewAdEvent(action, type, adSdkName, adPlacement);
    }
    static void RequestTrackingAuthorization(TrackingAuthorizationListener listener) {
        // Moved on, because the listener is this function's own copy and its four callbacks need
        // not be copied again.
        Client().RequestTrackingAuthorization(std::move(listener));
    }
};

}  // namespace sdk::gameanalytics
