/*
 * Checks that a signal tolerates handlers being added and removed during a raise, and that a
 * scoped connection ends with its scope or survives its signal.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/signal/Signal.h"

namespace engine {
namespace {

TEST(Signal, RaiseWorksOnSnapshotWhileHandlersChange) {
    Signal<int> signal;
    std::vector<int> calls;
    Connection second;
    signal.Add([&](int value) {
        calls.push_back(value);
        signal.Remove(second);  // removed: not called this time
        signal.Add([&](int later) { calls.push_back(later * 100); });  // added: from next raise
    });
    second = signal.Add([&](int value) { calls.push_back(-value); });
    signal.Raise(1);
    EXPECT_EQ(calls, std::vector<int>{1});
    calls.clear();
    signal.Raise(2);
    // The handler from the first raise gives 2 * 100 = 200; the one added during this raise stays
    // silent.
    EXPECT_EQ(calls, (std::vector<int>{2, 200}));
    signal.Clear();
    signal.Raise(3);
    EXPECT_EQ(calls.size(), 2u);
}

TEST(Signal, ScopedConnectionOutlivingItsSignalIsHarmless) {
    ScopedConnection connection;
    int calls = 0;
    {
        Signal<> signal;
        connection = Connect(signal, [&] { ++calls; });
        signal.Raise();
        {
            ScopedConnection inner = Connect(signal, [&] { calls += 10; });
        }
        signal.Raise();
    }
    connection.Disconnect();
    // One call from each raise; inner was disconnected before the second, so its 10 is missing.
    EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace engine
