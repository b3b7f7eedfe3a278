#pragma once

#include <memory>
#include <string>
#include <thread>

#include "backend/http/BackendServer.h"

namespace backend::test {

// A backend server on a free loopback port, serving on its own thread from `Start` until
// `Stop` or destruction.
class ServingBackend {
public:
    ServingBackend(Storage& storage, ServerOptions options);
    ~ServingBackend();
    ServingBackend(const ServingBackend&) = delete;
    ServingBackend& operator=(const ServingBackend&) = delete;

    // Binds and waits until the server accepts; false with the reason when binding fails.
    bool Start(std::string& error);
    void Stop();

    int port() const { return m_port; }

private:
    std::unique_ptr<BackendServer> m_server;
    std::thread m_serving;
    int m_port = 0;
};

}  // namespace backend::test
