// The backend service and its admin command line (docs/backend.md).
#include <fmt/format.h>
#include <pthread.h>

#include <atomic>
#include <csignal>
#include <iostream>
#include <thread>

#include "backend/CommandLine.h"
#include "backend/RegisterTypes.h"
#include "backend/admin/AdminCommands.h"
#include "backend/http/BackendServer.h"
#include "backend/seed/Seed.h"
#include "backend/storage/Storage.h"
#include "engine/reflect/TypeRegistry.h"

namespace {

// Exit codes: 1 for a run that failed, 2 for a command line that did not parse.
constexpr int kFailure = 1;
constexpr int kUsage = 2;

bool ApplySeed(const std::filesystem::path& file, backend::Storage& storage,
               engine::TypeRegistry& types) {
    std::string error;
    std::optional<backend::Seed> seed = backend::Seed::Load(file, types, error);
    if (!seed) {
        std::cerr << "backend: " << error << "\n";
        return false;
    }
    // Reached only once the whole file has loaded and passed its checks, so a faulty seed saves no
    // project.
    for (const backend::SeedProject& project : seed->Projects) storage.SaveProject(project);
    std::cerr << fmt::format("backend: seeded {} project(s) from {}\n", seed->Projects.size(),
                             file.string());
    return true;
}

// SIGINT and SIGTERM end the service cleanly: a thread waits for them, so no work happens in a
// signal handler. Blocked before any other thread starts, so they all inherit the mask.
int Serve(backend::Storage& storage, engine::TypeRegistry& types,
          const backend::ServerOptions& options) {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    backend::BackendServer server(storage, types, options);
    std::string error;
    int port = server.Bind(error);
    if (port < 0) {
        std::cerr << "backend: " << error << "\n";
        return kFailure;
    }
    std::atomic<bool> finished = false;
    std::thread stopper([&] {
        int signal = 0;
        // A blocked signal stays pending until it is taken here, so one that arrives before this
        // thread runs is not lost. The loop then holds Stop back until the server is serving or
        // Serve has returned.
        sigwait(&signals, &signal);
        while (!finished && !server.IsServing()) std::this_thread::yield();
        server.Stop();
    });
    std::cerr << fmt::format("backend: serving on http://{}:{}\n", options.host, port);
    bool served = server.Serve();
    // Set before the wake-up below: if Serve could not start, IsServing may never hold, and this
    // flag is what lets the stopper leave its loop.
    finished = true;
    // After a failed start no signal may ever come, so one is sent to the stopper itself to end
    // its sigwait; otherwise the join would hang.
    if (!served) pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    return served ? 0 : kFailure;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    std::optional<backend::CommandLine> line =
        backend::CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!line) {
        std::cerr << "backend: " << error << "\n" << backend::CommandLine::Usage();
        return kUsage;
    }
    if (line->help) {
        std::cout << backend::CommandLine::Usage();
        return 0;
    }
    // Filled before the storage opens and the seed is read, since both are handed it, and
    // destroyed after the storage.
    engine::TypeRegistry types;
    backend::RegisterTypes(types);
    try {
        std::unique_ptr<backend::Storage> storage = backend::Storage::Open(line->database, types);
        // Applied before the command runs, so an admin command given together with a seed works on
        // the seeded projects.
        if (line->seed && !ApplySeed(*line->seed, *storage, types)) return kFailure;
        // No command means serve. The whole list is compared, so "serve" followed by another word
        // goes to AdminCommands, whose result becomes the exit code.
        if (line->command.empty() || line->command == std::vector<std::string>{"serve"})
            return Serve(*storage, types, line->server);
        return backend::AdminCommands::Run(line->command, *storage, std::cout, std::cerr);
    } catch (const backend::StorageError& fault) {
        std::cerr << "backend: " << fault.what() << "\n";
        return kFailure;
    }
}
