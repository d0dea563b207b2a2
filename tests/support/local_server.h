#pragma once
// A test with its own HTTP server on a free port of 127.0.0.1, and an engine whose frames keep
// stepping while requests are out.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "engine/engine.h"
#include "test_server.h"

namespace rummy::testing {

class LocalServerTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_GT(server.start(), 0) << "the test server could not listen"; }
    void TearDown() override { server.stop(); }

    // Steps frames of 1/60 s until `done` holds or `realSeconds` of wall time pass; returns
    // whether it held. Each frame also sleeps a little so the worker gets the machine.
    bool stepUntil(const std::function<bool()>& done, double realSeconds = 10) {
        const auto until =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            engine.step(1.f / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    TestServer server;
    eng::Engine engine;
};

}  // namespace rummy::testing
