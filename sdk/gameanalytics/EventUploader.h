#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "sdk/gameanalytics/CollectorSettings.h"
#include "sdk/gameanalytics/EventQueue.h"

namespace engine {
class WebRequest;
}

namespace sdk {
class Sandbox;
}

namespace sdk::gameanalytics {

// Sends the analytics client's events to the collector in the service's REST shape: once
// started, POST <url>/v2/<game key>/init, then the queued events in batches to …/events, each
// body a gzip-compressed JSON document signed with the secret key. Events wait in the queue
// until the collector takes them; a failed request is retried after a back-off that doubles up
// to the settings' limit. Nothing is sent before Start. Driven by the sandbox's clock on the
// main thread; owned by the analytics client.
class EventUploader {
public:
    struct Keys {
        std::string gameKey;
        std::string secretKey;  // never logged
    };

    explicit EventUploader(Sandbox& sandbox);
    ~EventUploader();

    // Opens the queue at `queuePath` and starts a session: from here on events are stored and
    // sent. `build` is reported with every event.
    void Start(Keys keys, CollectorSettings settings, const std::string& queuePath,
               std::string build);
    bool started() const { return m_started; }
    // Adds the annotations every event carries and queues it.
    void Enqueue(nlohmann::json event);

    EventQueue& queue() { return m_queue; }
    // [seconds] the back-off in force; 0 while the collector answers.
    double retryDelay() const { return m_backoff; }

private:
    void Tick();
    void ScheduleTick();
    void OpenSession();
    void Send(const std::string& endpoint, const std::string& json);
    void SendInit();
    void SendBatch();
    void Finish();
    void Succeeded(const std::string& answer);
    void Failed(const std::string& reason);

    Sandbox& m_sandbox;
    Keys m_keys;
    CollectorSettings m_settings;
    std::string m_build;
    EventQueue m_queue;
    bool m_started = false;
    bool m_initialised = false;  // the collector took this session's init
    bool m_disabled = false;     // the collector asked not to be sent events
    nlohmann::json m_annotations;
    std::shared_ptr<engine::WebRequest> m_request;
    std::string m_endpoint;      // of the request in flight
    int64_t m_batchThrough = 0;  // last queue id of the batch in flight
    size_t m_batchCount = 0;     // and its number of events
    size_t m_batchLimit = 0;     // [events] after a batch too large; 0: the settings' size
    double m_backoff = 0.0;      // [seconds]
    double m_nextSend = 0.0;     // [seconds, sandbox clock]
};

}  // namespace sdk::gameanalytics
