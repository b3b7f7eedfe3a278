#pragma once

#include <memory>
#include <string>

#include "backend/http/ServerOptions.h"

namespace engine {
class TypeRegistry;
}

namespace backend {

class Storage;

// The HTTP service: the project request, review submission, the served files and a health
// check, on a pool of worker threads. Answers are written through the records' reflection, so
// the game reads exactly the fields it is sent. Owned by main() (or a test), which calls Bind,
// then Serve on a thread of its choice, and Stop from any thread.
class BackendServer {
public:
    BackendServer(Storage& storage, engine::TypeRegistry& types, ServerOptions options);
    ~BackendServer();
    BackendServer(const BackendServer&) = delete;
    BackendServer& operator=(const BackendServer&) = delete;

    // Opens the listening socket; the bound port, or -1 with `error` set. Connections made
    // after Bind wait until Serve starts.
    int Bind(std::string& error);
    // Serves until Stop(); false when it could not start.
    bool Serve();
    bool IsServing() const;
    // Ends Serve. Call it once IsServing() holds: a Stop before that is lost.
    void Stop();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace backend
