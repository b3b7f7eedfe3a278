#pragma once

#include <cstdint>
#include <string>

#include "engine/reflect/Reflect.h"
#include "engine/resources/Asset.h"

namespace sdk::gameanalytics {

// Where and how the analytics client uploads: the settings asset "Sandbox/AnalyticsCollector".
// The address belongs to the deployment (the backend beside the core address); the
// environment variable QUILLON_ANALYTICS_URL overrides it. Times are real time.
class CollectorSettings : public engine::Asset {
public:
    static constexpr const char* kResourcePath = "Sandbox/AnalyticsCollector";

    std::string url;              // base address; the client posts to <url>/v2/<game key>/…
    int32_t batchSize = 100;      // [events] per request
    float flushInterval = 5.0f;   // [seconds] between batches while events wait
    int32_t capacity = 5000;      // [events] kept while the collector is out of reach
    float retryDelay = 2.0f;      // [seconds] first back-off after a failed request, doubled…
    float maxRetryDelay = 64.0f;  // […up to this]
    float timeout = 10.0f;        // [seconds] per request

    // The asset of the current runtime with the environment's address; the defaults above when
    // there is none.
    static CollectorSettings Load();

    static void Reflect(engine::TypeBuilder<CollectorSettings>& type);
};

}  // namespace sdk::gameanalytics
