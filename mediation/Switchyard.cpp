/*
 * Runs the mediation core's start-up as a chain of one-time steps and holds the small services
 * that the ad formats share. Initialize() stores the project record and starts consent; the
 * consent signal leads to StartMediation(), which settles the settings and the mediation key, and
 * on Apple waits for the tracking answer. Networks, mediation and analytics then start in that
 * order, and their ready reports meet in NetworkInitialized(), which opens the first app-open
 * request. The settings must be final before the key is chosen, and the key before the mediation
 * adapter is created. Signal handlers hold the core through a Ref, so a late report finds nothing
 * to call once it is gone.
 */
#include "mediation/Switchyard.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "core/EnumTable.h"
#include "core/RuntimeLocal.h"
#include "core/SharedUtils.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/resources/Resources.h"
#include "engine/routine/Routine.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/time/Time.h"
#include "mediation/SYSettings.h"
#include "mediation/analytics/SY_GameAnalytics.h"
#include "mediation/crosspromo/SY_QuillonAds.h"
#include "mediation/networks/SY_AdMob.h"
#include "mediation/networks/SY_IronSource.h"
#include "mediation/privacy/SY_AppTracking.h"
#include "mediation/privacy/SY_PrivacyConsent.h"
#include "sdk/levelplay/IronSourceAgent.h"

