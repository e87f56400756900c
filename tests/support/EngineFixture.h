#pragma once

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/headless/HeadlessBackend.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace Quellhorn::Testing {

// A headless engine for one test: made fresh (start-up hooks run again), started on
// `firstScene` (none: an untitled scene), stepped by the test with fixed deltas.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { engine = std::make_unique<Engine::Engine>(Engine::MakeHeadlessBackend()); }
    void TearDown() override { engine.reset(); }

    void Start(const std::string& firstScene = {}) { ASSERT_TRUE(engine->Start(firstScene)); }
    void Step(double delta = 0.02) { engine->Step(delta); }
    void Steps(int count, double delta = 0.02) { engine->StepFrames(count, delta); }

    std::unique_ptr<Engine::Engine> engine;
};

// A shared list of what happened, in order, for callback-order tests.
struct Journal {
    std::vector<std::string> lines;
    void Add(std::string line) { lines.push_back(std::move(line)); }
    // The lines that start with `prefix`, in order.
    std::vector<std::string> With(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const std::string& line : lines)
            if (line.rfind(prefix, 0) == 0)
                found.push_back(line);
        return found;
    }
};

} // namespace Quellhorn::Testing
