/*
 * Adds commands to the input script language for changing the sandbox config, showing test ads or
 * dialogs, and waiting for analytics events. Registration happens once per process, and each
 * handler looks up Sandbox::Current when it runs, so the commands act on whichever runtime is
 * current. Ads shown from a script have no other owner, so the sandbox is asked to keep them.
 * Config and format errors fail the script command, while an ad that does not load only logs a
 * warning.
 */
#include "sdk/sandbox/ScriptCommands.h"

#include <fmt/format.h>

#include <algorithm>
#include <mutex>

#include "engine/input/InputScript.h"
#include "engine/log/Log.h"
#include "sdk/cmp/ChoiceCmp.h"
#include "sdk/gameanalytics/SandboxGameAnalytics.h"
#include "sdk/gma/AppOpenAd.h"
#include "sdk/gma/BannerView.h"
#include "sdk/gma/InterstitialAd.h"
#include "sdk/gma/RewardedAd.h"
#include "sdk/sandbox/Sandbox.h"

namespace sdk {
namespace {

using Kind = engine::ScriptParam::Kind;

// Loads a full-screen ad of type Ad and shows it once it fills; the sandbox keeps it.
template <typename Ad, typename... ShowArgs>
void ShowWhenLoaded(ShowArgs... showArgs) {
    // The answer comes after this function has returned, so the show arguments are captured by
    // copy.
    Ad::Load("sandbox-preview", {}, [=](std::shared_ptr<Ad> ad, auto error) {
        if (!ad)
            return engine::Log::Warning("Sandbox: preview ad did not load: {}",
                                        error ? error->GetMessage() : "no ad and no error");
        // Without this the last reference could end with the callback, while the ad is still on
        // screen.
        Sandbox::Current().Keep(ad);
        ad->Show(showArgs...);
    });
}

void ShowBanner(gma::AdSize size, gma::AdPosition position) {
    // Kept before loading for the same reason: the local pointer ends with this function.
    auto view = gma::BannerView::Create("sandbox-preview", size, position);
    Sandbox::Current().Keep(view);
    view->LoadAd({});
}

void Show(engine::ScriptContext& c) {
    const std::string& format = c.Text(0);
    if (format == "appopen") return ShowWhenLoaded<gma::AppOpenAd>();
    if (format == "interstitial") return ShowWhenLoaded<gma::InterstitialAd>();
    // The reward callback is passed as an empty function of explicit type, because the template
    // deduces ShowArgs from what it is given.
    if (format == "rewarded")
        return ShowWhenLoaded<gma::RewardedAd>(std::function<void(gma::Reward)>());
    if (format == "banner")
        return ShowBanner(
            gma::AdSize::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(320),
            gma::AdPosition::Bottom);
    if (format == "mrec")
        return ShowBanner(gma::AdSize::MediumRectangle(), gma::AdPosition::Center);
    if (format == "consent") return cmp::ChoiceCmp::Get().ForceDisplayUI();
    if (format == "tracking") return gameanalytics::GameAnalytics::RequestTrackingAuthorization({});
    c.Fail(
        fmt::format("no sandbox format '{}' (appopen, interstitial, rewarded, banner, mrec, "
                    "consent, tracking)",
                    format));
}

void Set(engine::ScriptContext& c) {
    std::string error;
    if (!Sandbox::Current().Set(c.Text(0), c.Text(1), error)) c.Fail(error);
}

void ExpectAnalytics(engine::ScriptContext& c) {
    // Copied because the condition below is checked after this handler has returned.
    std::string name = c.Text(0);
    c.WaitUntil(
        [name] {
            // Fetched anew on each check. The whole list is searched, so an event recorded before
            // the command also counts. The event name is its first argument, which must exist.
            const auto& events = Sandbox::Current().analytics().events();
            return std::any_of(events.begin(), events.end(),
                               [&](const auto& event) { return event.arguments.front() == name; });
        },
        c.Number(2), fmt::format("expected the analytics event '{}' within {} s", name, c.Text(2)));
}

void Register() {
    using engine::InputScript;
    InputScript::RegisterCommand("sandbox-set", {{Kind::Text, "KEY"}, {Kind::Text, "VALUE"}}, Set);
    InputScript::RegisterCommand("sandbox-show", {{Kind::Text, "FORMAT"}}, Show);
    // The keyword takes a parameter slot of its own: in "expect-analytics start within 5" the name
    // is parameter 0 and the 5 is parameter 2.
    InputScript::RegisterCommand(
        "expect-analytics",
        {{Kind::Text, "NAME"}, {Kind::Keyword, "within"}, {Kind::Seconds, "SECONDS"}},
        ExpectAnalytics);
}

}  // namespace

void RegisterScriptCommands() {
    static std::once_flag once;
    // Registers on the first call and makes later or concurrent calls harmless.
    std::call_once(once, Register);
}

}  // namespace sdk
