// App-open, interstitial and rewarded ads: the request walk over the network priority list with
// its back-off, the show walk with its fixed no-fill wait, and the loading overlay around
// app-open ads. The three formats share the walks and differ only in the table below.

#include <fmt/format.h>

#include <functional>
#include <string>

#include "mediation/SYSettings.h"
#include "mediation/Switchyard.h"
#include "mediation/networks/SY_AdMob.h"
#include "mediation/networks/SY_IronSource.h"

namespace switchyard {
namespace {

using quillon::shared::Networks;
using quillon::shared::PlacementNames;

// What a network's adapter offers for one format. `served` is false where the network does not
// serve it at all (app open on MEDIATION); the notifications are null while the adapter is missing.
struct FullScreenCalls {
    // The defaults describe a served format whose adapter is missing. The walks tell three cases
    // apart: not served, so RequestWalk tries the next network; served without an adapter, so
    // exists() is false; and filled in, ready for use.
    bool served = true;
    engine::Signal<>* shown = nullptr;
    engine::Signal<>* loaded = nullptr;
    engine::Signal<>* failed = nullptr;
    // Closed (app open, interstitial) or reward paid (rewarded).
    engine::Signal<>* finished = nullptr;
    // Closed without a reward (rewarded only).
    engine::Signal<>* skipped = nullptr;
    // These callables hold raw adapter pointers. The walks therefore build a fresh FullScreenCalls
    // at each step and drop it at the end instead of storing it.
    std::function<void()> load;
    std::function<bool()> available;
    std::function<void()> show;

