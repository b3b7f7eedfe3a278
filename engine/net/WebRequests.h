#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/net/WebRequest.h"

namespace engine {

// How one transfer ended, as a recording keeps it and a replay hands it back.
struct WebAnswer {
    uint64_t serial = 0;  // the transfer's place among those sent in the run, from 0
    std::string method;
    std::string url;
    WebResult result = WebResult::InProgress;
    long status = 0;
    std::string error;
    std::string body;  // the body in memory, or the downloaded file's bytes
};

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

    // Told of every transfer as it ends (a recording keeps them); empty: nobody.
    void SetObserver(std::function<void(const WebAnswer&)> observer);
    // Offline, a transfer never touches the network: it waits for Answer with its serial, which
    // ends it as the recorded one ended (a replay).
    void SetOffline(bool offline);
    // Ends the waiting transfer `answer.serial` with the answer; "" on success, otherwise why
    // not (no such transfer waits, or it asked for another address).
    std::string Answer(const WebAnswer& answer);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace engine