namespace switchyard {
namespace {

using quillon::shared::Platforms;
using quillon::shared::SharedUtils;

}  // namespace

SwitchyardEvents& Switchyard::Events() {
    return quillon::shared::RuntimeLocal<SwitchyardEvents>::Get();
}

void Switchyard::Reflect(engine::TypeBuilder<Switchyard>& type) {
    type.Name("Switchyard");
}

void Switchyard::LogInfo(std::string_view message) {
    SharedUtils::Log(message, SharedUtils::MessageSource::SY, SharedUtils::MessageTypes::Info);
}
void Switchyard::LogWarning(std::string_view message) {
    SharedUtils::Log(message, SharedUtils::MessageSource::SY, SharedUtils::MessageTypes::Warning);
}
void Switchyard::LogError(std::string_view message) {
    SharedUtils::Log(message, SharedUtils::MessageSource::SY, SharedUtils::MessageTypes::Error);
}

SY_AdMob* Switchyard::AdMob() const {
    return m_adMob.get();
}
SY_IronSource* Switchyard::IronSource() const {
    return m_ironSource.get();
}
SY_PrivacyConsent* Switchyard::Privacy() const {
    return m_privacy.get();
}
SY_GameAnalytics* Switchyard::GameAnalytics() const {
    return m_gameAnalytics.get();
}

// The pattern is checked only at run time because of fmt::runtime, so a malformed placeholder or
// stray brace throws fmt::format_error instead of failing the build.
std::string Switchyard::Say(const char* message, Networks network) {
    return fmt::format(fmt::runtime(message), quillon::shared::NameOf(network));
}

bool Switchyard::IsKnownNetwork(Networks network) {
    return network == Networks::ADMOB || network == Networks::MEDIATION;
}

// The exponent is capped at 6, so attempt 3 gives 8 and attempt 9 gives 2^6 = 64. There is no
// lower cap: attempt 0 would give 1.
double Switchyard::BackoffDelay(int attempt) {
    return std::pow(2.0, std::min(6, attempt));
}

// --- start-up --------------------------------------------------------------------------------

void Switchyard::Initialize(std::optional<std::vector<quillon::shared::AdConfig>> config,
                            std::optional<std::vector<quillon::shared::CampaignData>> campaign) {
    LogInfo("Initializing Switchyard plugin !");
    // Stored ahead of the guard, so a later call still replaces both lists. After the start that
    // is all it does: StartMediation() does not run twice, so new ad configurations are kept but
    // not applied.
    m_adConfigs = std::move(config);
    m_campaignsData = std::move(campaign);
    if (m_isInitiated) return;
    m_maxNetworks = static_cast<int>(SYSettings::GetNetworkPriority().size());
    // The consent component doubles as the mark that consent is under way; a second call made
    // before the answer adds neither another component nor another connection.
    if (object().GetComponent<SY_PrivacyConsent>()) return;
    engine::Ref<Switchyard> self(this);
    // Connected before privacy.Initialize(), so an answer raised during that very call is not
    // missed.
    m_consentSettled = engine::Connect(SY_PrivacyConsent::OnInitialized(), [self] {
        if (Switchyard* core = self.get()) core->StartMediation();
    });
    SY_PrivacyConsent& privacy = object().AddComponent<SY_PrivacyConsent>();
    m_privacy = privacy;
    privacy.Initialize();
}

void Switchyard::StartMediation() {
    // The consent connection stays open after it fires, so this guard is what stops a repeated
    // signal from starting everything again.
    if (m_isInitiated) return;
    runtime().time().SetTimeScale(1.0);
    engine::Ref<Switchyard> self(this);
    m_sceneChanged = engine::Connect(runtime().sceneManager().activeSceneChanged,
                                     [self](const std::string&, engine::Scene&) {
                                         if (Switchyard* core = self.get()) core->OnSceneChanged();
                                     });
    // Set before the remaining steps, so a signal that arrives while they run cannot enter the
    // method a second time.
    m_isInitiated = true;
    LogInfo("Initializing Mediation !");
    if (m_adConfigs) {
        LogInfo("Overriding data from server !");
        // Server data goes in first: SetMediationKeys() below reads the mediation key and the test
        // mode from these settings.
        SYSettings::SetMediationDataFromServer(*m_adConfigs);
        SYSettings::SetTestMode(SharedUtils::State().TestAds);
        SYSettings::SetLogs(SharedUtils::State().EnableLogs);
    } else {
        LogInfo("No data present on server. Reverting to default settings !");
        SYSettings::SetTestMode(false);
        SYSettings::SetLogs(false);
    }
    // Validation is switched off before SetMediationKeys(), which may switch it on again for the
    // test suite; in the reverse order that choice would be lost.
    SYSettings::SetValidation(false);
    SetMediationKeys();
    StartAppTracking();
}

// Chooses the key that InitializeMediation() later hands to the adapter. Test mode takes the demo
// key; otherwise a missing key becomes an empty string, which InitializeMediation() treats as a
// reason not to start. A platform outside the four cases leaves m_medKey as it was.
void Switchyard::SetMediationKeys() {
    switch (SYSettings::GetPlatform()) {
        case Platforms::Google:
        case Platforms::Apple:
        case Platforms::Amazon:
        case Platforms::UDP:
            m_medKey = SYSettings::GetTestMode()
                           ? SYSettings::GetDemoMediationKey()
                           : SYSettings::GetMediationKey().value_or(std::string());
            break;
        default:
            break;
    }
    // Needs both switches. The metadata has to reach the LevelPlay agent before the adapter is
    // initialized, which is why it is set here and not in InitializeMediation().
    if (SYSettings::GetTestMode() && SYSettings::GetTestSuite()) {
        SYSettings::SetValidation(true);
        sdk::levelplay::IronSource::Agent().setMetaData("is_test_suite", "enable");
    }
}

void Switchyard::StartAppTracking() {
    // The desktop build stands in for Android; only an Apple build asks for tracking first.
    if (SYSettings::GetPlatform() == Platforms::Apple) {
        engine::Ref<Switchyard> self(this);
        m_trackingAnswered =
            engine::Connect(SY_AppTracking::OnAuthorizationRequestCompleted(), [self](int state) {
                if (Switchyard* core = self.get()) core->OnAppTrackingComplete(state);
            });
        object().AddComponent<SY_AppTracking>().Initialize();
        // On Apple the three remaining steps run from OnAppTrackingComplete() instead.
        return;
    }
    LogInfo("Platform is Android. AppTracking behavior is not needed !");
    InitializeNetworks();
    InitializeMediation();
    InitializeAnalytics();
}

void Switchyard::OnAppTrackingComplete(int state) {
    // Disconnected first, so a second report through the signal cannot repeat the steps below;
    // InitializeMediation() has no check for an adapter that already exists.
    m_trackingAnswered.Disconnect();
    runtime().time().SetTimeScale(1.0);
    // The answer changes only the log line: after a refusal, or a value outside 0 to 3, the same
    // three steps follow.
    switch (state) {
        case 0:
            LogInfo("User has not yet been asked for AppTracking !");
            break;
        case 1:
            LogInfo("User authorized AppTracking !");
            break;
        case 2:
            LogInfo("User denied AppTracking !");
            break;
        case 3:
            LogInfo("User restricted AppTracking !");
            break;
        default:
            break;
    }
    InitializeNetworks();
    InitializeMediation();
    InitializeAnalytics();
}

void Switchyard::InitializeNetworks() {
    LogInfo("Initializing Networks !");
    if (!object().GetComponent<SY_AdMob>()) {
        SY_AdMob& adMob = object().AddComponent<SY_AdMob>();
        m_adMob = adMob;
        // The ready handler is attached before Initialize(), so a report made during that call is
        // counted.
        AddHandler(adMob.OnNetworkInitializeSuccess, [](Switchyard& core) {
            LogInfo("AdMob Network Initialized !");
            core.NetworkInitialized();
        });
        adMob.Initialize();
    }
    InitializeCrossPromotion();
}

void Switchyard::InitializeCrossPromotion() {
    // With ads switched off the component is not created and m_quillonAds stays empty.
    if (!SYSettings::IsAdvertisementsEnabled()) {
        LogInfo(fmt::format("Cannot initialize QuillonAds. Advertisements enabled: {}",
                            SYSettings::IsAdvertisementsEnabled()));
        return;
    }
    if (!object().GetComponent<SY_QuillonAds>()) {
        SY_QuillonAds& quillonAds = object().AddComponent<SY_QuillonAds>();
        m_quillonAds = quillonAds;
        AddHandler(quillonAds.SpotlightAdLoaded,
                   [](Switchyard& core) { core.SpotlightAdLoaded(); });
        AddHandler(quillonAds.SpotlightAdShown, [](Switchyard& core) { core.SpotlightAdShown(); });
        AddHandler(quillonAds.SpotlightAdHidden,
                   [](Switchyard& core) { core.SpotlightAdHidden(); });
        // These two signals carry the app's name, which a Handler cannot take, so the Ref guard of
        // AddHandler() is written out here.
        engine::Ref<Switchyard> self(this);
        quillonAds.QuillonAdDisplayed.Add([self](const std::string& appName) {
            if (Switchyard* core = self.get()) core->QuillonAdDisplayed(appName);
        });
        quillonAds.QuillonAdClicked.Add([self](const std::string& appName) {
            if (Switchyard* core = self.get()) core->QuillonAdClicked(appName);
        });
    }
    // Handlers are attached once, with the component, while the campaign list is passed on at each
    // run of this method.
    m_quillonAds->Initialize(m_campaignsData);
}

void Switchyard::InitializeMediation() {
    // Read before the key check, so the consent state is up to date even when no adapter is
    // created.
    SetGDPRConsentState();
    if (m_medKey.empty()) {
        LogInfo(
            "Mediation key is empty. Aborting initialization ! Please check if mediation keys "
            "exist on server.");
        return;
    }
    SY_IronSource& ironSource = object().AddComponent<SY_IronSource>();
    m_ironSource = ironSource;
    AddHandler(ironSource.OnNetworkInitializeSuccess, [](Switchyard& core) {
        LogInfo("IronSource Network Initialized !");
        core.NetworkInitialized();
    });
    ironSource.Initialize(m_medKey);
}

void Switchyard::InitializeAnalytics() {
    LogInfo("Initializing Analytics !");
    if (object().GetComponent<SY_GameAnalytics>()) return;
    SY_GameAnalytics& analytics = object().AddComponent<SY_GameAnalytics>();
    m_gameAnalytics = analytics;
    analytics.Initialize();
}

void Switchyard::NetworkInitialized() {
    // Passes only on the report that makes the count equal the list's length: with two entries the
    // first report returns, the second goes on and a third returns again. A network that stays
    // silent keeps IsInitialized() false.
    if (++m_networkCounter != m_maxNetworks) return;
    LogInfo(
        fmt::format("All ({}) netowrks have been initialized successfully !", m_networkCounter));
    // Set before the event is raised, so subscribers that ask IsInitialized() already get true.
    m_isInitialized = true;
    Events().OnNetworksInitializeEvent.Raise();
    CreateAppOpenLoader();
    RequestAppOpen(0);
}

void Switchyard::CreateAppOpenLoader() {
    std::string path = fmt::format(fmt::runtime(kLoaderPath),
                                   quillon::shared::NameOf(SharedUtils::State().GameOrientation));
    auto* loader = runtime().resources().Load<engine::Template>(path);
    // A missing template is not fatal: m_appOpenLoader stays empty and start-up carries on with
    // the first app-open request.
    if (!loader) {
        LogError("No app-open loader template at '" + path + "'; app-open ads show without it");
        return;
    }
    engine::Object& created = engine::Instantiate(*loader, &transform());
    created.SetActive(false);
    m_appOpenLoader = created;
}

void Switchyard::RequestAds() {
    // One pass for the life of the core. The banner is not part of it; OnSceneChanged() requests
    // that itself.
    if (!m_firstStart) return;
    m_firstStart = false;
    RequestMRECBanner(0);
    RequestInterstitial(0);
    RequestRewarded(0);
}

void Switchyard::OnSceneChanged() {
    // Only the first scene change after StartMediation() counts.
    m_sceneChanged.Disconnect();
    LogInfo("First App Open ad disabled due to scene change event.");
    // Marks the first-start ad as dealt with although none was shown here, so it no longer counts
    // as due once the player has moved on to another scene.
    m_appOpenShownAtfirstStart = true;
    RequestBanner(0);
    RequestAds();
}

// --- consent ---------------------------------------------------------------------------------

void Switchyard::ShowConsentDialogue() {
    if (SY_PrivacyConsent* privacy = m_privacy.get()) privacy->ShowConsent();
}

bool Switchyard::IsConsentRequired() const {
    SY_PrivacyConsent* privacy = m_privacy.get();
    return privacy && privacy->IsConsentRequired();
}

std::optional<std::string> Switchyard::GetTCFConsentString() const {
    SY_PrivacyConsent* privacy = m_privacy.get();
    return privacy ? privacy->GetTCFString() : std::nullopt;
}

void Switchyard::SetGDPRConsentState() {
    engine::PlayerPrefs& prefs = runtime().prefs();
    const char* key = SY_PrivacyConsent::kConsentStateKey;
    // No entry gives true, a stored 1 gives true and a stored 0 gives false. The result overwrites
    // anything set earlier through SetConsentState().
    m_consentState = !prefs.HasKey(key) || prefs.GetInt(key) == 1;
}

// --- application hooks -----------------------------------------------------------------------

void Switchyard::OnApplicationPause(bool isPaused) {
    GenericDesignEvent(isPaused ? "app_pause" : "app_resume");
    // Resuming before all networks have reported shows nothing. The background-ad pause is not
    // looked at here. Passing true has a visible banner or MREC hidden for the ad.
    if (!isPaused && IsInitialized()) ShowAppOpen(m_appOpenPriorityIndex, true);
}

void Switchyard::OnApplicationFocus(bool hasFocus) {
    GenericDesignEvent(hasFocus ? "app_focus" : "app_unfocus");
    // The overlay goes up as focus is lost. It takes itself down after kLoaderDismissDelay, so
    // regaining focus needs no matching call.
    if (!hasFocus) ToggleAppOpenLoader(true);
}

void Switchyard::OnApplicationQuit() {
    GenericDesignEvent("app_quit");
}

// --- handler binding and background ads ------------------------------------------------------

void Switchyard::Bind(engine::Signal<>& notification, Handler handler) {
    // Removes each handler on the notification, those added through AddHandler() included, so a
    // notification whose start-up handler must survive cannot go through here.
    notification.Clear();
    AddHandler(notification, std::move(handler));
}

void Switchyard::AddHandler(engine::Signal<>& notification, Handler handler) {
    engine::Ref<Switchyard> self(this);
    // The handler receives the core as an argument, so callers need not capture `this`, which
    // could outlive the component inside the adapter's signal.
    notification.Add([self, handler = std::move(handler)] {
        if (Switchyard* core = self.get()) handler(*core);
    });
}

void Switchyard::PauseBackgroundAds() {
    StopRoutine(m_backgroundResume);
    m_pauseBackgroundAds = true;
}

void Switchyard::ResumeBackgroundAds() {
    // Restarts the wait instead of stacking a second one: resumes at 0 s and 1.5 s lift the pause
    // at 3.5 s, not at 2 s.
    StopRoutine(m_backgroundResume);
    m_backgroundResume = StartRoutine(ClearBackgroundPauseAfter(kBackgroundResumeDelay));
}

engine::Routine Switchyard::ClearBackgroundPauseAfter(double realSeconds) {
    // Real time, so a game paused with a time scale of 0 does not hold the flag up.
    co_await engine::WaitRealtime(realSeconds);
    m_pauseBackgroundAds = false;
}

}  // namespace switchyard
