/*
 * Settles the tracking question and raises its status to whoever listens. A stored answer is
 * raised at once; otherwise a pre-prompt is shown, its button leads to the system request, and the
 * reply is written to the preferences before it is raised. A missing template or button skips the
 * tap and goes straight to the request. Listeners must connect before Initialize, because the
 * stored answer is raised inside that call.
 */
#include "mediation/privacy/SY_AppTracking.h"

#include "core/EnumTable.h"
#include "core/RuntimeLocal.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "mediation/privacy/SYLog.h"
#include "sdk/gameanalytics/GameAnalytics.h"

namespace switchyard {
namespace {

using quillon::shared::SharedUtils;

struct AppTrackingSignals {
    SY_AppTracking::OnAuthorizationRequestComplete completed;
};

}  // namespace

SY_AppTracking::OnAuthorizationRequestComplete& SY_AppTracking::OnAuthorizationRequestCompleted() {
    return quillon::shared::RuntimeLocal<AppTrackingSignals>::Get().completed;
}

std::string SY_AppTracking::PrePopupPath() {
    return "QuillonGames/Switchyard/PrePopup/Prefabs/PrePopup (" +
           quillon::shared::NameOf(SharedUtils::State().GameOrientation) + ")";
}

void SY_AppTracking::Initialize() {
    engine::PlayerPrefs& prefs = runtime().prefs();
    if (prefs.HasKey(kTrackingKey)) {
        LogSY("AppTracking already initialized. Skipping...");
        // This may be the 0 that AcceptAuthorize wrote in a run that ended before the system
        // replied; it is then reported as not determined, without asking again.
        OnAuthorizationRequestCompleted().Raise(prefs.GetInt(kTrackingKey));
        return;
    }
    LogSY("iOS version is greater than 14. Initializing AppTracking behavior !");
    ShowPrePopup();
}

void SY_AppTracking::ShowPrePopup() {
    std::string path = PrePopupPath();
    auto* source = runtime().resources().Load<engine::Template>(path);
    if (!source) {
        // Without the explanation the system's own prompt still has to be answered.
        LogSY("AppTracking pre-prompt not found at path: " + path,
              SharedUtils::MessageTypes::Error);
        // The null reference stands for "no popup", so AcceptAuthorize has nothing to destroy.
        AcceptAuthorize(nullptr);
        return;
    }
    engine::Object& popup = engine::Instantiate(*source, &transform());
    auto* button = popup.GetComponentInChildren<engine::Button>(true);
    if (!button) {
        LogSY("AppTracking pre-prompt has no button: " + path, SharedUtils::MessageTypes::Error);
        // The popup already exists here, so it is handed over for AcceptAuthorize to destroy.
        AcceptAuthorize(popup);
        return;
    }
    // The tap comes on a later frame, when either object may be gone, so the listener holds
    // references and checks them instead of keeping raw pointers.
    engine::Ref<SY_AppTracking> self(this);
    engine::Ref<engine::Object> popupRef(popup);
    button->onClick.AddListener([self, popupRef] {
        if (SY_AppTracking* tracking = self.get()) tracking->AcceptAuthorize(popupRef);
    });
    popup.SetActive(true);
    runtime().time().SetTimeScale(kPromptTimeScale);
}

void SY_AppTracking::AcceptAuthorize(engine::Ref<engine::Object> popup) {
    engine::PlayerPrefs& prefs = runtime().prefs();
    // Marks the question as asked even if the system's answer never arrives.
    if (!prefs.HasKey(kTrackingKey)) prefs.SetInt(kTrackingKey, 0);
    engine::Ref<SY_AppTracking> self(this);
    // Turns one of the four answer methods into a callback that does nothing once this component
    // is destroyed; the stored 0 then stays.
    auto answer = [self](void (SY_AppTracking::*callback)()) {
        return [self, callback] {
            if (SY_AppTracking* tracking = self.get()) (tracking->*callback)();
        };
    };
    sdk::gameanalytics::GameAnalytics::RequestTrackingAuthorization(
        {.NotDetermined = answer(&SY_AppTracking::TrackingAuthorizationNotDetermined),
         .Restricted = answer(&SY_AppTracking::TrackingAuthorizationRestricted),
         .Denied = answer(&SY_AppTracking::TrackingAuthorizationDenied),
         .Authorized = answer(&SY_AppTracking::TrackingAuthorizationAuthorized)});
    if (engine::Object* shown = popup.get()) runtime().Destroy(*shown);
}

// Stores first, so a listener that reads the preference sees the new status. A denial writes 2
// over the placeholder 0, and the next run's Initialize raises 2.
void SY_AppTracking::Report(int status) {
    runtime().prefs().SetInt(kTrackingKey, status);
    OnAuthorizationRequestCompleted().Raise(status);
}

void SY_AppTracking::Reflect(engine::TypeBuilder<SY_AppTracking>& type) {
    type.Name("SY_AppTracking").Method("Initialize", &SY_AppTracking::Initialize);
}

}  // namespace switchyard
