// Starts a private PostgreSQL server (as the backend's storage tests do), prints the address of
// a fresh database on it and serves until SIGTERM or SIGINT, then stops the server and removes
// its folder. For runs of the real backend against PostgreSQL.
#include <csignal>
#include <cstdio>
#include <iostream>

#include "tests/backend/TestDatabases.h"

int main() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    // Blocked before the server starts, so a stop request waits for sigwait below.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    std::string reason;
    std::string address = backend::test::TestDatabases::NewPostgresDatabase(reason);
    if (address.empty()) {
        std::cerr << "private_postgres: the server did not start: " << reason << "\n";
        return 1;
    }
    std::cout << address << std::endl;
    int received = 0;
    sigwait(&signals, &received);
    return 0;
}