    // One pointer stands for the whole set: the functions below fill in the signals and callables
    // together or not at all. A new one must keep to this, because the walks dereference the
    // others after this test. The exception is skipped, which may be null on its own.
    bool exists() const { return shown != nullptr; }
};

// The unnamed parameter is there to match the signature of the calls pointer in the format table.
// Any network but MEDIATION gets the AdMob set, so callers have to reject unknown networks
// beforehand, as the walks do with IsKnownNetwork.
FullScreenCalls AppOpenCalls(SY_AdMob* adMob, SY_IronSource*, Networks network) {
    if (network == Networks::MEDIATION) return {.served = false};
    if (!adMob) return {};
    return {.shown = &adMob->OnAppOpenShowEvent,
            .loaded = &adMob->OnAppOpenLoadSuccessEvent,
            .failed = &adMob->OnAppOpenLoadFailedEvent,
            .finished = &adMob->OnAppOpenClosedEvent,
            .load = [adMob] { adMob->RequestAppOpen(); },
            .available = [adMob] { return adMob->IsAppOpenAvailable(); },
            .show = [adMob] { adMob->ShowAppOpen(); }};
}

// Network and adapter are tested together, so a missing adapter and an unknown network both fall
// through to the empty set at the end, for which exists() is false.
FullScreenCalls InterstitialCalls(SY_AdMob* adMob, SY_IronSource* ironSource, Networks network) {
    if (network == Networks::ADMOB && adMob) {
        return {.shown = &adMob->OnInterstitialShowEvent,
                .loaded = &adMob->OnInterstitialLoadSuccessEvent,
                .failed = &adMob->OnInterstitialLoadFailedEvent,
                .finished = &adMob->OnInterstitialCloseEvent,
                .load = [adMob] { adMob->RequestInterstitial(); },
                .available = [adMob] { return adMob->IsInterstitialAvailable(); },
                .show = [adMob] { adMob->ShowInterstitial(); }};
    }
    // The availability lambda reads the adapter's flag when it is called, so it gives the current
    // value and not the one at the time the set was built.
    if (network == Networks::MEDIATION && ironSource) {
        return {.shown = &ironSource->OnInterstitialShowEvent,
                .loaded = &ironSource->OnInterstitialLoadSuccessEvent,
                .failed = &ironSource->OnInterstitialLoadFailedEvent,
                .finished = &ironSource->OnInterstitialCloseEvent,
                .load = [ironSource] { ironSource->RequestInterstitial(); },
                .available = [ironSource] { return ironSource->isInterstitialAvailable; },
                .show = [ironSource] { ironSource->ShowInterstitial(); }};
    }
    return {};
}

// Here finished means that the reward was paid, while a close without reward arrives through
// skipped. ShowWalk binds the two separately, so they must not be swapped.
FullScreenCalls RewardedCalls(SY_AdMob* adMob, SY_IronSource* ironSource, Networks network) {
    if (network == Networks::ADMOB && adMob) {
        return {.shown = &adMob->OnRewardedShowEvent,
                .loaded = &adMob->OnRewardedLoadSuccessEvent,
                .failed = &adMob->OnRewardedLoadFailedEvent,
                .finished = &adMob->OnRewardedCompleteEvent,
                .skipped = &adMob->OnRewardedSkippedEvent,
                .load = [adMob] { adMob->RequestRewarded(); },
                .available = [adMob] { return adMob->IsRewardedAvailable(); },
                .show = [adMob] { adMob->ShowRewarded(); }};
    }
    if (network == Networks::MEDIATION && ironSource) {
        // The mediation client loads rewarded videos by itself: nothing to ask, only to tell
        // when one is already there.
        return {.shown = &ironSource->OnRewardedShowEvent,
                .loaded = &ironSource->OnRewardedLoadSuccessEvent,
                .failed = &ironSource->OnRewardedLoadFailedEvent,
                .finished = &ironSource->OnRewardedCompleteEvent,
                .skipped = &ironSource->OnRewardedSkippedEvent,
                .load =
                    [ironSource] {
                        // Raises the public event directly, since an ad that is already there
                        // gives the adapter no new load to report. With no ad ready nothing is
                        // raised, and the news is left to the adapter's own signals.
                        if (ironSource->IsRewardedAvailable())
                            Switchyard::Events().OnRewardedVideoLoadSuccessEvent.Raise();
                    },
                .available = [ironSource] { return ironSource->IsRewardedAvailable(); },
                .show = [ironSource] { ironSource->ShowRewardedVideo(); }};
    }
    return {};
}

}  // namespace

// One full-screen format: its messages ({} is the network's name), its state and events, and its
// adapters' side.
struct Switchyard::FullScreenFormat {
    // The texts with {} are formatted at run time with one argument, so a mistake in a placeholder
    // does not show up when compiling. The noFill text has no placeholder and is logged as it
    // stands.
    const char* request;
    const char* loaded;
    const char* loadFailed;
    const char* displayed;
    const char* availability;
    const char* showing;
    const char* cannotShow;
    const char* noFill;
    const char* invalidInRequest;
    const char* invalidInAvailability;
    const char* invalidInShow;
    const char* finished;
    const char* requestRefused;  // null: the ads switch does not gate requests
    double noFillDelay;          // [seconds, game time]
    // Lets AvailabilityCheck start a load when it finds no ad ready.
    bool loadWhenUnavailable;
    // Pointers to members let one walk work on the counter, index and events of whichever format
    // it is given: this->*format.retryAttempt is m_appOpenRetryAttempt for app open and
    // m_rewardedRetryAttempt for rewarded.
    int Switchyard::*retryAttempt;
    int Switchyard::*priorityIndex;
    engine::Signal<> SwitchyardEvents::*loadSuccessEvent;
    engine::Signal<> SwitchyardEvents::*loadFailedEvent;
    engine::Signal<> SwitchyardEvents::*shownEvent;
    engine::Signal<> SwitchyardEvents::*finishedEvent;
    // Called with the event type first and the placement second. Both are strings, so swapping
    // them would still compile.
    void (Switchyard::*report)(const std::string&, const std::string&);
    FullScreenCalls (*calls)(SY_AdMob*, SY_IronSource*, Networks);

