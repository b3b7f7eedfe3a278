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
    void Poll();
    // Transfers under way.
    size_t active() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace engine
