/*
 * Records analytics calls and hands them to the uploader, and answers the tracking request. The
 * public event methods flatten their typed arguments to text and go through Record, which checks
 * them, stores the event in m_events and queues its JSON form. Initialize has to succeed first, as
 * it picks the Android keys and starts the uploader. Tracking answers, whether from the config, an
 * earlier answer or the dialog, arrive through Sandbox::Post and end in Answer.
 */
#include "sdk/gameanalytics/SandboxGameAnalytics.h"

#include <fmt/format.h>

#include "engine/app/Application.h"
#include "engine/log/Log.h"
#include "engine/runtime/Runtime.h"
#include "sdk/gameanalytics/RestEvent.h"
#include "sdk/sandbox/Sandbox.h"

namespace sdk::gameanalytics {
namespace {

// The service takes event ids of 1 to 64 characters per part.
bool IsValidName(const std::string& name) {
    // The size counts bytes, so a name with multi-byte UTF-8 characters reaches the limit before
    // 64 characters.
    return !name.empty() && name.size() <= 64;
}

}  // namespace

GameAnalyticsClient& GameAnalytics::Client() {
    return Sandbox::Current().analytics();
}

// The desktop build stands in for the Android one, whose keys it starts with.
void SandboxGameAnalytics::Initialize() {
    // A second call must not start the uploader again; after a failed call, another may be made
    // once the keys are filled in.
    if (m_initialized) return;
    const auto& platforms = m_settings.platforms();
    for (size_t i = 0; i < platforms.size(); ++i) {
        const Settings::PlatformEntry& entry = platforms[i];
        if (entry.platform != RuntimePlatform::Android) continue;
        // The first Android entry decides: if a key is missing there, later entries are not tried
        // and the error below is logged.
        if (entry.gameKey.empty() || entry.secretKey.empty()) break;
        m_platform = i;
        m_initialized = true;
        engine::Log::Info("GameAnalytics: started");
        StartUpload(entry);
        return;
    }
    engine::Log::Error("GameAnalytics: no game key and secret key for the Android platform");
}

CollectorSettings& SandboxGameAnalytics::collector() {
    // Loaded once and then kept, so changes made through the returned reference before Initialize
    // are what StartUpload uses.
    if (!m_collector) m_collector = CollectorSettings::Load();
    return *m_collector;
}

void SandboxGameAnalytics::StartUpload(const Settings::PlatformEntry& keys) {
    engine::Application& application = m_sandbox.runtime().application();
    m_uploader.Start({keys.gameKey, keys.secretKey}, collector(),
                     application.persistentDataPath() + "/" + kQueueFile, application.version());
}

// The entry is found by index on each call. The pointer refers into the settings' vector, so do
// not hold it across adding or removing platforms.
const Settings::PlatformEntry* SandboxGameAnalytics::platform() const {
    return m_initialized ? &m_settings.platforms()[m_platform] : nullptr;
}

// The shared path of all event methods. `arguments` must not be empty, since front() is read
// without a check, and its first element is the one held to the name rule.
void SandboxGameAnalytics::Record(std::string kind, std::vector<std::string> arguments) {
    if (!m_initialized) {
        engine::Log::Warning("GameAnalytics: {} event dropped: the client is not started", kind);
        return;
    }
    if (!IsValidName(arguments.front())) {
        engine::Log::Warning("GameAnalytics: {} event dropped: invalid name '{}'", kind,
                             arguments.front());
        return;
    }
    // The move comes after the last use of `kind` and `arguments`; the JSON below is therefore
    // built from the stored event.
    m_events.push_back({std::move(kind), std::move(arguments), m_sandbox.now()});
    m_uploader.Enqueue(RestEvent(m_events.back()));
}

void SandboxGameAnalytics::NewDesignEvent(const std::string& eventName) {
    Record("design", {eventName});
}

// The literal "score" is the tag RestProgression tests to tell this overload from the next one.
void SandboxGameAnalytics::NewProgressionEvent(GAProgressionStatus status,
                                               const std::string& progression01, int score) {
    Record("progression",
           {progression01, std::string(engine::EnumName(status)), "score", std::to_string(score)});
}

void SandboxGameAnalytics::NewProgressionEvent(GAProgressionStatus status,
                                               const std::string& progression01,
                                               const std::string& progression02) {
    Record("progression",
           {progression01, std::string(engine::EnumName(status)), "progression02", progression02});
}

void SandboxGameAnalytics::NewResourceEvent(GAResourceFlowType flow, const std::string& currency,
                                            float amount, const std::string& itemType,
                                            const std::string& itemId) {
    // fmt writes the shortest text that reads back as the same float, so 0.1f is stored as "0.1"
    // and not as its longer double expansion.
    Record("resource", {currency, std::string(engine::EnumName(flow)), fmt::format("{}", amount),
                        itemType, itemId});
}

void SandboxGameAnalytics::NewAdEvent(GAAdAction action, GAAdType type,
                                      const std::string& adSdkName,
                                      const std::string& adPlacement) {
    // The placement goes first although it is the last parameter: Record validates the first
    // argument, and RestAd takes the placement from index 0.
    Record("ad", {adPlacement, std::string(engine::EnumName(action)),
                  std::string(engine::EnumName(type)), adSdkName});
}

void SandboxGameAnalytics::RequestTrackingAuthorization(TrackingAuthorizationListener listener) {
    const TrackingSandbox& config = m_sandbox.config().tracking;
    // An answer already given in this run wins over the config, so the dialog does not come up
    // again after the player has chosen.
    TrackingAnswer answer = m_trackingAnswer.value_or(config.answer);
    if (answer != TrackingAnswer::prompt) {
        // The listener is copied into the posted call, which also captures `this`; the client must
        // still exist when it runs.
        m_sandbox.Post(config.latency, [this, listener, answer] { Answer(listener, answer); });
        return;
    }
    // A request made while the dialog is up replaces it, so two are not stacked.
    if (m_prompt) m_prompt.Destroy();
    m_prompt = SandboxOverlay("Sandbox/TrackingPrompt", "SandboxTrackingPrompt");
    // The system's answer reaches the listener on the next frame, as from another process.
    auto answerLater = [this, listener](TrackingAnswer tapped) {
        if (m_prompt) m_prompt.Destroy();
        m_sandbox.Post(0.0, [this, listener, tapped] { Answer(listener, tapped); });
    };
    m_prompt.OnClick("Panel/Allow", [answerLater] { answerLater(TrackingAnswer::authorized); });
    m_prompt.OnClick("Panel/AskNotToTrack", [answerLater] { answerLater(TrackingAnswer::denied); });
}

void SandboxGameAnalytics::Answer(const TrackingAuthorizationListener& listener,
                                  TrackingAnswer answer) {
    if (m_prompt) m_prompt.Destroy();
    // Stored before the callback runs, so a request made from inside the callback already finds
    // the answer.
    m_trackingAnswer = answer;
    const std::function<void()>* callback = nullptr;
    switch (answer) {
        case TrackingAnswer::authorized:
            callback = &listener.Authorized;
            break;
        case TrackingAnswer::denied:
            callback = &listener.Denied;
            break;
        case TrackingAnswer::restricted:
            callback = &listener.Restricted;
            break;
        case TrackingAnswer::notDetermined:
        // `prompt` does not arrive here, as RequestTrackingAuthorization handles it and the
        // buttons pass authorized or denied; the case keeps the switch complete.
        case TrackingAnswer::prompt:
            callback = &listener.NotDetermined;
            break;
    }
    // A listener may leave callbacks unset; those are skipped.
    if (callback && *callback) (*callback)();
}

}  // namespace sdk::gameanalytics
