/*
 * Checks what happens when handlers change the subscriber list from inside a raise: a handler
 * added then waits for the next raise, and one removed before its turn is not called.
 */
#include "engine/Event.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

TEST(EventTest, HandlersMayUnsubscribeAndSubscribeWhileRaised) {
    engine::Event<int> event;
    std::vector<int> calls;
    int self = 0;
    self = event.Subscribe([&](int v) {
        calls.push_back(v);
        // The handler captures the id by reference, because Subscribe returns it only after the
        // handler has been built.
        event.Unsubscribe(self);
        event.Subscribe([&](int w) { calls.push_back(100 + w); });
    });
    const int other = event.Subscribe([&](int v) { calls.push_back(10 + v); });

    event.Invoke(1);
    EXPECT_EQ(calls, (std::vector<int>{1, 11})) << "a handler added while raised waits for the next time";
    event.Unsubscribe(other);
    event.Invoke(2);
    EXPECT_EQ(calls, (std::vector<int>{1, 11, 102}));
    EXPECT_TRUE(event.HasSubscribers());
}

TEST(EventTest, RemovedHandlerIsSkippedInTheSameRaise) {
    engine::Event<> event;
    int second = 0;
    int calls = 0;
    event.Subscribe([&] { event.Unsubscribe(second); });
    second = event.Subscribe([&] { ++calls; });
    event.Invoke();
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(event.HasSubscribers());
}

} // namespace
