#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <httplib.h>
#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "backend/RegisterTypes.h"
#include "backend/http/BackendServer.h"
#include "backend/seed/Seed.h"
#include "backend/storage/Storage.h"
#include "engine/reflect/TypeRegistry.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Bounds of one run: each client stops after this many requests or at the deadline.
constexpr int kRequestsPerClient = 4000;
constexpr auto kDeadline = std::chrono::seconds(20);
// One request in this many is a review; the rest are project fetches.
constexpr int kReviewEvery = 10;

// The CPUs this process may use: the server gets the last, the clients the others (or the same
// one when there is only one).
std::vector<int> AllowedCpus() {
    cpu_set_t set;
    CPU_ZERO(&set);
    sched_getaffinity(0, sizeof(set), &set);
    std::vector<int> cpus;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &set)) cpus.push_back(cpu);
    return cpus;
}

void PinTo(const std::vector<int>& cpus) {
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int cpu : cpus) CPU_SET(cpu, &set);
    pthread_setaffinity_np(pthread_self(), sizeof(set), &set);
}

// CPU seconds used so far by the threads pinned to `cpu` alone: the server's, as the clients
// run elsewhere. On a busy machine the server's core is shared, so this is the load figure
// that does not depend on what else runs there.
double ServerCpuSeconds(int cpu) {
    double seconds = 0;
    for (const fs::directory_entry& task : fs::directory_iterator("/proc/self/task")) {
        pid_t tid = std::stoi(task.path().filename().string());
        cpu_set_t set;
        CPU_ZERO(&set);
        if (sched_getaffinity(tid, sizeof(set), &set) != 0) continue;
        if (CPU_COUNT(&set) != 1 || !CPU_ISSET(cpu, &set)) continue;
        std::ifstream stat(task.path() / "stat");
        std::string line;
        std::getline(stat, line);
        // Fields after the command's closing parenthesis: state is 3rd, utime 14th, stime 15th.
        std::istringstream fields(line.substr(line.rfind(')') + 2));
        std::string field;
        double ticks = 0;
        for (int i = 3; i <= 15 && fields >> field; ++i)
            if (i >= 14) ticks += std::stod(field);
        seconds += ticks / double(sysconf(_SC_CLK_TCK));
    }
    return seconds;
}

struct ClientTally {
    std::vector<double> fetchMs;
    int reviews = 0;
    int errors = 0;
};

void RunClient(int port, int index, const std::string& signature, Clock::time_point deadline,
               ClientTally& tally) {
    httplib::Client client("127.0.0.1", port);
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    const httplib::Headers fetchHeaders = {{"signature", signature}};
    const httplib::Headers reviewHeaders = {{"signature", signature},
                                            {"userid", fmt::format("bench{}", index)}};
    tally.fetchMs.reserve(kRequestsPerClient);
    for (int i = 0; i < kRequestsPerClient && Clock::now() < deadline; ++i) {
        bool review = i % kReviewEvery == kReviewEvery - 1;
        Clock::time_point start = Clock::now();
        httplib::Result result =
            review ? client.Post("/review/add?pid=1&platform=Google&version=1.0.0", reviewHeaders,
                                 "rating=4&review=bench", "application/x-www-form-urlencoded")
                   : client.Get("/tsl/project?pid=1&platform=Google&version=1.0.0", fetchHeaders);
        double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (!result || result->status != 200) ++tally.errors;
        if (review)
            ++tally.reviews;
        else
            tally.fetchMs.push_back(ms);
    }
}

double Percentile(std::vector<double>& values, double fraction) {
    if (values.empty()) return 0;
    size_t at = std::min(values.size() - 1, size_t(fraction * double(values.size())));
    std::nth_element(values.begin(), values.begin() + long(at), values.end());
    return values[at];
}

// range(0) concurrent keep-alive clients on loopback against the real server on an SQLite
// file seeded with the demo seed; the server's threads share one CPU. Reports project fetches
// per second, their p50/p99 latency, reviews per second and failed requests.
void BM_BackendLoad(benchmark::State& state) {
    const int clients = int(state.range(0));
    std::vector<int> cpus = AllowedCpus();
    const std::vector<int> serverCpu = {cpus.back()};
    std::vector<int> clientCpus(cpus.begin(), cpus.end() - (cpus.size() > 1 ? 1 : 0));

    engine::TypeRegistry types;
    backend::RegisterTypes(types);
    fs::path database =
        fs::temp_directory_path() / fmt::format("backend-bench-{}.sqlite", getpid());
    std::string error;
    std::optional<backend::Seed> seed = backend::Seed::Load(
        fs::path(QUILLON_SOURCE_DIR) / "content/backend/seed.json", types, error);
    if (!seed) return state.SkipWithError(error.c_str());
    // Project 1 on Google, the demo project, as the game asks for it.
    const std::string signature = seed->Projects.front().Signature;
    auto storage = backend::Storage::Open(database.string(), types);
    for (const backend::SeedProject& project : seed->Projects) storage->SaveProject(project);

    std::unique_ptr<std::FILE, decltype(&std::fclose)> log(std::fopen("/dev/null", "w"),
                                                           &std::fclose);
    backend::ServerOptions options;
    options.port = 0;
    options.threads = clients;
    options.log = log.get();
    backend::BackendServer server(*storage, types, options);
    int port = server.Bind(error);
    std::thread serving([&] {
        PinTo(serverCpu);  // the worker threads it starts inherit the CPU
        server.Serve();
    });
    while (!server.IsServing()) std::this_thread::yield();

    std::vector<ClientTally> tallies(static_cast<size_t>(clients));
    double seconds = 0;
    double serverCpuSeconds = 0;
    for (auto _ : state) {
        double cpuBefore = ServerCpuSeconds(serverCpu.front());
        Clock::time_point start = Clock::now();
        std::vector<std::thread> threads;
        for (int i = 0; i < clients; ++i)
            threads.emplace_back([&, i] {
                PinTo(clientCpus);
                RunClient(port, i, signature, start + kDeadline, tallies[size_t(i)]);
            });
        for (std::thread& thread : threads) thread.join();
        seconds = std::chrono::duration<double>(Clock::now() - start).count();
        serverCpuSeconds = ServerCpuSeconds(serverCpu.front()) - cpuBefore;
    }
    server.Stop();
    serving.join();
    storage.reset();
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(database.string() + suffix);

    std::vector<double> fetchMs;
    int reviews = 0, errors = 0;
    for (const ClientTally& tally : tallies) {
        fetchMs.insert(fetchMs.end(), tally.fetchMs.begin(), tally.fetchMs.end());
        reviews += tally.reviews;
        errors += tally.errors;
    }
    state.counters["fetches_per_s"] = double(fetchMs.size()) / seconds;
    state.counters["reviews_per_s"] = double(reviews) / seconds;
    state.counters["p50_ms"] = Percentile(fetchMs, 0.50);
    state.counters["p99_ms"] = Percentile(fetchMs, 0.99);
    state.counters["errors"] = errors;
    // The rate one core would give if the server had it to itself.
    state.counters["fetches_per_server_cpu_s"] = double(fetchMs.size()) / serverCpuSeconds;
    state.counters["server_cpu_share"] = serverCpuSeconds / seconds;
}
BENCHMARK(BM_BackendLoad)
    ->Arg(1)
    ->Arg(4)
    ->Arg(16)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
