#pragma once

#include <optional>
#include <string>
#include <vector>

#include "sdk/gameanalytics/EventUploader.h"
#include "sdk/gameanalytics/GameAnalytics.h"
#include "sdk/gameanalytics/RecordedEvent.h"
#include "sdk/gameanalytics/Settings.h"
#include "sdk/sandbox/AdsSandbox.h"
#include "sdk/sandbox/SandboxOverlay.h"

namespace sdk {
class Sandbox;
}

namespace sdk::gameanalytics {

// The analytics client of the sandbox: records every accepted event in order and uploads it
// to the collector (EventUploader); events before Initialize, or without a valid name, are
// dropped with a warning, as the service's client does. The tracking request answers from the
// config, or through the system dialog's overlay.
class SandboxGameAnalytics : public GameAnalyticsClient {
public:
    explicit SandboxGameAnalytics(Sandbox& sandbox) : m_sandbox(sandbox), m_uploader(sandbox) {}

    Settings& SettingsObject() override { return m_settings; }
    void Initialize() override;
    bool IsInitialized() const override { return m_initialized; }
    void NewDesignEvent(const std::string& eventName) override;
    void NewProgressionEvent(GAProgressionStatus status, const std::string& progression01,
                             int score) override;
    void NewProgressionEvent(GAProgressionStatus status, const std::string& progression01,
                             const std::string& progression02) override;
    void NewResourceEvent(GAResourceFlowType flow, const std::string& currency, float amount,
                          const std::string& itemType, const std::string& itemId) override;
    void NewAdEvent(GAAdAction action, GAAdType type, const std::string& adSdkName,
                    const std::string& adPlacement) override;
    void RequestTrackingAuthorization(TrackingAuthorizationListener listener) override;

    const std::vector<RecordedEvent>& events() const { return m_events; }
    // The keys the client started with; null before a successful Initialize.
    const Settings::PlatformEntry* platform() const;
    // Where the events go; read from the content on first use, and used by Initialize.
    CollectorSettings& collector();
    EventUploader& uploader() { return m_uploader; }

    // The queue's file in the data folder.
    static constexpr const char* kQueueFile = "AnalyticsQueue.sqlite";

private:
    void StartUpload(const Settings::PlatformEntry& keys);
    void Record(std::string kind, std::vector<std::string> arguments);
    void Answer(const TrackingAuthorizationListener& listener, TrackingAnswer answer);

    Sandbox& m_sandbox;
    Settings m_settings;
    bool m_initialized = false;
    size_t m_platform = 0;
    std::vector<RecordedEvent> m_events;
    std::optional<CollectorSettings> m_collector;
    EventUploader m_uploader;
    SandboxOverlay m_prompt;
    std::optional<TrackingAnswer> m_trackingAnswer;  // the system asks once per run
};

}  // namespace sdk::gameanalytics
