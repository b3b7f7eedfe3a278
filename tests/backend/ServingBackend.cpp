/*
 * Runs a BackendServer on a background thread: Start binds on the calling thread, so that a
 * failure can be returned, and Stop ends serving and joins the thread.
 */
#include "ServingBackend.h"

#include "SampleProject.h"

namespace backend::test {

ServingBackend::ServingBackend(Storage& storage, ServerOptions options) {
    // Overrides whatever port the caller set, so that tests running side by side do not collide.
    options.port = 0;
    m_server = std::make_unique<BackendServer>(storage, Types(), options);
}

ServingBackend::~ServingBackend() {
    Stop();
}

bool ServingBackend::Start(std::string& error) {
    m_port = m_server->Bind(error);
    if (m_port <= 0) return false;
    m_serving = std::thread([this] { m_server->Serve(); });
    while (!m_server->IsServing()) std::this_thread::yield();
    return true;
}

void ServingBackend::Stop() {
    // True before a successful Start and after an earlier Stop, so the destructor may repeat the
    // call.
    if (!m_serving.joinable()) return;
    m_server->Stop();
    m_serving.join();
}

}  // namespace backend::test
