/*
 * Counts each review request and records it with the store address before the platform's Prompt()
 * runs, so both stand whether or not a prompt appears.
 */
#include "engine/services/StoreReview.h"

#include "engine/app/Application.h"
#include "engine/services/Services.h"

namespace engine {

StoreReview::~StoreReview() = default;

void StoreReview::RequestReview() {
    ++m_requests;
    m_services.Record("Review", "RequestReview", storeUrl());
    Prompt();
}

std::string StoreReview::storeUrl() const {
    const std::string& configured = m_services.settings().storeUrl;
    if (!configured.empty()) return configured;
    return "https://play.google.com/store/apps/details?id=" +
           m_services.runtime().application().identifier();
}

}  // namespace engine
