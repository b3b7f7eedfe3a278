// The analytics forwarders: names and placements are lower-cased here, so the events of every
// caller land under one spelling. Nothing is sent while the analytics component does not exist.

#include <algorithm>
#include <cctype>
#include <string>

#include "mediation/Switchyard.h"
#include "mediation/analytics/SY_GameAnalytics.h"

namespace switchyard {
namespace {

// Works on its own copy of the text, so the caller's string keeps its spelling: "Level_Start"
// comes back as "level_start", and an empty text comes back empty.
std::string LowerCasedEventName(std::string text) {
    // std::tolower is defined only for EOF and values that fit an unsigned char. Taking each
    // character as unsigned char keeps bytes above 0x7F from reaching it as negative numbers where
    // plain char is signed. The change is made byte by byte, so a multi-byte character is not
    // folded as a unit.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

// The forwarders below reach the component through this one null check. The callback runs before
// this method returns, which is what lets the lambdas capture their arguments by reference;
// keeping it for later would leave those references dangling. With no component the callback is
// not run, so no lower-casing is done either.
void Switchyard::SendToAnalytics(const std::function<void(SY_GameAnalytics&)>& send) const {
    if (SY_GameAnalytics* analytics = m_gameAnalytics.get()) send(*analytics);
}

// The fixed-name events go through this class's own GenericDesignEvent, so they share its null
// check and spelling rule.
void Switchyard::PlayButtonEvent() {
    GenericDesignEvent("play_btn");
}
void Switchyard::ShopOpenEvent() {
    GenericDesignEvent("shop_open");
}
void Switchyard::ShopExitEvent() {
    GenericDesignEvent("shop_exit");
}
void Switchyard::GamePauseEvent() {
    GenericDesignEvent("game_paused");
}
void Switchyard::GameResumeEvent() {
    GenericDesignEvent("game_resumed");
}

void Switchyard::GenericDesignEvent(const std::string& EventName) {
    SendToAnalytics(
        [&](SY_GameAnalytics& a) { a.GenericDesignEvent(LowerCasedEventName(EventName)); });
}
void Switchyard::GenericProgressionStart(const std::string& eventName) {
    SendToAnalytics(
        [&](SY_GameAnalytics& a) { a.GenericProgressionStart(LowerCasedEventName(eventName)); });
}
void Switchyard::GenericProgressionComplete(const std::string& eventName) {
    SendToAnalytics(
        [&](SY_GameAnalytics& a) { a.GenericProgressionComplete(LowerCasedEventName(eventName)); });
}
void Switchyard::GenericProgressionFail(const std::string& eventName) {
    SendToAnalytics(
        [&](SY_GameAnalytics& a) { a.GenericProgressionFail(LowerCasedEventName(eventName)); });
}

// The name is lower-cased while the index is handed on unchanged, so ("World", 3) reaches the
// component as ("world", 3).
void Switchyard::ProgressionStart(const std::string& EventName, int Index) {
    SendToAnalytics(
        [&](SY_GameAnalytics& a) { a.ProgressionStart(LowerCasedEventName(EventName), Index); });
}
void Switchyard::ProgressionComplete(const std::string& EventName, int Index) {
    SendToAnalytics(
        [&](SY_GameAnalytics& a) { a.ProgressionComplete(LowerCasedEventName(EventName), Index); });
}
void Switchyard::ProgressionFail(const std::string& EventName, int Index) {
    SendToAnalytics(
        [&](SY_GameAnalytics& a) { a.ProgressionFail(LowerCasedEventName(EventName), Index); });
}

// The four values are forwarded as given, without lower-casing: a currency passed as "Gold" stays
// "Gold", so callers must keep to one spelling themselves.
void Switchyard::ResourceAddedEvent(const std::string& Currency, float Amount,
                                    const std::string& ResourceType, const std::string& ItemId) {
    SendToAnalytics(
        [&](SY_GameAnalytics& a) { a.ResourceAddedEvent(Currency, Amount, ResourceType, ItemId); });
}
void Switchyard::ResourceSpentEvent(const std::string& Currency, float Amount,
                                    const std::string& ResourceType, const std::string& ItemId) {
    SendToAnalytics(
        [&](SY_GameAnalytics& a) { a.ResourceSpentEvent(Currency, Amount, ResourceType, ItemId); });
}

// The placement is lower-cased and the event type is not; the ad code passes types that are
// lower-case already, such as "show" and "fail". The full-screen format table points to this
// method, InterstitialEvent and RewardedVideoEvent through one member-pointer type, so the three
// signatures have to stay alike.
void Switchyard::AppOpenEvent(const std::string& eventType, const std::string& adPlacement) {
    SendToAnalytics(
        [&](SY_GameAnalytics& a) { a.AppOpenEvent(eventType, LowerCasedEventName(adPlacement)); });
}
void Switchyard::BannerEvent(const std::string& eventType, const std::string& adPlacement) {
    SendToAnalytics(
        [&](SY_GameAnalytics& a) { a.BannerEvent(eventType, LowerCasedEventName(adPlacement)); });
}
void Switchyard::MRECEvent(const std::string& eventType, const std::string& adPlacement) {
    SendToAnalytics(
        [&](SY_GameAnalytics& a) { a.MRECEvent(eventType, LowerCasedEventName(adPlacement)); });
}
void Switchyard::InterstitialEvent(const std::string& eventType, const std::string& adPlacement) {
    SendToAnalytics([&](SY_GameAnalytics& a) {
        a.InterstitialEvent(eventType, LowerCasedEventName(adPlacement));
    });
}
void Switchyard::RewardedVideoEvent(const std::string& eventType, const std::string& adPlacement) {
    SendToAnalytics([&](SY_GameAnalytics& a) {
        a.RewardedVideoEvent(eventType, LowerCasedEventName(adPlacement));
    });
}

// The app name keeps its upper and lower case, unlike event names and placements.
void Switchyard::QuillonAdDisplayed(const std::string& appName) {
    SendToAnalytics([&](SY_GameAnalytics& a) { a.QuillonAdDisplayed(appName); });
}
void Switchyard::QuillonAdClicked(const std::string& appName) {
    SendToAnalytics([&](SY_GameAnalytics& a) { a.QuillonAdClicked(appName); });
}

}  // namespace switchyard
