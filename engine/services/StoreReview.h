#pragma once

#include <string>

namespace engine {

class Services;

// The store's in-app review prompt. Platforms decide themselves whether the prompt appears and
// tell the game nothing, so there is no result.
class StoreReview {
public:
    explicit StoreReview(Services& services) : m_services(services) {}
    virtual ~StoreReview();
    StoreReview(const StoreReview&) = delete;
    StoreReview& operator=(const StoreReview&) = delete;

    void RequestReview();
    int requestCount() const { return m_requests; }
    // The settings' store address, or the store page of the application's identifier.
    std::string storeUrl() const;

protected:
    virtual void Prompt() = 0;
    Services& services() const { return m_services; }

private:
    Services& m_services;
    int m_requests = 0;
};

}  // namespace engine
