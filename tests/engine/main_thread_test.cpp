/*
 * Checks that posted work waits for drain() and keeps its order, and that work posted from inside
 * a drain runs at the next one.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/main_thread.h"

TEST(MainThreadQueue, RunsPostedWorkInOrderOnDrain) {
    engine::MainThreadQueue q;
    std::vector<int> seen;
    std::thread t([&] {
        for (int i = 0; i < 3; ++i) q.post([&seen, i] { seen.push_back(i); });
    });
    t.join();
    EXPECT_TRUE(seen.empty());
    q.post([&] { q.post([&] { seen.push_back(99); }); });
    q.drain();
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
    q.drain();
    EXPECT_EQ(seen.back(), 99);
}
