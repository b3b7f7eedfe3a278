#pragma once

#include <cstddef>
#include <memory>

namespace engine {

class WebRequest;

// The runtime's HTTP service: every transfer under way on one libcurl multi handle, advanced
// without waiting once a frame (the runtime calls Poll in the input phase), so routines waiting
// on a request resume in the frame its answer completed.
class WebRequests {
public:
    WebRequests();
    ~WebRequests();
    WebRequests(const WebRequests&) = delete;
    WebRequests& operator=(const WebRequests&) = delete;

    void Start(std::shared_ptr<WebRequest> request);
    void Abort(WebRequest& request);
    // Advances every transfer. With transfers in flight, waits up to `waitSeconds` for network
    // activity first: a headless frame then lasts at least as long as the network takes, so
    // answers arrive in the same simulated time on a loaded machine as on an idle one.
    void Poll(double waitSeconds = 0.0);
    // Transfers under way.
    size_t active() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace engine
