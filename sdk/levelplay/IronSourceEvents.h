/*
 * Declares the notification lists that an agent exposes as public members, grouped by ad format
 * into plain structs. Subscribers attach to a signal and the agent raises it with the template
 * arguments as payload, so a changed argument list affects both sides.
 */
#pragma once

#include "engine/signal/Signal.h"
#include "sdk/levelplay/IronSourceTypes.h"

// The mediation-network client's notifications, one list per event, raised on the main thread.
namespace sdk::levelplay {

struct IronSourceEvents {
    engine::Signal<> onSdkInitializationCompletedEvent;
    engine::Signal<IronSourceImpressionData> onImpressionDataReadyEvent;
};

struct IronSourceBannerEvents {
    engine::Signal<IronSourceAdInfo> onAdLoadedEvent;
    // Carries an error alone, since a failed load has no ad to describe.
    engine::Signal<IronSourceError> onAdLoadFailedEvent;
    engine::Signal<IronSourceAdInfo> onAdClickedEvent;
    engine::Signal<IronSourceAdInfo> onAdScreenPresentedEvent;
    engine::Signal<IronSourceAdInfo> onAdScreenDismissedEvent;
};

struct IronSourceInterstitialEvents {
    engine::Signal<IronSourceAdInfo> onAdReadyEvent;
    engine::Signal<IronSourceError> onAdLoadFailedEvent;
    engine::Signal<IronSourceAdInfo> onAdOpenedEvent;
    // The sandbox agent raises this right after onAdOpenedEvent, with the same ad information.
    engine::Signal<IronSourceAdInfo> onAdShowSucceededEvent;
    engine::Signal<IronSourceError, IronSourceAdInfo> onAdShowFailedEvent;
    engine::Signal<IronSourceAdInfo> onAdClickedEvent;
    engine::Signal<IronSourceAdInfo> onAdClosedEvent;
};

struct IronSourceRewardedVideoEvents {
    engine::Signal<IronSourceAdInfo> onAdAvailableEvent;
    // Has no payload; the sandbox agent raises it both when a load misses and when a show uses the
    // ad up.
    engine::Signal<> onAdUnavailableEvent;
    engine::Signal<IronSourceAdInfo> onAdOpenedEvent;
    engine::Signal<IronSourcePlacement, IronSourceAdInfo> onAdRewardedEvent;
    engine::Signal<IronSourceError, IronSourceAdInfo> onAdShowFailedEvent;
    engine::Signal<IronSourcePlacement, IronSourceAdInfo> onAdClickedEvent;
    engine::Signal<IronSourceAdInfo> onAdClosedEvent;
};

}  // namespace sdk::levelplay
