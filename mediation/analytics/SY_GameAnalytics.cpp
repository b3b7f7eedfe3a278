/*
 * Feeds the GameAnalytics client from the mediation core. Initialize puts the client's template
 * object under this component, copies the keys into the client's settings, starts the client and
 * then sends the opening design events, so it has to run before the event methods are of use.
 * Those methods hold no state of their own: each goes to the client first and then writes its log
 * line, directly or through a helper shared by the calls of its kind. The one thing remembered
 * between runs is the first-open preference.
 */
#include "mediation/analytics/SY_GameAnalytics.h"

#include <fmt/format.h>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Template.h"
#include "mediation/SYSettings.h"
#include "mediation/privacy/SYLog.h"
#include "sdk/gameanalytics/GameAnalytics.h"
#include "sdk/gameanalytics/Settings.h"

namespace switchyard {

namespace {

using quillon::shared::SharedUtils;
using sdk::gameanalytics::GameAnalytics;
using sdk::gameanalytics::GAProgressionStatus;
using sdk::gameanalytics::GAResourceFlowType;

// The mediation settings' keys (the backend's where it sent some) in the client's settings, one
// entry per platform in the order the mediation settings write them.
void ApplyAnalyticsKeys(sdk::gameanalytics::Settings& client) {
    using sdk::gameanalytics::RuntimePlatform;
    const SYSettings* settings = SYSettings::Instance();
    // Leaving before the loop below keeps the client's present platform list when there are no
    // settings to replace it with.
    if (!settings) return;
    while (!client.platforms().empty()) client.RemovePlatformAtIndex(0);
    // Android stands here twice with different keys, so a platform value does not identify an
    // entry; only its position does. The pointers refer to the settings' own records, which are
    // read within this call.
    const std::pair<RuntimePlatform, const GameAnalyticsIDs*> entries[] = {
        {RuntimePlatform::Android, &settings->GameAnalyticsIDs_Google},
        {RuntimePlatform::IPhonePlayer, &settings->GameAnalyticsIDs_Apple},
        {RuntimePlatform::Android, &settings->GameAnalyticsIDs_Amazon},
    };
    for (const auto& [platform, ids] : entries) {
        client.AddPlatform(platform);
        // The entry just added is the last one, so size minus one addresses it. With the list
        // emptied above, the three rounds write to indices 0, 1 and 2.
        client.UpdateGameKey(client.platforms().size() - 1, ids->GameKey);
        client.UpdateSecretKey(client.platforms().size() - 1, ids->SecretKey);
    }
    client.usePlayerSettingsBuildNumber = true;
}

// The status is not part of the line: start, complete and fail of "world" with 3 all log "Event
// Name : world | Value : 3".
void LogProgression(const std::string& eventName, int index) {
    LogSY(fmt::format("GameAnalytics: Progression Event -> Event Name : {} | Value : {}", eventName,
                      index));
}

// The direction travels in `flow` alone. The amount is passed on as given, with no change of sign,
// and the log line does not show which way it went.
void SendResource(GAResourceFlowType flow, const std::string& currency, float amount,
                  const std::string& resourceType, const std::string& itemId) {
    GameAnalytics::NewResourceEvent(flow, currency, amount, resourceType, itemId);
    LogSY(fmt::format(
        "GameAnalytics: Resource Event -> Currency : {} | Amount : {} | Resource Type : {} | "
        "Item Id : {}",
        currency, amount, resourceType, itemId));
}

// Shown and clicked differ in `action` only, which the client receives but the log line leaves
// out.
void SendQuillonAd(sdk::gameanalytics::GAAdAction action, const std::string& appName) {
    GameAnalytics::NewAdEvent(action, sdk::gameanalytics::GAAdType::Video, "QuillonAd", appName);
    LogSY("GameAnalytics: QuillonAds Event -> App Name : " + appName);
}

// The design-event prefix of an ad format and the tail of its log line.
struct AnalyticsAdFormat {
    // Ends in an underscore, so that the event type can follow it directly.
    const char* prefix;
    // Begins with a space because it follows the action word, and ends where the placement is
    // appended. It affects the log only, never the event sent.
    const char* logTail;
};

constexpr AnalyticsAdFormat kBannerFormat{
    "banner_", " Event -> Ad Network : mediation | Ad Type : Banner | Ad Placement : "};
constexpr AnalyticsAdFormat kAppOpenFormat{
    "appopen_", " Event -> Ad Network : mediation | Ad Type : AppOpen | Ad Placement : "};
constexpr AnalyticsAdFormat kMRECFormat{
    "mrec_", " Event -> Ad Network : \"mediation\" | Ad Type : MREC | Ad Placement : "};
constexpr AnalyticsAdFormat kInterstitialFormat{
    "interstitial_", " Event -> Ad Network : mediation | Ad Type : Interstitial | Ad Placement : "};
constexpr AnalyticsAdFormat kRewardedVideoFormat{
    "rewardedvideo_",
    " Event -> Ad Network : mediation | Ad Type : RewardedVideo | Ad Placement : "};

// "show" also sends the format's plain show event; no analytics ad event for these formats.
void SendAdFormatEvent(const AnalyticsAdFormat& format, const std::string& eventType,
                       const std::string& adPlacement) {
    // The word for the log line, kept for any type other than "show" and "fail". The event itself
    // carries the caller's own word: "load" at "home" sends "banner_load_home" and logs "Loaded".
    const char* action = "Loaded";
    if (eventType == "show") {
        // An extra event without the placement, giving one total per format: a banner show at
        // "home" sends "banner_show" and then "banner_show_home". The prefix is a plain pointer,
        // so it must become a string before "show" can be added to it.
        GameAnalytics::NewDesignEvent(std::string(format.prefix) + "show");
        action = "Show";
    } else if (eventType == "fail") {
        action = "FailedShow";
    }
    // Sent for every type, with the parts joined unchecked; an empty placement leaves a trailing
    // underscore, as in "banner_fail_".
    GameAnalytics::NewDesignEvent(format.prefix + eventType + "_" + adPlacement);
    LogSY(std::string("GameAnalytics: Ad ") + action + format.logTail + adPlacement);
}

}  // namespace

void SY_GameAnalytics::Initialize() {
    LogSY("Initializing GameAnalytics");
    // A missing template is logged as an error but does not stop the start: the keys, the client
    // and the opening events still follow.
    if (auto* source = runtime().resources().Load<engine::Template>(kTemplatePath)) {
        engine::Instantiate(*source, &transform());
    } else {
        LogSY(std::string("GameAnalytics template not found at path: ") + kTemplatePath,
              SharedUtils::MessageTypes::Error);
    }
    // The keys go in before the client is initialized, so that it starts with this game's keys and
    // not with whatever its settings held.
    ApplyAnalyticsKeys(GameAnalytics::SettingsGA());
    GameAnalytics::Initialize();
    engine::PlayerPrefs& prefs = runtime().prefs();
    // Only the key's presence counts; the stored 1 is never read here. A first run sends
    // "first_open" and then "app_start", a later one "app_start" alone, as long as the preference
    // is kept.
    if (!prefs.HasKey(kFirstOpenKey)) {
        prefs.SetInt(kFirstOpenKey, 1);
        GameAnalytics::NewDesignEvent("first_open");
    }
    GameAnalytics::NewDesignEvent("app_start");
}

void SY_GameAnalytics::GenericDesignEvent(const std::string& eventName) {
    GameAnalytics::NewDesignEvent(eventName);
    LogSY("GameAnalytics: Design Event -> Event Name : " + eventName);
}

// The client gets the bare name, so the word Start appears in the log only. Calling this and
// GenericProgressionComplete with "level_1" sends the same event twice; a caller who needs to tell
// them apart must put the outcome in the name.
void SY_GameAnalytics::GenericProgressionStart(const std::string& eventName) {
    GameAnalytics::NewDesignEvent(eventName);
    LogSY("GameAnalytics: Progression Start Event -> Event Name : " + eventName);
}

void SY_GameAnalytics::GenericProgressionComplete(const std::string& eventName) {
    GameAnalytics::NewDesignEvent(eventName);
    LogSY("GameAnalytics: Progression Complete Event -> Event Name : " + eventName);
}

void SY_GameAnalytics::GenericProgressionFail(const std::string& eventName) {
    GameAnalytics::NewDesignEvent(eventName);
    LogSY("GameAnalytics: Progression Fail Event -> Event Name : " + eventName);
}

void SY_GameAnalytics::ProgressionStart(const std::string& EventName, int Index) {
    GameAnalytics::NewProgressionEvent(GAProgressionStatus::Start, EventName, Index);
    LogProgression(EventName, Index);
}

void SY_GameAnalytics::ProgressionComplete(const std::string& EventName, int Index) {
    // The conversion to text picks the client's overload: 7 goes out as "7". Without it the call
    // would still compile, but would take the number overload that ProgressionStart uses.
    GameAnalytics::NewProgressionEvent(GAProgressionStatus::Complete, EventName,
                                       std::to_string(Index));
    LogProgression(EventName, Index);
}

void SY_GameAnalytics::ProgressionFail(const std::string& EventName, int Index) {
    GameAnalytics::NewProgressionEvent(GAProgressionStatus::Fail, EventName, std::to_string(Index));
    LogProgression(EventName, Index);
}

void SY_GameAnalytics::ResourceAddedEvent(const std::string& Currency, float Amount,
                                          const std::string& ResourceType,
                                          const std::string& ItemId) {
    SendResource(GAResourceFlowType::Source, Currency, Amount, ResourceType, ItemId);
}

// A spend of 50 is passed as 50, not -50; Sink is what marks it as going out.
void SY_GameAnalytics::ResourceSpentEvent(const std::string& Currency, float Amount,
                                          const std::string& ResourceType,
                                          const std::string& ItemId) {
    SendResource(GAResourceFlowType::Sink, Currency, Amount, ResourceType, ItemId);
}

void SY_GameAnalytics::BannerEvent(const std::string& eventType, const std::string& adPlacement) {
    SendAdFormatEvent(kBannerFormat, eventType, adPlacement);
}

void SY_GameAnalytics::AppOpenEvent(const std::string& eventType, const std::string& adPlacement) {
    SendAdFormatEvent(kAppOpenFormat, eventType, adPlacement);
}

void SY_GameAnalytics::MRECEvent(const std::string& eventType, const std::string& adPlacement) {
    SendAdFormatEvent(kMRECFormat, eventType, adPlacement);
}

void SY_GameAnalytics::InterstitialEvent(const std::string& eventType,
                                         const std::string& adPlacement) {
    SendAdFormatEvent(kInterstitialFormat, eventType, adPlacement);
}

void SY_GameAnalytics::RewardedVideoEvent(const std::string& eventType,
                                          const std::string& adPlacement) {
    SendAdFormatEvent(kRewardedVideoFormat, eventType, adPlacement);
}

void SY_GameAnalytics::QuillonAdDisplayed(const std::string& AppName) {
    SendQuillonAd(sdk::gameanalytics::GAAdAction::Show, AppName);
}

void SY_GameAnalytics::QuillonAdClicked(const std::string& AppName) {
    SendQuillonAd(sdk::gameanalytics::GAAdAction::Clicked, AppName);
}

// Initialize is the one method registered by name; the event methods are reached through ordinary
// C++ calls.
void SY_GameAnalytics::Reflect(engine::TypeBuilder<SY_GameAnalytics>& type) {
    type.Name("SY_GameAnalytics").Method("Initialize", &SY_GameAnalytics::Initialize);
}

}  // namespace switchyard