    // The three entries are identified by address: RequestWalk compares with &kAppOpen, and
    // handlers and delayed routines keep pointers to them. Static storage keeps those pointers
    // valid, while a copied entry would fail the comparison.
    static const FullScreenFormat kAppOpen;
    static const FullScreenFormat kInterstitial;
    static const FullScreenFormat kRewarded;
};

// App open waits 5 seconds after a no-fill, against 15 for the other two formats. ShowAppOpen
// reads the wait and the messages from here but walks the list itself, because it also has the
// overlay and the banners to handle.
const Switchyard::FullScreenFormat Switchyard::FullScreenFormat::kAppOpen = {
    .request = "Requesting app open for network: {}",
    .loaded = "{} App Open Ad Loaded !",
    .loadFailed = "{} App Open Ad Failed to load !",
    .displayed = "{} App Open Ad Displayed !",
    .availability = "Checking availability of App Open for network: {}",
    .showing = "Showing App Open for network: {}",
    .cannotShow = "Cannot show {} App Open ad.",
    .noFill = "App Open Ad Failed to show: No Fill !",
    .invalidInRequest = "Invalid network value ({}) for App Open ad.",
    .invalidInAvailability = "Invalid network value ({}) for app open ad.",
    .invalidInShow = "Invalid network value ({}) for App Open ad.",
    .finished = "{} App Open Ad Closed !",
    .requestRefused = "Cannot request App Open ad. Advertisements enabled: {}",
    .noFillDelay = 5.0,
    .loadWhenUnavailable = false,
    .retryAttempt = &Switchyard::m_appOpenRetryAttempt,
    .priorityIndex = &Switchyard::m_appOpenPriorityIndex,
    .loadSuccessEvent = &SwitchyardEvents::OnAppOpenLoadSuccessEvent,
    .loadFailedEvent = &SwitchyardEvents::OnAppOpenLoadFailedEvent,
    .shownEvent = &SwitchyardEvents::OnAppOpenShowEvent,
    .finishedEvent = &SwitchyardEvents::OnAppOpenClosedEvent,
    .report = &Switchyard::AppOpenEvent,
    .calls = &AppOpenCalls,
};

// The one format with loadWhenUnavailable set, so checking for an interstitial, even in the middle
// of a show walk, starts a load on a network that has none ready.
const Switchyard::FullScreenFormat Switchyard::FullScreenFormat::kInterstitial = {
    .request = "Requesting interstitial for network: {}",
    .loaded = "{} Interstitial Ad Loaded !",
    .loadFailed = "{} Interstitial Ad Failed to load !",
    .displayed = "{} Interstitial Ad Displayed !",
    .availability = "Checking availability of interstitial for network: {}",
    .showing = "Showing Interstitial for network: {}",
    .cannotShow = "Cannot show {} interstitial ad.",
    .noFill = "Interstitial Ad Failed to show: No Fill !",
    .invalidInRequest = "Invalid network value ({}) for Interstitial ad.",
    .invalidInAvailability = "Invalid network value ({}) for interstitial ad.",
    .invalidInShow = "Invalid network value ({}) for interstitial ad.",
    .finished = "{} Interstitial Ad Closed !",
    .requestRefused = "Cannot request Interstitial ad. Advertisements enabled: {}",
    .noFillDelay = 15.0,
    .loadWhenUnavailable = true,
    .retryAttempt = &Switchyard::m_interstitialRetryAttempt,
    .priorityIndex = &Switchyard::m_interstitialPriorityIndex,
    .loadSuccessEvent = &SwitchyardEvents::OnInterstitialAdLoadSuccessEvent,
    .loadFailedEvent = &SwitchyardEvents::OnInterstitialAdLoadFailedEvent,
    .shownEvent = &SwitchyardEvents::OnInterstitialAdShownEvent,
    .finishedEvent = &SwitchyardEvents::OnInterstitialAdClosedEvent,
    .report = &Switchyard::InterstitialEvent,
    .calls = &InterstitialCalls,
};

// The null requestRefused lets rewarded ads be requested while advertisements are switched off,
// and ShowRewardedVideo has no such check either.
const Switchyard::FullScreenFormat Switchyard::FullScreenFormat::kRewarded = {
    .request = "Requesting rewarded for network: {}",
    .loaded = "{} rewarded Ad Loaded !",
    .loadFailed = "{} rewarded Ad Failed to load !",
    .displayed = "{} rewarded Ad Displayed !",
    .availability = "Checking availability of rewarded for network: {}",
    .showing = "Showing rewarded for network: {}",
    .cannotShow = "Cannot show {} rewarded ad.",
    .noFill = "Rewarded Ad Failed to show: No Fill !",
    .invalidInRequest = "Invalid network value ({}) for rewarded ad.",
    .invalidInAvailability = "Invalid network value ({}) for rewarded ad.",
    .invalidInShow = "Invalid network value ({}) for rewarded ad.",
    .finished = "{} Rewarded Ad complete !",
    .requestRefused = nullptr,
    .noFillDelay = 15.0,
    .loadWhenUnavailable = false,
    .retryAttempt = &Switchyard::m_rewardedRetryAttempt,
    .priorityIndex = &Switchyard::m_rewardedPriorityIndex,
    .loadSuccessEvent = &SwitchyardEvents::OnRewardedVideoLoadSuccessEvent,
    .loadFailedEvent = &SwitchyardEvents::OnRewardedVideoLoadFailedEvent,
    .shownEvent = &SwitchyardEvents::OnRewardedVideoOpenEvent,
    .finishedEvent = &SwitchyardEvents::OnRewardedVideoCompleteEvent,
    .report = &Switchyard::RewardedVideoEvent,
    .calls = &RewardedCalls,
};

// --- the shared walks ------------------------------------------------------------------------

void Switchyard::RequestWalk(const FullScreenFormat& format, int priorityIndex) {
    if (format.requestRefused && !SYSettings::IsAdvertisementsEnabled()) {
        LogInfo(fmt::format(fmt::runtime(format.requestRefused), false));
        // App open is the step that leads on to RequestAds at start-up, normally when the first ad
        // closes. With requests refused there is no ad to close, so the call has to be made here.
        if (&format == &FullScreenFormat::kAppOpen) RequestAds();
        return;
    }
    const std::vector<Networks> priority = SYSettings::GetNetworkPriority();
    // Only the upper end is tested, so the index passed in must not be negative.
    if (priorityIndex >= static_cast<int>(priority.size())) {
        // With two networks, failures at 0 and 1 bring the walk to index 2. The counter goes from
        // 0 to 1, BackoffDelay(1) sets the wait, and the walk starts again at 0. Another full
        // failure passes 2, until a load resets the counter.
        int attempt = ++(this->*format.retryAttempt);
        StartRoutine(RequestDelayed(&format, BackoffDelay(attempt)));
        return;
    }
    // Arming comes before the load below, so an ad that arrives during the load call still finds
    // the first-start handler.
    if (&format == &FullScreenFormat::kAppOpen) ArmFirstStartAppOpen();
    const Networks network = priority[priorityIndex];
    // Remembers the network asked last, so that the request made after an ad closes begins there
    // and not at the top of the list. A network that does not serve the format is recorded too,
    // but the next step that reaches a network overwrites it.
    this->*format.priorityIndex = priorityIndex;
    LogInfo(Say(format.request, network));
    if (!IsKnownNetwork(network)) {
        LogWarning(Say(format.invalidInRequest, network));
        return;
    }
    FullScreenCalls calls = format.calls(m_adMob.get(), m_ironSource.get(), network);
    if (!calls.served) {
        LogInfo(Say("{} App Open Ad Support not available!", network));
        RequestWalk(format, priorityIndex + 1);
        return;
    }
    // Beyond this line the shown, loaded and failed signals are known to be set and can be
    // dereferenced.
    if (!calls.exists()) return;
    // The handlers outlive this call, so they capture a pointer to the static table entry and
    // copies of the network and index instead of references to locals.
    const FullScreenFormat* walked = &format;
    Bind(*calls.shown, [walked, network](Switchyard&) {
        LogInfo(Say(walked->displayed, network));
        (Events().*walked->shownEvent).Raise();
    });
    Bind(*calls.loaded, [walked, network](Switchyard& core) {
        LogInfo(Say(walked->loaded, network));
        core.*walked->retryAttempt = 0;
        (Events().*walked->loadSuccessEvent).Raise();
    });
    // Listeners hear of the failure before the next network is asked. The captured index belongs
    // to this step, so a failure at 0 goes on to 1 whatever the remembered index says by then.
    Bind(*calls.failed, [walked, network, priorityIndex](Switchyard& core) {
        LogInfo(Say(walked->loadFailed, network));
        (Events().*walked->loadFailedEvent).Raise();
        core.RequestWalk(*walked, priorityIndex + 1);
    });
    // Loading comes last, so a signal raised during the call finds its handlers bound.
    calls.load();
}

// Beyond the answer, this may start a load. A true result also means that the index is in range,
// the network known and the adapter present, and the show code relies on that.
bool Switchyard::AvailabilityCheck(const FullScreenFormat& format, int priorityIndex) {
    const std::vector<Networks> priority = SYSettings::GetNetworkPriority();
    if (priorityIndex < 0 || priorityIndex >= static_cast<int>(priority.size())) return false;
    const Networks network = priority[priorityIndex];
    LogInfo(Say(format.availability, network));
    if (!IsKnownNetwork(network)) {
        LogWarning(Say(format.invalidInAvailability, network));
        return false;
    }
    FullScreenCalls calls = format.calls(m_adMob.get(), m_ironSource.get(), network);
    // Covers a format the network does not serve as well as a missing adapter, since shown is null
    // in both cases.
    if (!calls.exists()) return false;
    if (calls.available()) return true;
    // The answer stays false even though a load has been started; its outcome arrives later
    // through the adapter's signals.
    if (format.loadWhenUnavailable) calls.load();
    return false;
}

void Switchyard::ShowWalk(const FullScreenFormat& format, const std::string& placementName,
                          int priorityIndex) {
    const std::vector<Networks> priority = SYSettings::GetNetworkPriority();
    // The "fail" event is sent once for the whole walk, not once for each network. With two
    // networks and no ad ready, 0 and 1 are passed over and index 2 ends here. The wait is the
    // fixed one from the table, and the back-off counter is left alone.
    if (priorityIndex >= static_cast<int>(priority.size())) {
        StartRoutine(RequestDelayed(&format, format.noFillDelay));
        LogInfo(format.noFill);
        (this->*format.report)("fail", placementName);
        return;
    }
    const Networks network = priority[priorityIndex];
    if (!IsKnownNetwork(network)) {
        LogWarning(Say(format.invalidInShow, network));
        return;
    }
    if (!AvailabilityCheck(format, priorityIndex)) {
        LogWarning(Say(format.cannotShow, network));
        ShowWalk(format, placementName, priorityIndex + 1);
        return;
    }
    // Needs no exists() test, because AvailabilityCheck has just returned true for the same
    // network.
    FullScreenCalls calls = format.calls(m_adMob.get(), m_ironSource.get(), network);
    const FullScreenFormat* shown = &format;
    // The index to request from is read when the ad finishes, not when it is shown, so a walk that
    // moved on in between is respected. The public event comes last, after background ads have
    // resumed and the next request has been made.
    Bind(*calls.finished, [shown, network](Switchyard& core) {
        LogInfo(Say(shown->finished, network));
        core.ResumeBackgroundAds();
        core.RequestWalk(*shown, core.*shown->priorityIndex);
        (Events().*shown->finishedEvent).Raise();
    });
    // Only the rewarded sets fill in this signal, so interstitials pass over the block.
    if (calls.skipped) {
        Bind(*calls.skipped, [network](Switchyard&) {
            LogInfo(Say("{} Rewarded Ad closed without reward !", network));
            Events().OnRewardedVideoSkippedEvent.Raise();
        });
    }
    // Pausing goes before the show call, so it is already in force when the ad opens. The finished
    // handler above resumes background ads.
    PauseBackgroundAds();
    calls.show();
    (this->*format.report)("show", placementName);
    LogInfo(Say(format.showing, network));
}

// Takes a pointer to the static entry, which is still valid when the routine resumes after its
// caller has returned. The walk restarts at 0, not at the remembered index.
engine::Routine Switchyard::RequestDelayed(const FullScreenFormat* format, double delay) {
    co_await engine::Wait(delay);
    RequestWalk(*format, 0);
}

// --- app open --------------------------------------------------------------------------------

void Switchyard::RequestAppOpen(int priorityIndex) {
    RequestWalk(FullScreenFormat::kAppOpen, priorityIndex);
}

bool Switchyard::IsAppOpenAvailable(int priorityIndex) {
    return AvailabilityCheck(FullScreenFormat::kAppOpen, priorityIndex);
}

// Every request pass empties the public load-success list; until the first-start opportunity is
// used or given up, the pass arms the handler that shows the first app-open ad as it loads.
void Switchyard::ArmFirstStartAppOpen() {
    // Without this, a walk that passes through two networks would add the first-start handler
    // twice, and a single load would then try to show the ad twice.
    Events().OnAppOpenLoadSuccessEvent.Clear();
    if (m_appOpenShownAtfirstStart) return;
    if (!SYSettings::IsPlacementEnabled(PlacementNames::AppOpen)) {
        RequestAds();
        return;
    }
    // The flag is set before the show, so later request passes do not arm the handler again.
    // Passing false for checkAds leaves the banner and MREC as they are.
    AddHandler(Events().OnAppOpenLoadSuccessEvent, [](Switchyard& core) {
        core.m_appOpenShownAtfirstStart = true;
        core.ToggleAppOpenLoader(true);
        core.ShowAppOpen(0, false);
    });
}

void Switchyard::ShowAppOpen(int priorityIndex, bool checkAds) {
    const FullScreenFormat& format = FullScreenFormat::kAppOpen;
    // The overlay may already be up, because the first-start handler switches it on before calling
    // this method, so giving up has to take it down. RequestAds is called because no app-open ad
    // will close to trigger it.
    if (!SYSettings::IsAdvertisementsEnabled() || m_pauseBackgroundAds) {
        ToggleAppOpenLoader(false);
        RequestAds();
        LogInfo(
            fmt::format("Cannot show App Open ad. Advertisements enabled: {} | Background "
                        "ads paused: {}",
                        SYSettings::IsAdvertisementsEnabled(), m_pauseBackgroundAds));
        return;
    }
    const std::vector<Networks> priority = SYSettings::GetNetworkPriority();
    if (priorityIndex >= static_cast<int>(priority.size())) {
        StartRoutine(RequestDelayed(&format, format.noFillDelay));
        ToggleAppOpenLoader(false);
        LogInfo(format.noFill);
        AppOpenEvent("fail", "background");
        return;
    }
    // Drops the close handlers of an earlier show before a new one is added at the end, so they do
    // not pile up from show to show.
    Events().OnAppOpenClosedEvent.Clear();
    const Networks network = priority[priorityIndex];
    if (!IsKnownNetwork(network)) {
        LogWarning(Say(format.invalidInShow, network));
    } else if (network == Networks::MEDIATION) {
        LogWarning(Say("{} App Open Ad Support not available!", network));
        ShowAppOpen(priorityIndex + 1, checkAds);
    } else if (!IsAppOpenAvailable(priorityIndex)) {
        LogWarning(Say(format.cannotShow, network));
        ShowAppOpen(priorityIndex + 1, checkAds);
    } else {
        // Availability was confirmed just above, and AppOpenCalls reports an ad only with an
        // adapter present, so the pointer is not null here.
        SY_AdMob& adMob = *m_adMob;
        BindAppOpenClose(adMob, checkAds);
        ToggleAppOpenLoader(true);
        adMob.ShowAppOpen();
        AppOpenEvent("show", "background");
        LogInfo(Say(format.showing, network));
    }
    // On the first start RequestAds waits for the ad to close: the adapter's close signal runs the
    // handler from BindAppOpenClose, which raises this public event, which then runs the handler
    // added here.
    if (m_firstStart) {
        AddHandler(Events().OnAppOpenClosedEvent, [](Switchyard& core) {
            core.m_appOpenShownAtfirstStart = true;
            core.RequestAds();
        });
    }
}

// The close handler runs first, then the MREC and banner re-shows, in the order added.
void Switchyard::BindAppOpenClose(SY_AdMob& adMob, bool checkAds) {
    Bind(adMob.OnAppOpenClosedEvent, [](Switchyard& core) {
        core.ToggleAppOpenLoader(false);
        LogInfo(Say(FullScreenFormat::kAppOpen.finished, Networks::ADMOB));
        core.RequestAppOpen(core.m_appOpenPriorityIndex);
        Events().OnAppOpenClosedEvent.Raise();
    });
    // The re-show handler is added only if the MREC is on screen now, so its presence records what
    // has to come back. The banner below follows the same rule, and an ad that was not showing
    // stays away after the close.
    if (checkAds && IsMRECBannerShowing()) {
        HideMRECBanner();
        AddHandler(adMob.OnAppOpenClosedEvent, [](Switchyard& core) { core.ShowMRECBanner(0); });
    }
    if (checkAds && IsBannerShowing()) {
        HideBanner();
        AddHandler(adMob.OnAppOpenClosedEvent, [](Switchyard& core) { core.ShowBanner(0); });
    }
}

void Switchyard::ToggleAppOpenLoader(bool state) {
    LogInfo(fmt::format("Toggling App Open Loader: {}", state ? "True" : "False"));
    // A missing overlay object is tolerated, and the dismissal timer still starts when the state
    // is true. Switching off leaves a pending timer running; the next switch-on stops it.
    if (engine::Object* loader = m_appOpenLoader.get()) loader->SetActive(state);
    if (!state) return;
    // A new toggle restarts the 2 s, so the overlay stays up while it is switched on again.
    StopRoutine(m_loaderDismissal);
    m_loaderDismissal = StartRoutine(DismissAppOpenLoader(kLoaderDismissDelay));
}

// Takes the overlay down even if no close signal arrives. It uses WaitRealtime where the retries
// use Wait, so the overlay does not depend on game time running.
engine::Routine Switchyard::DismissAppOpenLoader(double delay) {
    co_await engine::WaitRealtime(delay);
    ToggleAppOpenLoader(false);
}

// --- interstitial and rewarded ---------------------------------------------------------------

void Switchyard::RequestInterstitial(int priorityIndex) {
    RequestWalk(FullScreenFormat::kInterstitial, priorityIndex);
}

bool Switchyard::IsInterstitialAvailable(int priorityIndex) {
    // A false answer may leave a load under way, because this format loads when unavailable.
    return AvailabilityCheck(FullScreenFormat::kInterstitial, priorityIndex);
}

void Switchyard::ShowInterstitial(const std::string& placementName, int priorityIndex) {
    // ShowWalk does not look at the advertisement switch, so the check has to be made before
    // entering it.
    if (!SYSettings::IsAdvertisementsEnabled()) {
        LogInfo(fmt::format("Cannot show Interstitial ad. Advertisements enabled: {}", false));
        return;
    }
    ShowWalk(FullScreenFormat::kInterstitial, placementName, priorityIndex);
}

void Switchyard::RequestRewarded(int priorityIndex) {
    RequestWalk(FullScreenFormat::kRewarded, priorityIndex);
}

bool Switchyard::IsRewardedVideoAvailable(int priorityIndex) {
    return AvailabilityCheck(FullScreenFormat::kRewarded, priorityIndex);
}

void Switchyard::ShowRewardedVideo(const std::string& placementName, int priorityIndex) {
    // Goes straight to the walk without the switch, so rewarded ads can still be shown while other
    // advertisements are off.
    ShowWalk(FullScreenFormat::kRewarded, placementName, priorityIndex);
}

}  // namespace switchyard
