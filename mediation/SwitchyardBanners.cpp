// The on-screen formats. Banners are served only by MEDIATION and show themselves as they load;
// MRECs only by ADMOB, loaded by their first show and on screen as soon as they arrive. The
// spotlight ad belongs to the cross-promotion component.

#include <fmt/format.h>

#include <string>
#include <vector>

#include "mediation/SYSettings.h"
#include "mediation/Switchyard.h"
#include "mediation/crosspromo/SY_QuillonAds.h"
#include "mediation/networks/SY_AdMob.h"
#include "mediation/networks/SY_IronSource.h"

namespace switchyard {
namespace {

using quillon::shared::Networks;
using quillon::shared::PlacementNames;

// [seconds, game time] before an MREC that could not be shown is asked for again.
constexpr double kMRECNoFillDelay = 5.0;
// [seconds, game time] a clicked MREC stays on screen.
constexpr float kMRECClickHideDelay = 1.0f;

// Reads the list from the settings on each call and gives nullopt for a negative index or one past
// the end. With two networks, 0 and 1 give an entry and 2 gives nullopt, which is how the walks
// below learn that no network is left to try.
std::optional<Networks> BannerNetworkAt(int priorityIndex) {
    const std::vector<Networks> priority = SYSettings::GetNetworkPriority();
    // The size is cast to int so that the comparison stays signed; a negative index compared with
    // an unsigned size would turn into a huge positive number.
    if (priorityIndex < 0 || priorityIndex >= static_cast<int>(priority.size()))
        return std::nullopt;
    return priority[priorityIndex];
}

}  // namespace

// --- banner ----------------------------------------------------------------------------------

void Switchyard::RequestBanner(int priorityIndex) {
    // With advertisements off the request ends here and no retry is started, so a later call has
    // to begin again.
    if (!SYSettings::IsAdvertisementsEnabled()) {
        LogInfo(fmt::format("Cannot request Banner ad. Advertisements enabled: {}", false));
        return;
    }
    std::optional<Networks> network = BannerNetworkAt(priorityIndex);
    if (!network) {
        // The counter is raised before it is used, so the first exhausted walk passes 1 to
        // BackoffDelay and the next one 2. The routine then starts again from the top of the list.
        StartRoutine(RequestBannerDelayed(BackoffDelay(++m_bannerRetryAttempt)));
        return;
    }
    LogInfo(Say("Requesting Banner for network: {}", *network));
    if (*network != Networks::MEDIATION) {
        LogWarning(Say("Invalid network value ({}) for banner.", *network));
        return;
    }
    SY_IronSource* ironSource = m_ironSource.get();
    if (!ironSource) return;
    // The handlers are bound before the request at the end, so a signal raised during that call
    // already finds them. This one announces the display to listeners without an analytics event;
    // the handler that ShowBanner binds reports "show" as well.
    Bind(ironSource->OnBannerShowEvent, [](Switchyard&) {
        LogInfo("IronSource Banner Ad Displayed !");
        Events().OnBannerAdShowEvent.Raise();
    });
    // A load sets the attempt counter back to 0, so the next failure backs off from 1 again. The
    // closing ShowBanner call is what puts a loaded banner on screen, and it tests the
    // advertisement and placement switches once more, so a banner that arrives after they were
    // turned off is not shown.
    Bind(ironSource->OnBannerLoadSuccess, [](Switchyard& core) {
        LogInfo("IronSource Banner Ad Loaded !");
        core.m_bannerRetryAttempt = 0;
        Events().OnBannerAdLoadSuccessEvent.Raise();
        core.ShowBanner(0);
    });
    // The index is captured by value because the handler can run long after this method has
    // returned. With a single network in the list, a failure at 0 calls RequestBanner(1), which
    // finds no entry and starts the delayed retry.
    Bind(ironSource->OnBannerLoadFailed, [priorityIndex](Switchyard& core) {
        LogInfo("IronSource Banner Ad Failed to load !");
        Events().OnBannerAdLoadFailedEvent.Raise();
        core.BannerEvent("fail", "generic");
        core.RequestBanner(priorityIndex + 1);
    });
    ironSource->RequestBanner();
}

// A plain query that starts no load. ADMOB gives false without a warning because it is a valid
// list entry that has no banner here; other values outside the two known networks are logged.
bool Switchyard::IsBannerAvailable(int priorityIndex) {
    std::optional<Networks> network = BannerNetworkAt(priorityIndex);
    if (!network) return false;
    LogInfo(Say("Checking availability of Banner for network: {}", *network));
    if (*network == Networks::MEDIATION) {
        SY_IronSource* ironSource = m_ironSource.get();
        return ironSource && ironSource->isBannerAvailable;
    }
    if (*network != Networks::ADMOB)
        LogWarning(Say("Invalid network value ({}) for Banner ad.", *network));
    return false;
}

// A missing adapter counts as not showing. HideBanner and DestroyBanner rely on that: once this
// returns true they use m_ironSource without a null check of their own.
bool Switchyard::IsBannerShowing() const {
    SY_IronSource* ironSource = m_ironSource.get();
    return ironSource && ironSource->isBannerAdShowing;
}

void Switchyard::ShowBanner(int priorityIndex) {
    if (!SYSettings::IsAdvertisementsEnabled() ||
        !SYSettings::IsPlacementEnabled(PlacementNames::Banner)) {
        LogInfo(fmt::format("Cannot show Banner ad. Advertisements enabled: {}",
                            SYSettings::IsAdvertisementsEnabled()));
        return;
    }
    // A banner already on screen ends the call before any handler is bound or event sent, so
    // repeated calls do not count as further shows.
    if (IsBannerShowing()) return;
    std::optional<Networks> network = BannerNetworkAt(priorityIndex);
    if (!network) {
        BannerNoFill();
        return;
    }
    LogInfo(Say("Showing Banner for network: {}", *network));
    if (*network != Networks::MEDIATION) return;
    // A true answer also proves that the adapter exists, so the lines inside this branch may
    // dereference m_ironSource directly.
    if (IsBannerAvailable(priorityIndex)) {
        BindBannerHidden();
        BindBannerDestroyed();
        Bind(m_ironSource->OnBannerShowEvent, [](Switchyard& core) {
            LogInfo("IronSource Banner Ad Displayed !");
            core.BannerEvent("show", "generic");
            Events().OnBannerAdShowEvent.Raise();
        });
        m_ironSource->ShowBanner();
        return;
    }
    // A load under way shows the banner when it completes.
    SY_IronSource* ironSource = m_ironSource.get();
    // Leaving here keeps a pending load from being reported as "fail" and from getting a second,
    // delayed request beside it.
    if (ironSource && ironSource->isBannerRequestInQueue) return;
    BannerNoFill();
}

// Shares m_bannerRetryAttempt with RequestBanner, so failed shows and failed requests raise the
// same back-off count until a load resets it. The retry is a new request from index 0, and a
// successful load then shows the banner.
void Switchyard::BannerNoFill() {
    StartRoutine(RequestBannerDelayed(BackoffDelay(++m_bannerRetryAttempt)));
    LogInfo("Banner Failed to show: No Fill !");
    BannerEvent("fail", "generic");
}

// Needs an existing adapter, since m_ironSource is dereferenced unchecked. ShowBanner calls it
// after the availability check, HideBanner after the showing check.
void Switchyard::BindBannerHidden() {
    Bind(m_ironSource->OnBannerHideEvent, [](Switchyard&) {
        LogInfo("IronSource Banner Ad Hidden !");
        Events().OnBannerAdHideEvent.Raise();
    });
}

void Switchyard::BindBannerDestroyed() {
    Bind(m_ironSource->OnBannerDestroyEvent, [](Switchyard&) {
        LogInfo("IronSource Banner Ad Destroyed !");
        Events().OnBannerAdDestroyEvent.Raise();
    });
}

void Switchyard::HideBanner() {
    if (!IsBannerShowing()) return;
    BindBannerHidden();
    m_ironSource->HideBanner();
}

// A hidden banner is not destroyed: only one on screen is.
void Switchyard::DestroyBanner() {
    if (!IsBannerShowing()) return;
    BindBannerDestroyed();
    m_ironSource->DestroyBanner();
}

// The request made after the wait tests the advertisement switch again, so a retry started before
// the switch was turned off does not load anything.
engine::Routine Switchyard::RequestBannerDelayed(double delay) {
    co_await engine::Wait(delay);
    RequestBanner(0);
}

// --- MREC ------------------------------------------------------------------------------------

void Switchyard::RequestMRECBanner(int priorityIndex) {
    if (!SYSettings::IsAdvertisementsEnabled()) {
        LogInfo(fmt::format("Cannot request MREC Banner ad. Advertisements enabled: {}", false));
        return;
    }
    std::optional<Networks> network = BannerNetworkAt(priorityIndex);
    if (!network) {
        // MRECs count their failed attempts apart from banners, so trouble in one format does not
        // lengthen the waits of the other.
        StartRoutine(RequestMRECBannerDelayed(BackoffDelay(++m_mrecRetryAttempt)));
        return;
    }
    LogInfo(Say("Requesting MREC Banner for network: {}", *network));
    // No branch here calls an adapter: the method logs what applies to the network, and the load
    // is left to ShowMRECBanner.
    if (*network == Networks::MEDIATION)
        LogInfo(Say("{} MREC Banner Support not available in IronSource!", *network));
    else if (*network == Networks::ADMOB)
        LogInfo(Say("{} MREC Banner request is not needed on start.", *network));
    else
        LogWarning(Say("Invalid network value ({}) for MREC banner.", *network));
}

bool Switchyard::IsMRECBannerAvailable(int priorityIndex) {
    std::optional<Networks> network = BannerNetworkAt(priorityIndex);
    if (!network) return false;
    LogInfo(Say("Checking availability of MREC Banner for network: {}", *network));
    if (*network == Networks::ADMOB) {
        SY_AdMob* adMob = m_adMob.get();
        return adMob && adMob->IsMRECBannerAvailable();
    }
    if (*network != Networks::MEDIATION)
        LogWarning(Say("Invalid network value ({}) for MREC Banner ad.", *network));
    return false;
}

// As with banners, a missing adapter counts as not showing, and DestroyMRECBanner depends on this
// before it dereferences m_adMob.
bool Switchyard::IsMRECBannerShowing() const {
    SY_AdMob* adMob = m_adMob.get();
    return adMob && adMob->isMRECAdShowing;
}

void Switchyard::ShowMRECBanner(int priorityIndex) {
    if (!SYSettings::IsAdvertisementsEnabled() ||
        !SYSettings::IsPlacementEnabled(PlacementNames::MediumRectangle)) {
        LogInfo(fmt::format("Cannot show MREC Banner ad. Advertisements enabled: {}",
                            SYSettings::IsAdvertisementsEnabled()));
        return;
    }
    std::optional<Networks> network = BannerNetworkAt(priorityIndex);
    // A show that runs off the list waits the fixed 5 seconds and leaves m_mrecRetryAttempt alone,
    // where a failed request uses the growing attempt count.
    if (!network) {
        StartRoutine(RequestMRECBannerDelayed(kMRECNoFillDelay));
        LogInfo("MREC Banner Failed to show: No Fill !");
        MRECEvent("fail", "generic");
        return;
    }
    LogInfo(Say("Requesting MREC Banner for network: {}", *network));
    if (*network == Networks::MEDIATION) {
        LogInfo(Say("{} MREC Support not available in IronSource!", *network));
        // Moves on to the next entry. With MEDIATION first and ADMOB second, the call for 0 goes
        // on to 1 and shows there; with MEDIATION alone, index 1 is past the end and the call
        // finishes as a no-fill. The index grows by one each time, so the recursion ends.
        ShowMRECBanner(priorityIndex + 1);
        return;
    }
    SY_AdMob* adMob = m_adMob.get();
    if (*network != Networks::ADMOB || !adMob) return;
    // Binding comes first because showing may also load the MREC, and either signal could be
    // raised during the call.
    BindMRECHandlers(*adMob, priorityIndex);
    adMob->ShowMRECBanner();
}

// A new MREC raises shown before loaded, so its first show is displayed, then loaded.
void Switchyard::BindMRECHandlers(SY_AdMob& adMob, int priorityIndex) {
    Bind(adMob.OnMRECBannerLoadSuccessEvent, [](Switchyard& core) {
        LogInfo("AdMob MREC Banner Ad Loaded !");
        core.m_mrecRetryAttempt = 0;
        Events().OnMRECBannerAdLoadSuccessEvent.Raise();
    });
    // The analytics event and the next request step come before the public failure event, so
    // listeners are told once the walk has already moved on.
    Bind(adMob.OnMRECBannerLoadFailedEvent, [priorityIndex](Switchyard& core) {
        LogInfo("AdMob MREC Banner Ad Failed to load !");
        core.MRECEvent("fail", "generic");
        core.RequestMRECBanner(priorityIndex + 1);
        Events().OnMRECBannerAdLoadFailedEvent.Raise();
    });
    Bind(adMob.OnMRECBannerHideEvent, [](Switchyard&) {
        LogInfo("AdMob MREC Banner Ad Hidden !");
        Events().OnMRECBannerAdHideEvent.Raise();
    });
    Bind(adMob.OnMRECBannerDestroyEvent, [](Switchyard&) {
        LogInfo("AdMob MREC Banner Ad Destroyed !");
        Events().OnMRECBannerAdDestroyEvent.Raise();
    });
    Bind(adMob.OnMRECBannerClickedEvent, [](Switchyard& core) {
        LogInfo("AdMob MREC Banner Ad Clicked !");
        core.MRECEvent("click", "generic");
        // The clicked MREC stays up for one more second of game time. HideMRECBanner looks at the
        // state again when it runs, so an MREC that is neither showing nor loading by then is left
        // alone.
        core.Invoke([&core] { core.HideMRECBanner(); }, kMRECClickHideDelay);
        Events().OnMRECBannerAdClickedEvent.Raise();
    });
    Bind(adMob.OnMRECBannerShowEvent, [](Switchyard& core) {
        LogInfo("AdMob MREC Banner Ad Displayed !");
        core.MRECEvent("show", "generic");
        Events().OnMRECBannerAdShowEvent.Raise();
    });
}

// Showing and loading are tested separately, without an else, so both are dealt with if both flags
// are set.
void Switchyard::HideMRECBanner() {
    SY_AdMob* adMob = m_adMob.get();
    if (!adMob) return;
    if (adMob->isMRECAdShowing) {
        Bind(adMob->OnMRECBannerHideEvent, [](Switchyard&) {
            LogInfo("AdMob MREC Banner Ad Hidden !");
            Events().OnMRECBannerAdHideEvent.Raise();
        });
        adMob->HideMRECBanner();
    }
    // The MREC still loading is hidden on arrival, and its load-success event is not raised.
    if (adMob->isMRECRequestInQueue) {
        // The load ends later, so the handler fetches the adapter again instead of keeping the
        // pointer from this call, and does without it if it is gone. The next ShowMRECBanner that
        // reaches the adapter binds the ordinary load handler again.
        Bind(adMob->OnMRECBannerLoadSuccessEvent, [](Switchyard& core) {
            LogInfo("Hide MREC Banner after loading becase HideMREC was called !");
            if (SY_AdMob* arrived = core.m_adMob.get()) arrived->HideMRECBanner();
            Events().OnMRECBannerAdHideEvent.Raise();
        });
    }
}

void Switchyard::DestroyMRECBanner() {
    if (!IsMRECBannerShowing()) return;
    Bind(m_adMob->OnMRECBannerDestroyEvent, [](Switchyard&) {
        LogInfo("AdMob MREC Banner Ad Destroyed !");
        Events().OnMRECBannerAdDestroyEvent.Raise();
    });
    m_adMob->DestroyMRECBanner();
}

engine::Routine Switchyard::RequestMRECBannerDelayed(double delay) {
    co_await engine::Wait(delay);
    RequestMRECBanner(0);
}

// --- spotlight -------------------------------------------------------------------------------

bool Switchyard::IsSpotlightAdAvailable() {
    // Asking has a side effect: when no ad is ready a load is requested, so a later call can
    // succeed. The advertisement switch is not consulted here but in ShowSpotlightAd.
    SY_QuillonAds* quillonAds = m_quillonAds.get();
    if (!quillonAds) return false;
    if (quillonAds->IsSpotlightAdAvailable()) return true;
    quillonAds->RequestSpotlightAd();
    return false;
}

void Switchyard::ShowSpotlightAd() {
    if (!SYSettings::IsAdvertisementsEnabled()) {
        LogInfo(fmt::format("Cannot show Spotlight ad. Advertisements enabled: {}", false));
        return;
    }
    SY_QuillonAds* quillonAds = m_quillonAds.get();
    if (!quillonAds) return;
    // A call made before an ad is ready requests one instead of showing it; SpotlightAdLoaded
    // below raises the public event and does not show the ad.
    if (quillonAds->IsSpotlightAdAvailable())
        quillonAds->ShowSpotlightAd();
    else
        quillonAds->RequestSpotlightAd();
}

void Switchyard::HideSpotlightAd() {
    if (SY_QuillonAds* quillonAds = m_quillonAds.get()) quillonAds->HideSpotlightAd();
}

// This and the two methods below turn a notification into its public event and change no state.
void Switchyard::SpotlightAdLoaded() {
    Events().OnSpotlightAdLoadSuccessEvent.Raise();
}

void Switchyard::SpotlightAdShown() {
    Events().OnSpotlightAdShownEvent.Raise();
}

void Switchyard::SpotlightAdHidden() {
    Events().OnSpotlightAdHideEvent.Raise();
}

}  // namespace switchyard
